/*
 * Builds the node trees of the profile, avatar editor, rate-us, feedback and ads popups in code,
 * and registers each builder under its template path. Small helpers create a node with its picture
 * and text and return the component a popup needs. A builder gathers those pointers, adds the
 * popup component to the root last and hands them to its Setup, so Setup receives a finished tree.
 * Register names nodes by path, so a node renamed in a builder must be renamed there too. The
 * colour given next to a sprite name is its fallback.
 */
#include "profile/ProfileTemplates.h"

#include "core/PointerEventRelay.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/CanvasGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/LayoutGroup.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Text.h"
#include "profile/UIAdsPopup.h"
#include "profile/UIFeedbackPopup.h"
#include "profile/UIInputField.h"
#include "profile/UIProfileIcon.h"
#include "profile/UIProfileIconChanger.h"
#include "profile/UIProfileIconElement.h"
#include "profile/UIProfilePopup.h"
#include "profile/UIRateUsPopup.h"
#include "profile/UISettingsTab.h"
#include "profile/UISettingsToggle.h"
#include "profile/UISettingsTumbler.h"
#include "profile/UIStarItem.h"
#include "ui/SimpleButton.h"
#include "ui/UIBuild.h"
#include "ui/UIServices.h"

namespace ProfileTemplates {
namespace {

using namespace UIBuild;

const UILook& Look() {
    return UILook::Default();
}

// The text is created without words and gets them from the localization key, so pass a key here
// and never a finished string.
engine::Text& Caption(Node& parent, const char* name, Vec2 size, Vec2 position, const std::string& key,
                      float fontSize, Color color, bool bold = true) {
    Node& node = Child(parent, name, size, position);
    engine::Text& text = AddWrappedText(node, fontSize, color, bold);
    UIServices::Localized(text, key);
    return text;
}

// A wide button with a localized caption.
SimpleButton& TextButton(Node& parent, const char* name, Vec2 size, Vec2 position, const char* sprite,
                         Color fallback, const std::string& key, float fontSize = 46) {
    Node& node = Child(parent, name, size, position);
    AddImage(node, Sprite(sprite, fallback, true));
    // The label is 30 narrower and 10 lower than the button, so a 620 by 140 button leaves 590 by
    // 130 for its text. A longer translation has to wrap inside that box.
    Caption(node, "Label", size - Vec2{30, 10}, {0, 4}, key, fontSize, Color::White());
    return node.AddComponent<SimpleButton>();
}

// A button with a plain (not localized) caption.
SimpleButton& PlainButton(Node& parent, const char* name, Vec2 size, Vec2 position, const char* sprite,
                          Color fallback, const std::string& text, float fontSize = 40) {
    Node& node = Child(parent, name, size, position);
    AddImage(node, Sprite(sprite, fallback, true));
    Node& label = Child(node, "Label", size - Vec2{16, 8}, {0, 3});
    AddWrappedText(label, fontSize, Color::White(), true, text);
    return node.AddComponent<SimpleButton>();
}

SimpleButton& CloseButton(Node& body) {
    return CrossButton(body, Look().closeIconSize, {-24, -24});
}

// A popup's frame with its blue header and the title under `titleKey`.
Node& TitledFrame(Node& root, Vec2 bodySize, const std::string& titleKey) {
    Node& body = PopupFrame(root, bodySize, {0, 20});
    // Header returns the title's text, which is tied to the key straight away; callers only pass
    // the key and get the body to fill.
    UIServices::Localized(Header(body, Look().informHeader, Look().informTitle), titleKey);
    return body;
}

// A text entry: a light field with an outline for wrong entries, the text and a placeholder.
UIInputField& InputField(Node& parent, const char* name, Vec2 size, Vec2 position,
                         const std::string& placeholderKey, bool multiline) {
    Node& node = Child(parent, name, size, position);
    // The outline is 16 larger than the field both ways, so 8 shows on each side: a 760 by 120
    // field gets a 776 by 136 outline. It goes to Setup, which lets the field show it for a wrong
    // entry.
    Node& outline = Child(node, "Outline", size + Vec2{16, 16});
    AddImage(outline, Sprite("input_field_marked", RED, true), false);
    AddImage(node, Sprite("input_field", {1, 1, 1, 1}, true));
    // Both kinds of field use wrapped text; `multiline` only moves the text from the middle left
    // to the upper left.
    const auto align = multiline ? engine::TextAnchor::UpperLeft : engine::TextAnchor::MiddleLeft;
    Node& textNode = Child(node, "Text", size - Vec2{48, 28});
    engine::Text& text = AddWrappedText(textNode, 44, BROWN, false, {}, align);
    // The placeholder has the same box and alignment as the text, so the hint stands where the
    // typed words will begin. Change the two sizes together.
    Node& placeholderNode = Child(node, "Placeholder", size - Vec2{48, 28});
    engine::Text& placeholder =
        AddWrappedText(placeholderNode, 42, {0.62f, 0.55f, 0.5f, 1}, false, {}, align);
    UIServices::Localized(placeholder, placeholderKey);
    auto& field = node.AddComponent<UIInputField>();
    field.Setup(&text, &placeholder, &outline);
    return field;
}

// --- the profile popup ---------------------------------------------------------------------------

UISettingsToggle& Toggle(Node& panel, const char* name, float y, SettingsButtonType type,
                         const std::string& key, const char* litIcon, const char* mutedIcon) {
    Node& row = Child(panel, name, {780, 150}, {0, y});
    AddImage(row, Sprite("panel_light", {1, 1, 1, 1}, true), false);
    Node& iconNode = Child(row, "Icon", {96, 96}, {70, 0}, {0, 0.5f});
    auto& icon = AddImage(iconNode, Sprite(litIcon, {0.45f, 0.65f, 0.85f, 1}, false, true), false);
    // Anchor and pivot are both on the left, so the caption starts 140 from the row's left edge
    // and ends at 520 of 780, whatever the length of the translation.
    Node& caption = Child(row, "Caption", {380, 100}, {140, 0}, {0, 0.5f}, {0, 0.5f});
    UIServices::Localized(AddWrappedText(caption, 48, BROWN, true, {}, engine::TextAnchor::MiddleLeft), key);
    Node& track = Child(row, "Track", {210, 100}, {-140, 0}, {1, 0.5f});
    AddImage(track, Sprite("toggle_track", {0.75f, 0.7f, 0.66f, 1}, true));
    // The marks are 92 wide and sit at -56 and 56, so they cover -102 to -10 and 10 to 102 and
    // stay inside the 210 wide track without touching.
    Node& yes = Child(track, "YesMark", {92, 92}, {-56, 0});
    AddImage(yes, Sprite("toggle_knob_off", GREY, false, true), false);
    Node& no = Child(track, "NoMark", {92, 92}, {56, 0});
    AddImage(no, Sprite("toggle_knob_on", GREEN, false, true), false);
    auto& toggle = track.AddComponent<UISettingsToggle>();
    // The row carries a second button beside the toggle on the track. Its animations are off, so a
    // press does not animate the whole panel.
    auto& duplicate = row.AddComponent<SimpleButton>();
    duplicate.EnableAnimations(false);
    UISettingsToggle::Parts parts;
    parts.type = type;
    parts.yesMark = &yes;
    parts.noMark = &no;
    parts.duplicate = &duplicate;
    parts.icon = &icon;
    // `litIcon` is both the picture the row starts with and the sprite for off, while `mutedIcon`
    // is the sprite for on. Callers must keep that order of arguments.
    parts.offSprite = UILookBuild::FindSprite(row, litIcon);
    parts.onSprite = UILookBuild::FindSprite(row, mutedIcon);
    toggle.Setup(std::move(parts));
    return toggle;
}

SimpleButton& LanguageOption(Node& list, const std::string& caption, bool selected) {
    Node& node = Child(list, "Option", {360, 120});
    // The option's own picture catches the tap; the chosen look lies over it.
    AddImage(node, Sprite("button_grey", GREY, true));
    // This node has no picture, because the grey one on the option itself already is the
    // unselected look. It exists to give the tumbler something for its off side.
    Node& off = Stretched(node, "Off");
    off.SetActive(false);
    Node& on = Stretched(node, "On");
    AddImage(on, Sprite("button_blue", BLUE, true), false);
    Node& onIcon = Child(node, "Check", {64, 64}, {40, 0}, {0, 0.5f});
    AddImage(onIcon, Sprite("icon_check", GREEN, false, true), false);
    Node& label = Child(node, "Label", {260, 100}, {30, 4});
    AddWrappedText(label, 44, Color::White(), true, caption);
    auto& tumbler = node.AddComponent<UISettingsTumbler>();
    tumbler.Setup(&on, &off, &onIcon, nullptr);
    // The state is set after Setup, since the tumbler needs its parts before it can show one.
    tumbler.SetState(selected);
    return node.AddComponent<SimpleButton>();
}

// The profile and settings panels are built with the same size and place, one over the other, and
// neither is hidden here. The popup component gets both, along with the tab buttons and their
// active looks, and it has to choose which one shows.
void BuildProfilePopup(Node& root) {
    Node& body = TitledFrame(root, {960, 1420}, "profile_label");
    UIProfilePopup::Parts parts;
    parts.closeButton = &CloseButton(body);

    // The tabs under the header.
    Node& tabs = Child(body, "Tabs", {800, 120}, {0, -150}, {0.5f, 1});
    // The first string is the node name that Register looks up, the second the localization key.
    // Index 0 fills the profile parts and index 1 the settings parts, so the order matters.
    const std::pair<const char*, const char*> tabDefs[] = {{"ProfileTab", "profile_label"},
                                                           {"SettingsTab", "settings_label"}};
    for (int i = 0; i < 2; ++i) {
        // Tabs 380 wide centred at -195 and 195 cover -385 to -5 and 5 to 385, which leaves a gap
        // of 10 and fits the 800 wide strip.
        Node& tab = Child(tabs, tabDefs[i].first, {380, 110}, {i == 0 ? -195.0f : 195.0f, 0});
        AddImage(tab, Sprite("button_grey", GREY, true));
        // The grey picture stays on the tab itself; the orange one is a separate node over it, so
        // a tab is marked by switching this node alone.
        Node& active = Stretched(tab, "Active");
        AddImage(active, Sprite("button_orange", ORANGE, true), false);
        Caption(tab, "Label", {350, 90}, {0, 4}, tabDefs[i].second, 44, Color::White());
        auto& button = tab.AddComponent<SimpleButton>();
        (i == 0 ? parts.profileTabButton : parts.settingsTabButton) = &button;
        (i == 0 ? parts.profileTabActive : parts.settingsTabActive) = &active;
    }

    // The profile tab.
    Node& profile = Child(body, "ProfilePanel", {900, 1160}, {0, -60});
    Node& avatarFrame = Child(profile, "Avatar", {300, 300}, {0, 330});
    AddImage(avatarFrame, Sprite("avatar_plate", {1, 0.85f, 0.4f, 1}, true));
    Node& avatarImage = Child(avatarFrame, "Image", {260, 260});
    auto& avatarPicture =
        AddImage(avatarImage, Sprite("icon_element_1", {0.7f, 0.85f, 0.95f, 1}, false, true), false);
    auto& avatar = avatarFrame.AddComponent<UIProfileIcon>();
    // `false` means this is not an enemy's icon, so it follows the player's own avatar. The sprite
    // given above is only the first picture.
    avatar.Setup(&avatarPicture, false);
    parts.avatar = &avatar;
    // The list takes two buttons, the avatar frame and the small edit badge on its corner, so both
    // can start the same action.
    parts.changeAvatarButtons.push_back(&avatarFrame.AddComponent<SimpleButton>());
    Node& edit = Child(avatarFrame, "Edit", {104, 104}, {14, -14}, {1, 0});
    AddImage(edit, Sprite("button_round_blue", BLUE));
    Node& pencil = Child(edit, "Icon", {62, 62});
    AddImage(pencil, Sprite("icon_edit", Color::White(), false, true), false);
    parts.changeAvatarButtons.push_back(&edit.AddComponent<SimpleButton>());

    Node& nickname = Child(profile, "Nickname", {800, 90}, {0, 130});
    // Nickname, user id and version are created empty; the popup receives the texts and must fill
    // them.
    parts.nicknameText = &AddWrappedText(nickname, 62, BROWN, true);
    Node& userId = Child(profile, "UserId", {800, 60}, {0, 60});
    parts.userIdText = &AddWrappedText(userId, 38, SOFT_BROWN, false);
    Node& version = Child(profile, "Version", {800, 50}, {0, 10});
    parts.versionText = &AddWrappedText(version, 32, SOFT_BROWN, false);

    parts.feedbackButton = &TextButton(profile, "FeedbackButton", {620, 140}, {0, -100}, "button_green",
                                       GREEN, "feedback_label");
    parts.fbLoginButton =
        &TextButton(profile, "FacebookButton", {620, 140}, {0, -260}, "button_blue", BLUE, "login_facebook");

    Node& test = Child(profile, "TestPanel", {860, 250}, {0, -470});
    AddImage(test, Sprite("panel_background", {1, 0.88f, 0.7f, 1}, true), false);
    Node& serverTime = Child(test, "ServerTime", {800, 60}, {0, 80});
    parts.serverTimeText = &AddWrappedText(serverTime, 36, BROWN, true);
    const std::pair<const char*, const char*> shifts[] = {
        {"PlusMinute", "+1m"}, {"PlusHour", "+1h"}, {"PlusSixHours", "+6h"}, {"PlusDay", "+1d"}};
    // These are the addresses of the fields in `parts`, matched to `shifts` by index. Reordering
    // one array without the other would give a button the caption of a different time step.
    SimpleButton** targets[] = {&parts.plusMinuteButton, &parts.plusHourButton, &parts.plusSixHoursButton,
                                &parts.plusDayButton};
    // Buttons 136 wide at a step of 142 leave a gap of 6. The four time buttons stand at -355,
    // -213, -71 and 71, the league button at -355 + 4 * 142 = 213 and the reset button at 355. The
    // row covers -423 to 423 in a panel 860 wide, so a seventh button would not fit.
    constexpr float STEP = 142;
    for (int i = 0; i < 4; ++i)
        *targets[i] =
            &PlainButton(test, shifts[i].first, {136, 100}, {-355.0f + STEP * static_cast<float>(i), -30},
                         "button_purple", {0.56f, 0.14f, 0.67f, 1}, shifts[i].second);
    // To the end of the league period: a league badge on an orange button.
    parts.endLeaguePeriodButton = &PlainButton(test, "EndLeaguePeriod", {136, 100}, {-355.0f + STEP * 4, -30},
                                               "button_orange", ORANGE, "");
    // The button's caption is empty, so the badge and the arrow take its place: the badge is
    // shifted 18 left and the arrow 38 right to share the 136 wide button.
    Node& badge = Child(parts.endLeaguePeriodButton->GetNode(), "Badge", {72, 82}, {-18, 4});
    AddImage(badge, Sprite("league_2", {0.8f, 0.8f, 0.85f, 1}, false, true), false);
    Node& onward = Child(parts.endLeaguePeriodButton->GetNode(), "Onward", {44, 80}, {38, 4});
    AddWrappedText(onward, 52, Color::White(), true, "»");
    parts.resetProgressButton =
        &PlainButton(test, "ResetProgress", {136, 100}, {355, -30}, "button_red", RED, "↺", 56);
    // The panel is built every time, with no condition here; this pointer gives the popup control
    // of it as a whole.
    parts.testPanel = &test;
    parts.profilePanel = &profile;

    // The settings tab.
    Node& settings = Child(body, "SettingsPanel", {900, 1160}, {0, -60});
    // Rows are 150 high and placed 170 apart (360, 190, 20), which leaves 20 between them. The
    // settings tab gets no pointer to the toggles; each one works from its own `type`.
    Toggle(settings, "Sounds", 360, SettingsButtonType::SOUNDS, "sounds_label", "icon_sounds",
           "icon_sounds_muted");
    Toggle(settings, "Music", 190, SettingsButtonType::MUSIC, "music_label", "icon_music",
           "icon_music_muted");
    Toggle(settings, "Notifications", 20, SettingsButtonType::NOTIFICATIONS, "notifications_label",
           "icon_notifications", "icon_notifications_muted");
    Caption(settings, "LanguageCaption", {780, 80}, {0, -150}, "language_label", 48, BROWN);
    Node& list = Child(settings, "Languages", {780, 140}, {0, -260});
    auto& row = list.AddComponent<engine::HorizontalLayoutGroup>();
    // Two options of 360 with this gap take 760 of the list's 780, so a third would run past the
    // edges at the present width.
    row.spacing = 40;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    auto& tab = settings.AddComponent<UISettingsTab>();
    // The tab gets the function itself, not built options, and makes them in the list through it.
    // A change to the signature of LanguageOption must suit what Setup accepts.
    tab.Setup(&list, &LanguageOption);
    parts.settingsPanel = &tab;

    // The parts are moved away here, so anything that still fills them has to come before this
    // line.
    root.AddComponent<UIProfilePopup>().Setup(std::move(parts));
}

// --- the avatar and nickname editor --------------------------------------------------------------

UIProfileIconElement& IconElement(Node& row, const std::string& resourceId) {
    // The node is named after the resource id. It is anchored to the left edge with its pivot in
    // the centre and no offset, so whoever places it sets the x of the avatar's middle, measured
    // from the left of the content.
    Node& node = Child(row, resourceId, {200, 200}, {}, {0, 0.5f}, CENTRE);
    AddImage(node, Sprite("avatar_plate", {1, 0.85f, 0.4f, 1}, true), false);
    Node& imageNode = Child(node, "Image", {176, 176});
    auto& image =
        AddImage(imageNode, Sprite(resourceId.c_str(), {0.7f, 0.85f, 0.95f, 1}, false, true), false);
    auto& element = node.AddComponent<UIProfileIconElement>();
    element.image = &image;
    return element;
}

void BuildIconChanger(Node& root) {
    Node& body = TitledFrame(root, {1000, 1100}, "change_avatar_label");
    UIProfileIconChanger::Parts parts;
    parts.closeButton = &CloseButton(body);

    Node& band = Child(body, "Carousel", {940, 420}, {0, 160});
    // The mask clips at the band's 940 width, not at the viewport's single slot, and that keeps
    // the neighbouring avatars visible.
    band.AddComponent<engine::RectMask>();
    Node& centre = Child(band, "Centre", {UIProfileIconElement::SLOT_WIDTH, 400});
    // The slot in the middle is the scroll view's viewport; the avatars beyond it stay in sight.
    Node& viewport = Child(band, "Viewport", {UIProfileIconElement::SLOT_WIDTH, 400});
    // The content starts one slot wide, with anchor and pivot on the left, so widening it for more
    // avatars extends it to the right and leaves the first slot in place.
    Node& content =
        Child(viewport, "Content", {UIProfileIconElement::SLOT_WIDTH, 400}, {}, {0, 0.5f}, {0, 0.5f});
    auto& scroll = band.AddComponent<engine::ScrollView>();
    scroll.vertical = false;
    scroll.SetContent(&content);
    scroll.SetViewport(&viewport);
    // The drag area covers the whole band, so a drag can start beyond the middle slot too. Its
    // image is there to receive the pointer, not to be seen, and it is created after the viewport
    // so that it comes later among the siblings.
    Node& drag = Stretched(band, "DragArea");
    auto& dragImage = drag.AddComponent<engine::Image>();
    dragImage.SetColor(HIDDEN);
    parts.dragHandler = &drag.AddComponent<PointerEventRelay>();
    parts.scrollView = &scroll;
    parts.content = &content;
    parts.centre = &centre;
    // The changer receives the function and can build one element for each avatar; no avatar is
    // created here.
    parts.elementTemplate = &IconElement;

    Caption(body, "NicknameCaption", {800, 70}, {0, -110}, "nickname_label", 44, BROWN);
    parts.nicknameField = &InputField(body, "Nickname", {760, 120}, {0, -200}, "nickname_label", false);
    // Zero means no limit, so the field itself does not cut a long nickname.
    parts.nicknameField->characterLimit = 0;
    parts.saveButton =
        &TextButton(body, "Save", {460, 150}, {0, -380}, "button_green", GREEN, "save_label", 52);
    root.AddComponent<UIProfileIconChanger>().Setup(std::move(parts));
}

// --- rate us ---------------------------------------------------------------------------------------

UIRateUsPanel RatePanel(Node& panels, const char* name, RateState type, const std::string& key, bool stars) {
    // Every panel is stretched over the same parent, so the steps of the popup lie on top of each
    // other and only one should be active at a time.
    Node& panel = Stretched(panels, name);
    UIRateUsPanel out{type, &panel, {}};
    Caption(panel, "Message", {760, 200}, {0, 180}, key, 48, BROWN, false);
    // Without stars there is no row and `out.stars` stays empty, as for the thanks panel.
    if (stars) {
        Node& row = Child(panel, "Stars", {800, 150}, {0, -10});
        for (int i = 0; i < 5; ++i) {
            // Stars 140 wide stand at -320, -160, 0, 160 and 320, with 20 between them, inside the
            // 800 wide row. Names count from 1 while `i` counts from 0, so the last one is Star5,
            // the name Register checks.
            Node& star = Child(row, ("Star" + std::to_string(i + 1)).c_str(), {140, 140},
                               {-320.0f + 160.0f * static_cast<float>(i), 0});
            Node& empty = Stretched(star, "Empty");
            AddImage(empty, Sprite("star_empty", {0.55f, 0.43f, 0.39f, 1}, false, true), false);
            Node& fill = Stretched(star, "Fill");
            AddImage(fill, Sprite("star", STAR, false, true), false);
            // The two star pictures are added as pure decoration, so this hidden image on the star
            // itself takes the tap for the button.
            auto& hit = star.AddComponent<engine::Image>();
            hit.SetColor(HIDDEN);
            auto& item = star.AddComponent<UIStarItem>();
            item.Setup(&fill, &empty, &star.AddComponent<SimpleButton>());
            // Stars are added from left to right, so index 0 stands for a rating of one.
            out.stars.push_back(&item);
        }
    }
    return out;
}

void BuildRateUsPopup(Node& root) {
    Node& body = TitledFrame(root, {940, 900}, "rate_us_label");
    UIRateUsPopup::Parts parts;
    parts.closeButton = &CloseButton(body);
    parts.shadowButton = &ShadowButton(root);
    Node& panels = Stretched(body, "Panels");
    parts.panels.push_back(RatePanel(panels, "Rate", RateState::rate, UIRateUsPopup::RATE_ME_KEY, true));
    // The panel is made with the large row of stars like the first step, then changed below: the
    // large stars leave the list, a small row takes their place and the message moves up to make
    // room for the input.
    UIRateUsPanel feedback =
        RatePanel(panels, "Feedback", RateState::feedback, UIRateUsPopup::RATE_ME_BAD_KEY, true);
    feedback.stars.clear();  // the stars stay lit as rated above the question
    // The small stars are 86 wide at a step of 104, from -208 to 208, and cover -251 to 251 of the
    // 520 wide row.
    Node& small = Child(*feedback.panel, "Stars", {520, 90}, {0, 90});
    for (int i = 0; i < 5; ++i) {
        Node& star = Child(small, ("Star" + std::to_string(i + 1)).c_str(), {86, 86},
                           {-208.0f + 104.0f * static_cast<float>(i), 0});
        Node& empty = Stretched(star, "Empty");
        AddImage(empty, Sprite("star_empty", {0.55f, 0.43f, 0.39f, 1}, false, true), false);
        Node& fill = Stretched(star, "Fill");
        AddImage(fill, Sprite("star", STAR, false, true), false);
        auto& item = star.AddComponent<UIStarItem>();
        // No button is passed and no hidden image is added, so these stars only show the rating
        // and cannot be tapped.
        item.Setup(&fill, &empty, nullptr);
        feedback.stars.push_back(&item);
    }
    // Two children are called Stars by now, the large row from RatePanel and the small one. The
    // large row was created first and is the one to hide, so this relies on the lookup giving the
    // earlier child.
    feedback.panel->Find("Stars")->SetActive(false);
    // The message box is 200 high, so moving it from 180 to 230 lifts its lower edge from 80 to
    // 130, close to the top of the small stars at 135.
    feedback.panel->Find("Message")->SetAnchoredPosition({0, 230});
    // At 260 high and centred on -90, the input ends at 40, just under the lower edge of the small
    // stars at 45.
    parts.feedbackInput = &InputField(*feedback.panel, "Input", {780, 260}, {0, -90}, "feedback_hint", true);
    // `feedback` is moved from here and must not be used afterwards; the nodes it points to belong
    // to the tree and stay.
    parts.panels.push_back(std::move(feedback));
    UIRateUsPanel thx = RatePanel(panels, "Thanks", RateState::thx, "thanks_label", false);
    Node& heart = Child(*thx.panel, "Heart", {220, 220}, {0, -20});
    AddImage(heart, Sprite("icon_heart", {0.9f, 0.3f, 0.4f, 1}, false, true), false);
    parts.panels.push_back(std::move(thx));
    // The button hangs on the body and not on a panel, so all the steps share it.
    parts.confirmButton =
        &TextButton(body, "Confirm", {460, 150}, {0, 110}, "button_green", GREEN, "send_label", 52);
    // This replaces the position given just above: the button is anchored to the bottom edge with
    // its centre 120 above it, so it covers 45 to 195 from the bottom.
    parts.confirmButton->GetNode().SetRect({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 120}, {460, 150});
    root.AddComponent<UIRateUsPopup>().Setup(std::move(parts));
}

// --- feedback --------------------------------------------------------------------------------------

void BuildFeedbackPopup(Node& root) {
    Node& body = TitledFrame(root, {960, 1240}, "feedback_label");
    UIFeedbackPopup::Parts parts;
    parts.closeButton = &CloseButton(body);
    parts.shadowButton = &ShadowButton(root);
    // The whole form sits under this one node, so the popup can swap it for the thanks panel by
    // switching two nodes.
    Node& input = Stretched(body, "Input");
    Caption(input, "Message", {820, 130}, {0, 400}, "feedback_description", 44, BROWN, false);
    parts.feedbackField = &InputField(input, "Text", {820, 400}, {0, 110}, "feedback_hint", true);
    Caption(input, "EmailCaption", {820, 70}, {0, -160}, "email_label", 42, BROWN);
    parts.emailField = &InputField(input, "Email", {820, 120}, {0, -250}, "email_hint", false);
    Node& confirm = Child(input, "Confirm", {180, 180}, {0, 140}, {0.5f, 0});
    // An empty form is not ready, so the button starts with the grey sprite; the popup changes it
    // through this pointer.
    parts.confirmImage = &AddImage(confirm, Sprite(UIFeedbackPopup::NOT_READY_SPRITE, GREY));
    Node& send = Child(confirm, "Icon", {96, 96});
    AddImage(send, Sprite("icon_send", Color::White(), false, true), false);
    parts.confirmButton = &confirm.AddComponent<SimpleButton>();
    // Readiness is shown by the sprite and colour, so the button's own change of alpha is switched
    // off to keep it from mixing with them.
    parts.confirmButton->SetChangeAlphaOnInteractable(false);
    Node& thanks = Stretched(body, "Thanks");
    Caption(thanks, "Message", {800, 200}, {0, 150}, "feedback_thanks", 52, BROWN);
    Node& heart = Child(thanks, "Heart", {240, 240}, {0, -120});
    AddImage(heart, Sprite("icon_heart", {0.9f, 0.3f, 0.4f, 1}, false, true), false);
    parts.inputPanel = &input;
    parts.thanksPanel = &thanks;
    // Both panels cover the same body, so the thanks panel must start hidden or it would lie over
    // the form.
    thanks.SetActive(false);
    root.AddComponent<UIFeedbackPopup>().Setup(std::move(parts));
}

// --- the rewarded-video popup ------------------------------------------------------------------------

void BuildAdsPopup(Node& root) {
    Node& body = TitledFrame(root, {900, 760}, "ads_title");
    Node& icon = Child(body, "Icon", {220, 220}, {0, 110});
    AddImage(icon, Sprite("icon_video", {0.49f, 0.34f, 0.76f, 1}, false, true), false);
    Caption(body, "Message", {780, 140}, {0, -70}, "ads_description", 44, BROWN, false);
    // Anchor and pivot are both at the bottom, so the row's lower edge stays 60 above the frame's,
    // whatever height the look gives the buttons.
    Node& buttons = Child(body, "Buttons", {820, Look().confirmButton.size.y}, {0, 60}, {0.5f, 0}, {0.5f, 0});
    auto& row = buttons.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = Look().buttonsSpacing;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    // The layout group places the buttons in the order they are created, so cancel comes first and
    // confirm second.
    SimpleButton& cancel = IconButton(buttons, "Cancel", Look().cancelButton);
    SimpleButton& confirm = IconButton(buttons, "Confirm", Look().confirmButton);
    // Setup takes confirm first, the reverse of the order above. Both have the same type, so the
    // compiler would not notice a swap.
    root.AddComponent<UIAdsPopup>().Setup(&confirm, &cancel);
}

}  // namespace

// Each entry pairs a builder with the components its tree must have. A path is made of node names
// below the root, and an empty path is the root itself. The lists are a selection: only the Music
// toggle is named, for instance, so a renamed Sounds row would not be noticed here.
void Register(engine::TemplateRegistry& registry) {
    registry.Register(PROFILE_POPUP, [](Node& root) { BuildProfilePopup(root); })
        .Requires<UIProfilePopup>("", "UIProfilePopup")
        .Requires<SimpleButton>("Body/Close", "SimpleButton")
        .Requires<SimpleButton>("Body/Tabs/ProfileTab", "SimpleButton")
        .Requires<SimpleButton>("Body/Tabs/SettingsTab", "SimpleButton")
        .Requires<UIProfileIcon>("Body/ProfilePanel/Avatar", "UIProfileIcon")
        .Requires<engine::Text>("Body/ProfilePanel/TestPanel/ServerTime", "Text")
        .Requires<UISettingsTab>("Body/SettingsPanel", "UISettingsTab")
        .Requires<UISettingsToggle>("Body/SettingsPanel/Music/Track", "UISettingsToggle");
    // `Body/Nickname` is the input field; its caption has a different node name, NicknameCaption,
    // so the path stays unambiguous.
    registry.Register(ICON_CHANGER, [](Node& root) { BuildIconChanger(root); })
        .Requires<UIProfileIconChanger>("", "UIProfileIconChanger")
        .Requires<engine::ScrollView>("Body/Carousel", "ScrollView")
        .Requires<PointerEventRelay>("Body/Carousel/DragArea", "PointerEventRelay")
        .Requires<UIInputField>("Body/Nickname", "UIInputField")
        .Requires<SimpleButton>("Body/Save", "SimpleButton");
    registry.Register(RATE_US_POPUP, [](Node& root) { BuildRateUsPopup(root); })
        .Requires<UIRateUsPopup>("", "UIRateUsPopup")
        .Requires<UIStarItem>("Body/Panels/Rate/Stars/Star5", "UIStarItem")
        .Requires<UIInputField>("Body/Panels/Feedback/Input", "UIInputField")
        .Requires<SimpleButton>("Body/Confirm", "SimpleButton");
    // Text and Email are the names given to InputField, so the component is required on the
    // field's own node and not on the text child inside it.
    registry.Register(FEEDBACK_POPUP, [](Node& root) { BuildFeedbackPopup(root); })
        .Requires<UIFeedbackPopup>("", "UIFeedbackPopup")
        .Requires<UIInputField>("Body/Input/Text", "UIInputField")
        .Requires<UIInputField>("Body/Input/Email", "UIInputField")
        .Requires<SimpleButton>("Body/Input/Confirm", "SimpleButton");
    registry.Register(ADS_POPUP, [](Node& root) { BuildAdsPopup(root); })
        .Requires<UIAdsPopup>("", "UIAdsPopup")
        .Requires<SimpleButton>("Body/Buttons/Confirm", "SimpleButton")
        .Requires<SimpleButton>("Body/Buttons/Cancel", "SimpleButton");
}

}  // namespace ProfileTemplates
