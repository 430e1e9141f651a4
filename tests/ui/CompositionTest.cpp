// The composition's own rules: teardown in reverse order of creation, once; the popup list as the
// features add it; stand-ins found where a feature looks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InvalidOperationException.h"
#include "engine/scene/Templates.h"
#include "tests/support/LogCapture.h"
#include "ui/Composition.h"

namespace {

// Writes its name to the caller's log as it is destroyed, so the order of the entries is the order
// of destruction. A copy would add an entry of its own, hence each one is built in place by
// make_unique. The log has to outlive it.
struct Recorded {
    std::vector<std::string>* log;
    std::string name;
    ~Recorded() { log->push_back("destroy " + name); }
};

TEST(CompositionTest, TeardownTakesBackOwnedObjectsAndUndoActionsInReverseOrderOfCreationOnce) {
    std::vector<std::string> log;
    engine::TemplateRegistry templates;
    auto composition = std::make_unique<Composition>(templates);
    // The first service registers its object before its undo action and the second the other way
    // round. A teardown that took back all objects and then all actions would give another order
    // than the expected one.
    composition->AddService([&log](Composition& c) {
        c.Own(std::make_unique<Recorded>(&log, "first"));
        c.OnTeardown([&log] { log.push_back("undo first"); });
    });
    composition->AddService([&log](Composition& c) {
        c.OnTeardown([&log] { log.push_back("undo second"); });
        c.Own(std::make_unique<Recorded>(&log, "second"));
    });
    // The second call must not run the services again: the log compared below would then hold each
    // entry twice.
    composition->Build();
    composition->Build();
    ASSERT_TRUE(log.empty());
    composition->Teardown();
    EXPECT_EQ(log,
              (std::vector<std::string>{"destroy second", "undo second", "undo first", "destroy first"}));
    composition->Teardown();
    composition->Build();
    // The composition is destroyed while the log still exists, so the count of four also covers
    // whatever its destructor does.
    composition.reset();
    EXPECT_EQ(log.size(), 4u) << "teardown ran again, or Build after it built again";
}

TEST(CompositionTest, APopupTypeAddedAgainIsBuiltFromTheLaterPath) {
    test::LogCapture capture;
    engine::TemplateRegistry templates;
    Composition composition(templates);
    composition.AddPopup(UIpopupType::SHOP, "Prefabs/Popups/ShopPopup");
    composition.AddPopup(UIpopupType::QUESTS, "Prefabs/Popups/QuestsPopup");
    // SHOP comes a second time: the list stays at two entries, and the name follows the last part
    // of the new path.
    composition.AddPopup(UIpopupType::SHOP, "Prefabs/Popups/OtherShop");
    ASSERT_EQ(composition.Popups().size(), 2u);
    ASSERT_NE(composition.FindPopup(UIpopupType::SHOP), nullptr);
    EXPECT_EQ(composition.FindPopup(UIpopupType::SHOP)->templatePath, "Prefabs/Popups/OtherShop");
    EXPECT_EQ(composition.FindPopup(UIpopupType::SHOP)->Name, "OtherShop");
    EXPECT_EQ(composition.FindPopup(UIpopupType::INFORM), nullptr);
    EXPECT_TRUE(capture.Contains("SHOP")) << "the replaced path goes unnoticed";
}

struct Service {
    virtual ~Service() = default;
};
struct StandIn : Service {};

TEST(CompositionTest, WhatTheBuilderSetsIsFoundAndWhatNobodySetIsAClearError) {
    engine::TemplateRegistry templates;
    Composition composition(templates);
    StandIn standIn;
    EXPECT_EQ(composition.Find<Service>(), nullptr);
    composition.Set<Service>(&standIn);
    Service* used = nullptr;
    composition.AddService([&used](Composition& c) { used = &c.Need<Service>(); });
    composition.Build();
    EXPECT_EQ(used, &standIn);
    EXPECT_THROW(composition.Need<int>(), InvalidOperationException);
}

TEST(CompositionTest, TheControllersTemplateCarriesEveryAddedControllerAndRequiresIt) {
    struct First : engine::Component {};
    struct Second : engine::Component {};
    engine::TemplateRegistry templates;
    Composition composition(templates);
    composition.AddController<First>("First");
    composition.AddController<Second>("Second");
    engine::Node root("root");
    // Build is not called: adding the controllers is enough for the template to be there.
    engine::Node* object = templates.Instantiate(Composition::CONTROLLERS_TEMPLATE, root);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<First>(), nullptr);
    EXPECT_NE(object->GetComponent<Second>(), nullptr);
    const auto* requirements = templates.RequirementsOf(Composition::CONTROLLERS_TEMPLATE);
    ASSERT_NE(requirements, nullptr);
    EXPECT_EQ(requirements->size(), 2u);
}

}  // namespace
