#pragma once
// A small world for the interface tests: a hand-stepped runtime with a root object, a scene drawn
// by the null renderer (layout and end-of-frame destruction run as in the client), an input
// system, the interface's part of the composition and recording doubles of sound, localization and tutorial.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "boot/GameComposition.h"
#include "core/Entry.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "data/DynamicData.h"
#include "data/ILocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/log/PlatformLog.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScenePresenter.h"
#include "engine/scene/Templates.h"
#include "tests/support/FakeTutorial.h"
#include "tests/support/LogCapture.h"
#include "ui/Composition.h"
#include "ui/UIFeature.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"

namespace ui_test {

// Keeps the ids in the order they were played and ignores both flags; muting changes nothing, so
// Count also sees sounds asked for while muted.
struct RecordingSound : ISoundManager {
    std::vector<std::string> played;
    void PlaySound(std::string_view resourceId, bool, bool) override { played.emplace_back(resourceId); }
    void MuteMusic(bool) override {}
    void MuteSounds(bool) override {}
    int Count(std::string_view id) const {
        int n = 0;
        for (const auto& p : played) n += p == id;
        return n;
    }
};

struct TableLocale : ILocalizationManager {
    std::map<std::string, std::string, std::less<>> texts;
    engine::Event<> changed;
    LocalizationLanguage CurrentLanguage() const override { return LocalizationLanguage{}; }
    engine::Event<>& OnLocalizationLanguageChanged() override { return changed; }
    void ChangeLocalizationLanguage(LocalizationLanguage) override {}
    std::string Get(std::string_view key) override {
        auto it = texts.find(key);
        return it == texts.end() ? std::string(key) : it->second;
    }
    std::string GetDefault(std::string_view key) override { return Get(key); }
};

using StubTutorial = test::FakeTutorial;

using LogCapture = test::LogCapture;

class UIFixture : public ::testing::Test {
  protected:
    // Which of the game's composition the fixture registers: the interface's own part, or every
    // feature's templates, popups and controllers (the services stay the fixture's doubles).
    enum class Parts { Interface, Game };
    // With `extendToOutput` the interface grows to the output's shape, as in the client's window.
    explicit UIFixture(bool extendToOutput = false, Parts parts = Parts::Interface)
        : scene(engine::SceneOptions{{1080, 1920},
                                     &fonts,
                                     &sprites,
                                     engine::Color::Black(),
                                     engine::Color::Black(),
                                     extendToOutput}) {
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.Awake(60);
        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        if (parts == Parts::Game)
            GameComposition::RegisterFeatures(composition);
        else
            UIFeature::Register(composition);
        engine::Node& node = scene.Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        ui->SetInput(&input);
        input.Attach(rt.Loop());
        entry.uiManager = ui;
        entry.popupManager = &ui->PopupManager();
    }

    void Step(double seconds = 1.0 / 60) { rt.Step(seconds); }
    // Frames of `frame` seconds until `seconds` have passed.
    void StepFor(double seconds, double frame = 0.125) {
        // The small margin absorbs rounding: ten steps of 0.1 add up to just under 1 and would
        // otherwise cause an eleventh frame. A time that is no multiple of `frame` is rounded up,
        // so 0.3 s at 0.125 runs three frames, 0.375 s.
        for (double t = 0; t < seconds - 1e-9; t += frame) rt.Step(frame);
    }
    double Now() const { return rt.Frame().realTime; }
    UIPopupManager& Popups() { return ui->PopupManager(); }

    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    RecordingSound sound;
    TableLocale locale;
    StubTutorial tutorial;
    engine::FontLibrary fonts;
    engine::NullRenderer renderer{{540, 960}};
    engine::SpriteRegistry sprites{renderer};
    engine::TemplateRegistry templates;
    // The interface's own part of the game's composition; a test adds its stand-in popups and
    // controllers to it.
    Composition composition{templates};
    engine::Scene scene;
    engine::ScenePresenter presenter{rt.Loop(), scene, renderer};
    engine::InputSystem input{scene, renderer};
    UIManager* ui = nullptr;
};

}  // namespace ui_test
