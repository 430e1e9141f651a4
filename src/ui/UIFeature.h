#pragma once
// The interface's own part of the composition: the generic popups (inform, wait, no connection),
// the tooltips and the loading screen's templates, and the splash screen with its controller.

class Composition;

namespace UIFeature {

void Register(Composition& composition);

}  // namespace UIFeature
