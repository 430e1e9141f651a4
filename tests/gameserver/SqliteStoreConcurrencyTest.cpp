// The SQLite store's reads do not wait for its writer: a write transaction held open (here, a new
// player's, whose first state is still being made) leaves every look-up free to run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "gameserver/SqliteStore.h"
#include "tests/support/TempDir.h"

namespace gameserver::test {
namespace {

TEST(SqliteStoreConcurrency, ReadsDoNotWaitForAWriteInProgress) {
    ::test::TempDir dir("dovetide_gs_store");
    SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.Open((dir.Path() / "state.db").string(), error)) << error;
    const auto state = [](int) { return std::make_pair(std::string("{\"a\":1}"), std::string("{}")); };
    const int known = store.CreatePlayer("known", 1.0, state);
    ASSERT_GT(known, 0);
    ASSERT_TRUE(store.InsertIdentity("known", "credential", 1.0));
    ASSERT_TRUE(store.InsertToken("token", known, 100.0));

    // A new player's row is written and its first state is being made: the write lock is held.
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool release = false;
    std::thread writer([&] {
        store.CreatePlayer("new", 2.0, [&](int id) {
            std::unique_lock lock(mutex);
            inside = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
            return state(id);
        });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return inside; });
    }
    const std::pair<const char*, std::function<bool()>> reads[] = {
        {"token", [&] { return store.Token("token").has_value(); }},
        {"player state", [&] { return store.PlayerState(known).has_value(); }},
        {"player by uid", [&] { return store.PlayerByUid("known").has_value(); }},
        {"identity", [&] { return store.IdentityByCredential("credential") == "known"; }},
        {"match", [&] { return !store.Match("none").has_value(); }},
        {"e-mails", [&] { return store.Emails(known, 0).has_value(); }},
        {"the uncommitted player is not seen", [&] { return !store.PlayerByUid("new").has_value(); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        std::atomic<int> answer{-1};
        std::thread reader([&, read = read] { answer = read() ? 1 : 0; });
        // A reader held behind the writer would answer only once the writer is let go.
        for (int polls = 0; answer < 0 && polls < 10000; ++polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(answer.load(), 1) << "answered while the write is in progress";
        if (answer < 0) {
            {
                std::lock_guard lock(mutex);
                release = true;
            }
            changed.notify_all();
        }
        reader.join();
    }
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    changed.notify_all();
    writer.join();
    EXPECT_TRUE(store.PlayerByUid("new").has_value());
}

}  // namespace
}  // namespace gameserver::test
