#pragma once
// The main screen's window: the estate map (a scroll view over the map's ground art), the player's
// coins, stars and current level over it, and the Play button.
//
// Refresh (on every show and on every interface refresh while it is the current window, that is on
// every live-data change) writes the profile's Coins, Stars and CurrentLevelID into the three
// texts; without a content root the texts keep what they show. Initialize keeps the controller,
// makes the Play button request a match ("tap_play", IGameplayManager::StartMatch) and refreshes.
// The back key does nothing on this window.
//
// The template is registered under UIMainScreenController::WINDOW_PATH; its look (sprites, sizes,
// positions in reference units, 1080 x 1920 with y up) is the Look it is registered with. Missing
// art is drawn as plain rectangles of the look's fallback colours.

#include <string>

#include "engine/math/Math.h"
#include "ui/UIBaseWindow.h"
#include "ui/UILook.h"

namespace engine {
class Node;
class ScrollView;
class TemplateRegistry;
class Text;
}  // namespace engine

class SimpleButton;
class UIMainScreenController;

class UIMainScreen : public UIBaseWindow<UIMainScreenController> {
  public:
    struct Look {
        std::string font = "DejaVuSans";
        std::string boldFont = "DejaVuSans-Bold";

        // The map: the ground art scaled to mapHeight at the sprite's proportions (fallbackAspect
        // without the sprite), centred at map position (0, 0).
        UISpriteLook ground{"map_ground", engine::Color::White(), {0.55f, 0.76f, 0.29f, 1}, false};
        float mapHeight = 2048;
        float fallbackAspect = 4.0f / 3.0f;

        // The counters along the top edge: a plate with an icon at its left end and the value.
        UISpriteLook counterPlate{"panel_dark", {1, 1, 1, 0.88f}, {0.36f, 0.25f, 0.22f, 0.88f}, true};
        engine::Vec2 counterSize{330, 112};
        engine::Vec2 counterIconSize{116, 116};
        float topMargin = 44;
        float sideMargin = 36;
        float counterSpacing = 28;
        UISpriteLook coinsIcon{"icon_soft", engine::Color::White(), {1, 0.76f, 0.03f, 1}, false, true};
        UISpriteLook starsIcon{"icon_hard", engine::Color::White(), {1, 0.84f, 0.25f, 1}, false, true};
        UITextLook counterValue{60, engine::Color::White(), true};

        // The level badge in the top right corner: a caption over the number.
        UISpriteLook levelPlate{"panel_blue", engine::Color::White(), {0.51f, 0.83f, 0.98f, 1}, true};
        engine::Vec2 levelSize{250, 160};
        std::string levelCaptionKey = "level_label";
        UITextLook levelCaption{38, {0.05f, 0.28f, 0.63f, 1}, true};
        UITextLook levelValue{72, {0.05f, 0.28f, 0.63f, 1}, true};

        // The Play button, centred above the bottom edge.
        UISpriteLook playBackground{"button_green", engine::Color::White(), {0.26f, 0.63f, 0.28f, 1}, true};
        engine::Vec2 playSize{640, 210};
        float playBottom = 150;
        std::string playCaptionKey = "play_label";
        UITextLook playCaption{84, engine::Color::White(), true};

        static const Look& Default() {
            static const Look look;
            return look;
        }
    };

    void Setup(engine::ScrollView* map, engine::Text* coins, engine::Text* stars, engine::Text* currentLevel,
               SimpleButton* play);
    void Initialize(UIMainScreenController* controller) override;
    void Refresh() override;

    engine::ScrollView* Map() const { return _map; }
    engine::Text* CoinsText() const { return _coinsText; }
    engine::Text* StarsText() const { return _starsText; }
    engine::Text* CurrentLevelText() const { return _currentLevelText; }
    SimpleButton* PlayButton() const { return _playButton; }

    static void RegisterTemplate(engine::TemplateRegistry& registry, const Look& look = Look::Default());

  private:
    engine::ScrollView* _map = nullptr;
    engine::Text* _coinsText = nullptr;
    engine::Text* _starsText = nullptr;
    engine::Text* _currentLevelText = nullptr;
    SimpleButton* _playButton = nullptr;
};
