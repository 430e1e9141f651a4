#pragma once
// JSON text written straight into a string, for the texts the server writes on every request: the
// answers of player requests and the stored player state. The protocol's record writer builds a
// document tree first, which costs more than the rest of a request; these write the same text
// (members in name order, numbers and strings formatted alike) without the tree.
// JsonTextTest compares both writers on a rich profile and a rich state.

#include <string>
#include <string_view>

#include "gameserver/PlayerState.h"
#include "protocol/BaseResponse.h"

namespace gameserver {

// The text of a player answer, the same as the protocol's writer gives for `response` (a
// VoidResponse, ProfileResponse or TakeQuestRewardResponse: the base fields only).
std::string AnswerText(const BaseResponse& response);

// The same, with a `content` member whose value is the JSON text `contentText`, as the answer of
// the content route.
std::string ContentAnswerText(std::string_view contentText, const BaseResponse& response);

// The player state as SaveState writes it (the field layout of LoadState): all of it, or only the
// members of one of the two parts that are stored apart (see SaveFrequentPart).
enum class StatePart { All, Frequent, Rare };
std::string StateText(const PlayerState& state, StatePart part = StatePart::All);

}  // namespace gameserver
