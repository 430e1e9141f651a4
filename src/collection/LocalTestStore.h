#pragma once
// The desktop's store of coin packs. The desktop has no payment provider, so a pack cannot be
// paid for: the store tells the player "purchases are not available in this version" (an
// information popup) and grants nothing. The pack's coins reach the profile only from the game
// server, never from the client.

class ShopPackInfo;

class LocalTestStore {
  public:
    static constexpr const char* NOT_AVAILABLE_KEY = "purchases_not_available";

    void Buy(const ShopPackInfo& pack);
};
