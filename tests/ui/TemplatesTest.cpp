// Every template of the game's composition builds and has the parts its code uses, and every popup
// type is served by a registered popup.

#include "UITestFixture.h"
#include "collection/UIMainScreenController.h"
#include "match/UIGameScreenController.h"
#include "progression/UILeagueScreenController.h"
#include "ui/UIBasePopup.h"
#include "ui/UISplashScreenController.h"

namespace {

using namespace ui_test;

// Builds the templates of the full game composition under a scratch node and checks them against
// what the code expects of them. One test goes through the registered paths, one goes from each
// popup type to its template, and one asks the initialised UIManager for the window controllers.
class TemplatesTest : public UIFixture {
  protected:
    TemplatesTest() : UIFixture(false, Parts::Game) {}
};

TEST_F(TemplatesTest, EveryTemplateOfTheGameBuildsWithItsParts) {
    engine::Node& scratch = scene.Root().CreateChild("scratch");
    for (const std::string& path : templates.Paths()) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(templates.RequirementsOf(path) && !templates.RequirementsOf(path)->empty())
            << "a template that declares no parts checks nothing";
        // Comparing with an empty list, and not just testing for emptiness, makes a failure print
        // the faults Check found.
        EXPECT_EQ(templates.Check(path, scratch), std::vector<std::string>{});
    }
}

TEST_F(TemplatesTest, EveryPopupTypeHasARegisteredPopup) {
    // The array is expanded from the list that defines the popup types, so a type added there is
    // covered here without an edit.
    const UIpopupType types[] = {
#define DOVETIDE_POPUP_LISTED(name, number) UIpopupType::name,
        DOVETIDE_POPUP_TYPES(DOVETIDE_POPUP_LISTED)
#undef DOVETIDE_POPUP_LISTED
    };
    engine::Node& scratch = scene.Root().CreateChild("scratch");
    for (UIpopupType type : types) {
        SCOPED_TRACE(ToString(type));
        const UIPopupInfo* info = composition.FindPopup(type);
        ASSERT_NE(info, nullptr) << "no feature adds this popup";
        engine::Node* built = templates.Instantiate(info->templatePath, scratch);
        // Stops the test here, as the next line dereferences the node.
        ASSERT_NE(built, nullptr) << info->templatePath;
        EXPECT_NE(built->GetComponent<UIBasePopup>(), nullptr) << info->templatePath << " is not a popup";
    }
}

TEST_F(TemplatesTest, TheOneControllersObjectCarriesEveryWindowsController) {
    ui->Init();
    // The casts give the four pointers one common type for the list; a missing controller stays
    // null through the cast and fails the check.
    for (auto* controller : {static_cast<UIBaseController*>(ui->Controller<UISplashScreenController>()),
                             static_cast<UIBaseController*>(ui->Controller<UIMainScreenController>()),
                             static_cast<UIBaseController*>(ui->Controller<UIGameScreenController>()),
                             static_cast<UIBaseController*>(ui->Controller<UILeagueScreenController>())})
        EXPECT_NE(controller, nullptr);
}

}  // namespace
