#pragma once
// A participant's score panel on the game screen: avatar, name, the medal counter (the medal view,
// leagues enabled) or a plain view (leagues locked), and one dot row per picture of the round.
// The rank manager places the panels: SetRank moves the panel to OFFSET_BETWEEN_PLACES x rank
// (its anchored vertical position) over RANK_MOVE_TIME.
//
// - Initialize(pictures, userData): avatar = the sprite of the icon id; the offset is -239 with
//   leagues (the profile's LeagueEnabled), -160 without; the matching view is shown; the dot rows
//   are rebuilt under the view's spawn point, one per picture, sized for its differences.
// - ReceiveDifferenceFounded(_, stageID, diffID): one more find; dot diffID of row stageID - 1.
// - SetScore(score): UserScore = score and the counter shows it.

#include <functional>
#include <string>
#include <vector>

#include "data/DataList.h"
#include "data/PictureData.h"
#include "engine/scene/Component.h"
#include "match/IGameDataListner.h"
#include "match/IScoreElement.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine
class UIStageProgress;

class UIScoreElement : public engine::Component, public IGameDataListner, public IScoreElement {
  public:
    static constexpr float LEAGUE_OFFSET = -239;
    static constexpr float NON_LEAGUE_OFFSET = -160;
    static constexpr double RANK_MOVE_TIME = 0.5;
    using RowTemplate = std::function<UIStageProgress&(engine::Node& parent)>;

    struct Parts {
        engine::Node* viewWithMedals = nullptr;
        engine::Node* viewWithoutMedals = nullptr;
        engine::Image* background = nullptr;
        engine::Image* userAvatar = nullptr;
        engine::Text* medalsCount = nullptr;
        engine::Text* name = nullptr;
        engine::Node* progressSpawnTransform = nullptr;
        engine::Node* progressSpawnTransformNonLeague = nullptr;
        RowTemplate stageProgressTemplate;
    };

    int UserScore = 0;
    int TotalDifferencesFounded = 0;
    float OFFSET_BETWEEN_PLACES = NON_LEAGUE_OFFSET;

    void Setup(Parts parts) { _parts = std::move(parts); }
    void ReceiveDifferenceFounded(int userID, int stageID, int diffID) override;
    void Initialize(const std::vector<PictureData>& pictures, const UserData& userData) override;
    void Initialize(const std::vector<PictureData>& pictures, const UserData& userData, bool leagueEnabled);
    void SetScore(int score) override;
    void SetRank(int rank) override;

    const Parts& Layout() const { return _parts; }
    UIStageProgress* Row(int index) const {
        return index >= 0 && index < static_cast<int>(_stageProgresses.size()) ? _stageProgresses[index]
                                                                               : nullptr;
    }
    int Rank() const { return _rank; }
    bool LeagueEnabled() const { return _leagueEnabled; }

  protected:
    Parts _parts;
    std::vector<UIStageProgress*> _stageProgresses;
    bool _leagueEnabled = false;
    int _rank = 0;
};
