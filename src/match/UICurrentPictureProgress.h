#pragma once
// The current picture's progress under the pictures: the differences the local player has left
// and one dot per difference, on a background that shows the win sprite while nobody has found
// more differences than the local player and the lose sprite otherwise.
//
// Set(count) shows count left, rebuilds the dots and, one frame later, widens the background to
// the dots' width + TEXT_WIDTH. ReceiveDifferenceFounded(userID, _, diffID, behind): `behind` says
// whether some participant has found more differences in total than the local player; only the
// local player's finds (userID 0) count down, pulse the label and mark dot diffID.

#include <string>

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "match/ICurrentPictureProgress.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class UIStageProgress;

class UICurrentPictureProgress : public engine::Component, public ICurrentPictureProgress {
  public:
    static constexpr int TEXT_WIDTH = 140;

    void Setup(engine::Text* differencesLeftLabel, engine::Image* image, UIStageProgress* progress,
               std::string winSprite, std::string loseSprite);
    void Set(int count) override;
    // `behind` read from the running match (GameData in the live data).
    void ReceiveDifferenceFounded(int userID, int stageID, int diffID) override;
    void ReceiveDifferenceFounded(int userID, int stageID, int diffID, bool behind);

    int DifferencesLeft() const { return _differencesLeft; }
    bool ShowsLose() const { return _showsLose; }
    UIStageProgress* Dots() const { return _progress; }

  private:
    void ShowBackground(bool lose);

    engine::Text* _differencesLeftLabel = nullptr;
    engine::Image* _image = nullptr;
    UIStageProgress* _progress = nullptr;
    std::string _winSprite, _loseSprite;
    int _differencesLeft = 0;
    bool _showsLose = false;
    std::unique_ptr<engine::RoutineHost> _host;
};
