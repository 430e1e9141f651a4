#pragma once
// The estate's part of the composition: the main screen (its window and controller), the vanity
// and vanity list popups, the shop popup, and the shop manager (`Entry::Shop()`, made ready when
// loading completes).

class Composition;

namespace CollectionFeature {

void Register(Composition& composition);

}  // namespace CollectionFeature
