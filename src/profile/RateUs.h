#pragma once
// The rate-us trigger, called when the main screen comes back after a match: the RATE_US popup
// (weight 1) opens when the profile allows the prompt (AllowWhowRateUs) and the current level's Id
// has reached GamesToShowRateUs. Returns whether it opened. The match result reaches it through
// the IRateUs contract (Entry::RateUsTrigger()).

#include "core/IRateUs.h"

class RateUs : public IRateUs {
  public:
    static bool Check();
    bool CheckRateUs() override { return Check(); }
};
