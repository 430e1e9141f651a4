#pragma once
// A bot's score panel: the base panel as it is.

#include "match/UIScoreElement.h"

class UIBotScoreElement : public UIScoreElement {};
