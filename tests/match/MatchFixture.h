/*
 * Builds level data and replaces the game screen, so the match rules can run without any real UI.
 * Picture, Round and Level nest into the level that a GameData plays, and FillBalance supplies the
 * scores and times it is judged by. When a participant asks FakeScreen for a holder, the screen
 * creates and keeps a FakeHolder with the participant's handlers; a test then calls Find, SolveAll
 * or onMiss on it in place of a tap. What the participant reports in return lands in
 * RecordingListener, and the order of screen calls in the journal.
 */
#pragma once
// A small match world for the match tests: a hand-stepped runtime, a content with a balance and a
// profile, builders of pictures, rounds and levels, a recording listener, and doubles of the game
// screen's holders, panels and progress widget.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/Content.h"
#include "data/LevelData.h"
#include "data/PictureData.h"
#include "data/RoundData.h"
#include "engine/runtime/Runtime.h"
#include "match/GameData.h"
#include "match/IGameScreen.h"
#include "match/IUserListner.h"

namespace match_test {

// A picture with differences of the given difficulties (ids 0, 1, ...).
inline PictureData Picture(int order, int difficulty, std::vector<int> differences, std::string id = {}) {
    PictureData p;
    p.Order = order;
    p.Difficulty = difficulty;
    p.ResourceID = id.empty() ? "picture_" + std::to_string(order) : id;
    p.Differences = MakeDataList<DifferenceData>();
    // The position in the list becomes the id: {2, 2} gives differences 0 and 1, both of
    // difficulty 2. FakeHolder::Find relies on this, as it uses the id as an index.
    for (std::size_t i = 0; i < differences.size(); ++i)
        p.Differences->push_back(DifferenceData{static_cast<std::int32_t>(i), differences[i]});
    return p;
}

// A level with several rounds needs an order passed for each further one, since the default is 1
// every time.
inline std::shared_ptr<RoundData> Round(std::vector<PictureData> pictures, int order = 1) {
    auto round = std::make_shared<RoundData>();
    round->Order = order;
    round->Pictures = std::make_shared<std::vector<PictureData>>(std::move(pictures));
    return round;
}

inline std::shared_ptr<LevelData> Level(std::vector<std::shared_ptr<RoundData>> rounds, bool rare = false) {
    auto level = std::make_shared<LevelData>();
    level->Id = 2;
    level->IsRare = rare;
    // The level shares the RoundData objects with the caller, so a test and the match work on the
    // same round.
    level->Rounds = std::make_shared<std::vector<std::shared_ptr<RoundData>>>(std::move(rounds));
    return level;
}

struct Event {
    std::string kind;  // "found", "picture", "round"
    int user = 0;
    int a = 0;  // picture order or round order
    int b = 0;  // difference id
    DifferenceType type = DifferenceType::NONE;
    double at = 0;  // real time of the frame it came in
    // Leaves out the time, so a test can compare recorded events with a list written by hand,
    // without knowing the frame each one came in.
    bool operator==(const Event& o) const {
        return kind == o.kind && user == o.user && a == o.a && b == o.b && type == o.type;
    }
};

// Keeps a reference to the runtime for the time stamps, so the runtime must outlive the listener.
struct RecordingListener : IUserListner {
    explicit RecordingListener(const engine::Runtime& rt) : _rt(rt) {}
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;
    void ReceiveDifferenceFounded(int userID, int pictureID, int diffID, DifferenceType type) override {
        Add({"found", userID, pictureID, diffID, type});
    }
    void ReceiveRoundFinished(int userID, int roundID) override { Add({"round", userID, roundID}); }
    void ReceivePictureFinished(int userID, int pictureID) override { Add({"picture", userID, pictureID}); }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind;
        return n;
    }

  private:
    void Add(Event e) {
        e.at = _rt.Frame().realTime;
        events.push_back(e);
        // The event is stored first, so the callback finds it in events already. It receives a
        // reference into that vector, which holds until the next event is added.
        if (onEvent) onEvent(events.back());
    }
    const engine::Runtime& _rt;
};

struct FakeHolder : IPictureHolder {
    PictureData data;
    DifferenceFoundHandler onFound;
    MissclickHandler onMiss;
    // One entry per difference: 0 until it is found, then its place in the order of finding.
    // Finding 2 and then 0 out of four gives {2, 0, 1, 0}.
    std::vector<int> found;
    int foundCount = 0;
    bool enabled = true;
    std::vector<std::string>* journal = nullptr;

    const std::string& ID() const override { return data.ResourceID; }
    int Order() const override { return data.Order; }
    const PictureData& Data() const override { return data; }
    // A holder without differences counts as finished from the start, as 0 < 0 is false.
    bool InProgress() const override { return foundCount < TotalDifferencesCount(); }
    int TotalDifferencesCount() const override { return static_cast<int>(found.size()); }
    int FoundDifferencesCount() const override { return foundCount; }
    float Progress() const override {
        return found.empty() ? 0.0f : static_cast<float>(foundCount) / static_cast<float>(found.size());
    }
    const std::vector<int>& FoundedDifferences() const override { return found; }
    bool CanOpenHint() const override { return InProgress(); }
    void OpenHint() override {}
    void OpenTutorialHint() override {}
    engine::Routine FirstMatchHints() override { co_return; }
    void Enable(bool on) override {
        enabled = on;
        // A holder built by hand, outside FakeScreen, has no journal, so the pointer may be null.
        if (journal) journal->push_back((on ? "show " : "hide ") + std::to_string(data.Order));
    }
    // The local player taps difference `id` (0-based).
    void Find(int id) {
        if (found[static_cast<std::size_t>(id)] != 0) return;
        // Updated before the handler runs, so a handler that asks for the count or InProgress sees
        // this find included.
        found[static_cast<std::size_t>(id)] = ++foundCount;
        const auto& d = (*data.Differences)[static_cast<std::size_t>(id)];
        onFound(data.Order, id, static_cast<DifferenceType>(d.Difficulty));
    }
    void SolveAll() {
        // Find skips what was found earlier, so after Find(2) on a picture of four this reports
        // the other three.
        for (int i = 0; i < TotalDifferencesCount(); ++i) Find(i);
    }
};

struct FakeProgress : ICurrentPictureProgress {
    std::vector<int> sets;
    void Set(int count) override { sets.push_back(count); }
    void ReceiveDifferenceFounded(int, int, int) override {}
};

struct FakePanel : IScoreElement {
    int score = 0;
    // Stays -1 until Initialize, which tells a panel that was never set up from one set up with no
    // pictures.
    int pictures = -1;
    std::string nickname;
    void Initialize(const std::vector<PictureData>& p, const UserData& user) override {
        pictures = static_cast<int>(p.size());
        nickname = user.Nickname();
    }
    void ReceiveDifferenceFounded(int, int, int) override {}
    void SetScore(int s) override { score = s; }
    void SetRank(int) override {}
};

struct FakeScreen : IGameScreen {
    // Held by pointer, so the holder addresses handed out stay valid when the vector grows.
    std::vector<std::unique_ptr<FakeHolder>> holders;
    std::vector<std::string> journal;
    std::vector<float> penalties;
    FakeProgress progress;

    IPictureHolder* GetPictureHolder(const PictureData& picture,
                                     IPictureHolder::DifferenceFoundHandler onDifferenceFound,
                                     IPictureHolder::MissclickHandler onMissclick) override {
        auto h = std::make_unique<FakeHolder>();
        h->data = picture;
        h->onFound = std::move(onDifferenceFound);
        h->onMiss = std::move(onMissclick);
        // The size of found is the total that the holder reports; a picture without a list gets a
        // total of 0.
        h->found.assign(picture.Differences ? picture.Differences->size() : 0, 0);
        // Points into this screen, so the screen must stay where it is while its holders are in
        // use.
        h->journal = &journal;
        journal.push_back("create " + std::to_string(picture.Order));
        holders.push_back(std::move(h));
        return holders.back().get();
    }
    IScoreElement* GetPlayerView(bool) override { return nullptr; }
    ICurrentPictureProgress* GetCurrentPictureProgress() override { return &progress; }
    void ReceiveDifferenceFounded(int, int, int) override {}
    void ReceivePictureFinished(int, int, float, bool) override {}
    // Answers at once, so a round's end doesn't wait for any screen animation.
    void ReceiveRoundFinished(int, std::function<void()> onFinished) override { onFinished(); }
    void EnableMissPenalty(float duration) override { penalties.push_back(duration); }
    bool HasTimer() const override { return true; }
    int PicturesCount() const override { return static_cast<int>(holders.size()); }
    engine::Vec2 TouchWorldPosition() const override { return {12, 34}; }
};

// A content with the usual balance: scores 10/20/35, picture times 120/100/80, rare x2, leagues on.
inline void FillBalance(Content& content, bool leagues = true) {
    // Both lists are indexed by difficulty: a difference of type 2 scores 35, and a picture of
    // difficulty 1 gets 100 seconds.
    content.Balance->ScoresByDifficulty =
        std::make_shared<std::vector<std::int32_t>>(std::vector{10, 20, 35});
    content.Balance->TimesByDifficulty =
        std::make_shared<std::vector<std::int32_t>>(std::vector{120, 100, 80});
    content.Balance->RareMatchMultiplier = 2;
    content.Profile->LeagueEnabled = leagues;
}

}  // namespace match_test
