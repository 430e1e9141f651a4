#pragma once
// The desktop's store of coin packs. The desktop has no payment provider, so nobody pays for a
// pack here:
// - a test user (the profile's IsTestUser, a server started with --test-users) is granted the
//   pack by the game server, which adds its coins; the answer's profile refreshes every open
//   screen (the shop's balance with it), and the pack's coins count towards the CollectCoins goals;
// - everybody else is told "purchases are not available in this version" (an information popup)
//   and nothing is asked of the server.
// A test user is asked first (a choice popup saying how many coins the pack adds); only the
// confirm asks the server. The coins reach the profile only from the game server, never from the client. A
// grant the server refuses (an unknown pack, a player who is not a test user after all) says so in a popup.

#include <vector>

class ShopPackInfo;

class LocalTestStore {
  public:
    static constexpr const char* NOT_AVAILABLE_KEY = "purchases_not_available";
    static constexpr const char* REFUSED_KEY = "purchase_refused";

    static constexpr const char* CONFIRM_TITLE_KEY = "purchase_confirm_title";
    static constexpr const char* CONFIRM_MESSAGE_KEY = "purchase_confirm_message";

    void Buy(const ShopPackInfo& pack);

  private:
    static void Grant(int id, const std::vector<int>& coins);
};
