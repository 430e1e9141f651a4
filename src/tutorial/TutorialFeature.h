#pragma once
// The tutorial's part of the composition: the step views, the hand and the arrow, and the tutorial
// manager (`Entry::Tutorial()`), whose step views lie in their own layer over the windows and
// popups, under the curtain and the lock. A stand-in ITutorialManager set on the composition takes
// the manager's place.

class Composition;

namespace TutorialFeature {

void Register(Composition& composition);

}  // namespace TutorialFeature
