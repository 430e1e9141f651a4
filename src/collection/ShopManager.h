#pragma once
// The coin counter of the game: answers whether the player can pay a price and, when not, sends
// the player to the shop popup (weight 1, no data, no answers). It pays nothing itself: the caller
// pays through its own server request after a true answer. Before Init it is not ready
// (IsInited), but the check itself still reads the profile.

#include "core/IShopManager.h"

class ShopManager : public IShopManager {
  public:
    void Init() override { _ready = true; }
    bool IsInited() const override { return _ready; }
    bool TryPurchase(int cost) override;

  private:
    bool _ready = false;
};
