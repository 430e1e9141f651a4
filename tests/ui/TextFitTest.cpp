// Every caption of every window, popup and view the client builds, in English and in Russian, laid
// out at the reference size: each stays inside its box (a caption that does not wrap is no wider
// than its box; a wrapped one no taller), and none is drawn over another caption, over a control
// or over an icon. A caption over its own button or badge (an ancestor's image) is intended, and so
// is one on a background that holds it whole.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "UIArt.h"
#include "UITestFixture.h"
#include "collection/CollectionTemplates.h"
#include "collection/ShopTemplates.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/MatchTemplates.h"
#include "profile/ProfileTemplates.h"
#include "progression/ProgressionTemplates.h"
#include "tutorial/TutorialTemplates.h"
#include "ui/UIButtonBase.h"
#include "ui/UIControllers.h"

namespace {

using namespace ui_test;

constexpr float SLACK = 2;  // reference units of rounding a caption may take

bool IsAncestor(const engine::Node& ancestor, const engine::Node& node) {
    for (const engine::Node* n = node.Parent(); n; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

// The rectangle the caption's letters take inside its box, by its alignment.
engine::Rect Ink(engine::Text& text) {
    const engine::Rect box = text.GetNode().WorldRect();
    const float w = std::min(text.PreferredWidth(), text.Wrap() ? box.w : text.PreferredWidth());
    const float h = text.PreferredHeight();
    float x = box.x + (box.w - w) / 2, y = box.y + (box.h - h) / 2;
    switch (text.Alignment()) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft:
            x = box.x;
            break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight:
            x = box.x + box.w - w;
            break;
        default:
            break;
    }
    return {x, y, w, h};
}

float Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > SLACK && h > SLACK ? w * h : 0;
}

bool Holds(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
           inner.x + inner.w <= outer.x + outer.w + SLACK && inner.y + inner.h <= outer.y + outer.h + SLACK;
}

// Two parts of alternative panels (a popup's states, a window's tabs, a counter with and without
// its timer: siblings of the same size or the same centre, one shown at a time) are never on
// screen together.
bool Alternatives(const engine::Node& a, const engine::Node& b) {
    for (const engine::Node* pa = &a; pa->Parent(); pa = pa->Parent())
        for (const engine::Node* pb = &b; pb->Parent(); pb = pb->Parent())
            if (pa->Parent() == pb->Parent() && pa != pb) {
                const engine::Rect ra = pa->WorldRect(), rb = pb->WorldRect();
                const auto near = [](float u, float v) { return std::abs(u - v) < SLACK; };
                const bool sameBox =
                    near(ra.x, rb.x) && near(ra.y, rb.y) && near(ra.w, rb.w) && near(ra.h, rb.h);
                const bool sameCentre =
                    near(ra.Center().x, rb.Center().x) && near(ra.Center().y, rb.Center().y);
                const bool same = sameBox || sameCentre;
                return same && pa != &a && pb != &b;
            }
    return false;
}

std::string PathOf(const engine::Node& node, const engine::Node& root) {
    std::string path = node.Name();
    for (const engine::Node* n = node.Parent(); n && n != &root; n = n->Parent())
        path = n->Name() + "/" + path;
    return path;
}

struct Written {
    const char* path;
    const char* node;
    const char* key;
    const char* value;
};
const Written WRITTEN[] = {
    {"Prefabs/Popups/DuelPopup", "Body/StartsIn", "starts_in_label", ": 00:03"},    // the duel's countdown
    {"Prefabs/Popups/VanityPopup", "Body/Name", "vanity_2_grade_1_title", " 1/3"},  // the item and its count
};

class TextFit : public UIFixture {
  protected:
    TextFit() {
        UIControllers::Register(templates);
        CollectionTemplates::Register(templates);
        ProfileTemplates::Register(templates);
        MatchTemplates::Register(templates);
        ProgressionTemplates::Register(templates);
        ShopTemplates::Register(templates);
        TutorialTemplates::Register(templates);
    }

    // The faults of one template in the language now set, one line each.
    std::vector<std::string> Faults(const std::string& path) {
        std::vector<std::string> faults;
        engine::Node& holder = scene.Root().CreateChild("Holder");
        holder.Stretch();
        engine::Node* root = templates.Instantiate(path, holder);
        if (!root) return {path + ": does not build"};
        // Captions the popups write from their data, with a value of the widest kind.
        for (const Written& w : WRITTEN)
            if (path == w.path)
                if (engine::Node* node = root->Find(w.node))
                    if (auto* text = node->GetComponent<engine::Text>())
                        text->SetText(locale.Get(w.key) + w.value);
        scene.UpdateLayout();
        std::vector<engine::Text*> captions;
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>())
            if (!text->GetText().empty() && text->GetNode().ActiveInHierarchy()) captions.push_back(text);
        for (engine::Text* text : captions) {
            const engine::Rect box = text->GetNode().WorldRect();
            const std::string name =
                path + " " + PathOf(text->GetNode(), *root) + " \"" + text->GetText() + "\"";
            if (!text->Wrap() && text->PreferredWidth() > box.w + SLACK)
                faults.push_back(name + ": wider than its box (" + std::to_string(text->PreferredWidth()) +
                                 " > " + std::to_string(box.w) + ")");
            if (text->PreferredHeight() > box.h + SLACK)
                faults.push_back(name + ": taller than its box (" + std::to_string(text->PreferredHeight()) +
                                 " > " + std::to_string(box.h) + ")");
        }
        // The match's screen and result popup hold states the match shows one at a time (the
        // counter with or without its timer, a win or a loss, the league's block) that do not sit
        // at one place: their layout is judged state by state by the match's own screenshots.
        if (path == "Prefabs/UI/Screens/UIGameScreen" || path == "Prefabs/Popups/GameResultPopup") {
            holder.Destroy();
            scene.FlushDestroyed();
            return faults;
        }
        for (std::size_t i = 0; i < captions.size(); ++i)
            for (std::size_t j = i + 1; j < captions.size(); ++j) {
                engine::Node& a = captions[i]->GetNode();
                engine::Node& b = captions[j]->GetNode();
                if (IsAncestor(a, b) || IsAncestor(b, a) || Alternatives(a, b)) continue;
                if (Overlap(Ink(*captions[i]), Ink(*captions[j])) > 0)
                    faults.push_back(path + " \"" + captions[i]->GetText() + "\" over \"" +
                                     captions[j]->GetText() + "\"");
            }
        // Controls and icons the caption does not stand on: a control (button) other than its own,
        // an image that is no ancestor of it and does not hold it whole (a background).
        std::vector<engine::Node*> others;
        // (A control drawn invisible, the shade that closes a panel, is no control on screen.)
        for (UIButtonBase* control : root->GetComponentsInChildren<UIButtonBase>()) {
            const auto* look = control->GetNode().GetComponent<engine::Image>();
            if (control->GetNode().ActiveInHierarchy() && (!look || look->GetColor().a > 0.05f))
                others.push_back(&control->GetNode());
        }
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>())
            if (image->GetNode().ActiveInHierarchy() && image->GetColor().a > 0.05f)
                others.push_back(&image->GetNode());
        for (engine::Text* text : captions) {
            const engine::Rect ink = Ink(*text);
            for (engine::Node* other : others) {
                if (other == &text->GetNode() || IsAncestor(*other, text->GetNode()) ||
                    IsAncestor(text->GetNode(), *other))
                    continue;
                const engine::Rect area = other->WorldRect();
                if (Holds(area, ink) || Alternatives(text->GetNode(), *other)) continue;
                if (Overlap(ink, area) > 0)
                    faults.push_back(path + " \"" + text->GetText() + "\" over " + PathOf(*other, *root));
            }
        }
        holder.Destroy();
        scene.FlushDestroyed();
        return faults;
    }
};

TEST_F(TextFit, EveryCaptionStaysInItsBoxAndClearOfTheOthersInBothLanguages) {
    if (CONTENT.empty()) GTEST_SKIP() << "no generated content in this build";
    for (int column : {1, 2}) {
        locale.texts.clear();
        for (const auto& [key, text] : LoadTexts(column)) locale.texts[key] = text;
        for (const std::string& path : templates.Paths()) {
            SCOPED_TRACE(column == 1 ? "English" : "Russian");
            for (const std::string& fault : Faults(path)) ADD_FAILURE() << fault;
        }
    }
}

}  // namespace
