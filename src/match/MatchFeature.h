#pragma once
// The match's part of the composition: the game screen (its window and controller), the duel,
// penalty and result popups, the picture layouts the resource service builds, and the gameplay
// manager (`Entry::GameplayManager()`).

class Composition;

namespace MatchFeature {

void Register(Composition& composition);

}  // namespace MatchFeature
