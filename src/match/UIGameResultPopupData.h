#pragma once
// What the result popup shows: made by the gameplay manager when a match is completed. `Scores`
// is a live view of the local player's medals per picture order (it keeps the match data alive),
// so a bonus credited after the completion still reaches the list.

#include <functional>
#include <map>
#include <memory>
#include <optional>

struct UIGameResultPopupData {
    std::function<void()> OnAdsBonusClicked;
    std::shared_ptr<const std::map<int, int>> Scores;
    std::optional<int> BonusScores;
    bool IsWin = false;
    float TotalProgress = 0;
    bool LeagueEnabled = false;
    // The pictures of the round (the star bar has one star per picture).
    int PicturesCount = 0;
};
