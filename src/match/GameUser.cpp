/*
 * Keeps one participant's scores, finds and remaining times in maps keyed by picture Order, and
 * hands round play and timer switching to the Session. Totals are summed on request. SetRoundData
 * resets the scores alone; finds and times carry on.
 */
#include "match/GameUser.h"

#include <utility>

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "data/DynamicData.h"
#include "match/GameData.h"

GameUser::GameUser(::UserData userData) : UserData(std::move(userData)) {}

int GameUser::ID() const {
    return Session ? Session->ID() : -1;
}

int GameUser::TotalScore() const {
    int total = 0;
    for (const auto& [order, score] : _pictureScores) total += score;
    return total;
}

int GameUser::DifferencesFoundedTotal() const {
    int total = 0;
    for (const auto& [order, found] : _foundedDifferences) total += static_cast<int>(found.size());
    return total;
}

void GameUser::SetRoundData(const RoundData& roundData) {
    _pictureScores.clear();
    if (roundData.Pictures) {
        for (const auto& picture : *roundData.Pictures) _pictureScores[picture.Order] = 0;
    }
    if (View) {
        static const std::vector<PictureData> none;
        View->Initialize(roundData.Pictures ? *roundData.Pictures : none, UserData);
    }
}

// Not a coroutine itself, so a missing Session throws at the call and not when the routine first
// runs.
engine::Routine GameUser::Start(std::shared_ptr<RoundData> rd) {
    if (!Session) throw InvalidOperationException("The participant has no session");
    return Session->Start(std::move(rd));
}

int GameUser::AddScore(int picOrder, int amount) {
    // A picture not seen before starts from 0.
    const int score = (_pictureScores[picOrder] += amount);
    if (View) View->SetScore(TotalScore());
    return score;
}

void GameUser::RegisterFoundedDifference(int picID, int diffID) {
    // A set, so a repeated id doesn't raise DifferencesFoundedTotal.
    _foundedDifferences[picID].insert(diffID);
}

float GameUser::ResetPictureTimer(int pictureOrder, const RoundData& currentRound) {
    const PictureData* next = nullptr;
    if (currentRound.Pictures) {
        for (const auto& picture : *currentRound.Pictures) {
            // Picks the smallest Order above the finished one, whatever the list's order: from 3,
            // 1, 2 after picture 1 it takes 2.
            if (picture.Order > pictureOrder && (!next || picture.Order < next->Order)) next = &picture;
        }
    }
    static const PictureData empty;
    // One call both switches the timer and returns the old time; without a Session 0 is recorded.
    const float left = Session ? Session->ResetPictureTimerFor(next ? *next : empty) : 0.0f;
    _pictureTimers[pictureOrder] = left;
    return left;
}

float GameUser::ResetPictureTimer(int pictureOrder) {
    auto* live = Entry::DynamicData();
    if (!live || !live->GameData || !live->GameData->CurrentRound)
        throw InvalidOperationException("No match is running");
    return ResetPictureTimer(pictureOrder, *live->GameData->CurrentRound);
}
