#pragma once
// The client of the game server: the session (identity token, access token, player id), the
// sign-in and the loading of content and profile, one operation per endpoint, the periodic profile
// sync and the estimate of the server's clock. Reached through Entry::Server().
//
//   server.Init();
//   server.StartConnect([](const ConnectResponse& answer) { ... });   // sign-in, content, profile
//   server.StartMatch(false, [] { ... });
//
// Rules:
// - Main thread only. Every routine (the queue, each exchange, the sign-in, the sync loop) runs on
//   the manager's own routine host and dies with the manager.
// - Every operation except SendEvent first passes the network gate (CheckInternetConnection):
//   without network it is dropped and its callback never runs.
// - Operations are queued (see QueueResolver) and fired one at a time; profile reads go out at
//   once. A success is a parsed answer with `status` 0: its profile is applied to the content model
//   before anything else. Callback kinds: Callback "always" runs after any parsed answer; Callback
//   "on success" only after a success; BoolCallback always runs, with the success flag.
// - Transport: every exchange has a time-out: an attempt with no answer within REQUEST_TIMEOUT
//   seconds of real time counts as a network error (curl's own time-out is a backstop a little
//   later). A GET that fails (HTTP error, network error, unreadable answer, no answer in time) is
//   sent again without end, after a pause that grows from 0.5 s to 8 s; a POST that fails is
//   dropped and never calls back (but a match report, below). An answer that is not valid JSON is
//   logged and dropped; one that is JSON null is dropped silently. A queued request waiting to be
//   sent again no longer holds the queue (its followers wait for it through QueueResolver's rules).
// - HTTP 503 drops the queued requests that may be dropped: every one but the match's reports.
// - The match's reports (start_match, finish_picture, complete_match: IsMatchReport) are counted
//   once by the server, so they are sent again when the server cannot be reached, fails (HTTP
//   5xx, 503 included) or gives no answer in time: after the GET's growing pauses,
//   MATCH_REPORT_ATTEMPTS attempts in all. A completion goes out once the reports of the match's
//   pictures issued before it have settled, so the server never judges a win without its last
//   picture; the match's requests (hints, penalty, reports, completion) go out once its start has
//   settled, so none reaches the server before the match it names; and a match's start goes out
//   once the previous match's completion has settled, since the server keeps one running match
//   per player and a start replaces it. Requests that name none of them are not held (see
//   QueueResolver, also for a predecessor that failed or was given up).
//   The finds of the local player ("found_difference" events) are the server's record of the
//   match: they are match reports too (sent again, kept through a 503), go out after the match's
//   start and after the report of the picture before theirs, and a picture's report goes out after
//   its finds.
//   A completion that is not counted (given up, refused, dropped without network) is told: an
//   error line and a warning popup.
// - Loading after the sign-in (LoadContent) stops at a content or profile answer with a non-zero
//   status: OnCompleteLoadingProfile is not raised for a model the server refused to fill.
// - One version request at a time: asking again abandons the earlier request (queued or being
//   repeated), and so does CancelVersionRequest.
// - Traces of fired requests go to the platform log; the sign-in's trace stops after its path, and
//   no token ever reaches a log.
// - A sign-in is under way from the start of Connect, or of a sign-in posted ahead
//   (PrepareSignIn), until its answer has arrived or its request was dropped (IsSigningIn). Meanwhile every
//   request that carries the access token (all but the sign-in and the version) waits for it: queued ones
//   stay in the queue, a direct profile read and a repeated GET wait before they go out. So nothing is sent
//   without the token of the sign-in in flight and refused for it.
// - Clear ends the session's loading: the sign-in in flight and the content and profile reads of
//   LoadContent are given up, and an answer to them that still arrives is ignored.
// - Until the main configuration exists, the server addresses come from the configuration source
//   (SetConfigSource); without one, URL keeps its preset value.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "core/Entry.h"
#include "core/LogErrorType.h"
#include "data/VanityType.h"
#include "engine/event/Event.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Answer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"
#include "platform/AdsRewardType.h"
#include "protocol/AnalyticEventType.h"
#include "protocol/BaseAnalyticEvent.h"
#include "protocol/ConnectResponse.h"
#include "protocol/ProtocolJson.h"
#include "protocol/ServerAnalyticRequest.h"
#include "protocol/ServerEndpoints.h"
#include "protocol/VideoRewardType.h"
#include "server/QueueResolver.h"
#include "server/ServerDataOld.h"
#include "server/ServerManagerStatus.h"
#include "server/ServerURL.h"

class AuthManager;
class AttributionService;
class CredentialStore;
class GameData;

// The configuration values the server client reads at Init (the main configuration's fields).
struct ServerConfigValues {
    std::int32_t ServerType = 0;  // 0 production, 1 test; any other value keeps the held address
    std::string AndroidProductionServerURL;
    std::string AndroidTestServerURL;
};

// What a bought hint and a paid miss penalty change in the running match. The match's counters
// belong to the match, which installs these; they run after the answer's profile is applied, only
// on success and only while DynamicData holds a match.
struct MatchEffects {
    std::function<void(GameData& match)> HintOpened;
    std::function<void(GameData& match, std::int32_t missPenaltyCost)> MissPenaltyPaid;
};

class ServerManager {
  public:
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using ConnectCallback = std::function<void(const ConnectResponse&)>;
    using VersionCallback =
        std::function<void(const std::string& clientVersion, const std::string& countryCode)>;

    static constexpr std::string_view CURRENT_MATCH_ID_KEY = "CurrentMatchId";
    // Pauses between the attempts of a failing GET: the first, doubled each time up to the last.
    static constexpr double GET_RETRY_FIRST_PAUSE = 0.5;
    static constexpr double GET_RETRY_MAX_PAUSE = 8.0;
    // An attempt of any exchange that has no answer after this many seconds (real time) counts as
    // a network error; so a request the server holds cannot stop the queue or the sync loop.
    static constexpr double REQUEST_TIMEOUT = 30.0;
    static constexpr double GET_TIMEOUT = REQUEST_TIMEOUT;
    // Attempts of a match report before it is given up.
    static constexpr int MATCH_REPORT_ATTEMPTS = 10;
    // The sync loop counts in steps of SYNC_STEP seconds and reads the profile once
    // SYNC_PROFILE_AFTER seconds have been counted since the last successful read.
    static constexpr double SYNC_STEP = 10.0;
    static constexpr double SYNC_PROFILE_AFTER = 30.0;
    static constexpr int CONVERSION_DATA_WAIT = 4;
    static constexpr double FIREBASE_TOKEN_POLL = 0.2;

    // Raised when content and profile have been loaded after a sign-in.
    engine::Event<> OnCompleteLoadingProfile;
    ServerManagerStatus Status = ServerManagerStatus::Idle;
    ServerURL ServerType = ServerURL::Production;
    std::string URL;
    std::unique_ptr<QueueResolver> queueResolver;
    std::unique_ptr<AuthManager> authManager;
    ServerDataOld serverData;

    explicit ServerManager(engine::Scheduler& scheduler);
    ~ServerManager();
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    // --- wiring (until the main configuration and the boot provide these) ---
    void SetConfigSource(std::function<std::optional<ServerConfigValues>()> source) {
        _configSource = std::move(source);
    }
    // Where the authentication keeps the anonymous credentials (the base file of the data folder;
    // one credential per identity service, see CredentialStore).
    void SetCredentialFile(std::filesystem::path file);
    // The name the identity service's credential is kept under, for a service whose address
    // changes from run to run (the local game server inside the client); empty: its address.
    void SetCredentialKey(std::string key) { _credentialKey = std::move(key); }
    CredentialStore* Credentials() const { return _credentials.get(); }
    // The attribution service whose conversion data Connect waits for (at most 4 s; none: 4 s).
    void SetAttribution(const AttributionService* attribution) { _attribution = attribution; }
    void SetMatchEffects(MatchEffects effects) { _matchEffects = std::move(effects); }

    engine::RoutineHost& Host() { return _host; }

    // --- session and loading ---
    void Init();
    // Drops the access token and the identity token of the previous sign-in, and makes a new
    // authentication manager; a later Connect waits for the fresh identity token.
    void Clear();
    void GetClientVersionAndCountryCode(VersionCallback callback);
    // Abandons the version request in flight or waiting in the queue (its callback never runs).
    void CancelVersionRequest();
    // The sign-in routine: waits for the attribution's conversion data (at most 4 s), signs in with
    // the authentication service, posts the sign-in and, on success, loads content and profile.
    // `callback` gets the sign-in answer whatever its status.
    engine::Routine Connect(ConnectCallback callback);
    // Starts Connect on the manager's host.
    engine::RoutineHandle StartConnect(ConnectCallback callback);
    // Starts the sign-in ahead of Connect, so that its round trips overlap the rest of the boot (the
    // version check, the bundle downloads, Play and its curtain): the identity sign-in, then the
    // sign-in post with its token. The answer is held, not applied: nothing of the session changes
    // (no access token, no status, no loading) until Connect takes it, so a client the version
    // check stops never plays and a refused sign-in reaches Connect's callback as if Connect had
    // posted it. The next Connect of this session and identity takes the token and the held answer
    // (waiting for it while it is on its way) instead of signing in again; a held post that got no
    // answer is posted again by Connect. Nothing when a token is held or one is on its way, or
    // without network. A social sign-in (AuthFB) and Clear drop what was got ahead.
    void PrepareSignIn();
    void AuthFB(BoolCallback callback);
    // Reads content and profile at once and applies the profile after the content; raises
    // OnCompleteLoadingProfile once both are applied.
    void LoadContent();
    void GetContent(Callback callback);
    void GetProfile(Callback callback);
    void StartServerSync();
    bool IsSyncStarted() const { return _isSyncStarted; }
    // The server's clock as estimated on the device: device UTC time minus the profile's deviation.
    DateTime Time() const;
    // A sign-in is under way (see the rules above).
    bool IsSigningIn() const;
    // Whether a request to `path` carries the access token (all but the sign-in and the version).
    static bool NeedsAccessToken(std::string_view path);
    // Whether `path` is a match report (sent again on failure, see the rules above).
    static bool IsMatchReport(std::string_view path);
    // The finds of a match (its "found_difference" events) are part of the server's record of it,
    // so they travel as its reports do.
    template <class Req>
    static bool IsMatchFind(const Req&) {
        return false;
    }
    static bool IsMatchFind(const ServerAnalyticRequest& request);

    // --- game operations (callback kind after each) ---
    void StartMatch(bool isSpecial, Callback callback);  // always
    // `tutorialHint`: the free hint of the first match's tutorial (the server charges it otherwise).
    void OpenHint(BoolCallback callback, bool tutorialHint = false);  // bool
    void PayMissPenalty(BoolCallback callback);                       // bool
    void FinishPicture(std::string picId, std::int32_t medals, std::int32_t hints, std::int32_t spendCoins,
                       std::int32_t hintCoins, std::int32_t wrongClicks,
                       std::vector<std::int32_t> foundedDifferences,
                       Callback callback);  // on success
    void CompleteMatch(bool isWin, std::int32_t medalsCount, std::int32_t result,
                       std::int32_t foundedDifCount, std::int32_t hints, std::int32_t finesCoins,
                       std::int32_t hintsCoins, std::int32_t missClicksCount, bool isSpecial,
                       Callback callback);                                           // on success
    void ResetLoseTimer(Callback callback);                                          // on success
    void UpgradeVanity(VanityType type, Callback callback);                          // always
    void SelectVanity(VanityType type, std::int32_t gradeIndex, Callback callback);  // always
    void TakeVideoReward(AdsRewardType type, Callback callback);    // on success (empty body)
    void TakeVideoReward(VideoRewardType type, Callback callback);  // on success
    void TakeReward(std::int32_t rewardId, Callback callback);      // on success
    void TakeQuestReward(std::int32_t questId, Callback callback);  // on success
    void UpdateQuestGoal(std::int32_t goalId, std::int32_t goalProgress, Callback callback);  // on success
    void CompleteTutorialStep(std::int32_t stepId, Callback callback);                        // on success
    void ShowChangeLeaguePopup(Callback callback);                                            // on success
    void ChangeShowRateUs(bool successfullyShown, Callback callback);                         // on success
    void ChangeProfileData(std::string icon, std::string nickname, Callback callback);        // on success
    void SendEmail(std::string subject, std::string body, Callback callback);                 // on success
    void IncrementServerTime(std::int32_t seconds, Callback callback);                        // on success
    void ResetProgress(Callback callback);                                                    // on success
    // The desktop's test store: the coins of shop pack `packId`, granted by the server to test users
    // only (a refusal answers false).
    void GrantShopPack(std::int32_t packId, BoolCallback callback);  // bool
    // Analytics: no network gate; always.
    void SendEvent(AnalyticEventType type, std::shared_ptr<BaseAnalyticEvent> data, Callback callback);

    // The calls above that always answer, for a routine to co_await (engine/routine/Answer.h): each
    // sends what its callback form sends and gives what that callback would get, so a flow of
    // several calls reads top to bottom:
    //   co_await server.StartMatch(false);
    //   if (co_await server.OpenHint()) ...
    engine::Answer<bool> AuthFB();
    engine::Answer<void> StartMatch(bool isSpecial);
    engine::Answer<bool> OpenHint();
    engine::Answer<bool> PayMissPenalty();
    engine::Answer<void> UpgradeVanity(VanityType type);
    engine::Answer<void> SelectVanity(VanityType type, std::int32_t gradeIndex);

    // The current match id from the device settings; empty when none is stored.
    static std::string CurrentMatchId();

    // --- queue and transport ---
    // Every call names its endpoint of ServerEndpoints, which gives its method, path, request record
    // and answer record (as the game server's routes take them), so a call cannot pair a path with
    // records of another endpoint. A GET (request record NoRequestBody) sends no body.
    template <const auto& E>
    using RequestOf = typename std::remove_cvref_t<decltype(E)>::RequestType;
    template <const auto& E>
    using AnswerOf = typename std::remove_cvref_t<decltype(E)>::ResponseType;

    // Invokes `callback` at once when the device reports any network reachability.
    void CheckInternetConnection(const std::function<void()>& callback) const;
    // Appends a request to endpoint E to the current queue; the queued request (null, with a log
    // line, before Init). No network gate: the operations pass it first.
    template <const auto& E>
    std::shared_ptr<ProcessQueueData> Queue(RequestOf<E> request,
                                            std::function<void(const AnswerOf<E>&)> callback);
    // Starts one exchange with endpoint E at once, past the queue (the profile reads).
    template <const auto& E>
    engine::RoutineHandle Send(RequestOf<E> request, std::function<void(const AnswerOf<E>&)> callback);

    // The queue's and the transport's forms by path, for a request the table does not type (the
    // queued requests' Fire uses them).
    template <class T>
    void AddGetToQueue(std::string path, std::function<void(const T&)> callback);
    template <class Req, class Res>
    std::shared_ptr<ProcessQueueData> AddPostToQueue(Req request, std::string path,
                                                     std::function<void(const Res&)> callback);
    // `failed` runs after each attempt that failed and will be repeated (the queue lets the next
    // request go then: see QueueResolver).
    template <class T>
    engine::RoutineHandle StartGetExchange(std::string path, std::function<void(const T&)> callback,
                                           std::function<void()> failed = {});
    template <class Req, class Res>
    engine::RoutineHandle StartPostExchange(Req request, std::string path,
                                            std::function<void(const Res&)> callback,
                                            std::function<void()> failed = {});
    template <class T>
    engine::Routine ServerGetExchange(std::string path, std::function<void(const T&)> callback,
                                      std::function<void()> failed = {});
    template <class Req, class Res>
    engine::Routine ServerPostExchange(Req request, std::string path,
                                       std::function<void(const Res&)> callback,
                                       std::function<void()> failed = {});

    // One exchange, GET or POST: what differs by endpoint. The rules of every exchange (time-out,
    // repetitions, the 503, the sign-in wait, the traces of failures) are Exchange's alone.
    struct ExchangeOrder {
        HttpMethod method = HttpMethod::Get;
        std::string path;
        std::string body;  // the request record's JSON text (a POST)
        // Whether the access token goes with it (every request but the sign-in's GET form).
        bool withAuthorization = true;
        // A match report: a POST sent again when the server fails or gives no answer.
        bool report = false;
        // Reads the answer text as the endpoint's answer record and hands it to the caller: false
        // when it is not one (`error` says why; empty for JSON null, which is dropped silently).
        std::function<bool(const std::string& text, std::string& error)> deliver;
        // Runs after an attempt that failed, before the pause that leads to the next one.
        std::function<void()> failed;
    };
    // The exchange routine: sends `order`, waits for its answer within REQUEST_TIMEOUT, repeats it
    // as the rules above say and delivers a parsed answer once. Nothing about the queue: the queued
    // request that fired it learns its end through `deliver`.
    engine::Routine Exchange(ExchangeOrder order);
    // Classifies a finished exchange; true means failed (see the rules above). A 503 also drops
    // every queued request but the match's reports; a 401 (the token is not renewed while the game
    // runs) is an HTTP error as any other.
    bool IsError(const engine::HttpResult& www);
    // The pause before attempt `attempt` (1 for the first repetition) of a failing exchange.
    static double GetRetryPause(int attempt);

  private:
    engine::Routine WaitForConversionData(int budget);
    engine::Routine ServerSync();
    // A profile read; `onAnswer` gets whether the answer was a success.
    engine::RoutineHandle StartProfileRead(std::function<void(bool)> onAnswer);
    // Queues the content read; the queued request (null without network).
    std::shared_ptr<ProcessQueueData> ReadContent(std::function<void(bool)> onAnswer);
    // Waits while a sign-in is under way, for a request to `path` that needs its token.
    engine::Routine WaitForSignIn(std::string_view path);
    // Tells the player when `completion` settles without `counted` set.
    engine::Routine WatchCompletion(std::shared_ptr<ProcessQueueData> completion,
                                    std::shared_ptr<bool> counted);
    // The error line and the popup of a match's result that did not reach the server.
    static void TellResultNotSent();
    bool ConversionDataArrived() const;
    engine::HttpHeaders Headers(bool withAuthorization) const;
    // Applies the answer's profile on success; returns whether it was a success.
    bool ApplyAnswer(const BaseResponse& answer);
    // Queues an operation to endpoint E past the network gate; the queued request (null when
    // dropped). `onAnswer` sees any parsed answer as its BaseResponse part.
    template <const auto& E>
    std::shared_ptr<ProcessQueueData> QueueOperation(RequestOf<E> request,
                                                     std::function<void(const BaseResponse&)> onAnswer);
    // Appends `queued` to the current queue; false, with a log line, before Init.
    bool Enqueue(std::shared_ptr<ProcessQueueData> queued);
    // Reads an answer text as a T and calls `callback` with it (the `deliver` of an ExchangeOrder).
    template <class T>
    static std::function<bool(const std::string&, std::string&)> Deliver(
        std::function<void(const T&)> callback);
    // Makes a request of the running match follow its start while that is in flight.
    void FollowMatchStart(ProcessQueueData* queued) const;
    std::function<void(const BaseResponse&)> Always(Callback callback);
    std::function<void(const BaseResponse&)> OnSuccess(Callback callback);
    std::function<void(const BaseResponse&)> WithFlag(BoolCallback callback, std::function<void()> effect);
    void NewAuthManager();
    static std::string NewMatchId();
    // The frame's real time (seconds since start), 0 without a root.
    static double RealNow();

    std::function<std::optional<ServerConfigValues>()> _configSource;
    std::shared_ptr<CredentialStore> _credentials;
    std::string _credentialKey;
    const AttributionService* _attribution = nullptr;
    MatchEffects _matchEffects;
    bool _isSyncStarted = false;
    float _lastUpdateTime = 0;
    engine::RoutineHandle _syncRead;
    std::shared_ptr<ProcessQueueData> _versionRequest;
    // The sign-in: Connect routines that have not queued their request yet, the request queued.
    int _signInsStarting = 0;
    // PrepareSignIn started the identity sign-in of the current authentication manager; a social
    // sign-in counts a new generation, and a token of an earlier one is not taken.
    bool _identityAhead = false;
    std::uint64_t _identityGeneration = 0;
    // What a sign-in's success sets in the session (LoadContent is left to the caller).
    void ApplySignIn(const ConnectResponse& answer);
    engine::Routine ConnectStart(ConnectCallback callback);
    // The sign-in record as the device fills it, with the identity token held.
    ConnectRequest SignInRequest() const;
    std::shared_ptr<ProcessQueueData> _signInRequest;
    // The sign-in posted ahead (PrepareSignIn): its exchange, the token it carries and its answer
    // once it came, for the next Connect of the same session and identity. It goes out past the
    // queue, beside the version request: it changes nothing of the profile the queue keeps in order.
    struct HeldSignIn {
        engine::RoutineHandle exchange;
        std::string token;
        std::optional<ConnectResponse> answer;
    };
    std::shared_ptr<HeldSignIn> _heldSignIn;
    engine::RoutineHandle _signInAhead;
    engine::Routine PostSignInAhead(std::uint64_t session, std::uint64_t generation);
    void DropHeldSignIn();
    // Counts sessions (one per Clear); an answer of the loading that belongs to an earlier one is
    // ignored.
    std::uint64_t _session = 0;
    std::shared_ptr<ProcessQueueData> _contentRead;
    engine::RoutineHandle _profileLoad;
    // The running match's start and the reports of its pictures, for its later requests to follow.
    std::shared_ptr<ProcessQueueData> _matchStart;
    std::vector<std::shared_ptr<ProcessQueueData>> _pictureReports;
    // The last match's completion, for the next match's start to follow.
    std::shared_ptr<ProcessQueueData> _lastCompletion;
    // The finds sent since the last picture report: the next report follows them.
    std::vector<std::shared_ptr<ProcessQueueData>> _pictureFinds;
    // Declared last: destroyed first, so no routine outlives the members it touches.
    engine::RoutineHost _host;
};

// --- templates: each names its records and hands the rest to the exchange routine -----------------

template <class T>
class ProcessQueueDataGet;
template <class Req, class Res>
class ProcessQueueDataPost;

#include "server/ProcessQueueDataGet.h"
#include "server/ProcessQueueDataPost.h"

template <class T>
std::function<bool(const std::string&, std::string&)> ServerManager::Deliver(
    std::function<void(const T&)> callback) {
    return [callback = std::move(callback)](const std::string& text, std::string& error) {
        T answer{};
        if (!FromJson(text, answer, error)) return false;
        if (callback) callback(answer);
        return true;
    };
}

template <class T>
engine::Routine ServerManager::ServerGetExchange(std::string path, std::function<void(const T&)> callback,
                                                 std::function<void()> failed) {
    ExchangeOrder order;
    order.failed = std::move(failed);
    order.method = HttpMethod::Get;
    order.path = std::move(path);
    order.withAuthorization = !std::is_same_v<T, ConnectResponse>;
    order.deliver = Deliver<T>(std::move(callback));
    return Exchange(std::move(order));
}

template <class Req, class Res>
engine::Routine ServerManager::ServerPostExchange(Req request, std::string path,
                                                  std::function<void(const Res&)> callback,
                                                  std::function<void()> failed) {
    ExchangeOrder order;
    order.failed = std::move(failed);
    order.method = HttpMethod::Post;
    order.report = IsMatchReport(path) || IsMatchFind(request);
    order.path = std::move(path);
    order.body = ToJson(request);
    order.deliver = Deliver<Res>(std::move(callback));
    return Exchange(std::move(order));
}

template <class T>
engine::RoutineHandle ServerManager::StartGetExchange(std::string path,
                                                      std::function<void(const T&)> callback,
                                                      std::function<void()> failed) {
    return _host.Start(ServerGetExchange<T>(std::move(path), std::move(callback), std::move(failed)), {},
                       "ServerGetExchange");
}

template <class Req, class Res>
engine::RoutineHandle ServerManager::StartPostExchange(Req request, std::string path,
                                                       std::function<void(const Res&)> callback,
                                                       std::function<void()> failed) {
    return _host.Start(ServerPostExchange<Req, Res>(std::move(request), std::move(path), std::move(callback),
                                                    std::move(failed)),
                       {}, "ServerPostExchange");
}

template <class T>
void ServerManager::AddGetToQueue(std::string path, std::function<void(const T&)> callback) {
    Enqueue(std::make_shared<ProcessQueueDataGet<T>>(std::move(path), std::move(callback)));
}

template <class Req, class Res>
std::shared_ptr<ProcessQueueData> ServerManager::AddPostToQueue(Req request, std::string path,
                                                                std::function<void(const Res&)> callback) {
    const bool report = IsMatchReport(path) || IsMatchFind(request);
    auto queued = std::make_shared<ProcessQueueDataPost<Req, Res>>(std::move(request), std::move(path),
                                                                   std::move(callback));
    queued->matchReport = report;
    if (!Enqueue(queued)) return nullptr;
    return queued;
}

template <const auto& E>
std::shared_ptr<ProcessQueueData> ServerManager::Queue(RequestOf<E> request,
                                                       std::function<void(const AnswerOf<E>&)> callback) {
    using Req = RequestOf<E>;
    using Res = AnswerOf<E>;
    static_assert((E.Method == HttpMethod::Get) == std::is_same_v<Req, NoRequestBody>,
                  "a GET has no request body, a POST has one");
    if constexpr (E.Method == HttpMethod::Get) {
        auto queued = std::make_shared<ProcessQueueDataGet<Res>>(std::string(E.Path), std::move(callback));
        if (!Enqueue(queued)) return nullptr;
        return queued;
    } else {
        return AddPostToQueue<Req, Res>(std::move(request), std::string(E.Path), std::move(callback));
    }
}

template <const auto& E>
engine::RoutineHandle ServerManager::Send(RequestOf<E> request,
                                          std::function<void(const AnswerOf<E>&)> callback) {
    using Req = RequestOf<E>;
    using Res = AnswerOf<E>;
    if constexpr (E.Method == HttpMethod::Get)
        return StartGetExchange<Res>(std::string(E.Path), std::move(callback));
    else
        return StartPostExchange<Req, Res>(std::move(request), std::string(E.Path), std::move(callback));
}

template <const auto& E>
std::shared_ptr<ProcessQueueData> ServerManager::QueueOperation(
    RequestOf<E> request, std::function<void(const BaseResponse&)> onAnswer) {
    std::shared_ptr<ProcessQueueData> queued;
    CheckInternetConnection([&] {
        queued = Queue<E>(std::move(request), [onAnswer = std::move(onAnswer)](const AnswerOf<E>& answer) {
            if (onAnswer) onAnswer(answer);
        });
    });
    return queued;
}
