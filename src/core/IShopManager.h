#pragma once
// The shop's contract: whether the player can pay a coin price, and the way to the shop popup
// when not. The shop manager itself stands in collection/.

class IShopManager {
  public:
    virtual ~IShopManager() = default;

    // Called once at the end of loading; makes the shop ready.
    virtual void Init() = 0;
    virtual bool IsInited() const = 0;
    // True when the profile holds at least `cost` coins. Otherwise the shop popup opens (weight 1,
    // no data, no answers) and the answer is false. Nothing is paid here: the caller pays through
    // its own server request after a true answer.
    virtual bool TryPurchase(int cost) = 0;
};
