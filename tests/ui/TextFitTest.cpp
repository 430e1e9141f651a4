// Every caption of every window, popup and view the client builds, in English and in Russian, laid
// out at the reference size: each stays inside its box (a caption that does not wrap is no wider
// than its box; a wrapped one no taller), and none is drawn over another caption, over a control
// or over an icon. A caption over its own button or badge (an ancestor's image) is intended, and so
// is one on a background that holds it whole. The match's screen and result popup are laid out in
// each state the match shows them in (with leagues and without, a win and a loss), with the
// captions the match writes there.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UIArt.h"
#include "UITestFixture.h"
#include "collection/ShopTemplates.h"
#include "data/Content.h"
#include "data/DifferenceData.h"
#include "data/PictureData.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "match/MatchTemplates.h"
#include "match/ResultTemplates.h"
#include "match/UIGameResultPopup.h"
#include "match/UIGameScreen.h"
#include "match/UIGameScreenController.h"
#include "match/UIGameplayStars.h"
#include "match/UILosePanel.h"
#include "match/UIResultScoreElement.h"
#include "match/UIResultScoreView.h"
#include "match/UISceneFigure.h"
#include "match/UIScoreElement.h"
#include "match/UIWinPanel.h"
#include "match/UserData.h"
#include "profile/ProfileTemplates.h"
#include "progression/ProgressionTemplates.h"
#include "tutorial/TutorialTemplates.h"
#include "ui/SimpleButton.h"
#include "ui/UIButtonBase.h"

namespace {

using namespace ui_test;

constexpr float SLACK = 2;  // reference units of rounding a caption may take

bool IsAncestor(const engine::Node& ancestor, const engine::Node& node) {
    for (const engine::Node* n = node.Parent(); n; n = n->Parent())
        if (n == &ancestor) return true;
    return false;
}

// Reference units one unit of the node spans on screen (the match's score panels stand at half
// size, the current picture's number at a quarter more).
float WorldScale(const engine::Node& node) {
    const engine::Vec2 a = node.LocalToWorld({0, 0}), b = node.LocalToWorld({1, 0});
    return std::abs(b.x - a.x);
}

// The caption's size as laid out, in reference units.
float InkWidth(engine::Text& text) {
    return text.PreferredWidth() * WorldScale(text.GetNode());
}
float InkHeight(engine::Text& text) {
    return text.PreferredHeight() * WorldScale(text.GetNode());
}

// The rectangle the caption's letters take inside its box, by its alignment.
engine::Rect Ink(engine::Text& text) {
    const engine::Rect box = text.GetNode().WorldRect();
    const float w = text.Wrap() ? std::min(InkWidth(text), box.w) : InkWidth(text);
    const float h = InkHeight(text);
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

// Two parts of alternative panels (a popup's states, a window's tabs: siblings of the same size or
// the same centre, one shown at a time) are never on screen together.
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

// Numbers the nodes in the order they are drawn (depth first, children after their parent).
void DrawOrder(const engine::Node& node, std::map<const engine::Node*, int>& order) {
    const int next = static_cast<int>(order.size());
    order[&node] = next;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) DrawOrder(*node.Child(i), order);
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
    TextFit() : UIFixture(false, Parts::Game) {}

    // A state a template is shown in: `show` puts the built template into it and writes the
    // captions the code that opens it writes there.
    struct State {
        std::string name;
        std::function<void(engine::Node& root)> show;
    };

    // The states the match shows its screen and its result popup in, one at a time; every other
    // template in the one state it is built in, with the captions its popup writes from data.
    std::vector<State> StatesOf(const std::string& path) {
        if (path == UIGameScreenController::WINDOW_PATH)
            return {{"leagues, with the timer", [this](engine::Node& root) { ShowGameScreen(root, true); }},
                    {"no leagues, without the timer",
                     [this](engine::Node& root) { ShowGameScreen(root, false); }}};
        if (path == ResultTemplates::RESULT_POPUP) {
            std::vector<State> states;
            for (const bool win : {true, false})
                for (const bool leagues : {true, false})
                    for (int pictures = 1; pictures <= UIGameScreen::MAX_PICTURES; ++pictures)
                        states.push_back({std::string(win ? "win" : "loss") +
                                              (leagues ? " with leagues" : " without leagues") + ", " +
                                              std::to_string(pictures) + " pictures",
                                          [this, win, leagues, pictures](engine::Node& root) {
                                              ShowResult(root, win, leagues, pictures);
                                          }});
            return states;
        }
        return {{"", [this, path](engine::Node& root) {
                     for (const Written& w : WRITTEN)
                         if (path == w.path)
                             if (engine::Node* node = root.Find(w.node))
                                 if (auto* text = node->GetComponent<engine::Text>())
                                     text->SetText(locale.Get(w.key) + w.value);
                 }}};
    }

    // The game screen as a match of three pictures (the most a round holds) fills it: the player
    // and a rival on their
    // panels (with leagues, their medals beside the names), the counter with its timer at "00:00"
    // (with leagues) or without it, the episode and the hint's price.
    void ShowGameScreen(engine::Node& root, bool leagues) {
        auto* screen = root.GetComponent<UIGameScreen>();
        ASSERT_TRUE(screen);
        content.Profile->LeagueEnabled = leagues;
        content.Balance->TimesByDifficulty =
            std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{120, 100, 80});
        entry.content = &content;
        const auto& parts = screen->Layout();
        parts.pictureCounterWithTimer->SetActive(screen->HasTimer());
        parts.pictureCounterWithoutTimer->SetActive(!screen->HasTimer());
        constexpr int PICTURES = 3;
        screen->SetPictureIndexInHeader(0, PICTURES);
        parts.matchTimer->SetText("00:00");
        parts.episodeLabel->SetText(locale.Get("episode_label") + " 999");
        parts.hintCostLabel->SetText("40");
        std::vector<PictureData> pictures(PICTURES);
        for (PictureData& picture : pictures)
            picture.Differences = std::make_shared<std::vector<DifferenceData>>(7);
        // A player's name of the longest it may be, a rival's of the longest the content gives.
        for (const auto& [name, isRival] :
             {std::pair{"Константин77", false}, std::pair{"Geshaneka99", true}}) {
            auto* view = dynamic_cast<UIScoreElement*>(screen->GetPlayerView(isRival));
            ASSERT_TRUE(view);
            view->Initialize(pictures, UserData(name, "icon_element_1"), leagues);
            view->Layout().medalsCount->SetText("1888");
        }
        entry.content = nullptr;
    }

    // The result popup once its scene, its list and its ways on are shown: a win (with leagues,
    // the league's bonus beside the stars) or a loss (with the video offer), the medals of every
    // picture or, without leagues, the league message.
    void ShowResult(engine::Node& root, bool win, bool leagues, int pictures) {
        auto* popup = root.GetComponent<UIGameResultPopup>();
        ASSERT_TRUE(popup);
        const auto& parts = popup->Layout();
        parts.winTransofrm->GetNode().SetActive(win);
        parts.loseTransofrm->GetNode().SetActive(!win);
        if (auto* league = parts.winTransofrm->Layout().league) league->GetNode().SetActive(leagues);
        if (auto* lightning = parts.loseTransofrm->Layout().lightning) lightning->GetNode().SetActive(true);
        parts.layoutTransform->SetActive(true);
        parts.stars->GetNode().SetActive(true);
        parts.stars->Initialize(pictures);
        const auto& view = parts.resultScoreView->Layout();
        for (std::size_t line = 0; line < view.elements.size(); ++line)
            if (leagues && static_cast<int>(line) < pictures)
                view.elements[line]->Initialize(
                    locale.Get("picture_label") + " " + std::to_string(line + 1) + ": ", 888);
        view.totalScore->SetActive(leagues);
        view.totalScoreLabel->SetText(locale.Get("total_score_label") + ": 2664");
        if (engine::Node* totalBg = parts.resultScoreView->GetNode().Find("TotalBg"))
            totalBg->SetActive(leagues);
        view.leagueNotEnabledText->GetNode().SetActive(!leagues);
        view.leagueNotEnabledText->SetText(UIResultScoreView::LeagueMessage(win, 3));
        parts.leagueLabel->SetActive(win && leagues);
        parts.leagueScore->SetActive(win && leagues);
        parts.bonusValueLabel->SetText("5");
        parts.resultLabel->SetText(locale.Get(win ? "continue_label" : "retry_label"));
        parts.continueButton->GetNode().SetActive(true);
        parts.showDifferencesButton->GetNode().SetActive(true);
        parts.closeButton->GetNode().SetActive(true);
        parts.adsOffer->SetActive(!win);
    }

    // The faults of one template in one state in the language now set, one line each.
    std::vector<std::string> Faults(const std::string& path, const State& state) {
        std::vector<std::string> faults;
        engine::Node& holder = scene.Root().CreateChild("Holder");
        holder.Stretch();
        engine::Node* root = templates.Instantiate(path, holder);
        if (!root) return {path + ": does not build"};
        state.show(*root);
        const std::string where = state.name.empty() ? path : path + " (" + state.name + ")";
        scene.UpdateLayout();
        std::vector<engine::Text*> captions;
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>())
            if (!text->GetText().empty() && text->GetNode().ActiveInHierarchy()) captions.push_back(text);
        for (engine::Text* text : captions) {
            const engine::Rect box = text->GetNode().WorldRect();
            const std::string name =
                where + " " + PathOf(text->GetNode(), *root) + " \"" + text->GetText() + "\"";
            if (!text->Wrap() && InkWidth(*text) > box.w + SLACK)
                faults.push_back(name + ": wider than its box (" + std::to_string(InkWidth(*text)) + " > " +
                                 std::to_string(box.w) + ")");
            if (InkHeight(*text) > box.h + SLACK)
                faults.push_back(name + ": taller than its box (" + std::to_string(InkHeight(*text)) + " > " +
                                 std::to_string(box.h) + ")");
        }
        for (std::size_t i = 0; i < captions.size(); ++i)
            for (std::size_t j = i + 1; j < captions.size(); ++j) {
                engine::Node& a = captions[i]->GetNode();
                engine::Node& b = captions[j]->GetNode();
                if (IsAncestor(a, b) || IsAncestor(b, a) || Alternatives(a, b)) continue;
                if (Overlap(Ink(*captions[i]), Ink(*captions[j])) > 0)
                    faults.push_back(where + " \"" + captions[i]->GetText() + "\" over \"" +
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
        // What is drawn earlier lies under what is drawn later: a caption on a panel drawn over
        // an image is not over that image.
        std::map<const engine::Node*, int> drawn;
        DrawOrder(*root, drawn);
        for (engine::Text* text : captions) {
            const engine::Rect ink = Ink(*text);
            std::vector<const engine::Node*> panels;  // the caption's own backgrounds
            for (const engine::Node* n = text->GetNode().Parent(); n && n != root->Parent(); n = n->Parent())
                if (const auto* look = n->GetComponent<engine::Image>();
                    look && look->GetColor().a > 0.95f && Holds(n->WorldRect(), ink))
                    panels.push_back(n);
            for (engine::Node* other : others) {
                if (other == &text->GetNode() || IsAncestor(*other, text->GetNode()) ||
                    IsAncestor(text->GetNode(), *other))
                    continue;
                const engine::Rect area = other->WorldRect();
                if (Holds(area, ink) || Alternatives(text->GetNode(), *other)) continue;
                if (std::any_of(panels.begin(), panels.end(), [&](const engine::Node* panel) {
                        return !IsAncestor(*panel, *other) && drawn[other] < drawn[panel];
                    }))
                    continue;
                if (Overlap(ink, area) > 0)
                    faults.push_back(where + " \"" + text->GetText() + "\" over " + PathOf(*other, *root));
            }
        }
        holder.Destroy();
        scene.FlushDestroyed();
        return faults;
    }

    Content content;
};

TEST_F(TextFit, EveryCaptionStaysInItsBoxAndClearOfTheOthersInBothLanguages) {
    if (CONTENT.empty()) GTEST_SKIP() << "no generated content in this build";
    for (int column : {1, 2}) {
        locale.texts.clear();
        for (const auto& [key, text] : LoadTexts(column)) locale.texts[key] = text;
        for (const std::string& path : templates.Paths()) {
            SCOPED_TRACE(column == 1 ? "English" : "Russian");
            for (const State& state : StatesOf(path))
                for (const std::string& fault : Faults(path, state)) ADD_FAILURE() << fault;
        }
    }
}

}  // namespace
