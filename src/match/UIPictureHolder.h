#pragma once
// One picture of the round as the local player sees it: two copies made from the picture's layout
// resource, the one with the differences and the one without, in their spawn points. A tap on an
// area of either copy finds the difference in both; a tap elsewhere on a copy is a misclick.
//
// - Initialize(picData, onDifferenceFound, onMissclick): loads the layout resource named by the
//   picture's ResourceID, makes both copies (each the first child of its spawn point, scaled to
//   fill it), FoundedDifferences = one 0 per area, Order = the picture's Order. A missing layout
//   leaves the holder without copies (and with no differences: it is never in progress).
// - A find (area a): both copies open a's id; FoundedDifferences[a.id - 1] = the count of finds
//   so far + 1; the count grows and InProgress turns false at the last area; the score the find
//   is worth is asked (ScoreForDifference) before the find is reported, and a positive one with
//   leagues enabled spawns "medal_effect" at the area; then onDifferenceFound(Order, a.id - 1,
//   a.type); the idle time of the first-match hints goes back to 0.
// - FirstMatchHints(): once per second of real time, while it is the first match, this is the
//   first picture and it is not solved: after FIRST_MATCH_HINT_IDLE idle seconds a tutorial hint
//   opens in both copies (and the count restarts). No idle time is counted while the tutorial's
//   introduction is shown (IsIntroShown). When it ends it calls OnFirstMatchHintsEnded.
// - With a zoom (SetZoom), the last find of the picture sets it back to 1x (after the find's
//   effects have been placed where the player tapped), so the picture is shown whole when it is
//   done.

#include <functional>
#include <string>
#include <vector>

#include "data/PictureData.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "match/DifferenceType.h"
#include "match/IPictureHolder.h"

namespace engine {
class Node;
}
class UIPicture;
class UIDifference;
class UIPictureZoom;

class UIPictureHolder : public engine::Component, public IPictureHolder {
  public:
    using FoundCallback = DifferenceFoundHandler;
    static constexpr float FIRST_MATCH_HINT_IDLE = 5;

    float timeToNextTutorialHint = 0;

    // The score a find is worth now (0 when unset); set by the screen that makes the holder.
    std::function<int(int pictureOrder, int diffID, DifferenceType type)> ScoreForDifference;
    // Whether leagues are enabled (the medal fly-in); unset reads the profile.
    std::function<bool()> LeagueEnabled;
    // The first-match routine's questions and its end.
    std::function<bool()> IsFirstMatch;
    std::function<bool()> IsIntroShown;
    std::function<void()> OnFirstMatchHintsEnded;

    void Setup(engine::Node* withDifferencesSpawnPoint, engine::Node* withoutDifferencesSpawnPoint);
    UIPictureHolder& Initialize(const PictureData& picData, FoundCallback onDifferenceFound,
                                std::function<void()> onMissclick);

    const std::string& ID() const override { return _id; }
    int Order() const override { return _order; }
    const PictureData& Data() const override { return _data; }
    bool InProgress() const override { return _inProgress; }
    int TotalDifferencesCount() const override { return _totalDifferencesCount; }
    int FoundDifferencesCount() const override { return _foundedDifferencesCount; }
    float Progress() const override {
        return _totalDifferencesCount > 0
                   ? static_cast<float>(_foundedDifferencesCount) / static_cast<float>(_totalDifferencesCount)
                   : 0;
    }
    const std::vector<int>& FoundedDifferences() const override { return _foundedDifferences; }
    bool CanOpenHint() const override;
    // Where a found difference's medal flies: the local player's score panel (world).
    static engine::Vec3 MedalCounterPosition();
    // A medal's arrival at that counter: its scale shakes (0.15 s, strength 0.05).
    static void ShakeMedalCounter();
    void OpenHint() override;
    void OpenTutorialHint() override;
    engine::Routine FirstMatchHints() override;
    void Enable(bool enabled) override;

    // Where the last misclick was pressed (world space).
    engine::Vec2 LastMissWorld() const { return _lastMissWorld; }
    UIPicture* PictureWithDifferences() const { return _picWithDifferences; }
    UIPicture* PictureWithoutDifferences() const { return _picWithoutDifferences; }
    void SetZoom(UIPictureZoom* zoom) { _zoom = zoom; }
    UIPictureZoom* Zoom() const { return _zoom; }

  private:
    void OnFound(UIDifference& area);
    UIPicture* MakeCopy(engine::Node* spawnPoint);

    engine::Node* _picWithDifferencesSpawnPoint = nullptr;
    engine::Node* _picWithoutDifferencesSpawnPoint = nullptr;
    UIPicture* _picWithDifferences = nullptr;
    UIPicture* _picWithoutDifferences = nullptr;
    std::string _id;
    int _order = 0;
    PictureData _data;
    bool _inProgress = true;
    int _totalDifferencesCount = 0;
    std::vector<int> _foundedDifferences;
    int _foundedDifferencesCount = 0;
    FoundCallback _onDifferenceFound;
    engine::Vec2 _lastMissWorld;
    UIPictureZoom* _zoom = nullptr;
};
