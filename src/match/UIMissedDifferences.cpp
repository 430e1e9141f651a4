/*
 * Builds a temporary layer that marks what the local player did not find. Of collects the list
 * from the match data, Open draws it over both copies of the picture and hides the popup, and
 * Close shows the popup again and destroys the layer. The view keeps a plain pointer to the popup,
 * so the popup must outlive it.
 */
#include "match/UIMissedDifferences.h"

#include <algorithm>
#include <cmath>

#include "core/Entry.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/settings/KeyValueSettings.h"
#include "match/GameData.h"
#include "match/MatchSprites.h"
#include "match/UIDifference.h"
#include "match/UIPicture.h"
#include "match/UIPictureHolder.h"
#include "ui/SimpleButton.h"
#include "ui/UIBasePopup.h"
#include "ui/UILook.h"
#include "ui/UIServices.h"

namespace {
const engine::Color MISSED{0.95f, 0.2f, 0.2f, 1};
const engine::Color BOT{1, 0.75f, 0.1f, 1};
}  // namespace

// Walks the current picture's found flags, where 0 means not found. Flags {1, 0, 0} give ids 2 and
// 3. Without a current picture the list is empty.
std::vector<UIMissedDifferences::Missed> UIMissedDifferences::Of(const GameData& data) {
    std::vector<Missed> out;
    const IPictureHolder* current = data.UICurrentPicture;
    if (!current) return out;
    const std::vector<int>& found = current->FoundedDifferences();
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i] != 0) continue;
        Missed missed{static_cast<int>(i) + 1, false};
        // User 0 is the local player, so the search for other finders starts at 1.
        for (std::size_t u = 1; u < data.Users.size(); ++u) {
            const auto& byPicture = data.Users[u].FoundedDifferences();
            auto it = byPicture.find(current->Order());
            // The users' sets hold 0-based indices while Missed.id is 1-based: a set containing 2
            // marks id 3.
            if (it != byPicture.end() && it->second.count(static_cast<int>(i))) missed.foundByBot = true;
        }
        out.push_back(missed);
    }
    return out;
}

bool UIMissedDifferences::Enabled() {
    const engine::KeyValueSettings* prefs = Entry::Prefs();
    // Missing preferences count as enabled, the same as a missing key.
    return !prefs || prefs->GetInt(SETTING_KEY, 1) != 0;
}

UIMissedDifferences* UIMissedDifferences::Open(const GameData& data, UIBasePopup& popup) {
    // Both checks come before anything is created, so a null result leaves the popup visible and
    // the layer unchanged.
    auto* holder = dynamic_cast<UIPictureHolder*>(data.UICurrentPicture);
    engine::Node* layer = popup.GetNode().Parent();
    if (!holder || !layer) return nullptr;
    engine::Node& root = layer->CreateChild(NAME);
    root.Stretch();
    // The whole screen closes the view; the picture shows through.
    engine::Node& catcher = root.CreateChild("Catcher");
    catcher.Stretch();
    UILookBuild::AddImage(catcher,
                          UISpriteLook{"white", engine::Color::White(), {0, 0, 0, 0.25f}, false, false}, true)
        .SetColor({0, 0, 0, 0.25f});
    auto& view = root.AddComponent<UIMissedDifferences>();
    view._missed = Of(data);
    view._popup = &popup;
    // The button sits under the same root node as the view, so the captured reference goes away
    // together with the view.
    catcher.AddComponent<SimpleButton>().Initialize([&view] { view.Close(); });

    int number = 1;
    for (UIPicture* copy : {holder->PictureWithDifferences(), holder->PictureWithoutDifferences()}) {
        if (!copy) continue;
        // Numbering restarts for each copy, so the same difference carries the same number on both
        // when both have its area. An area that is missing uses up no number.
        number = 1;
        for (const Missed& missed : view._missed) {
            UIDifference* area = copy->Difference(missed.id);
            if (!area) continue;
            engine::Node& node = area->GetNode();
            const engine::Rect r = node.LocalRect();
            // Two opposite corners are taken to world space because the area and the ring have
            // different parents. The ring is a square on their midpoint, with the longer side plus
            // 24 as its size: corners 100 by 60 apart give 124.
            const engine::Vec2 a = node.LocalToWorld({r.x, r.y}),
                               b = node.LocalToWorld({r.x + r.w, r.y + r.h});
            const float side = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 24;
            engine::Node& ring = root.CreateChild("Ring_" + std::to_string(missed.id));
            ring.SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {side, side});
            ring.SetPosition(engine::Vec2{(a.x + b.x) / 2, (a.y + b.y) / 2});
            auto& image = ring.AddComponent<engine::Image>();
            image.SetRaycastTarget(false);
            MatchSprites::Apply(image, "diff_frame");
            image.SetColor(missed.foundByBot ? BOT : MISSED);
            engine::Node& badge = ring.CreateChild("Number");
            // Anchored to the ring's top right corner and centred on a point 6 units in from it,
            // so the badge follows the ring's size.
            badge.SetRect({1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {56, 56});
            auto& disc = badge.AddComponent<engine::Image>();
            disc.SetRaycastTarget(false);
            MatchSprites::Apply(disc, "button_round_red");
            // A white tint leaves the red sprite's own colour unchanged.
            disc.SetColor(missed.foundByBot ? BOT : engine::Color::White());
            auto& label = badge.CreateChild("Label").AddComponent<engine::Text>(std::to_string(number++));
            label.GetNode().Stretch();
            label.SetFont("DejaVuSans-Bold");
            label.SetFontSize(34);
            label.SetAlignment(engine::TextAnchor::MiddleCenter);
            label.SetRaycastTarget(false);
        }
    }
    engine::Node& caption = root.CreateChild("Caption");
    caption.SetRect({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {1000, 90});
    auto& back = caption.AddComponent<engine::Image>();
    back.SetRaycastTarget(false);
    MatchSprites::Apply(back, "button_blue");
    back.SetType(engine::ImageType::Sliced);
    auto& text = caption.CreateChild("Label").AddComponent<engine::Text>(
        UIServices::Localize("show_differences_label"));
    text.GetNode().Stretch();
    text.SetFont("DejaVuSans-Bold");
    text.SetFontSize(46);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    // Hidden once the view is complete; from here on Close is what brings the popup back.
    popup.Hide();
    return &view;
}

void UIMissedDifferences::Close() {
    if (_popup) _popup->Show();
    // Cleared so that a second Close cannot show the popup again.
    _popup = nullptr;
    GetNode().Destroy();
}
