#pragma once
// The marker component of the score effect's layout; it has no behaviour of its own.

#include "engine/scene/Component.h"

class UIScoreEffect : public engine::Component {};
