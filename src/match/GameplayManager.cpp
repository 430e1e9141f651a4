/*
 * Carries a match from the play request to the return to the main screen. StartMatch waits for the
 * level's picture bundles, then comes a wait popup if one is due, the duel popup and StartGame,
 * which builds the GameData and starts PlayGame. From then on participants drive it through
 * UserListner, whose events change scores, screen, quests and server reports until CompleteGame
 * shows the result and LeaveMatch goes back. _settingUp and _isActive keep out a second match,
 * _processing a second hint purchase, and _reportedMedals collects the medals that the server and
 * the result popup are given.
 */
#include "match/GameplayManager.h"

#include <algorithm>
#include <random>
#include <string>

#include "bundles/AssetBundleManagerDovetide.h"
#include "core/Entry.h"
#include "core/IQuestManager.h"
#include "core/IRateUs.h"
#include "core/IShopManager.h"
#include "core/ISoundManager.h"
#include "core/ITutorialManager.h"
#include "core/InvalidOperationException.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Templates.h"
#include "match/FakeUser.h"
#include "match/GameData.h"
#include "match/RealUser.h"
#include "match/UIDuelPopupData.h"
#include "match/UIGameResultPopup.h"
#include "match/UIGameScreen.h"
#include "match/UIGameScreenController.h"
#include "match/UIMissedDifferences.h"
#include "match/UIPictureHolder.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "server/ServerManager.h"
#include "ui/UIControllers.h"
#include "ui/UIManager.h"
#include "ui/UIPopupManager.h"
#include "ui/UIWaitPopupData.h"
#include "vfx/IVFXManger.h"

namespace {

// The shop's coin check (it opens the shop when short); without a shop nothing can be bought.
bool CanPay(int cost) {
    IShopManager* shop = Entry::Shop();
    return shop && shop->TryPurchase(cost);
}

const ::Content* ContentRoot() {
    return Entry::Content();
}

std::shared_ptr<ProfileData> Profile() {
    const ::Content* content = ContentRoot();
    return content ? content->Profile : nullptr;
}

// The pointer is borrowed from the content, so it is fetched afresh in each function and again
// inside the hint's server answer instead of being kept across a wait.
const BalanceData* Balance() {
    const ::Content* content = ContentRoot();
    return content && content->Balance ? content->Balance.get() : nullptr;
}

void PlaySound(const char* id) {
    if (ISoundManager* sound = Entry::Sound()) sound->PlaySound(id, true, false);
}

void LockInterface(bool locked) {
    if (UIManager* ui = Entry::UI()) ui->Lock(locked);
}

void SetSleepTimeout(int seconds) {
    if (engine::DeviceInfo* device = Entry::Device()) device->SetSleepTimeoutSeconds(seconds);
}

// Whether the popup manager can build popups of `type` (a type without a template would only log).
bool CanShow(UIpopupType type) {
    UIManager* ui = Entry::UI();
    if (!ui) return false;
    // The first entry of the type decides; a later entry of the same type is not looked at.
    for (const UIPopupInfo& info : ui->PopupManager().PopupsData())
        if (info.Type == type) return ui->Templates().Contains(info.templatePath);
    return false;
}

// The tutorial's first match (from loading the first-match tutorial until it ends).
bool IsFirstMatch() {
    const ITutorialManager* tutorial = Entry::Tutorial();
    return tutorial && tutorial->IsFirstMatch();
}

// The stage of the first match that teaches the hint: while it runs, a hint costs nothing.
bool IsFreeHintStage() {
    const ITutorialManager* tutorial = Entry::Tutorial();
    return tutorial && tutorial->IsTutorialActive() &&
           tutorial->CurrentStageType() == TutorialStageType::FirstMatch_2;
}

// Participants are created once for the whole match, so there must be enough of them for the round
// with the most bots: rounds asking for 0, 2 and 1 give 2. A level without rounds gives 0.
int LargestBotsAmount(const LevelData& level) {
    int bots = 0;
    if (level.Rounds)
        for (const auto& round : *level.Rounds)
            if (round) bots = std::max(bots, round->BotsAmount);
    return bots;
}

// Works on a copied list of pointers, so sorting leaves the level's own list as it was. Null
// rounds are dropped, which lets callers dereference each entry, and rounds with equal Order keep
// their listed order.
std::vector<std::shared_ptr<RoundData>> RoundsInOrder(const LevelData& level) {
    std::vector<std::shared_ptr<RoundData>> rounds;
    if (level.Rounds)
        for (const auto& round : *level.Rounds)
            if (round) rounds.push_back(round);
    std::stable_sort(rounds.begin(), rounds.end(),
                     [](const auto& a, const auto& b) { return a->Order < b->Order; });
    return rounds;
}

}  // namespace

GameplayManager::GameplayManager(engine::Scheduler& scheduler) : _host(scheduler) {}

GameplayManager::~GameplayManager() {
    *_alive = false;
    // Callbacks that hold a weak pointer to _alive test whether it has expired, which happens when
    // the member itself is destroyed after this body; the routines are ended here, before that.
    _currentGameRoutine.Kill();
    _botRoutines.clear();
    // The live data can keep the match and its participants beyond this manager. They hold a raw
    // pointer to the listener, so it is unregistered while it still exists.
    if (auto match = Match()) DisposePreviousGameData(match.get());
}

// Returns a shared pointer so that the match survives the caller's work even if the live data is
// given another one meanwhile.
std::shared_ptr<GameData> GameplayManager::Match() const {
    ::DynamicData* live = Entry::DynamicData();
    return live ? live->GameData : nullptr;
}

// --- the request ---------------------------------------------------------------------------------

void GameplayManager::StartMatch() {
    IAssetBundleManager* bundles = Entry::Bundles();
    // Thrown before a flag is touched, so a failed request leaves the manager ready for the next
    // one.
    if (!bundles || !bundles->Initialized()) throw InvalidOperationException(BUNDLES_NOT_INITIALIZED);
    if (_settingUp || _isActive) {
        Entry::Log(LogErrorType::Warning, ALREADY_STARTING_MESSAGE);
        return;
    }
    auto profile = Profile();
    std::shared_ptr<LevelData> level = profile ? profile->CurrentLevel() : nullptr;
    if (!level) {
        Entry::Log(LogErrorType::CriticalError, "There is no level to play");
        return;
    }
    std::uniform_real_distribution<double> chance(0, 1);
    // Written on each request, so a rare result from an earlier play of the same level does not
    // stick. With leagues off the chance is not drawn at all. GameData::ScoreMultiplier depends on
    // this flag, hence it is settled before the match is built.
    level->IsRare = profile->LeagueEnabled && chance(Entry::Random()) < RARE_CHANCE;
    // Stays set through the bundle check, the wait popup and the duel. StartGame clears it, and so
    // do the branches that give up; a new early exit on this path must clear it too, or later
    // requests are refused.
    _settingUp = true;
    _downloadRoutine.Kill();
    _downloadRoutine = engine::OwnedRoutine(_host.Start(
        CheckBundles(level), [this, level] { OnBundlesLoaded(level); }, "MatchBundleCheck"));
}

// Polls once per frame until the average progress of the level's pictures reaches 1. With four
// pictures at 1, 1, 1 and 0.5 the average is 0.875, so it waits another frame. The level is taken
// by value because a coroutine keeps its own copy of a parameter across suspensions, while a
// reference could dangle.
engine::Routine GameplayManager::CheckBundles(std::shared_ptr<LevelData> level) {
    std::vector<std::string> pictures;
    for (const auto& round : RoundsInOrder(*level))
        if (round->Pictures)
            for (const PictureData& picture : *round->Pictures) pictures.push_back(picture.ResourceID);
    // Also guards the division by the number of pictures below.
    if (pictures.empty()) co_return;
    bool requested = false;
    double elapsed = 0;
    for (;;) {
        IAssetBundleManager* bundles = Entry::Bundles();
        if (!bundles) co_return;
        // Unscaled time is added up, so the wait limit does not stretch or shrink with the game's
        // time scale.
        elapsed += _host.GetScheduler() ? _host.GetScheduler()->Frame().unscaledDelta : 0;
        float sum = 0;
        for (const std::string& id : pictures) sum += bundles->GetLoadingProgressForBundle(id);
        if (sum / static_cast<float>(pictures.size()) >= 1) co_return;
        // Bundles thrown away after an earlier match of this level come back on request.
        if (!requested) {
            requested = true;
            bundles->PreloadLevel(level, nullptr, nullptr);
        }
        if (elapsed >= BUNDLE_WAIT_LIMIT) {
            Entry::Log(LogErrorType::CriticalError, "Can't load level with ID " + std::to_string(level->Id));
            for (const std::string& id : pictures) {
                std::string lower = id;
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (bundles->GetLoadingProgressForBundle(lower) < 1)
                    Entry::Log(LogErrorType::CriticalError, "can't load picture " + id);
            }
        }
        co_await engine::Wait::NextFrame();
    }
}

// Entered after the bundle check and again from SkipWait, on its timeout as well as on the
// server's answer. The remaining wait is read anew each time, so the popup returns while time is
// left and the duel follows once it is gone.
void GameplayManager::OnBundlesLoaded(std::shared_ptr<LevelData> level) {
    auto profile = Profile();
    const BalanceData* balance = Balance();
    const double wait = profile ? profile->MatchAwaitTime() : 0;
    if (wait > 0) {
        PlaySound("wait_window");
        UIWaitPopupData data;
        data.Cost = balance ? balance->ResetNextMatchTimerCost : 0;
        data.WaitTime = wait;
        // _settingUp remains true while the popup is open, so another StartMatch is turned away.
        // The second callback gives the request up by clearing it.
        if (IUIPopupManager* popups = Entry::Popups())
            popups->ShowPopup(
                UIpopupType::WAIT_POPUP, data, 3, [this, level](UIBasePopup*) { SkipWait(level); },
                [this](UIBasePopup*) { _settingUp = false; });
        return;
    }
    ShowDuel(level);
}

void GameplayManager::SkipWait(std::shared_ptr<LevelData> level) {
    const BalanceData* balance = Balance();
    // Checked before the interface is locked or a timer started, so a refusal has only _settingUp
    // to undo.
    if (!CanPay(balance ? balance->ResetNextMatchTimerCost : 0)) {
        _settingUp = false;
        return;
    }
    ServerManager* server = Entry::Server();
    if (!server) {
        _settingUp = false;
        return;
    }
    LockInterface(true);
    // Shared by the timeout and the server's answer: whichever comes first sets it and the other
    // then does nothing. Without it a late answer could start the duel a second time.
    auto answered = std::make_shared<bool>(false);
    _waitTimeout.Kill();
    _waitTimeout = _host.Delay(
        ANSWER_TIMEOUT,
        [this, level, answered] {
            if (*answered) return;
            *answered = true;
            Entry::Log(LogErrorType::Warning, "The wait buy-off was not accepted");
            LockInterface(false);
            // The wait still stands as far as the profile knows, so the player is taken back to
            // the wait popup instead of being left with nothing.
            OnBundlesLoaded(level);
        },
        engine::TimeStream::Real);
    std::weak_ptr<bool> alive = _alive;
    server->ResetLoseTimer([this, alive, level, answered] {
        // The expiry test comes first because `this` may be used only while the manager exists.
        if (alive.expired() || *answered) return;
        *answered = true;
        _waitTimeout.Kill();
        OnBundlesLoaded(level);
        LockInterface(false);
    });
}

std::string GameplayManager::RivalIcon(int icons, const std::string& playerIcon) {
    // Drawn among the icons other than the player's own, so the two faces never match.
    int own = 0;
    const std::string prefix = "icon_element_";
    if (playerIcon.rfind(prefix, 0) == 0) {
        // Only a purely numeric ending of one to five digits is converted, so std::stoi can
        // neither throw nor overflow. Another kind of icon name leaves own at 0, and no icon is
        // excluded.
        const std::string number = playerIcon.substr(prefix.size());
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
            number.size() < 6)
            own = std::stoi(number);
    }
    // With a single icon there is nothing else to choose; excluding it would give the distribution
    // the invalid range 1 to 0.
    const bool skip = own >= 1 && own <= icons && icons > 1;
    std::uniform_int_distribution<int> pick(1, skip ? icons - 1 : icons);
    int icon = pick(Entry::Random());
    // Closes the gap left by the player's icon. With 10 icons and own = 7 the draw is 1 to 9: 6
    // stays 6, 7 becomes 8 and 9 becomes 10, so 7 cannot come out and the other nine are equally
    // likely.
    if (skip && icon >= own) ++icon;
    return prefix + std::to_string(icon);
}

void GameplayManager::ShowDuel(std::shared_ptr<LevelData> level) {
    const ::Content* content = ContentRoot();
    auto profile = Profile();
    const BalanceData* balance = Balance();
    std::string nickname = "Rival";
    if (content && content->Nicknames && !content->Nicknames->empty()) {
        // size() - 1 would wrap to a huge value on an empty list, hence the test above.
        std::uniform_int_distribution<std::size_t> pick(0, content->Nicknames->size() - 1);
        nickname = (*content->Nicknames)[pick(Entry::Random())];
    }
    // At least 1, because RivalIcon draws from the range 1 to icons.
    const int icons = balance ? std::max(1, balance->IconsMaxCount) : 1;
    // A fresh list replaces the one from an earlier play, so opponents do not pile up. CreateUsers
    // hands entry id - 1 to bot id, so this single rival becomes bot 1.
    level->Oppenets = std::make_shared<std::vector<UserData>>();
    level->Oppenets->emplace_back(nickname, RivalIcon(icons, profile ? profile->Icon : std::string()));

    UIManager* ui = Entry::UI();
    if (!ui) {
        _settingUp = false;
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    ui->ShowLoadscreen([this, alive, level] {
        if (alive.expired()) return;
        UIDuelPopupData data;
        data.Level = level;
        if (IUIPopupManager* popups = Entry::Popups())
            popups->ShowPopup(
                UIpopupType::DUEL_POPUP, data, 3,
                [this, alive, level](UIBasePopup*) {
                    if (alive.expired()) return;
                    // The game is set up while the load screen still covers it, and only then is
                    // the screen taken away.
                    StartGame(level);
                    if (UIManager* u = Entry::UI()) u->HideLoadscreen();
                },
                {}, 1, 11000);
    });
}

// --- the game ------------------------------------------------------------------------------------

void GameplayManager::StartGame(std::shared_ptr<LevelData> level) {
    // The first level is played alone: with the bot counts at 0, LargestBotsAmount gives 0 and
    // CreateUsers makes just the local player. The change is made in the level data itself, so it
    // lasts beyond this match.
    if (level->Id <= 1 && level->Rounds)
        for (auto& round : *level->Rounds)
            if (round) round->BotsAmount = 0;
    if (ServerManager* server = Entry::Server()) server->StartMatch(false, {});
    _settingUp = false;
    SetSleepTimeout(NEVER_SLEEP);
    _isActive = true;
    _processing = false;
    // Pictures are known here by their Order, which starts at 1 again in the new match. Entries
    // left from the last one would make CalculateFinishPicturesData take unplayed pictures for
    // reported ones.
    _reportedPictures.clear();
    _hintTimeout.Kill();
    // The old participants must be detached before _userListner is replaced below: RemoveObserver
    // needs the old pointer, and they would otherwise go on holding a destroyed listener.
    auto previous = Match();
    DisposePreviousGameData(previous.get());
    _currentGameRoutine.Kill();
    _botRoutines.clear();
    // Numbers the pictures of each round 1, 2, 3 in list order. Scores, finds, time left and
    // reports are all keyed by this number, so it is set before participants exist.
    for (const auto& round : RoundsInOrder(*level)) {
        if (!round->Pictures) continue;
        int order = 1;
        for (PictureData& picture : *round->Pictures) picture.Order = order++;
    }
    _userListner = std::make_unique<UserListner>(*this);
    auto data = std::make_shared<GameData>();
    _reportedMedals.clear();
    data->CurrentLevel = level;
    auto rounds = RoundsInOrder(*level);
    data->CurrentRound = rounds.empty() ? nullptr : rounds.front();
    // Published before the participants are created: FakeUser's short constructor binds to the
    // match in the live data, and the listener finds the match there through Match().
    if (::DynamicData* live = Entry::DynamicData()) live->GameData = data;

    UIManager* ui = Entry::UI();
    IWindow<>* window = ui ? ui->GetWindow<UIGameScreenController>() : nullptr;
    // Gives null for a missing window as well as for one of another type. The match then runs
    // without a screen: participants get no score panel, and the listener skips its screen calls.
    data->UIGameScreen = dynamic_cast<UIGameScreen*>(window);
    if (!data->UIGameScreen) Entry::Log(LogErrorType::CriticalError, "The game screen could not be opened");
    CreateUsers(*data, LargestBotsAmount(*level));
    if (data->UIGameScreen) data->UICurrentPictureProgress = data->UIGameScreen->GetCurrentPictureProgress();
    _currentGameRoutine = _host.StartOwned(PlayGame(data), "PlayGame");
    // The tutorial's first match helps with hints on its first picture.
    if (IsFirstMatch() && data->UICurrentPicture)
        _firstMatchHints = _host.StartOwned(data->UICurrentPicture->FirstMatchHints(), "FirstMatchHints");
    std::uniform_int_distribution<int> theme(1, 2);
    if (ISoundManager* sound = Entry::Sound())
        sound->PlayMusic("puzzle_theme_" + std::to_string(theme(Entry::Random())));
}

// Builds Users so that index and participant id agree, as UserAt and the listener's ids require:
// the local player goes in first as 0, then bots 1, 2 and so on.
void GameplayManager::CreateUsers(GameData& data, int bots) {
    auto profile = Profile();
    GameUser player(
        UserData(profile ? profile->Nickname : std::string(), profile ? profile->Icon : std::string()));
    player.View = data.UIGameScreen ? data.UIGameScreen->GetPlayerView(false) : nullptr;
    auto real = std::make_shared<RealUser>(data);
    real->AddObserver(_userListner.get());
    player.Session = real;
    data.Users.push_back(std::move(player));
    // From a streak of 10 wins on the bot may win; below that FakeUser stalls before taking the
    // round's last difference.
    const bool canWin = profile && profile->WinstreakCount > 9;
    const auto& opponents = data.CurrentLevel->Oppenets;
    for (int id = 1; id <= bots; ++id) {
        // Stops at the first bot without an opponent, since skipping it and going on would break
        // the match between index and id.
        if (!opponents || static_cast<int>(opponents->size()) < id) {
            Entry::Log(LogErrorType::CriticalError, "The level asks for more bots than it has opponents");
            break;
        }
        auto bot = std::make_shared<FakeUser>(id, canWin);
        GameUser user((*opponents)[id - 1]);
        user.View = data.UIGameScreen ? data.UIGameScreen->GetPlayerView(true) : nullptr;
        bot->AddObserver(_userListner.get());
        user.Session = bot;
        data.Users.push_back(std::move(user));
    }
}

// Only unregisters the listener; the match and its participants are left to their owners. Without
// a listener there is nothing to remove.
void GameplayManager::DisposePreviousGameData(GameData* data) {
    if (!data || !_userListner) return;
    for (GameUser& user : data->Users)
        if (user.Session) user.Session->RemoveObserver(_userListner.get());
}

// Plays the rounds one after another, paced by the local player: the next round is set up when the
// player's routine for this one ends. The shared pointer taken by value keeps the match alive
// across the waits.
engine::Routine GameplayManager::PlayGame(std::shared_ptr<GameData> gameData) {
    for (const auto& round : RoundsInOrder(*gameData->CurrentLevel)) {
        // Counts down so that the player comes last. With two bots the order is 2, 1, 0: both bots
        // are running before the co_await on the player, which would otherwise hold them back
        // until the player had finished the round.
        for (int id = static_cast<int>(gameData->Users.size()) - 1; id >= 0; --id) {
            GameUser& user = gameData->Users[id];
            user.SetRoundData(*round);
            if (id > 0)
                _botRoutines.push_back(_host.StartOwned(user.Start(round), "Bot"));
            else
                co_await user.Start(round);
        }
    }
}

// --- the listener --------------------------------------------------------------------------------

void GameplayManager::UserListner::ReceiveDifferenceFounded(int userID, int pictureID, int diffID,
                                                            DifferenceType type) {
    auto data = GM.Match();
    if (!data) return;
    // The match records the find before the screen hears of it, so the screen meets scores and
    // finds that already include it.
    data->FindDifference(userID, pictureID, diffID, type);
    if (data->UIGameScreen) data->UIGameScreen->ReceiveDifferenceFounded(userID, pictureID, diffID);
    // Bots stop here: quest progress and the analytics event belong to the local player.
    if (userID != 0) return;
    GM.IncrementGoal(QuestGoalType::FindDifferences, 1);
    if (ServerManager* server = Entry::Server()) {
        auto event = std::make_shared<AnalyticFoundDifferenceEvent>();
        event->match_id = ServerManager::CurrentMatchId();
        event->difference_id = diffID;
        // pictureID is only the picture's Order within its round, so the resource id is taken from
        // the picture on screen.
        event->picture_id = data->UICurrentPicture ? data->UICurrentPicture->ID() : std::string();
        server->SendEvent(AnalyticEventType::found_difference, event, {});
    }
}

void GameplayManager::UserListner::ReceivePictureFinished(int userID, int pictureID) {
    auto data = GM.Match();
    if (!data) return;
    // Also switches the participant's timer to the next picture, so it is called once per finished
    // picture, for bots and player alike. With 37 seconds left and a multiplier of 2 the bonus is
    // 74.
    const float left = data->StopTimerForPicture(userID, pictureID);
    const int bonus = data->ScoreMultiplier() * static_cast<int>(left);
    // A bot's bonus is added at once, whereas the player's is left for the screen to count up and
    // credit; adding it here as well would count it twice.
    if (userID != 0) {
        data->UserAt(userID).AddScore(pictureID, bonus);
        return;
    }
    // The report carries the medals the player will see: the time bonus the screen is about to
    // count up and credit is in it already.
    GM.ReportCurrentPicture(*data, PlayerGetsTimeBonus() ? bonus : 0);
    GM.IncrementGoal(QuestGoalType::CompletePictures, 1);
    // Stays 0 without a picture list. Orders start at 1, so no picture is then taken for the last
    // one.
    int lastOrder = 0;
    if (data->CurrentRound && data->CurrentRound->Pictures)
        for (const PictureData& picture : *data->CurrentRound->Pictures)
            lastOrder = std::max(lastOrder, picture.Order);
    if (data->UIGameScreen)
        data->UIGameScreen->ReceivePictureFinished(userID, bonus, left, pictureID == lastOrder);
    // Misclick warnings are counted within a picture, so the next one starts from zero.
    data->ResetMissclicks();
}

void GameplayManager::UserListner::ReceiveRoundFinished(int userID, int) {
    auto data = GM.Match();
    if (!data) return;
    // The screen may run the continuation much later. It therefore holds the match weakly and
    // copies the manager's pointer instead of capturing the listener, which StartGame replaces.
    std::weak_ptr<GameData> match = data;
    GameplayManager* gm = &GM;
    std::weak_ptr<bool> alive = GM._alive;
    auto continuation = [gm, alive, match, userID] {
        auto m = match.lock();
        // A participant who finishes after the match has been decided changes nothing.
        if (alive.expired() || !m || m->GameCompleted) return;
        // The participant whose event uses up the level's rounds is the winner: in a level of one
        // round, a bot 1 that finishes first leads to CompleteGame(1), a loss for the player.
        if (!m->TryStartNextRound()) gm->CompleteGame(userID);
    };
    if (data->UIGameScreen)
        data->UIGameScreen->ReceiveRoundFinished(userID, continuation);
    else
        continuation();
}

// Without a list of picture times SetPictureTimer changes nothing, so there are no seconds to turn
// into medals.
bool GameplayManager::PlayerGetsTimeBonus() {
    auto profile = Profile();
    const BalanceData* balance = Balance();
    return profile && profile->LeagueEnabled && balance && balance->TimesByDifficulty &&
           !balance->TimesByDifficulty->empty();
}

// Sends the current picture's result and notes its medals. A timeBonus of 0 or more is added to
// the score, as the screen has not credited it yet. A negative one means the bonus is not known
// here, and the larger of score and earlier report is kept: 300 + 40 is noted as 340, and a later
// call that still sees 300 keeps 340.
void GameplayManager::ReportCurrentPicture(GameData& data, int timeBonus) {
    if (!data.UICurrentPicture || data.Users.empty()) return;
    const IPictureHolder& picture = *data.UICurrentPicture;
    const GameUser& player = data.User();
    const auto& scores = player.PictureScores();
    auto score = scores.find(picture.Order());
    int medals = score == scores.end() ? 0 : score->second;
    if (timeBonus >= 0)
        medals += timeBonus;
    else if (auto reported = _reportedMedals.find(picture.Order()); reported != _reportedMedals.end())
        medals = std::max(medals, reported->second);
    // Noted even without a server, because CompleteGame's total and the result popup read this
    // map. _reportedPictures, in contrast, is marked only when a report is really sent.
    _reportedMedals[picture.Order()] = medals;
    ServerManager* server = Entry::Server();
    if (!server) return;
    const std::vector<int>& found = picture.FoundedDifferences();
    _reportedPictures.insert(picture.Order());
    server->FinishPicture(picture.ID(), medals, player.HintsUsed, player.SpendCoinsFines,
                          player.SpendCoinsHints, player.MissClicksCount,
                          std::vector<std::int32_t>(found.begin(), found.end()), {});
}

// --- hints ---------------------------------------------------------------------------------------

void GameplayManager::SetBotsTimescale(float timescale) {
    // The cast picks out the bots, so the local player is unaffected. A think tick waits 0.5 s
    // divided by Timescale, so 0.25 stretches it to 2 s and the bots play four times slower.
    auto data = Match();
    if (!data) return;
    for (GameUser& user : data->Users)
        if (auto* bot = dynamic_cast<FakeUser*>(user.Session.get())) bot->Timescale = timescale;
}

void GameplayManager::OpenHint() {
    auto data = Match();
    if (!data || data->GameCompleted || !data->UICurrentPicture || !data->UICurrentPicture->CanOpenHint() ||
        _processing)
        return;
    // The hint opens at once without a coin check or a wait for the server. It counts in
    // HintsUsed, but no coins are recorded as spent.
    if (IsFreeHintStage()) {
        PlaySound("hint");
        data->User().HintsUsed += 1;
        data->UICurrentPicture->OpenHint();
        IncrementGoal(QuestGoalType::UseHints, 1);
        if (ServerManager* server = Entry::Server()) server->OpenHint({}, /*tutorialHint=*/true);
        return;
    }
    const BalanceData* balance = Balance();
    if (!CanPay(balance ? balance->OpenHintCosts : 0)) return;
    ServerManager* server = Entry::Server();
    if (!server) return;
    // Set only after the coin and server checks, so their early returns cannot leave hints
    // blocked. It is released by the answer or by the timeout, whichever comes first.
    _processing = true;
    auto pending = std::make_shared<bool>(true);
    _hintTimeout.Kill();
    _hintTimeout = _host.Delay(
        ANSWER_TIMEOUT,
        [this, pending] {
            if (!*pending) return;
            *pending = false;
            _processing = false;
            Entry::Log(LogErrorType::Warning, "The hint purchase got no answer");
        },
        engine::TimeStream::Real);
    std::weak_ptr<bool> alive = _alive;
    std::weak_ptr<GameData> match = data;
    server->OpenHint([this, alive, match, pending](bool success) {
        if (alive.expired()) return;
        // After a timeout the player may have started another purchase, which owns _processing and
        // _hintTimeout by then. A late answer to the first must leave them alone, but a success
        // still goes on to open the hint.
        if (*pending) {
            *pending = false;
            _processing = false;
            _hintTimeout.Kill();
        }
        auto m = match.lock();
        // The match may have ended or been replaced while the request was under way; a hint must
        // not open in a different match.
        if (!m || m->GameCompleted || m != Match()) return;
        if (success) {
            PlaySound("hint");
            m->User().HintsUsed += 1;
            const BalanceData* paid = Balance();
            m->ReceiveHintPaid(paid ? paid->OpenHintCosts : 0);
            if (m->UICurrentPicture) m->UICurrentPicture->OpenHint();
            IncrementGoal(QuestGoalType::UseHints, 1);
            return;
        }
        PlaySound("tap");
        // Tested before the bots are slowed, so they keep their speed when no shop can appear.
        if (!CanShow(UIpopupType::SHOP)) return;
        SetBotsTimescale(0.25f);
        // Passed as both callbacks of the popup, so the bots return to full speed whichever of the
        // two runs. The same is done directly below when the popup could not be shown.
        auto restore = [this, alive](UIBasePopup*) {
            if (!alive.expired()) SetBotsTimescale(1);
        };
        if (IUIPopupManager* popups = Entry::Popups())
            if (!popups->ShowPopup(UIpopupType::SHOP, 2, 1, restore, restore)) SetBotsTimescale(1);
    });
}

// --- completion ----------------------------------------------------------------------------------

void GameplayManager::CompleteGame(int winnderID) {
    auto data = Match();
    if (!data || data->GameCompleted) return;
    // Set before anything else, since round continuations and hint answers test it and must find
    // the match closed from here on.
    data->CompleteGame();
    // Has to come before the medals are added up: it may still enter the current picture in
    // _reportedMedals.
    CalculateFinishPicturesData();
    SetSleepTimeout(SLEEP_AFTER_MATCH);
    for (GameUser& user : data->Users)
        if (user.Session) user.Session->Stop();
    _currentGameRoutine.Kill();
    _botRoutines.clear();
    // The first-match hint routine ends its tutorial stage once the first picture is done with; a
    // match that ends before its next tick (the first picture was the last) must not lose that.
    if (_firstMatchHints.IsRunning()) {
        const IPictureHolder* current = data->UICurrentPicture;
        if ((!current || current->Order() != 1 || !current->InProgress()) && IsFirstMatch())
            if (ITutorialManager* tutorial = Entry::Tutorial()) tutorial->NextTutorialStage();
    }
    _firstMatchHints.Kill();
    // Nothing may be pressed between the end of play and the result. The lock is lifted once the
    // result popup is there, or else by LeaveMatch.
    LockInterface(true);
    if (IVFXManger* vfx = Entry::VFX()) vfx->RemoveEffectByResId("hint_effect");

    auto profile = Profile();
    const BalanceData* balance = Balance();
    // The medals reported for the pictures: the total the result shows once the last picture's
    // time bonus has been counted up.
    int medals = 0;
    for (const auto& [order, reported] : _reportedMedals) medals += reported;
    int stars = 3;
    if (profile && profile->League && profile->League->Current) stars += profile->League->Current->StarsBonus;
    // Winner id -1 is sent as 2, the local player's 0 as 1, and a bot's id as 0.
    const int result = winnderID == -1 ? 2 : winnderID == 0 ? 1 : 0;
    const bool isWin = winnderID == 0;
    std::weak_ptr<bool> alive = _alive;
    if (ServerManager* server = Entry::Server())
        server->CompleteMatch(isWin, medals, result, data->TotalDifferencesFound, data->TotalHints,
                              data->TotalPenaltyUses * (balance ? balance->MissPenaltyCost : 0),
                              data->TotalHintCoins, data->TotalMissClicks, false,
                              [this, alive, isWin, medals, stars, winnderID] {
                                  if (alive.expired()) return;
                                  // Quest goals advance only for a win and only when the server
                                  // has answered, while OnMatchCompleted is told of either
                                  // outcome. A league bonus of 2 makes 5 stars.
                                  if (isWin) {
                                      IncrementGoal(QuestGoalType::CollectMedals, medals);
                                      IncrementGoal(QuestGoalType::CollectStars, stars);
                                      IncrementGoal(QuestGoalType::CompleteLevels, 1);
                                  }
                                  if (OnMatchCompleted) OnMatchCompleted(winnderID);
                              });

    // Done before the result is shown, otherwise it would close the result popup too.
    if (IUIPopupManager* popups = Entry::Popups()) popups->HideAll();
    std::shared_ptr<LevelData> level = data->CurrentLevel;
    UIBasePopup* resultPopup = nullptr;
    if (CanShow(UIpopupType::GAME_RESULT))
        if (IUIPopupManager* popups = Entry::Popups())
            resultPopup = popups->ShowPopup(
                UIpopupType::GAME_RESULT, MakeResultData(data, isWin), 1,
                [this, alive, level](UIBasePopup*) {
                    if (!alive.expired()) LeaveMatch(level, true);
                },
                [this, alive, level](UIBasePopup*) {
                    if (!alive.expired()) LeaveMatch(level, false);
                },
                2.0, 0);
    // The popup covers the game; its buttons must answer.
    if (resultPopup) LockInterface(false);
    // A null popup fails this cast as well, so a result that could not be shown takes the delayed
    // exit below and the player is not stuck behind a locked interface.
    if (auto* popup = dynamic_cast<UIGameResultPopup*>(resultPopup)) {
        // What the player missed, when there is something to show and the setting allows it.
        if (UIMissedDifferences::Enabled() && !UIMissedDifferences::Of(*data).empty()) {
            std::weak_ptr<GameData> match = data;
            popup->OnShowDifferences = [match, popup] {
                if (auto m = match.lock()) UIMissedDifferences::Open(*m, *popup);
            };
        }
    } else {
        _host.Delay(
            RESULT_FALLBACK_DELAY, [this, level] { LeaveMatch(level, false); }, engine::TimeStream::Real);
    }
    PlaySound(isWin ? "win_jingle_window" : "lose_jingle_window");
    // From here StartMatch accepts a new request.
    _isActive = false;
}

UIGameResultPopupData GameplayManager::MakeResultData(const std::shared_ptr<GameData>& data,
                                                      bool isWin) const {
    UIGameResultPopupData result;
    auto profile = Profile();
    result.IsWin = isWin;
    result.TotalProgress = data->RoundProgress();
    result.LeagueEnabled = profile && profile->LeagueEnabled;
    if (profile && profile->League && profile->League->Current)
        result.BonusScores = profile->League->Current->StarsBonus;
    if (data->CurrentRound && data->CurrentRound->Pictures)
        result.PicturesCount = static_cast<int>(data->CurrentRound->Pictures->size());
    // The medals reported for each picture, time bonuses included: what the server credits, even
    // while the last bonus is still flying to the counter on the game screen.
    result.Scores = std::make_shared<const std::map<int, int>>(_reportedMedals);
    // Scores holds a copy of the medals, so the popup's numbers survive when StartGame clears
    // _reportedMedals for the next match.
    return result;
}

void GameplayManager::LeaveMatch(std::shared_ptr<LevelData> level, bool playOn) {
    UIManager* ui = Entry::UI();
    if (!ui) return;
    std::weak_ptr<bool> alive = _alive;
    ui->ShowLoadscreen([this, alive, level, playOn] {
        if (alive.expired()) return;
        // The bundles go only once the load screen is up, when the pictures are no longer in view.
        // If the level is played again, CheckBundles requests them anew.
        if (auto* bundles = dynamic_cast<AssetBundleManagerDovetide*>(Entry::Bundles()); bundles && level)
            bundles->UnloadLevel(*level);
        _host.Delay(
            IDLE_ANIMATION_TIME,
            [playOn] {
                UIManager* u = Entry::UI();
                if (!u) return;
                // Needed for the exit without a result popup, where the lock from CompleteGame is
                // still on.
                LockInterface(false);
                // Going straight on to another game leaves the load screen up, and the rating
                // prompt is passed over; both belong to the plain return below.
                if (playOn) {
                    u->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW,
                                   {std::any(std::string(UIControllers::INSTANT_GAME))});
                    return;
                }
                u->GetWindowAt(UIControllers::MAIN_SCREEN_WINDOW);
                u->HideLoadscreen();
                // Back on the main screen by the player's choice: the moment to ask for a rating
                // (not while a tutorial leads the player there).
                const ITutorialManager* tutorial = Entry::Tutorial();
                if (IRateUs* rateUs = Entry::RateUsTrigger();
                    rateUs && !(tutorial && tutorial->IsTutorialActive()))
                    rateUs->CheckRateUs();
            },
            engine::TimeStream::Real);
    });
}

// Completes the server's picture reports when the match ends early. In a round of five that stops
// during picture 3, picture 3 is sent with its real counters, then 4 and 5 with zeros.
void GameplayManager::CalculateFinishPicturesData() {
    auto data = Match();
    if (!data || !data->UICurrentPicture || data->Users.empty()) return;
    const IPictureHolder& current = *data->UICurrentPicture;
    // A picture already reported as finished is not reported again, whatever its place in the round.
    if (!_reportedPictures.count(current.Order())) ReportCurrentPicture(*data);
    ServerManager* server = Entry::Server();
    if (!server || !data->CurrentRound || !data->CurrentRound->Pictures) return;
    // Every picture after the current one was never reached: each is reported empty.
    std::vector<PictureData> later;
    for (const PictureData& picture : *data->CurrentRound->Pictures)
        if (picture.Order > current.Order() && !_reportedPictures.count(picture.Order))
            later.push_back(picture);
    std::stable_sort(later.begin(), later.end(),
                     [](const auto& a, const auto& b) { return a.Order < b.Order; });
    // Sent straight to the server, so these pictures get no entry in _reportedMedals and do not
    // appear among the result's scores.
    for (const PictureData& picture : later)
        server->FinishPicture(picture.ResourceID, 0, 0, 0, 0, 0,
                              std::vector<std::int32_t>(current.FoundedDifferences().size(), 0), {});
}

void GameplayManager::IncrementGoal(QuestGoalType type, int progress) {
    if (IQuestManager* quests = Entry::Quests()) quests->IncrementGoal(type, progress);
}
