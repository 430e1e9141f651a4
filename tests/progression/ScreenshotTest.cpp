// Headless screenshots of the league screen, the league-change popup, the quests popup and the
// shop with its daily-bonus calendar, in English and in Russian, drawn with the generated art when
// the content is part of the build. The PNGs are for people to look at.

#include <filesystem>
#include <memory>

#include "boot/GameComposition.h"
#include "collection/ShopTemplates.h"
#include "collection/UIShopPopup.h"
#include "data/Content.h"
#include "engine/render/SdlRenderer.h"
#include "progression/LeagueChangeData.h"
#include "progression/ProgressionTemplates.h"
#include "progression/UILeagueScreen.h"
#include "progression/UILeagueScreenController.h"
#include "progression/UIQuestsPopup.h"
#include "tests/ui/UIArt.h"
#include "tests/ui/UITestFixture.h"

namespace progression_test {
namespace {

namespace fs = std::filesystem;
// The same 9:16 shape as the scene's 1080 by 1920 reference size, at two thirds of it, so a change
// to one side here alters the proportions of the screens.
constexpr int WIDTH = 720;
constexpr int HEIGHT = 1280;

// The icon number is appended to a fixed prefix, so icon 5 gives "icon_element_5", the same naming
// the player's own icon uses.
LeagueBot Entry_(const char* name, int score, int icon) {
    LeagueBot bot;
    bot.nickname = name;
    bot.score = score;
    bot.icon = "icon_element_" + std::to_string(icon);
    return bot;
}

// Builds one scene with a UI manager and fills the content by hand, so no server is involved.
// Members are declared in dependency order: what is passed by reference, such as rt or templates,
// comes before what takes it.
class ProgressionShots : public ::testing::Test {
  protected:
    ProgressionShots() {
        entry.Awake(60);
        entry.SetDynamicData(std::make_shared<DynamicData>());
        entry.soundManager = &sound;
        entry.locale = &locale;
        entry.tutorial = &tutorial;
        entry.content = &content;
        renderer = engine::SdlRenderer::Create({WIDTH, HEIGHT, true});
        // The registry is built on the renderer, so it is declared after it and destroyed before
        // it.
        sprites = std::make_unique<engine::SpriteRegistry>(*renderer);
        ui_test::LoadArt(*sprites);
        // The scene is handed plain pointers to the fonts and sprites, which the fixture keeps
        // owning.
        scene = std::make_unique<engine::Scene>(engine::SceneOptions{{1080, 1920}, &fonts, sprites.get()});
        scene->SetBackground({0.56f, 0.8f, 0.95f, 1});
        // Runs before the UI manager receives the composition and before the test instantiates the
        // league window from the template registry beneath it.
        GameComposition::RegisterFeatures(composition);
        engine::Node& node = scene->Root().CreateChild("UIManager");
        node.Stretch();
        ui = &node.AddComponent<UIManager>(composition);
        entry.uiManager = ui;
        // Points into the UIManager component, so it is usable only while the scene lives.
        entry.popupManager = &ui->PopupManager();
        fs::create_directories(DOVETIDE_PROGRESSION_SCREENSHOTS_DIR);
        FillContent();
    }
    // The composition and templates are declared after the scene and would otherwise be destroyed
    // first. Resetting the scene here takes its nodes down while everything they were given still
    // exists.
    ~ProgressionShots() override { scene.reset(); }

    void FillContent() {
        auto& p = *content.Profile;
        p.Nickname = "";
        p.Icon = "icon_element_3";
        p.Coins = 1250;
        p.Medals = 340;
        p.LastDailyBonus = 3;
        // The amounts rise by 25 a day, from 50 on day 1 to 200 on day 7.
        for (int day = 1; day <= 7; ++day)
            content.Balance->DailyBonus[day] = ServerBalanceCosts{25 * day + 25};
        p.Quest = std::make_shared<ProfileQuestData>();
        p.Quest->CurrentDay = 3;
        // 5 hours 42 minutes, which is 20520 seconds.
        p.Quest->RemainSeconds = 5 * 3600 + 42 * 60;
        p.Quest->Goals = std::make_shared<std::vector<std::shared_ptr<QuestGoalData>>>();
        // Each row is id, type, current and maximum progress. The second goal is full at 4 of 4
        // and the others are partial, so one picture shows both states.
        const std::tuple<int, QuestGoalType, int, int> goals[] = {
            {1, QuestGoalType::FindDifferences, 17, 25},
            {2, QuestGoalType::CompletePictures, 4, 4},
            {3, QuestGoalType::CollectMedals, 120, 300}};
        for (auto [id, type, current, max] : goals) {
            auto g = std::make_shared<QuestGoalData>();
            g->Id = id;
            g->Type = type;
            g->CurrentProgress = current;
            g->MaxProgress = max;
            g->Active = true;
            // The text key contains the enum's numeric value, so renumbering QuestGoalType changes
            // which text is looked up.
            g->Description = "quest_goal_" + std::to_string(static_cast<int>(type)) + "_description";
            p.Quest->Goals->push_back(g);
        }
        for (int day = 1; day <= 7; ++day) {
            auto d = std::make_shared<QuestData>();
            d->Day = day;
            d->RewardCoins = 50 + 25 * day;
            // Days 1 and 2 are completed, day 3 is current and days 4 to 7 lie ahead. The split
            // has to agree with CurrentDay above.
            d->Status = day < 3    ? QuestStatus::Completed
                        : day == 3 ? QuestStatus::Current
                                   : QuestStatus::Future;
            content.Quests->push_back(d);
        }
        for (int id = 1; id <= 5; ++id) {
            auto league = std::make_shared<LeagueData>();
            league->Id = id;
            league->Order = id;
            // League 1 gets four bonus values, while each later one gets a single value of 2 plus
            // its id, so league 2 holds 4 and league 5 holds 7.
            league->StarsBonus = std::make_shared<std::vector<std::int32_t>>(
                id == 1 ? std::vector<std::int32_t>{2, 10, 6, 4} : std::vector<std::int32_t>{2 + id});
            content.League->push_back(league);
        }
        // The first three rungs unlock an estate item each, as the shipped content has them.
        for (auto [id, league] : {std::pair{1, 1}, std::pair{6, 2}, std::pair{11, 3}}) {
            auto item = std::make_shared<VanityData>();
            item->Id = id;
            item->Title = "vanity_" + std::to_string(id) + "_title";
            item->LeagueToOpen = league;
            auto grade = std::make_shared<VanityGrade>();
            grade->GradeIndex = 2;
            // The icon name carries 3 where GradeIndex is 2, so item 6 uses "vanity_6_3_icon".
            grade->IconResId = "vanity_" + std::to_string(id) + "_3_icon";
            // The parentheses select the count constructor: one element, sharing the grade made
            // above.
            item->Grades = std::make_shared<std::vector<std::shared_ptr<VanityGrade>>>(1, grade);
            content.Vanity->push_back(item);
        }
        p.League = std::make_shared<League>();
        p.League->Current = std::make_shared<CurrentLeague>();
        p.League->Current->LeagueId = 2;
        // 2 days, 7 hours and 13 minutes, which is 198780 seconds.
        p.League->Current->SeconsToEnd = 2 * 86400 + 7 * 3600 + 13 * 60;
        // Listed from the highest score to the lowest. The player is not among these nine.
        p.League->Current->Rivals = std::make_shared<std::vector<LeagueBot>>(std::vector<LeagueBot>{
            Entry_("Marigold", 610, 5), Entry_("Pip", 480, 2), Entry_("Juniper", 455, 7),
            Entry_("Bramble", 340, 9), Entry_("Clover", 290, 4), Entry_("Wren", 210, 11),
            Entry_("Hazel", 160, 6), Entry_("Fern", 95, 8), Entry_("Rowan", 40, 10)});
        p.League->Previous = std::make_shared<PreviousLeague>();
        p.League->Previous->Place = 2;
        p.League->Previous->Score = 520;
        p.League->Previous->LeagueChanged = true;
        // Makes a pack with exactly one item, whose count is the amount given. Of the six packs
        // below, only the third is marked as the users' choice, and discounts run from 0 to 50.
        auto pack = [](int id, int count, int discount, bool choice) {
            auto s = std::make_shared<ShopPackInfo>();
            s->Id = id;
            s->Items = std::make_shared<std::vector<ServerShopItem>>(
                1, ServerShopItem{ServerShopItemType{}, count, ""});
            s->DiscountPercent = discount;
            s->UsersChoise = choice;
            s->Available = true;
            return s;
        };
        for (auto [id, count, discount, choice] :
             {std::tuple{1, 500, 0, false}, std::tuple{2, 1200, 10, false}, std::tuple{3, 2500, 20, true},
              std::tuple{4, 6500, 30, false}, std::tuple{5, 14000, 40, false},
              std::tuple{6, 30000, 50, false}})
            content.ShopPacks->push_back(pack(id, count, discount, choice));
        auto promo = std::make_shared<PromoInfo>();
        promo->Id = "promo_double_coins";
        promo->Type = PromoType::Double;
        promo->Title = "promo_double_coins_title";
        content.Promos->push_back(promo);
        // Must be the same string as the Id of the promo added above.
        p.CurrentPromoID = "promo_double_coins";
    }

    // Advances manual time in whole frames, so a remainder rounds up: 0.1 seconds is 3 frames and
    // 0.05 is 2. The small tolerance stops accumulated rounding error from adding an extra frame.
    // Layout follows the runtime step so that it sees that frame's changes, and destroyed nodes
    // are flushed last.
    void Step(double seconds, double frame = 1.0 / 30) {
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            rt.Step(frame);
            scene->UpdateLayout();
            scene->FlushDestroyed();
        }
    }
    // Draws the scene as the last Step left it and advances no time, so callers step first. A
    // failed save is reported without ending the test, and the remaining pictures are still taken.
    void Shoot(const std::string& name) {
        scene->RenderFrame(*renderer);
        const fs::path path = fs::path(DOVETIDE_PROGRESSION_SCREENSHOTS_DIR) / (name + ".png");
        EXPECT_TRUE(renderer->SaveScreenshot(path)) << path;
    }
    // The frames after HideAll let the popups' removal be processed before the next screen opens.
    void Clear() {
        ui->PopupManager().HideAll();
        Step(0.1);
    }

    engine::Runtime rt{engine::Runtime::Manual};
    Entry entry{rt};
    ui_test::RecordingSound sound;
    ui_test::TableLocale locale;
    ui_test::StubTutorial tutorial;
    Content content;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::SpriteRegistry> sprites;
    std::unique_ptr<engine::Scene> scene;
    engine::TemplateRegistry templates;
    Composition composition{templates};
    // Owned by its scene node, so it dangles once the scene is reset.
    UIManager* ui = nullptr;
};

// Checks only that the windows open and the files are saved; no pixels are compared. Both
// languages run in one scene, so each pass must remove what it opened.
TEST_F(ProgressionShots, LeagueQuestsAndShopInEnglishAndRussian) {
    for (auto [column, language] : {std::pair{1, "en"}, std::pair{2, "ru"}}) {
        // Replaced before any window of this pass is created, so that each one is built with the
        // right language in place.
        locale.texts = ui_test::LoadTexts(column);
        const std::string suffix = std::string("_") + language;

        // The league screen.
        engine::Node& controllerNode = scene->Root().CreateChild("Controller");
        // The controller sits on its own node outside the window, which is why the two are
        // destroyed separately below.
        auto& controller = controllerNode.AddComponent<UILeagueScreenController>();
        engine::Node* window = templates.Instantiate(UILeagueScreenController::WINDOW_PATH, ui->transform());
        ASSERT_TRUE(window);
        window->GetComponent<UILeagueScreen>()->Initialize(&controller);
        Step(0.2);
        Shoot("league_screen" + suffix);

        // The promotion over it.
        ASSERT_TRUE(ui->PopupManager().ShowPopup(UIpopupType::CHANGE_LEAGUE,
                                                 LeagueChangeData{LeagueChangePanelType::ChangeSuccess}, 1));
        Step(1);
        Shoot("league_change" + suffix);
        Clear();
        // The window was given a pointer to the controller, so it goes first. The step afterwards
        // flushes both nodes.
        window->Destroy();
        controllerNode.Destroy();
        Step(0.1);

        // The quests popup.
        ASSERT_TRUE(ui->PopupManager().ShowPopup(UIpopupType::QUESTS, {}, 1));
        Step(1);
        Shoot("quests" + suffix);
        Clear();

        // The shop, then its daily-bonus calendar handing out day 3.
        auto* shop = dynamic_cast<UIShopPopup*>(ui->PopupManager().ShowPopup(UIpopupType::SHOP, {}, 1));
        ASSERT_TRUE(shop);
        Step(1);
        Shoot("shop" + suffix);
        shop->TakeRewardAnimation(100, {});
        // Captures the calendar 2.4 seconds into the reward animation. The 3 seconds stepped after
        // the picture let it run on before the popup is hidden.
        Step(2.4);
        Shoot("shop_daily_bonus" + suffix);
        Step(3);
        Clear();
    }
}

}  // namespace
}  // namespace progression_test
