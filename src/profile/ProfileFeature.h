#pragma once
// The profile's part of the composition: the profile, icon changer, rate-us, feedback and ads
// popups, the rate-us service (`Entry::RateUs()`), and the text input: what the player types goes
// to the focused text field.

class Composition;

namespace ProfileFeature {

void Register(Composition& composition);

}  // namespace ProfileFeature
