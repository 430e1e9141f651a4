#pragma once
// The tutorial on the interface's test world: the real manager with its templates and step layer,
// a resource service that serves the tutorial database given by the test, the attribution and
// analytics stand-ins writing into a folder of the fixture's own, and the reports to the server
// recorded instead of sent.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/IResourceManager.h"
#include "platform/AnalyticsEventLog.h"
#include "platform/AttributionService.h"
#include "platform/CloudAnalytics.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UITestFixture.h"
#include "tutorial/TutorialFeature.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTemplates.h"
#include "tutorial/UITutorialStep.h"

namespace tutorial_test {

struct TextResources : IResourceManager {
    std::map<std::string, std::string, std::less<>> texts;
    std::optional<std::string> GetTextResource(std::string_view id, bool) override {
        auto it = texts.find(id);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

// The whole chain with small stages. FirstMatch: a Step (offset 0.5), an Action (0.25), a Trigger
// (0) and a Step (0), 1 s before its first stage; every other tutorial one Step stage.
inline const char* CHAIN = R"({"Tutorials": [
  {"Title": "First match", "Order": 1, "Type": 100, "NextTutorial": 110, "NextTutorialDelay": 1.0, "Stages": [
    {"Id": 990, "Order": 0, "CompleteType": 0, "StartStageOffset": 0.5,
     "tutorialLocalizationKeys": ["tutorial_first"], "StepTemplate": "Tutorial\\UITutorialStep"},
    {"Id": 1000, "Order": 1, "CompleteType": 1, "StartStageOffset": 0.25, "IsHandNeeded": true,
     "StepTemplate": "Tutorial\\UITutorialStepNoButton"},
    {"Id": 1001, "Order": 2, "CompleteType": 2, "StartStageOffset": 0,
     "StepTemplate": "Tutorial\\UITutorialStepNoButton"},
    {"Id": 1002, "Order": 3, "CompleteType": 0, "StartStageOffset": 0, "StepTemplate": "Tutorial\\UITutorialStep"}]},
  {"Title": "Vanity", "Order": 2, "Type": 110, "NextTutorial": 119, "NextTutorialDelay": 0.5, "Stages": [
    {"Id": 1100, "Order": 0, "CompleteType": 0, "StepTemplate": "Tutorial\\UITutorialStep"}]},
  {"Title": "Pre-league", "Order": 3, "Type": 119, "NextTutorial": 99, "Stages": [
    {"Id": 1150, "Order": 0, "CompleteType": 0, "StepTemplate": "Tutorial\\UITutorialStep"}]},
  {"Title": "League", "Order": 4, "Type": 120, "NextTutorial": 130, "Stages": [
    {"Id": 1199, "Order": 0, "CompleteType": 0, "StepTemplate": "Tutorial\\UITutorialStep"}]},
  {"Title": "Rating", "Order": 5, "Type": 130, "NextTutorial": 180, "Stages": [
    {"Id": 1300, "Order": 0, "CompleteType": 0, "StepTemplate": "Tutorial\\UITutorialStep"}]},
  {"Title": "Finish", "Order": 6, "Type": 180, "NextTutorial": 99, "Stages": [
    {"Id": 1800, "Order": 0, "CompleteType": 0, "StepTemplate": "Tutorial\\UITutorialStep"}]}]})";

class TutorialFixture : public ui_test::UIFixture {
  protected:
    explicit TutorialFixture(bool extendToOutput = false) : UIFixture(extendToOutput) {
        TutorialFeature::Register(composition);
        layer = &ui->transform().CreateChild("Tutorial");
        layer->Stretch();
        entry.resourceManager = &resources;
        attribution.Init({"dev-key", "app.id"});
        manager = std::make_unique<TutorialManager>(
            rt.Routines(), templates, layer,
            TutorialManager::Platform{&attribution, &analytics,
                                      [this](TutorialType t) { reported.push_back(t); }});
        entry.tutorial = manager.get();
    }
    ~TutorialFixture() override {
        // The screens go first: what sits on them belongs to the manager.
        ui->transform().DestroyChildren();
        scene.FlushDestroyed();
        entry.tutorial = &tutorial;
        entry.resourceManager = nullptr;
    }

    void Load(const std::string& database = CHAIN) {
        resources.texts[TutorialDatabase::RESOURCE_ID] = database;
        manager->Init();
    }
    // Every tutorial complete (forced, as the profile does) but those listed.
    void CompleteAllBut(std::initializer_list<TutorialType> pending) {
        for (TutorialType t :
             {TutorialType::FirstMatch, TutorialType::Vanity, TutorialType::PreLeague, TutorialType::League,
              TutorialType::LeagueRating, TutorialType::FinishTutorial})
            manager->CompleteTutorial(t, std::find(pending.begin(), pending.end(), t) == pending.end(), true);
    }
    // Lines of the analytics record that name `event`.
    int Recorded(std::string_view event) const {
        std::ifstream file(events.File());
        int n = 0;
        for (std::string line; std::getline(file, line);) n += line.find(event) != std::string::npos;
        return n;
    }
    // The step views on screen, by their stage.
    std::vector<UITutorialStep*> Steps() const {
        std::vector<UITutorialStep*> steps;
        for (std::size_t i = 0; i < layer->ChildCount(); ++i)
            if (auto* s = layer->Child(i)->GetComponent<UITutorialStep>();
                s && !layer->Child(i)->PendingDestroy())
                steps.push_back(s);
        return steps;
    }

    test::TempDir folder{"tutorial"};
    TextResources resources;
    AnalyticsEventLog events{folder.Path() / AnalyticsEventLog::FILE_NAME};
    AttributionService attribution{&events};
    CloudAnalytics analytics{&events};
    std::vector<TutorialType> reported;
    engine::Node* layer = nullptr;
    std::unique_ptr<TutorialManager> manager;
};

}  // namespace tutorial_test
