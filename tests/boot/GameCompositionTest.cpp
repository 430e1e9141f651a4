// The game's composition built headless, as the client builds it: every service reaches the root,
// a stand-in takes its service's place, and teardown leaves the root and the scene as they were.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boot/GameComposition.h"
#include "core/Entry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "tests/support/FakeTutorial.h"
#include "tests/support/TempDir.h"

namespace {

// Builds the whole game composition on null renderer and audio objects and compares the root's
// service pointers before and after. The fixture owns the engine objects and the Entry, while each
// test makes its own GameComposition as a local, so the composition is destroyed before anything
// it points to. Platform() and Options() supply its constructor arguments, Build fills the entry,
// and Slots() and SceneHas() read the result.
class GameCompositionTest : public ::testing::Test {
  protected:
    // Hands out plain pointers to fixture members, so the result must not outlive the fixture. The
    // HTTP client and bundle fetcher keep their defaults.
    GameComposition::Platform Platform() {
        GameComposition::Platform platform;
        platform.runtime = &rt;
        platform.scene = &scene;
        platform.renderer = &renderer;
        platform.audio = &audio;
        platform.input = &input;
        platform.sprites = &sprites;
        return platform;
    }
    GameComposition::Options Options() {
        GameComposition::Options options;
        options.contentDir = DOVETIDE_CONTENT_DIR;
        options.dataDir = dir.Path();
        // A loopback address keeps the tests independent of any outside server.
        options.configUrl = "http://127.0.0.1:9/";
        return options;
    }
    // Every slot of the root the composition fills, by name.
    std::vector<std::pair<std::string, const void*>> Slots() const {
        // The pointers are copied at the time of the call, so a test must call this again after
        // Teardown to see the change.
        return {{"uiManager", entry.uiManager},
                {"popupManager", entry.popupManager},
                {"soundManager", entry.soundManager},
                {"vfxManager", entry.vfxManager},
                {"resourceManager", entry.resourceManager},
                {"locale", entry.locale},
                {"shopManager", entry.shopManager},
                {"questManager", entry.questManager},
                {"fbManager", entry.fbManager},
                {"tooltips", entry.tooltips},
                {"server", entry.server},
                {"ads", entry.ads},
                {"rateUs", entry.rateUs},
                {"tutorial", entry.tutorial},
                {"loader", entry.loader},
                {"loading", entry.loading},
                {"pushManager", entry.pushManager},
                {"gameplayManager", entry.gameplayManager}};
    }
    bool SceneHas(const std::string& name) {
        // Only direct children of the scene root are searched; a node nested deeper is not found.
        for (std::size_t i = 0; i < scene.Root().ChildCount(); ++i)
            if (scene.Root().Child(i)->Name() == name) return true;
        return false;
    }

    test::TempDir dir{"dovetide-composition"};
    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    engine::FontLibrary fonts;
    engine::NullRenderer renderer{{540, 960}};
    engine::SpriteRegistry sprites{renderer};
    engine::AudioSystem audio{std::make_unique<engine::NullAudioBackend>(), rt.GetClock()};
    // Declared after the fonts and sprites it points to, since members are destroyed in reverse
    // order.
    engine::Scene scene{engine::SceneOptions{{1080, 1920}, &fonts, &sprites}};
    engine::InputSystem input{scene, renderer};
};

TEST_F(GameCompositionTest, BuildHandsEveryServiceToTheRootAndTeardownTakesEachBack) {
    GameComposition game(Platform(), Options());
    game.Build(entry);
    for (const auto& [name, slot] : Slots())
        EXPECT_NE(slot, nullptr) << name << " was never handed to the root";
    EXPECT_TRUE(SceneHas("UIManager"));
    EXPECT_TRUE(input.onText) << "typed text reaches no field";

    // Called explicitly, while the entry and scene are still alive to be inspected.
    game.Teardown();
    for (const auto& [name, slot] : Slots())
        EXPECT_EQ(slot, nullptr) << name << " still points at a destroyed service";
    EXPECT_FALSE(SceneHas("UIManager"));
    EXPECT_FALSE(input.onText);
}

TEST_F(GameCompositionTest, AStandInTakesItsServicesPlace) {
    test::FakeTutorial tutorial;
    GameComposition game(Platform(), Options());
    // Registered under the interface type and before Build, which is when the services are put
    // together.
    game.Parts().Set<ITutorialManager>(&tutorial);
    game.Build(entry);
    // Compares identity, because a non-null check would also pass with the game's own tutorial.
    EXPECT_EQ(entry.tutorial, &tutorial);
}

}  // namespace
