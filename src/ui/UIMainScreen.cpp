/*
 * Builds the main screen's node tree from a Look and fills it with profile data. RegisterTemplate
 * stores a builder; when it runs, BuildMainScreen creates the map, counters, level badge and Play
 * button, then hands their components to UIMainScreen through Setup. Initialize comes after that,
 * since it binds the button Setup stored, and Refresh copies profile values into the texts.
 */
#include "ui/UIMainScreen.h"

#include <string>
#include <utility>

#include "core/Entry.h"
#include "core/IGameplayManager.h"
#include "data/Content.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectMask.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Text.h"
#include "ui/SimpleButton.h"
#include "ui/UIMainScreenController.h"
#include "ui/UIServices.h"

void UIMainScreen::Setup(engine::ScrollView* map, engine::Text* coins, engine::Text* stars,
                         engine::Text* currentLevel, SimpleButton* play) {
    _map = map;
    _coinsText = coins;
    _starsText = stars;
    _currentLevelText = currentLevel;
    _playButton = play;
}

void UIMainScreen::Initialize(UIMainScreenController* controller) {
    // The base class takes the controller first, before the button is bound and the texts are
    // filled.
    UIBaseWindow<UIMainScreenController>::Initialize(controller);
    if (_playButton)
        _playButton->Initialize([] {
            UIServices::PlaySound("tap_play");
            // The game is looked up on each press rather than captured, so a press with no
            // gameplay manager only plays the sound.
            if (IGameplayManager* game = Entry::Game()) game->StartMatch();
        });
    Refresh();
}

void UIMainScreen::Refresh() {
    ::Content* content = Entry::Content();
    if (!content || !content->Profile) return;
    const ProfileData& profile = *content->Profile;
    if (_starsText) _starsText->SetText(std::to_string(profile.Stars));
    if (_coinsText) _coinsText->SetText(std::to_string(profile.Coins));
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(profile.CurrentLevelID));
}

// --- the template --------------------------------------------------------------------------------

namespace {

using engine::Node;
using engine::Vec2;
using Look = UIMainScreen::Look;

Node& Child(Node& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor, Vec2 pivot) {
    Node& node = parent.CreateChild(name);
    // Both anchors are the same point, so `size` is the real size and does not follow the parent.
    // With y up, a negative y moves a top-anchored node down.
    node.SetRect(anchor, anchor, pivot, position, size);
    return node;
}

Node& Centred(Node& parent, const char* name, Vec2 size, Vec2 position = {}) {
    return Child(parent, name, size, position, {0.5f, 0.5f}, {0.5f, 0.5f});
}

using UILookBuild::AddImage;
using UILookBuild::FindSprite;

engine::Text& AddText(Node& node, const Look& look, const UITextLook& text, std::string content = {}) {
    auto& t = node.AddComponent<engine::Text>(std::move(content));
    t.SetFont(text.bold ? look.boldFont : look.font);
    t.SetFontSize(text.size);
    t.SetColor(text.color);
    t.SetWrap(false);
    t.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Texts do not take raycasts, so a press on the Play caption reaches the button's background
    // image.
    t.SetRaycastTarget(false);
    return t;
}

engine::ScrollView& BuildMap(Node& root, const Look& look) {
    Node& map = root.CreateChild("Map");
    map.Stretch();
    map.AddComponent<engine::RectMask>();
    engine::SpritePtr ground = FindSprite(map, look.ground.id);
    // The height test avoids dividing by zero. With the default look and no sprite, the content is
    // 2048 * 4/3, about 2731 wide, by 2048 high.
    const float aspect = ground && ground->rect.h > 0
                             ? static_cast<float>(ground->rect.w) / static_cast<float>(ground->rect.h)
                             : look.fallbackAspect;
    Node& content = Centred(map, "Content", {look.mapHeight * aspect, look.mapHeight});
    Node& groundNode = content.CreateChild("Ground");
    groundNode.Stretch();
    AddImage(groundNode, look.ground, true);
    auto& scroll = map.AddComponent<engine::ScrollView>();
    scroll.SetContent(&content);
    return scroll;
}

// A counter plate at `x` from the top left corner; returns its value text.
engine::Text& BuildCounter(Node& root, const Look& look, const char* name, const UISpriteLook& icon,
                           float x) {
    // Anchor and pivot are both the top left corner, so `x` is the plate's left edge; the icon
    // sticks out further left by a fifth of its width.
    Node& plate = Child(root, name, look.counterSize, {x, -look.topMargin}, {0, 1}, {0, 1});
    AddImage(plate, look.counterPlate, false);
    Node& iconNode =
        Child(plate, "Icon", look.counterIconSize, {-look.counterIconSize.x * 0.2f, 0}, {0, 0.5f}, {0, 0.5f});
    AddImage(iconNode, icon, false);
    // This is the icon's right edge: for a 116 wide icon, 116 * 0.8 = 92.8. On a 330 wide plate
    // the value gets 330 - 92.8 - 16 = 221.2, leaving 16 free at the right.
    const float textLeft = look.counterIconSize.x * 0.8f;
    Node& value = Child(plate, "Value", {look.counterSize.x - textLeft - 16, look.counterSize.y},
                        {textLeft, 0}, {0, 0.5f}, {0, 0.5f});
    return AddText(value, look, look.counterValue, "0");
}

void BuildMainScreen(Node& root, const Look& look) {
    root.Stretch();
    engine::ScrollView& map = BuildMap(root, look);

    // Shifted by the icon's overhang so that the icon, not the plate, starts at the side margin:
    // 36 + 23.2 = 59.2 by default.
    const float coinsX = look.sideMargin + look.counterIconSize.x * 0.2f;
    engine::Text& coins = BuildCounter(root, look, "Coins", look.coinsIcon, coinsX);
    // The overhang is added again to keep the spacing clear: the coins plate ends at 389.2, the
    // stars plate starts at 440.4 and its icon at 417.2, which leaves the full 28.
    const float starsX = coinsX + look.counterSize.x + look.counterSpacing + look.counterIconSize.x * 0.2f;
    engine::Text& stars = BuildCounter(root, look, "Stars", look.starsIcon, starsX);

    Node& level = Child(root, "Level", look.levelSize, {-look.sideMargin, -look.topMargin}, {1, 1}, {1, 1});
    AddImage(level, look.levelPlate, false);
    Node& caption = Child(level, "Caption", {look.levelSize.x - 24, look.levelCaption.size * 1.3f},
                          {0, -look.levelSize.y * 0.1f}, {0.5f, 1}, {0.5f, 1});
    engine::Text& levelCaption = AddText(caption, look, look.levelCaption);
    levelCaption.SetCase(engine::TextCase::Upper);
    UIServices::Localized(levelCaption, look.levelCaptionKey);
    Node& levelValue = Child(level, "Value", {look.levelSize.x - 24, look.levelValue.size * 1.3f},
                             {0, look.levelSize.y * 0.08f}, {0.5f, 0}, {0.5f, 0});
    engine::Text& currentLevel = AddText(levelValue, look, look.levelValue, "0");

    Node& play = Child(root, "PlayButton", look.playSize, {0, look.playBottom}, {0.5f, 0}, {0.5f, 0});
    AddImage(play, look.playBackground, true);
    Node& label = play.CreateChild("Label");
    label.Stretch();
    UIServices::Localized(AddText(label, look, look.playCaption), look.playCaptionKey);
    SimpleButton& playButton = play.AddComponent<SimpleButton>();

    // Added last, when all the components it points to exist.
    root.AddComponent<UIMainScreen>().Setup(&map, &coins, &stars, &currentLevel, &playButton);
}

}  // namespace

// The look is copied into the builder, so the caller's object need not outlive this call. The
// required paths repeat the node names used by the builders above, so renaming a node means
// changing both.
void UIMainScreen::RegisterTemplate(engine::TemplateRegistry& registry, const Look& look) {
    registry
        .Register(UIMainScreenController::WINDOW_PATH,
                  [look](engine::Node& root) { BuildMainScreen(root, look); })
        .Requires<UIMainScreen>("", "UIMainScreen")
        .Requires<engine::ScrollView>("Map", "ScrollView")
        .Requires<engine::Image>("Map/Content/Ground", "Image")
        .Requires<engine::Text>("Coins/Value", "Text")
        .Requires<engine::Text>("Stars/Value", "Text")
        .Requires<engine::Text>("Level/Value", "Text")
        .Requires<SimpleButton>("PlayButton", "SimpleButton");
}
