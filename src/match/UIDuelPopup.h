#pragma once
// The opponent presentation after a match request: the local player and the drawn opponent face to
// face, the match's size (pictures of the first round, differences of its first picture) with one
// dot row per picture, the normal or the rare background and tint, and a countdown of COUNTDOWN
// seconds after which the popup confirms by itself (the gameplay manager then starts the game).
// It has no other way out.
//
// The countdown shows "starts_in_label: 00:03", 00:02, 00:01, 00:00 a second apart (the clock
// pulses and "ticking" plays on each), and confirms a second after 00:00. Show fades the popup in
// over FADE_TIME; Hide fades it out and then hides it. The data must be a UIDuelPopupData with a
// level: anything else is logged and the popup stays as laid out, with no countdown.

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/math/Math.h"
#include "ui/UIBasePopup.h"

namespace engine {
class Image;
class Node;
class Text;
class CanvasGroup;
}  // namespace engine
class UIDuelUserView;
class UIStageProgress;

class UIDuelPopup : public UIBasePopup {
  public:
    static constexpr int COUNTDOWN = 3;
    static constexpr double FADE_TIME = 0.75;
    static constexpr engine::Color RARE_TINT{83 / 255.f, 90 / 255.f, 128 / 255.f, 1};
    static constexpr engine::Color NORMAL_TINT{181 / 255.f, 127 / 255.f, 88 / 255.f, 1};
    static constexpr const char* NOT_DUEL_DATA_MESSAGE =
        "The duel popup needs a UIDuelPopupData with a level";

    struct Parts {
        UIDuelUserView* player = nullptr;
        UIDuelUserView* opponent = nullptr;
        engine::Text* pictureConditionText = nullptr;
        engine::Text* differencesConditionText = nullptr;
        engine::Text* startsInLabel = nullptr;
        std::vector<UIStageProgress*> stageProgresses;
        engine::Node* clock = nullptr;
        engine::Node* back = nullptr;
        engine::Node* rareBack = nullptr;
        std::vector<engine::Text*> textsToColor;
        engine::CanvasGroup* group = nullptr;
    };

    void Setup(Parts parts) { _parts = std::move(parts); }
    void Init(int weight, std::any data, Callback confirmCallback, Callback cancelCallback,
              int orderInLayer = 0) override;
    engine::Routine StartCountdown(int waitFor);
    void Show() override;
    void Hide() override;

    const Parts& Layout() const { return _parts; }
    bool IsCountingDown() const { return _countdownRoutine.IsRunning(); }

  private:
    Parts _parts;
    engine::RoutineHandle _countdownRoutine;
};
