/*
 * Keeps the books of a match: who found what, what a find is worth, and the misclick and round
 * counters. FindDifference prices a find, credits the participant and then marks the difference as
 * found by anybody, and that mark makes later finds of it worth 0. Participants are looked up by
 * index with checks that throw on a bad id. The screen's widgets are plain pointers, which
 * DetachScreen clears.
 */
#include "match/GameData.h"

#include <algorithm>
#include <string>

#include "core/Entry.h"
#include "core/InvalidOperationException.h"
#include "core/intExtention.h"
#include "data/Content.h"
#include "server/ServerManager.h"

namespace {
const Content& RootContent() {
    const Content* content = Entry::Content();
    if (!content) throw InvalidOperationException("Content wasn't loaded");
    return *content;
}
}  // namespace

GameData::GameData() : GameData(RootContent()) {}

GameData::GameData(const Content& content) : _content(&content) {}

// The const overload does the checking; casting its result back is valid because this object isn't
// const here.
GameUser& GameData::User() {
    return const_cast<GameUser&>(std::as_const(*this).User());
}

const GameUser& GameData::User() const {
    if (Users.empty() || !intExtention::IsRealPlayer(Users.front().ID()))
        throw InvalidOperationException(REAL_USER_NOT_REGISTERED);
    return Users.front();
}

GameUser& GameData::UserAt(int userID) {
    return const_cast<GameUser&>(std::as_const(*this).UserAt(userID));
}

const GameUser& GameData::UserAt(int userID) const {
    if (!intExtention::IsValid(userID)) throw InvalidOperationException("");
    if (static_cast<std::size_t>(userID) >= Users.size())
        throw InvalidOperationException("No participant with id " + std::to_string(userID));
    return Users[static_cast<std::size_t>(userID)];
}

float GameData::GetRoundProgress() const {
    if (!UICurrentPicture || !CurrentRound || !CurrentRound->Pictures || CurrentRound->Pictures->empty())
        return 0;
    const float n = static_cast<float>(CurrentRound->Pictures->size());
    const float step = 1.0f / n;
    const float p = std::clamp(UICurrentPicture->Progress(), 0.0f, 1.0f);
    // With 4 pictures, Order 2 and p = 0.5 this is 0.25 * 1 + 0.26 * 0.5 = 0.38. The extra 0.01
    // makes a completed last picture end at 1.01.
    return step * static_cast<float>(UICurrentPicture->Order() - 1) + (step + 0.01f) * p;
}

// Raises the counter on every call, so call it once per finished round: with 3 rounds it returns
// true, true, false. A missing level counts as 0 rounds.
bool GameData::TryStartNextRound() {
    ++RoundsFinished;
    const std::size_t rounds = CurrentLevel && CurrentLevel->Rounds ? CurrentLevel->Rounds->size() : 0;
    return static_cast<std::size_t>(RoundsFinished) < rounds;
}

float GameData::StopTimerForPicture(int userID, int pictureOrder) {
    GameUser& user = UserAt(userID);
    // Without a current round there is no next picture, so the timer is switched using an empty
    // one.
    static const RoundData noRound;
    return user.ResetPictureTimer(pictureOrder, CurrentRound ? *CurrentRound : noRound);
}

bool GameData::ReceiveMissclick() {
    ++MissclicksCount;
    // The fourth misclick costs a warning and isn't added to the two totals below, so four in a
    // row raise them by 3.
    if (MissclicksCount >= MISSCLICKS_PER_WARNING) {
        MissclicksCount = 0;
        --MissclickWarningsLeft;
        return true;
    }
    ++User().MissClicksCount;
    ++TotalMissClicks;
    return false;
}

void GameData::FindDifference(int userID, int picID, int diffID, DifferenceType type) {
    GameUser& user = UserAt(userID);
    // Must come before the find is recorded below, or the first finder would score 0 too. A wrong
    // type throws here, before any score or find changes.
    const int score = GetScoreForDifference(picID, diffID, type);
    user.AddScore(picID, score);
    user.RegisterFoundedDifference(picID, diffID);
    _foundedDifferences[picID].insert(diffID);
}

int GameData::GetScoreForDifference(int picId, int diffId, DifferenceType type) {
    // The type is checked first, so a wrong type is refused even where the find would score 0.
    if (type != DifferenceType::EASY && type != DifferenceType::MEDIUM && type != DifferenceType::HARD)
        throw InvalidOperationException("");
    // Asking for a price creates an empty set for the picture, so FoundedDifferences can hold
    // pictures nobody has found anything in.
    auto& found = _foundedDifferences[picId];
    const auto& scores = _content->Balance ? _content->Balance->ScoresByDifficulty : nullptr;
    if (!scores || found.count(diffId)) return 0;
    const auto index = static_cast<std::size_t>(type);
    // With two entries, HARD has index 2 and scores 0.
    if (index >= scores->size()) {
        if (!_warnedShortScores) {
            _warnedShortScores = true;
            Entry::Log(LogErrorType::Warning, "The balance scores " + std::to_string(scores->size()) +
                                                  " difficulties; finds of the others score 0");
        }
        return 0;
    }
    // Checked after the list's length, so a short list is logged even with leagues off.
    if (!_content->Profile || !_content->Profile->LeagueEnabled) return 0;
    return (*scores)[index] * ScoreMultiplier();
}

int GameData::ScoreMultiplier() const {
    if (CurrentLevel && CurrentLevel->IsRare && _content->Balance)
        return _content->Balance->RareMatchMultiplier;
    return 1;
}

void GameData::DetachScreen() {
    UICurrentPicture = nullptr;
    UIGameScreen = nullptr;
    UICurrentPictureProgress = nullptr;
    // With the panel gone AddScore still keeps the score and only skips the display.
    for (auto& user : Users) user.View = nullptr;
}

void GameData::ReceiveMissPenaltyPaid(int missPenaltyCost) {
    ++TotalPenaltyUses;
    User().SpendCoinsFines += missPenaltyCost;
}

MatchEffects GameData::ServerEffects() {
    MatchEffects effects;
    // The hooks capture nothing and work on the match passed in, so they aren't tied to the one
    // current when they were made.
    effects.HintOpened = [](GameData& match) { match.ReceiveHintOpened(); };
    effects.MissPenaltyPaid = [](GameData& match, std::int32_t cost) {
        // User() throws without participants, so a payment answered for an empty match is dropped.
        if (!match.Users.empty()) match.ReceiveMissPenaltyPaid(cost);
    };
    return effects;
}
