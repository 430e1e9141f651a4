// The profile popup, the avatar and nickname editor and the settings, against the local game
// server: what the player changes reaches the server or the device's settings at once and stays.

#include <any>
#include "ProfileWorld.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "engine/settings/KeyValueSettings.h"
#include "profile/IconChangerPopupData.h"
#include "profile/ProfilePopupInfo.h"
#include "profile/UIInputField.h"
#include "profile/UIProfileIcon.h"
#include "profile/UIProfileIconChanger.h"
#include "profile/UIProfileIconElement.h"
#include "profile/UIProfilePopup.h"
#include "profile/UISettingsTab.h"
#include "profile/UISettingsToggle.h"
#include "ui/SimpleButton.h"

namespace {

using namespace profile_test;

class ProfilePopupTest : public ProfileWorld {};
// The flag has to be given at construction: StartServer reads it when SignIn creates the server,
// and new players then become test users.
class TestUserProfileTest : public ProfileWorld {
  protected:
    TestUserProfileTest() : ProfileWorld(true) {}
};

// The cast gives null when the manager returns no popup or one of another type, so callers assert
// the result before using it.
UIProfilePopup* OpenProfile(UIManager& ui, MenuTab tab = MenuTab::PROFILE) {
    return dynamic_cast<UIProfilePopup*>(
        ui.PopupManager().ShowPopup(UIpopupType::PROFILE_POPUP, ProfilePopupInfo{tab}));
}

// The limit counts characters, not bytes: the 15 Cyrillic letters take two bytes each in UTF-8,
// yet 12 of them are kept. "Twelve chars" is exactly 12 with its space and passes whole, while an
// entry of spaces alone leaves the old name.
TEST(NicknameRules, BlankIsIgnoredLongIsCutTo12Characters) {
    struct Case {
        const char* entry;
        const char* kept;
    } cases[] = {{"Ann", "Ann"},
                 {"   ", "Old"},
                 {"", "Old"},
                 {"Abcdefghijklmno", "Abcdefghijkl"},
                 {"Абвгдеёжзийклмн", "Абвгдеёжзийк"},
                 {"Twelve chars", "Twelve chars"}};
    for (const Case& c : cases)
        EXPECT_EQ(UIProfileIconChanger::ApplyNickname("Old", c.entry), c.kept) << c.entry;
}

// Places count from 1 and the position runs from 0 to 1: (place - 1) / (count - 1), so the fourth
// of ten is at 3/9. A single avatar would divide zero by zero and is given 0 instead.
TEST(CarouselPosition, IsTheAvatarsPlaceInTheRow) {
    EXPECT_FLOAT_EQ(UIProfileIconChanger::ScrollPositionFor(4, 10), 3.0f / 9);
    EXPECT_FLOAT_EQ(UIProfileIconChanger::ScrollPositionFor(1, 10), 0);
    EXPECT_FLOAT_EQ(UIProfileIconChanger::ScrollPositionFor(10, 10), 1);
    EXPECT_FLOAT_EQ(UIProfileIconChanger::ScrollPositionFor(1, 1), 0) << "a single avatar";
}

// 93907 seconds are 1 day, 2 hours, 5 minutes and 7 seconds; the seconds are dropped and the
// numbers aren't padded with zeros.
TEST(ServerTimeText, ShowsDaysHoursMinutesOfTheShift) {
    EXPECT_EQ(UIProfilePopup::ServerTimeText(0), "Перемотка времени: 0:0:0");
    EXPECT_EQ(UIProfilePopup::ServerTimeText(86400 + 2 * 3600 + 5 * 60 + 7), "Перемотка времени: 1:2:5");
}

TEST_F(ProfilePopupTest, NicknameAndAvatarChangedInTheEditorReachTheServer) {
    SignIn();
    ASSERT_EQ(content.Balance->IconsMaxCount, 5);
    // The profile and the popup's data start from the same avatar, so the later change to the
    // fourth one is a real change.
    content.Profile->Icon = "icon_element_2";
    auto* popup = dynamic_cast<UIProfileIconChanger*>(
        ui->PopupManager().ShowPopup(UIpopupType::PROFILE_ICON_CHANGER,
                                     IconChangerPopupData{content.Profile->Nickname, "icon_element_2"}, 2));
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    ASSERT_EQ(popup->Elements().size(), 5u);
    ASSERT_NE(popup->Selected(), nullptr);
    EXPECT_EQ(popup->Selected()->ResourceID, "icon_element_2");
    EXPECT_NEAR(popup->GetParts().scrollView->HorizontalNormalizedPosition(), 0.25f, 1e-3)
        << "(2 - 1) / (5 - 1)";
    EXPECT_GT(popup->Selected()->Scale(), 1.6f) << "the chosen avatar stands large in the centre";
    Shoot("avatar_carousel");

    // Typed in the field: a tap focuses it, the keyboard's text and keys edit it.
    UIInputField& field = *popup->GetParts().nicknameField;
    Tap(field.GetNode());
    ASSERT_TRUE(field.IsFocused());
    // size() counts bytes, which are never fewer than the characters, and five more are added: the
    // field is surely empty before the new name is typed, and a Backspace in an empty field must
    // do no harm.
    for (std::size_t i = 0; i < content.Profile->Nickname.size() + 5; ++i)
        input->InjectTextKey(engine::TextKey::Backspace);
    // 16 characters are typed and Backspace takes the last, leaving 15; Submit then cuts them to
    // 12. Had the field cut the text while typing, Backspace would have left only 11.
    input->InjectText("Abcdefghijklmnoz");
    input->InjectTextKey(engine::TextKey::Backspace);
    input->InjectTextKey(engine::TextKey::Submit);
    RunFor(0.1);
    EXPECT_EQ(popup->Nickname(), "Abcdefghijkl");
    EXPECT_EQ(field.text(), "Abcdefghijkl");
    // Leaves the field through EndEdit this time, without the Submit key; the blank rule has to
    // hold on this path too.
    field.SetText("   ");
    field.EndEdit();
    EXPECT_EQ(popup->Nickname(), "Abcdefghijkl") << "a blank entry is ignored";

    // The carousel moved to the fourth avatar: it becomes the chosen one.
    popup->GetParts().scrollView->SetHorizontalNormalizedPosition(0.75f);
    // 0.75 is (4 - 1) / (5 - 1), the fourth of five avatars. The choice follows the scroll
    // position while frames run, so it is read only after some have passed.
    RunFor(0.2);
    ASSERT_NE(popup->Selected(), nullptr);
    EXPECT_EQ(popup->Selected()->ResourceID, "icon_element_4");

    // Typed again and saved without Enter: what the field shows is what is saved.
    field.SetText("Abcdefghijkl");
    Tap(field.GetNode());
    ASSERT_TRUE(field.IsFocused());
    // Backspace and "m" turn "Abcdefghijkl" into "Abcdefghijkm". No Submit follows, so the tap on
    // the save button alone has to take over the text still being edited.
    input->InjectTextKey(engine::TextKey::Backspace);
    input->InjectText("m");
    RunFor(0.1);
    Tap(popup->GetParts().saveButton->GetNode());
    EXPECT_FALSE(ui->PopupManager().IsOpen(popup));
    // The popup closes at once, but the profile is compared only after the server has answered.
    Settle();
    EXPECT_EQ(content.Profile->Nickname, "Abcdefghijkm");
    EXPECT_EQ(content.Profile->Icon, "icon_element_4");
}

// With no earlier name to fall back on, a focus and an EndEdit without typing must leave the name
// empty and not put some default in its place.
TEST_F(ProfilePopupTest, WithoutANicknameTheFieldIsEmptyAndLeavingItKeepsNoName) {
    SignIn();
    auto* popup = dynamic_cast<UIProfileIconChanger*>(ui->PopupManager().ShowPopup(
        UIpopupType::PROFILE_ICON_CHANGER, IconChangerPopupData{"", "icon_element_1"}, 2));
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    UIInputField& field = *popup->GetParts().nicknameField;
    EXPECT_EQ(field.text(), "");
    Tap(field.GetNode());
    ASSERT_TRUE(field.IsFocused());
    field.EndEdit();
    EXPECT_EQ(popup->Nickname(), "") << "nothing typed, no name taken";
}

TEST_F(ProfilePopupTest, DraggingTheCarouselSettlesOnTheChosenAvatar) {
    SignIn();
    auto* popup = dynamic_cast<UIProfileIconChanger*>(ui->PopupManager().ShowPopup(
        UIpopupType::PROFILE_ICON_CHANGER, IconChangerPopupData{"Me", "icon_element_1"}, 2));
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    engine::Node& band = *popup->GetNode().Find("Body/Carousel");
    // The band's rectangle is read directly here, not through Tap, so the layout has to be brought
    // up to date first.
    scene->UpdateLayout();
    const engine::Vec2 centre = band.WorldRect().Center();
    // A drag of about two slots to the left brings the third avatar into the middle.
    input->InjectPointerDown(input->ReferenceToScreen(centre));
    // Ten moves of 52 reference units make 520, about 260 for each of the two slots. Frames run
    // between the moves, so the carousel sees a gradual drag and not one jump.
    for (int i = 1; i <= 10; ++i) {
        input->InjectPointerMove(input->ReferenceToScreen(centre - engine::Vec2{52.0f * i, 0}));
        RunFor(0.05);
    }
    input->InjectPointerUp(input->ReferenceToScreen(centre - engine::Vec2{520, 0}));
    // Time after the release for the carousel to come to rest exactly on a slot.
    RunFor(1.0);
    // The sound plays once for the whole drag, though the second avatar is passed on the way to
    // the third.
    EXPECT_EQ(sound.played.size() > 0 ? std::count(sound.played.begin(), sound.played.end(), "slide") : 0, 1);
    ASSERT_NE(popup->Selected(), nullptr);
    EXPECT_EQ(popup->Selected()->ResourceID, "icon_element_3");
    // The third of five rests at (3 - 1) / (5 - 1) = 0.5; the small tolerance shows that it
    // settled on the slot and not merely near it.
    EXPECT_NEAR(popup->GetParts().scrollView->HorizontalNormalizedPosition(), 0.5f, 1e-3);
}

// No sign-in is needed for this: the tab depends only on the data handed to ShowPopup.
TEST_F(ProfilePopupTest, OpensOnTheTabItIsGivenByRecordOrByNumber) {
    // The main screen (another feature) sends the tab's number; anything else shows the profile.
    struct Case {
        std::any data;
        MenuTab shown;
    };
    // The record and the bare number 1 both open the settings. A number without a tab, such as 7,
    // and an empty value fall back to the profile.
    const Case cases[] = {{ProfilePopupInfo{MenuTab::SETTINGS}, MenuTab::SETTINGS},
                          {std::any(1), MenuTab::SETTINGS},
                          {std::any(0), MenuTab::PROFILE},
                          {std::any(7), MenuTab::PROFILE},
                          {std::any(), MenuTab::PROFILE}};
    for (const auto& c : cases) {
        auto* popup =
            dynamic_cast<UIProfilePopup*>(ui->PopupManager().ShowPopup(UIpopupType::PROFILE_POPUP, c.data));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->CurrentTab(), c.shown);
        // Each popup is removed and given a second to go away, so the next case opens from a clean
        // state.
        ui->PopupManager().RemovePopup(popup);
        RunFor(1);
    }
}

TEST_F(ProfilePopupTest, EachSwitchIsSavedAtOnceAndKeptAfterARestart) {
    SignIn();
    PlayerSettings settings;
    // All three switches start on, whatever the defaults are, so each tap below turns one off.
    settings.SetIsSoundsEnabled(true);
    settings.SetIsMusicEnabled(true);
    settings.SetIsNotificationsEnabled(true);
    UIProfilePopup* popup = OpenProfile(*ui, MenuTab::SETTINGS);
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    Shoot("settings_tab");
    const char* rows[] = {"Sounds", "Music", "Notifications"};
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        auto* toggle = popup->GetNode()
                           .Find(std::string("Body/SettingsPanel/") + row + "/Track")
                           ->GetComponent<UISettingsToggle>();
        ASSERT_NE(toggle, nullptr);
        // Go by the checks and not by the names: noMark is the knob shown while the switch is on,
        // yesMark the one shown while it is off.
        engine::Node* knob = toggle->GetParts().noMark;
        EXPECT_TRUE(knob->ActiveSelf());
        EXPECT_FLOAT_EQ(knob->AnchoredPosition().x, toggle->RightX()) << "on: the knob stands right";
        Tap(toggle->GetNode());
        EXPECT_FALSE(toggle->CurrentValue()) << "saved at once";
        engine::Node* off = toggle->GetParts().yesMark;
        EXPECT_TRUE(off->ActiveSelf());
        // Tap runs 0.1 s of frames, which is less than the slide takes, so the knob is caught
        // between its two ends. The value is saved already: it doesn't wait for the animation.
        EXPECT_GT(off->AnchoredPosition().x, toggle->LeftX()) << "still sliding";
        RunFor(0.3);
        EXPECT_FLOAT_EQ(off->AnchoredPosition().x, toggle->LeftX()) << "slid in 0.3 s";
    }
    // Only the sounds and the music go through the sound service; the notifications switch calls
    // nothing there, but it plays the same slide sound, which makes three below.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"sounds off", "music off"}));
    EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), "slide"), 3);

    // A restart reads the same file again.
    engine::KeyValueSettings reread(folder / "prefs.json");
    EXPECT_EQ(reread.GetInt("sounds_state", -1), 0);
    EXPECT_EQ(reread.GetInt("music_state", -1), 0);
    EXPECT_EQ(reread.GetInt("notifications_state", -1), 0);
}

TEST_F(ProfilePopupTest, LanguageSwitchesEveryCaptionAtOnceAndBack) {
    SignIn();
    // Sets a known language first, so the switch to Russian below is a change whatever the
    // device's own language is.
    locale->ChangeLocalizationLanguage(LocalizationLanguage::English);
    UIProfilePopup* popup = OpenProfile(*ui, MenuTab::SETTINGS);
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    // Reads the text as displayed, after translation, and looks the node up at each call.
    auto caption = [&](const char* path) {
        return popup->GetNode().Find(path)->GetComponent<engine::Text>()->DisplayedText();
    };
    EXPECT_EQ(caption("Body/SettingsPanel/Music/Caption"), "Music");
    Shoot("language_english");
    auto* tab = popup->GetNode().Find("Body/SettingsPanel")->GetComponent<UISettingsTab>();
    ASSERT_EQ(tab->Options().size(), 2u);
    Tap(tab->Options()[1]->GetNode());
    EXPECT_EQ(locale->CurrentLanguage(), LocalizationLanguage::Russian);
    EXPECT_EQ(caption("Body/SettingsPanel/Music/Caption"), "Музыка");
    // The title lies outside the settings panel, so the switch has to reach the whole popup and
    // not only the tab that was tapped.
    EXPECT_EQ(caption("Body/Header/Title"), "Профиль");
    RunFor(0.1);
    Shoot("language_russian");
    // The popup stays open during both switches: its captions change in place, without being built
    // again by a new ShowPopup.
    Tap(tab->Options()[0]->GetNode());
    EXPECT_EQ(locale->CurrentLanguage(), LocalizationLanguage::English);
    EXPECT_EQ(caption("Body/SettingsPanel/Music/Caption"), "Music");
}

TEST_F(ProfilePopupTest, ANormalPlayerSeesNoClockButtonsAndTheServerRefusesThem) {
    SignIn();
    ASSERT_FALSE(content.Profile->IsTestUser);
    UIProfilePopup* popup = OpenProfile(*ui);
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    EXPECT_FALSE(popup->GetParts().testPanel->ActiveSelf());
    // The button is checked through its parents, because hiding the panel above it is enough to
    // hide it.
    EXPECT_FALSE(popup->GetParts().resetProgressButton->GetNode().ActiveInHierarchy());
    Shoot("profile_tab");
    // Goes past the popup straight to the server client: hidden buttons alone wouldn't stop the
    // request, so the server itself has to refuse it. The shift stays 0 after the answer.
    server.IncrementServerTime(3600, {});
    Settle();
    EXPECT_EQ(content.Profile->TimeModifier, 0);
}

TEST_F(TestUserProfileTest, ATestUserMovesTheServersClockFromThePopup) {
    SignIn();
    ASSERT_TRUE(content.Profile->IsTestUser);
    UIProfilePopup* popup = OpenProfile(*ui);
    ASSERT_NE(popup, nullptr);
    RunFor(0.2);
    ASSERT_TRUE(popup->GetParts().testPanel->ActiveSelf());
    Tap(popup->GetParts().plusHourButton->GetNode());
    // Each step waits for its answer, so the minute is added to an hour the server has already
    // applied: 3600 + 60 = 3660, shown as 0:1:1.
    Settle();
    Tap(popup->GetParts().plusMinuteButton->GetNode());
    Settle();
    EXPECT_EQ(content.Profile->TimeModifier, 3660);
    EXPECT_EQ(popup->GetParts().serverTimeText->GetText(), "Перемотка времени: 0:1:1");
    Shoot("profile_tab_test_user");
}

TEST_F(ProfilePopupTest, TheAvatarFollowsTheProfile) {
    SignIn();
    UIProfilePopup* popup = OpenProfile(*ui);
    ASSERT_NE(popup, nullptr);
    RunFor(0.1);
    EXPECT_EQ(popup->GetParts().avatar->ShownId(), content.Profile->Icon);
    // Only the model is written and nothing is called on the popup: it has to notice the new
    // avatar by itself within a few frames.
    content.Profile->Icon = "icon_element_3";
    RunFor(0.1);
    EXPECT_EQ(popup->GetParts().avatar->ShownId(), "icon_element_3");
}

}  // namespace

namespace {

// Check returns a list of problems, so an empty list means the template is sound; comparing with
// an empty vector prints the problems when there are some. The scratch node hangs under the
// scene's root and goes with it in the fixture's teardown.
TEST_F(ProfilePopupTest, EveryTemplateOfTheCornerBuildsWithItsParts) {
    engine::Node& scratch = scene->Root().CreateChild("scratch");
    for (const char* path :
         {ProfileTemplates::PROFILE_POPUP, ProfileTemplates::ICON_CHANGER, ProfileTemplates::RATE_US_POPUP,
          ProfileTemplates::FEEDBACK_POPUP, ProfileTemplates::ADS_POPUP}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(templates.Check(path, scratch), std::vector<std::string>{});
    }
}

}  // namespace
