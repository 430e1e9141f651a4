// The change event, the refresh that follows it, and the device-local switches.

#include <gtest/gtest.h>

#include "DataFixture.h"

namespace {

TEST(DynamicData, HandlersRunInOrderThenTheRefresh) {
    DynamicData data;
    std::vector<std::string> calls;
    // One callable subscribed twice gives two separate subscriptions, each with its own place in
    // the order.
    const auto handler = [&] { calls.push_back("a"); };
    auto first = data.OnDataChanged.Subscribe(handler);
    auto second = data.OnDataChanged.Subscribe([&] { calls.push_back("b"); });
    auto again = data.OnDataChanged.Subscribe(handler);  // twice: called twice
    data.SetRefreshHook([&] { calls.push_back("refresh"); });
    data.InvokeDataChanged();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "refresh"}));

    calls.clear();
    // Ends just this subscription. The later one with the same handler stays, so "a" now comes
    // after "b".
    first.Reset();
    first.Reset();  // no longer subscribed: nothing
    data.InvokeDataChanged();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "refresh"}));
}

TEST(DynamicData, RefreshRunsWithoutSubscribersAndChangesDuringARaiseApplyNextTime) {
    DynamicData data;
    int refreshes = 0;
    int late = 0;
    data.SetRefreshHook([&] { ++refreshes; });
    data.InvokeDataChanged();
    EXPECT_EQ(refreshes, 1);

    // Declared outside the handler, which resets one and assigns the other while it is running.
    engine::Event<>::Subscription self, added;
    self = data.OnDataChanged.Subscribe([&] {
        self.Reset();
        added = data.OnDataChanged.Subscribe([&] { ++late; });
        throw std::runtime_error("handler bug");  // logged; the raise goes on
    });
    // The handler removes itself, adds another and throws. The added one isn't called in this
    // raise, and the refresh still runs, for the second time.
    data.InvokeDataChanged();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(refreshes, 2);
    // Only the added handler is left now, so late goes from 0 to 1.
    data.InvokeDataChanged();
    EXPECT_EQ(late, 1);
}

TEST(DynamicData, ScopedSubscriptionEndsWithItsOwnerAndOutlivesTheEvent) {
    auto data = std::make_unique<DynamicData>();
    int calls = 0;
    {
        // The block's end destroys the subscription, so the second raise finds no handler and
        // calls stays 1.
        auto subscription = data->OnDataChanged.Subscribe([&] { ++calls; });
        data->InvokeDataChanged();
    }
    data->InvokeDataChanged();
    EXPECT_EQ(calls, 1);
    auto orphan = data->OnDataChanged.Subscribe([] {});
    data.reset();
    orphan.Reset();  // the event is gone: harmless
}

using PlayerSettingsTest = DataFixture;

TEST_F(PlayerSettingsTest, FirstStartTurnsEverythingOnThenTellsTheSoundService) {
    // The stored 0 is overruled: with the sounds key missing, this counts as a first start and
    // music comes out on.
    prefs.SetInt("music_state", 0);  // sounds missing: all three set on
    content.ParsePlayerSettings();
    EXPECT_TRUE(content.Settings.IsMusicEnabled());
    EXPECT_TRUE(content.Settings.IsSoundsEnabled());
    EXPECT_TRUE(content.Settings.IsNotificationsEnabled());
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"music on", "sounds on"}));
}

TEST_F(PlayerSettingsTest, StoredSwitchesAreApplied) {
    content.Settings.SetIsMusicEnabled(false);
    content.Settings.SetIsSoundsEnabled(true);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("music_state", -1), 0);
    EXPECT_FALSE(content.Settings.IsNotificationsEnabled());  // a missing key reads off
    content.ParsePlayerSettings();
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"music off", "sounds on"}));
    // A missing notifications key alone doesn't make it a first start, and parsing leaves the key
    // unwritten.
    EXPECT_FALSE(prefs.HasKey("notifications_state"));
}

}  // namespace
