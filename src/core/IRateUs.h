#pragma once
// The rate-us trigger's contract, for the match result that calls it when the main screen comes
// back after a match (the profile feature implements it; reached through Entry::RateUsTrigger()).
// CheckRateUs opens the rate-us prompt when the profile allows it and the player's level has
// reached the server's threshold, and says whether it opened.

class IRateUs {
  public:
    virtual ~IRateUs() = default;
    virtual bool CheckRateUs() = 0;
};
