// Push notifications with and without a native library, the pointer relay and the colour helper.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ColorUtil.h"
#include "core/PointerEventRelay.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "platform/OrvPushManagerCallback.h"
#include "platform/PushManager.h"

namespace {

// Stands in for the native library: static calls are written down as "Class.method", and the
// launch extra is answered from the fields, so a test sets extra and broken before it calls Init.
struct FakePushLibrary : PushNativeBridge {
    std::vector<std::string> calls;
    std::optional<std::string> extra;
    bool broken = false;
    void CallStatic(const std::string& className, const std::string& method) override {
        calls.push_back(className + "." + method);
    }
    std::optional<std::string> LaunchExtra(const std::string&) override {
        // The throw comes before extra is looked at, so a broken bridge can hold an id such as
        // "m7" and still never hand it over.
        if (broken) throw std::runtime_error("no activity");
        return extra;
    }
};

TEST(PushManager, WithoutANativeLibraryItStillInstallsItsReceiver) {
    engine::Node root("root");
    PushManager push(&root);
    std::vector<std::string> tokens;
    // The second callback is left empty on purpose: Init has to accept that, and OnPushOpened
    // below has to cope with it.
    push.Init([&](const std::string& t) { tokens.push_back(t); }, {});
    std::string id;
    EXPECT_FALSE(push.CheckIntent(id));
    ASSERT_NE(push.Receiver(), nullptr);
    EXPECT_EQ(push.Receiver()->GetNode().Name(), "OrvPushManagerCallback");
    push.Receiver()->OnTokenReceived("tok");
    push.Receiver()->OnPushOpened("m1");  // no callback for opened notifications: nothing happens
    EXPECT_EQ(tokens, std::vector<std::string>{"tok"});
}

TEST(PushManager, LaunchFromANotificationByItsMessageId) {
    struct Case {
        std::optional<std::string> extra;
        bool broken;
        std::vector<std::pair<std::string, bool>> opened;
    } cases[] = {
        {"m7", false, {{"m7", true}}},
        {"", false, {}},  // an empty id does not count as opened
        {std::nullopt, false, {}},
        {"m7", true, {}},  // the bridge failing is a launch without a notification
    };
    for (const Case& c : cases) {
        engine::Node root("root");
        FakePushLibrary library;
        library.extra = c.extra;
        library.broken = c.broken;
        PushManager push(&root, &library);
        std::vector<std::pair<std::string, bool>> opened;
        push.Init([](const std::string&) {},
                  [&](const std::string& id, bool launched) {
                      opened.push_back({id, launched});
                  });
        // The list must match exactly, in the broken case too: init is called once and
        // LaunchExtra, which the fake does not record, may fail without adding or removing a call.
        EXPECT_EQ(library.calls, std::vector<std::string>{std::string(PushManager::javaClassName) + ".init"});
        // Compared straight after Init with no frame in between, so a launch id has to be reported
        // from inside Init, with launched set to true.
        EXPECT_EQ(opened, c.opened) << c.extra.value_or("(none)");
        push.Receiver()->OnPushOpened("later");
        // In three of the four cases nothing was opened at launch, so the entry must come from
        // OnPushOpened; stopping here keeps back() from being called on an empty vector.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), (std::pair<std::string, bool>{"later", false})) << "opened while running";
    }
}

TEST(PushManager, ASecondInitReplacesTheReceiver) {
    engine::Node root("root");
    PushManager push(&root);
    push.Init({}, {});
    push.Init({}, {});
    std::size_t live = 0;
    // A replaced receiver may still be among the root's children while its destruction is pending,
    // so those nodes are skipped; each remaining one adds 1 to the count.
    for (std::size_t i = 0; i < root.ChildCount(); ++i) live += !root.Child(i)->PendingDestroy();
    EXPECT_EQ(live, 1u);
}

TEST(PointerEventRelay, ForwardsTheKindsItHasCallbacksFor) {
    engine::Node node("n");
    auto& relay = node.AddComponent<PointerEventRelay>();
    EXPECT_EQ(relay.AcceptedPointerEvents(), 0u);
    std::vector<std::string> seen;
    // Only two of the callbacks are named; the designated initializers leave the others empty, and
    // the accepted mask has to shrink to Down and Drag with them.
    relay.Initialize({.OnDown = [&](const engine::PointerEvent&) { seen.push_back("down"); },
                      .OnDrag = [&](const engine::PointerEvent&) { seen.push_back("drag"); }});
    EXPECT_EQ(relay.AcceptedPointerEvents(), engine::PointerKind::Down | engine::PointerKind::Drag);
    engine::PointerEvent e;
    // Five events go in and two come out: up, begin and end have no callback and must be dropped
    // without a call through an empty function.
    relay.OnPointerDown(e);
    relay.OnPointerUp(e);
    relay.OnBeginDrag(e);
    relay.OnDrag(e);
    relay.OnEndDrag(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag"}));
    relay.Initialize({});
    relay.OnPointerDown(e);
    EXPECT_EQ(seen.size(), 2u) << "Initialize replaces all five";
}

TEST(ColorUtil, SetAlphaOfAGraphicKeepsItsColour) {
    engine::Node node("n");
    auto& image = node.AddComponent<engine::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1});
    ColorUtil::SetAlpha(&image, 0.25f);
    EXPECT_EQ(image.GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    // There is nothing to expect here: the check is that a null graphic is accepted and the call
    // returns.
    ColorUtil::SetAlpha(static_cast<engine::Graphic*>(nullptr), 0.5f);
}

}  // namespace
