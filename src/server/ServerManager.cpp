/*
 * Signs the player in, loads content and profile, and posts the game's operations to the server,
 * feeding the profile that an accepted answer carries into the local model. Requests go out
 * through Queue, which keeps them in order behind queueResolver, or through Send, whose routine
 * handle lets the caller stop them; Exchange carries a request through its attempts. A start runs
 * Init, then Connect (with PrepareSignIn before it if wanted), then LoadContent, and Status
 * follows these steps. Clear raises _session, and answers compare the number they captured so that
 * those of an ended session are ignored. The requests of one match are tied together by
 * ProcessQueueData::after through _matchStart, _pictureFinds, _pictureReports and _lastCompletion.
 */
#include "server/ServerManager.h"

#include <cstdio>
#include <random>
#include <utility>

#include "core/IUIPopupManager.h"
#include "core/InformPopupData.h"
#include "data/BalanceData.h"
#include "data/Content.h"
#include "data/DynamicData.h"
#include "data/ProfileData.h"
#include "engine/device/DeviceInfo.h"
#include "engine/log/PlatformLog.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/KeyValueSettings.h"
#include "platform/AttributionService.h"
#include "platform/AuthManager.h"
#include "platform/CredentialStore.h"
#include "protocol/ServerEndpoints.h"

ServerManager::ServerManager(engine::Scheduler& scheduler) : _host(scheduler) {}

ServerManager::~ServerManager() {
    // Routines first: they touch the members below.
    _host.KillAll();
}

// --- session and loading ------------------------------------------------------------------------

void ServerManager::SetCredentialFile(std::filesystem::path file) {
    // An AuthManager that already exists keeps the store it was given, so the file has to be set
    // before Init; a later change reaches only the next NewAuthManager.
    _credentials = std::make_shared<CredentialStore>(std::move(file));
}

// Replaces the authentication client: at Init, at Clear, and in the sign-in paths that find none.
// What the old one was doing for this manager is forgotten with it.
void ServerManager::NewAuthManager() {
    AuthSettings settings;
    // One store for the whole run: a credential that could not be saved outlives the manager.
    if (!_credentials) _credentials = std::make_shared<CredentialStore>(std::filesystem::path());
    settings.credentials = _credentials;
    // The lambdas read the members when they are called. Init runs this before it has picked the
    // URL from the configuration, so a copy taken here could be out of date.
    settings.serviceUrl = [this] { return URL; };
    settings.credentialKey = [this] { return _credentialKey; };
    // An identity sign-in started ahead belonged to the replaced client. With the flag left set,
    // Connect would wait for a token that nobody is fetching.
    _identityAhead = false;
    authManager = std::make_unique<AuthManager>(std::move(settings));
    authManager->Init();
}

void ServerManager::Init() {
    Entry::Log(LogErrorType::Debug, "Server type: " + ToString(ServerType));
    NewAuthManager();
    // Without a source, without a configuration, or with a type that is neither of the two,
    // ServerType and URL keep the values they had.
    if (_configSource) {
        if (const auto config = _configSource()) {
            if (config->ServerType == static_cast<std::int32_t>(ServerURL::Production)) {
                ServerType = ServerURL::Production;
                URL = config->AndroidProductionServerURL;
            } else if (config->ServerType == static_cast<std::int32_t>(ServerURL::Test)) {
                ServerType = ServerURL::Test;
                URL = config->AndroidTestServerURL;
            }
        }
    }
    Status = ServerManagerStatus::Inited;
    // From here Enqueue accepts requests; before this point it logs them and turns them down.
    queueResolver = std::make_unique<QueueResolver>();
    queueResolver->Init(*this);
    queueResolver->Run();
}

// Ends the session but not the client: the sign-in, the content read and the profile load are
// given up, while the queue and the other requests waiting in it stay. Status is left as it is
// until the next Connect sets it.
void ServerManager::Clear() {
    // The loading of the session ends here: what is still in flight is given up and its answers
    // are ignored.
    ++_session;
    DropHeldSignIn();
    // The queue may hold a share of the request too, so letting go of the pointer alone would not
    // stop its answer from being handed over.
    if (_signInRequest) _signInRequest->Abandon();
    _signInRequest.reset();
    if (_contentRead) _contentRead->Abandon();
    _contentRead.reset();
    _profileLoad.Kill();
    serverData.AccessToken.clear();
    // The identity token of the previous sign-in goes too: a reconnect waits for a fresh one.
    serverData.FirebaseToken.clear();
    NewAuthManager();
}

// Only the latest question counts, so an earlier one is given up first. The callback runs for an
// accepted answer only: offline or refused, the caller hears nothing and must be able to go on
// without it.
void ServerManager::GetClientVersionAndCountryCode(VersionCallback callback) {
    CancelVersionRequest();
    CheckInternetConnection([this, callback] {
        _versionRequest =
            Queue<ServerEndpoints::VERSION>({}, [callback](const ClientVersionResponse& answer) {
                if (answer.status == 0 && callback) callback(answer.client_version, answer.country_code);
            });
    });
}

void ServerManager::CancelVersionRequest() {
    if (_versionRequest) _versionRequest->Abandon();
    _versionRequest.reset();
}

double ServerManager::RealNow() {
    Entry* entry = Entry::Instance();
    return entry ? entry->Runtime().Frame().realTime : 0.0;
}

bool ServerManager::ConversionDataArrived() const {
    return _attribution && _attribution->IsConversionDataReceived();
}

// Looks once a second and gives up after `budget` waits. With a budget of 2 it looks, waits,
// looks, waits, looks again and returns: two seconds at most, and none if the data is already
// there. A missing attribution service counts as data that has not arrived, so the whole budget is
// spent.
engine::Routine ServerManager::WaitForConversionData(int budget) {
    while (!ConversionDataArrived()) {
        if (budget-- <= 0) co_return;
        co_await engine::Wait::Seconds(1.0);
    }
}

engine::RoutineHandle ServerManager::StartConnect(ConnectCallback callback) {
    return _host.Start(Connect(std::move(callback)), {}, "ServerManager.Connect");
}

// Called for an accepted answer only. From here Headers has a token to send, which is what the
// requests held back by IsSigningIn are waiting for.
void ServerManager::ApplySignIn(const ConnectResponse& answer) {
    serverData.AccessToken = answer.access_token;
    serverData.IsNewUser = answer.is_new_user;
    serverData.Id = answer.user_id;
    serverData.ContentVersion = answer.content_version;
    Status = ServerManagerStatus::Connected;
}

// Covers the phases of a sign-in one after another: Connect on its way to queueing the request,
// the queued request until it settles, and a sign-in posted ahead while its exchange runs without
// an answer. Leaving one out would let requests go without their token.
bool ServerManager::IsSigningIn() const {
    return _signInsStarting > 0 || (_signInRequest && !_signInRequest->IsSettled()) ||
           (_heldSignIn && !_heldSignIn->answer && _heldSignIn->exchange.IsRunning());
}

// Written as an exclusion: a new endpoint waits for the sign-in unless it is named here.
bool ServerManager::NeedsAccessToken(std::string_view path) {
    return path != ServerEndpoints::CONNECT.Path && path != ServerEndpoints::VERSION.Path;
}

// A path named here stays in the queue when a 503 drops the rest, so it suits only requests that
// may still be sent late.
bool ServerManager::IsMatchReport(std::string_view path) {
    return path == ServerEndpoints::START_MATCH.Path || path == ServerEndpoints::FINISH_PICTURE.Path ||
           path == ServerEndpoints::COMPLETE_MATCH.Path;
}

// A request with no type is no find. The type is compared in the text form that ToString gives,
// because that is how the request holds it.
bool ServerManager::IsMatchFind(const ServerAnalyticRequest& request) {
    return request.type && *request.type == ToString(AnalyticEventType::found_difference);
}

// The exemption is vital for the sign-in itself: IsSigningIn stays true until that request
// settles, so it would otherwise wait for its own end.
engine::Routine ServerManager::WaitForSignIn(std::string_view path) {
    if (!NeedsAccessToken(path)) co_return;
    while (IsSigningIn()) co_await engine::Wait::NextFrame();
}

// Gathers what the sign-in needs, in turn: the conversion data for a limited time, then an
// identity token. ConnectStart does the posting and is the one that runs the callback.
engine::Routine ServerManager::Connect(ConnectCallback callback) {
    // Counted until the sign-in request is queued (then the request itself tells), also when the
    // routine is killed on the way.
    struct Starting {
        // A count and not a flag, because two Connect routines can overlap: with two running, the
        // first to end leaves 1, and the sign-in still counts as under way.
        int& count;
        explicit Starting(int& c) : count(c) { ++count; }
        ~Starting() { --count; }
        Starting(const Starting&) = delete;
        Starting& operator=(const Starting&) = delete;
    } starting(_signInsStarting);
    Status = ServerManagerStatus::Connecting;
    co_await WaitForConversionData(CONVERSION_DATA_WAIT);
    Entry::LogFormat(LogErrorType::Debug, "GetReflink - {0}", {serverData.RefLink});
    // An identity sign-in started ahead (PrepareSignIn) is not started again: its token is
    // waited for below.
    const bool ahead = std::exchange(_identityAhead, false);
    // The exchange above has used the flag up, so a later Connect fetches a token of its own
    // unless PrepareSignIn has run again.
    if (!ahead || !authManager) {
        CheckInternetConnection([this] {
            if (!authManager) NewAuthManager();
            authManager->Auth([this](const std::string& token) { serverData.FirebaseToken = token; });
        });
    }
    // Awaited here, not started as a separate routine, so that `starting` stays counted until the
    // request is queued or the held answer has been applied.
    co_await ConnectStart(std::move(callback));
}

// Fetches the identity token and posts the sign-in before Connect asks for it, so that part of the
// waiting is over by then. The answer is only kept, not applied: Status and the access token
// change when ConnectStart takes it. Nothing happens if a token is there or on its way; offline,
// the whole work is left to Connect.
void ServerManager::PrepareSignIn() {
    if (_identityAhead || !serverData.FirebaseToken.empty()) return;
    CheckInternetConnection([this] {
        if (!authManager) NewAuthManager();
        // Set after NewAuthManager, which clears it.
        _identityAhead = true;
        // Captured by value to recognise a token that comes too late: if 3 was captured and AuthFB
        // has since raised the counter to 4, the anonymous token no longer matches and is ignored.
        const std::uint64_t generation = _identityGeneration;
        authManager->Auth([this, generation](const std::string& token) {
            if (generation == _identityGeneration) serverData.FirebaseToken = token;
        });
        _signInAhead.Kill();
        _signInAhead = _host.Start(PostSignInAhead(_session, generation), {}, "ServerManager.SignInAhead");
    });
}

// Posts the sign-in through Send, beside the queue, and leaves it in _heldSignIn for ConnectStart
// to claim. Both waits can last long, so the session and the generation it was started with are
// compared afterwards, before anything is sent.
engine::Routine ServerManager::PostSignInAhead(std::uint64_t session, std::uint64_t generation) {
    // As Connect: the conversion data first (at most 4 s), then the identity token.
    co_await WaitForConversionData(CONVERSION_DATA_WAIT);
    while (serverData.FirebaseToken.empty()) co_await engine::Wait::NextFrame();
    // A social sign-in, a Clear or a Connect that came first posts its own.
    if (session != _session || generation != _identityGeneration || _signInsStarting > 0 || _signInRequest)
        co_return;
    DropHeldSignIn();
    auto held = std::make_shared<HeldSignIn>();
    // Kept beside the answer because the answer is good for this identity only: ConnectStart
    // compares it with the token it is about to use.
    held->token = serverData.FirebaseToken;
    // The answer's callback holds the sign-in weakly. Once nobody else holds it, lock() gives
    // nothing and a late answer is discarded; a strong copy would keep a dropped sign-in alive for
    // as long as the callback.
    std::weak_ptr<HeldSignIn> weak = held;
    const std::string path(ServerEndpoints::CONNECT.Path);
    // The queue's traces, as for a queued sign-in: the path only, the body holds the token.
    engine::PlatformLog::Info("Post fire " + path);
    held->exchange =
        Send<ServerEndpoints::CONNECT>(SignInRequest(), [weak, path](const ConnectResponse& answer) {
            engine::PlatformLog::Info("Post fire ended " + path);
            if (auto kept = weak.lock()) kept->answer = answer;
        });
    // Published last, with `exchange` already set: IsSigningIn and ConnectStart take a sign-in
    // with no answer and no running exchange for a failed one.
    _heldSignIn = std::move(held);
}

void ServerManager::DropHeldSignIn() {
    _signInAhead.Kill();
    // The exchange is a routine of its own and would go on without the object that waits for it,
    // so it is stopped before the pointer is dropped.
    if (_heldSignIn) _heldSignIn->exchange.Kill();
    _heldSignIn.reset();
}

// Shared by the queued sign-in and the one posted ahead, so both send the same fields. Both
// callers first wait for an identity token; the device fields stay empty when there is no device.
ConnectRequest ServerManager::SignInRequest() const {
    const engine::DeviceInfo* device = Entry::Device();
    ConnectRequest request;
    request.token = serverData.FirebaseToken;
    request.adv_id = device ? device->AdvertisingId() : std::string();
    request.device = device ? device->DeviceModel() : std::string();
    request.platform = device ? device->OperatingSystem() : std::string();
    request.ref_link = serverData.RefLink;
    request.client_version = device ? device->ApplicationVersion() : std::string();
    return request;
}

// Gets the answer in one of two ways, and both end in `signedIn`: from the sign-in posted ahead if
// it used the same token, otherwise from a new request through the queue.
engine::Routine ServerManager::ConnectStart(ConnectCallback callback) {
    while (serverData.FirebaseToken.empty()) co_await engine::Wait::Seconds(FIREBASE_TOKEN_POLL);
    // Taken after the wait for the token, so it is a Clear from this point on that voids the
    // answer: captured 1, raised to 2, and neither ApplySignIn nor the callback runs.
    const std::uint64_t session = _session;
    const auto signedIn = [this, callback, session](const ConnectResponse& answer) {
        if (session != _session) return;  // given up by Clear
        if (answer.status == 0) {
            ApplySignIn(answer);
            LoadContent();
        }
        // The callback hears of refusals too. For an accepted answer the token is already stored
        // and the loading already begun when it is called.
        if (callback) callback(answer);
    };
    // The sign-in posted ahead with this token: its answer, once it is there, is this sign-in's.
    if (auto held = _heldSignIn; held && held->token == serverData.FirebaseToken) {
        _signInAhead.Kill();
        // An answer already there is taken on the next frame, as the earliest one through the queue
        // would be: the sign-in is under way (Connecting) for a frame at least, as the boot sees it.
        co_await engine::Wait::NextFrame();
        // Ends with an answer or with an exchange that stopped without one. `held` is a share of
        // its own, so the object stays valid even if _heldSignIn is dropped during the wait.
        co_await engine::Wait::Until([&held] { return held->answer || !held->exchange.IsRunning(); });
        // Another sign-in may have been put there during the waits; only the one taken here is
        // removed.
        if (_heldSignIn == held) _heldSignIn.reset();
        if (held->answer) {
            signedIn(*held->answer);
            co_return;
        }
        Entry::Log(LogErrorType::Warning, "The sign-in posted ahead got no answer: it is posted again");
    }
    // Built after the waits, so that it carries the token held now and not the one seen on entry.
    ConnectRequest request = SignInRequest();
    if (!queueResolver) {
        Entry::Log(LogErrorType::BaseServerError, "Request before the server client was initialised: " +
                                                      std::string(ServerEndpoints::CONNECT.Path));
        co_return;
    }
    // A sign-in started while another is in flight takes its place.
    if (_signInRequest) _signInRequest->Abandon();
    // Kept so that IsSigningIn can tell when it settles and Clear can give it up.
    _signInRequest = Queue<ServerEndpoints::CONNECT>(std::move(request), signedIn);
}

void ServerManager::AuthFB(BoolCallback callback) {
    if (!authManager) NewAuthManager();
    // The next sign-in is the social one: an anonymous token got ahead is not posted.
    if (_identityAhead) {
        ++_identityGeneration;
        _identityAhead = false;
        // A token that has already arrived must go as well: ConnectStart waits only while the
        // token is empty and would sign in with the anonymous identity.
        serverData.FirebaseToken.clear();
    }
    DropHeldSignIn();
    authManager->AuthFacebook(std::move(callback));
}

// Status goes from LoadingStaticData to LoadingDynamicData to DataLoaded. After a refusal it stays
// where it was: at the first step for the content, at the second for the profile.
void ServerManager::LoadContent() {
    Status = ServerManagerStatus::LoadingStaticData;
    // A load started again replaces the one in flight.
    if (_contentRead) _contentRead->Abandon();
    _profileLoad.Kill();
    const std::uint64_t session = _session;
    // Content and profile are asked for together (one round trip on a slow link rather than two);
    // the profile, which refers to the content's levels, is applied once the content is. A
    // refused read ends the loading here: the boot's own time-out offers to try again, rather
    // than a game on a model the server did not fill (no coins, level 0).
    struct Loading {
        // An empty optional means that the answer has not come yet, which `finish` must tell apart
        // from false, a refused read. The struct is shared because both callbacks outlive this
        // function.
        std::optional<bool> contentRead;
        std::optional<ProfileResponse> profile;
    };
    auto loading = std::make_shared<Loading>();
    auto finish = [this, session, loading] {
        // Called after each of the two answers and does its work on the later one. If the profile
        // comes first, contentRead is still empty and this returns; the content's answer then
        // finds both present.
        if (session != _session || !loading->contentRead || !loading->profile) return;
        if (!*loading->contentRead) {
            Entry::Log(LogErrorType::CriticalError, "The server refused the content: the loading stops");
            return;
        }
        Status = ServerManagerStatus::LoadingDynamicData;
        if (loading->profile->status != 0) {
            Entry::Log(LogErrorType::CriticalError, "The server refused the profile: the loading stops");
            return;
        }
        // ServerSync measures from here, so that its next background read comes a full interval
        // after this profile.
        _lastUpdateTime = 0;
        ApplyAnswer(*loading->profile);
        Status = ServerManagerStatus::DataLoaded;
        // Raised last, so that listeners find the profile applied and Status already at
        // DataLoaded.
        OnCompleteLoadingProfile.Invoke();
    };
    _contentRead = ReadContent([loading, finish](bool contentRead) {
        loading->contentRead = contentRead;
        finish();
    });
    CheckInternetConnection([this, loading, finish] {
        // The handle is kept so that Clear or a load started again can stop this read.
        _profileLoad = Send<ServerEndpoints::PROFILE>({}, [loading, finish](const ProfileResponse& answer) {
            loading->profile = answer;
            finish();
        });
    });
}

// The callback tells that the read has been answered, not that it worked: it runs for a refusal as
// well.
void ServerManager::GetContent(Callback callback) {
    ReadContent([callback](bool) {
        if (callback) callback();
    });
}

// Returns the queued request so that the caller can give it up, or null when there is no network;
// in that case onAnswer does not run either.
std::shared_ptr<ProcessQueueData> ServerManager::ReadContent(std::function<void(bool)> onAnswer) {
    std::shared_ptr<ProcessQueueData> queued;
    // `queued` may be captured by reference because the check runs its callback before it returns.
    CheckInternetConnection([this, &queued, onAnswer] {
        queued = Queue<ServerEndpoints::CONTENT>({}, [onAnswer](const ContentResponse& answer) {
            if (answer.status == 0) {
                if (auto* content = Entry::Content())
                    content->ParseServerContentData(answer.content ? &*answer.content : nullptr);
                Entry::Log(LogErrorType::Info, "Content loaded");
            }
            if (onAnswer) onAnswer(answer.status == 0);
        });
    });
    return queued;
}

// Sends the read beside the queue and returns its handle. Offline the handle is a default one and
// onAnswer is not called.
engine::RoutineHandle ServerManager::StartProfileRead(std::function<void(bool)> onAnswer) {
    engine::RoutineHandle handle;
    CheckInternetConnection([this, &handle, onAnswer] {
        handle = Send<ServerEndpoints::PROFILE>({}, [this, onAnswer](const ProfileResponse& answer) {
            if (answer.status == 0) {
                // An accepted read restarts the sync interval whoever asked for it, so a
                // GetProfile also puts off the next background read.
                _lastUpdateTime = 0;
                ApplyAnswer(answer);
            }
            if (onAnswer) onAnswer(answer.status == 0);
        });
    });
    return handle;
}

void ServerManager::GetProfile(Callback callback) {
    StartProfileRead([callback](bool) {
        if (callback) callback();
    });
}

void ServerManager::StartServerSync() {
    if (_isSyncStarted) return;
    // Set before the routine is started, so that a second call finds it set whether or not the
    // routine has begun to run.
    _isSyncStarted = true;
    _host.Start(ServerSync(), {}, "ServerManager.ServerSync");
}

engine::Routine ServerManager::ServerSync() {
    _isSyncStarted = true;
    for (;;) {
        // A read still being repeated by the transport (the server is unreachable) is not joined
        // by another one.
        if (_lastUpdateTime >= SYNC_PROFILE_AFTER && !_syncRead.IsRunning()) _syncRead = StartProfileRead({});
        co_await engine::Wait::Seconds(SYNC_STEP);
        // Grows by whole steps until an accepted read sets it back to 0; a refused read leaves it
        // past the limit, and the next step asks again. With a step of 5 and a limit of 12, say,
        // the read goes out after the third wait, at 15.
        _lastUpdateTime += static_cast<float>(SYNC_STEP);
        // A credential the data folder would not take is written once it can be.
        if (_credentials && _credentials->HasUnsaved() && _credentials->RetrySave())
            Entry::Log(LogErrorType::Info, "The sign-in credential is saved in the data folder now");
    }
}

// With content, the profile turns the device's clock into the time to use; without it, the
// device's clock is taken as it is.
DateTime ServerManager::Time() const {
    const auto* content = Entry::Content();
    auto* entry = Entry::Instance();
    const double now = entry ? entry->Runtime().GetClock().UnixNow() : 0.0;
    return content ? content->Profile->UtcNow(now) : Entry::UnixTimeStampToDateTime(now);
}

// --- operations -----------------------------------------------------------------------------------

namespace {
// An Answer handed to `send` as its callback.
template <class T, class Send>
engine::Answer<T> Await(Send send) {
    engine::Answer<T> answer;
    send(answer.Callback());
    return answer;
}
}  // namespace

// Passing `done` selects the overload that takes a callback, so this does not call itself; the
// same holds for the five wrappers that follow.
engine::Answer<bool> ServerManager::AuthFB() {
    return Await<bool>([&](auto done) { AuthFB(done); });
}
engine::Answer<void> ServerManager::StartMatch(bool isSpecial) {
    return Await<void>([&](auto done) { StartMatch(isSpecial, done); });
}
engine::Answer<bool> ServerManager::OpenHint() {
    return Await<bool>([&](auto done) { OpenHint(done); });
}
engine::Answer<bool> ServerManager::PayMissPenalty() {
    return Await<bool>([&](auto done) { PayMissPenalty(done); });
}
engine::Answer<void> ServerManager::UpgradeVanity(VanityType type) {
    return Await<void>([&](auto done) { UpgradeVanity(type, done); });
}
engine::Answer<void> ServerManager::SelectVanity(VanityType type, std::int32_t gradeIndex) {
    return Await<void>([&](auto done) { SelectVanity(type, gradeIndex, done); });
}

// Tells whether the server accepted the request, not whether the model changed: status 0 without a
// profile returns true and leaves the model alone. A refusal changes nothing, even if it carries a
// profile.
bool ServerManager::ApplyAnswer(const BaseResponse& answer) {
    if (answer.status != 0) return false;
    if (answer.profile) {
        if (auto* content = Entry::Content()) content->ParseServerProfileData(&*answer.profile);
    }
    return true;
}

// Always, OnSuccess and WithFlag differ in what the caller learns of a refusal: Always runs the
// callback without telling, OnSuccess stays silent, and WithFlag passes the result on. Each
// applies the profile first, so the callback sees the new model.
std::function<void(const BaseResponse&)> ServerManager::Always(Callback callback) {
    return [this, callback](const BaseResponse& answer) {
        ApplyAnswer(answer);
        if (callback) callback();
    };
}

std::function<void(const BaseResponse&)> ServerManager::OnSuccess(Callback callback) {
    return [this, callback](const BaseResponse& answer) {
        if (ApplyAnswer(answer) && callback) callback();
    };
}

std::function<void(const BaseResponse&)> ServerManager::WithFlag(BoolCallback callback,
                                                                 std::function<void()> effect) {
    return [this, callback, effect](const BaseResponse& answer) {
        const bool success = ApplyAnswer(answer);
        // Runs between the profile and the callback, so the caller finds both changes in place. It
        // may be empty, as it is for GrantShopPack.
        if (success && effect) effect();
        if (callback) callback(success);
    };
}

// Accepts null, for a request that could not be queued. The link is added when the request is
// already in the queue; this works because the queue's routine does the firing, so a caller must
// add its links at once, without waiting in between.
void ServerManager::FollowMatchStart(ProcessQueueData* queued) const {
    if (queued && _matchStart && !_matchStart->IsSettled()) queued->after.push_back(_matchStart);
}

// The settings are the one place the id is kept between StartMatch and CompleteMatch. A request
// built after CompleteMatch has deleted the key no longer finds it.
std::string ServerManager::CurrentMatchId() {
    auto* prefs = Entry::Prefs();
    return prefs ? prefs->GetString(CURRENT_MATCH_ID_KEY) : std::string();
}

std::string ServerManager::NewMatchId() {
    // A version 4 GUID from the game's generator, in its 36-character form.
    std::uint32_t words[4];
    for (auto& word : words) word = static_cast<std::uint32_t>(Entry::Random()());
    // The version takes the top four bits of the lower half: 0x12345678 becomes 0x12344678,
    // printed as 1234-4678.
    words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
    // The variant takes the top two bits: 0xFFFFFFFF becomes 0xBFFFFFFF, so the fourth group
    // begins with 8, 9, a or b.
    words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;  // variant 10
    // 32 digits, 4 hyphens and the closing zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16,
                  words[1] & 0xFFFFu, words[2] >> 16, words[2] & 0xFFFFu, words[3]);
    return text;
}

void ServerManager::StartMatch(bool isSpecial, Callback callback) {
    const std::string matchId = NewMatchId();
    engine::PlatformLog::Info(matchId);
    if (auto* prefs = Entry::Prefs()) {
        // Stored before anything is queued, because hints, penalties and reports read the id from
        // the settings when they are built.
        prefs->SetString(CURRENT_MATCH_ID_KEY, matchId);
        prefs->Save();
    }
    // These lists link the requests of one match. Left over from the previous match, they would
    // make the new one's finds and completion wait for it. Only the links are forgotten: what is
    // already queued still goes out.
    _pictureReports.clear();
    _pictureFinds.clear();
    StartMatchRequest request;
    request.match_id = matchId;
    request.is_special = isSpecial;
    _matchStart =
        QueueOperation<ServerEndpoints::START_MATCH>(std::move(request), Always(std::move(callback)));
    // The server keeps one running match per player: this start must not replace the previous
    // match before its completion has been judged.
    if (_matchStart && _lastCompletion && !_lastCompletion->IsSettled())
        _matchStart->after.push_back(_lastCompletion);
    // Its one use is to hold back the next start, and that link has now been made if it was
    // needed.
    _lastCompletion.reset();
}

void ServerManager::OpenHint(BoolCallback callback, bool tutorialHint) {
    const std::string matchId = CurrentMatchId();
    engine::PlatformLog::Info(matchId);
    OpenHintRequest request;
    request.match_id = matchId;
    request.tutorial_hint = tutorialHint;
    auto queued =
        QueueOperation<ServerEndpoints::OPEN_HINT>(std::move(request), WithFlag(std::move(callback), [this] {
                                                       // Looked up when the answer arrives and not captured
                                                       // at the call, because the game may have ended in
                                                       // the meantime.
                                                       auto* live = Entry::DynamicData();
                                                       if (live && live->GameData && _matchEffects.HintOpened)
                                                           _matchEffects.HintOpened(*live->GameData);
                                                   }));
    // The hint follows the start alone. Finds and reports still on their way do not hold up a
    // player who is waiting for it.
    FollowMatchStart(queued.get());
}

void ServerManager::PayMissPenalty(BoolCallback callback) {
    CheckInternetConnection([this, &callback] {
        PayMissPenaltyRequest request;
        request.match_id = CurrentMatchId();
        auto queued = Queue<ServerEndpoints::PAY_MISS_PENALTY>(
            std::move(request), [onAnswer = WithFlag(std::move(callback), [this] {
                                     // As for a hint, the running game is looked up at the time of
                                     // the answer; without one the penalty has no local effect,
                                     // though the profile has been applied.
                                     auto* live = Entry::DynamicData();
                                     if (!live || !live->GameData || !_matchEffects.MissPenaltyPaid) return;
                                     const auto* content = Entry::Content();
                                     _matchEffects.MissPenaltyPaid(
                                         *live->GameData, content ? content->Balance->MissPenaltyCost : 0);
                                 })](const VoidResponse& answer) { onAnswer(answer); });
        FollowMatchStart(queued.get());
    });
}

// Forms one link of the match's chain: the start, the finds of picture 1, its report, the finds of
// picture 2, its report, and so on to the completion. Each waits for the unsettled ones it depends
// on, and a settled one is left out.
void ServerManager::FinishPicture(std::string picId, std::int32_t medals, std::int32_t hints,
                                  std::int32_t spendCoins, std::int32_t hintCoins, std::int32_t wrongClicks,
                                  std::vector<std::int32_t> foundedDifferences, Callback callback) {
    // Captures by reference and moves out of the parameters, which works because the check runs
    // its callback before it returns or not at all.
    CheckInternetConnection([&] {
        FinishPictureRequest request;
        request.match_id = CurrentMatchId();
        request.picture_id = std::move(picId);
        request.g_medals = medals;
        request.hints = hints;
        request.spent_coins_fines = spendCoins;
        request.spent_coins_hints = hintCoins;
        request.wrong_clicks = wrongClicks;
        request.differences_id = std::move(foundedDifferences);
        auto queued = Queue<ServerEndpoints::FINISH_PICTURE>(
            std::move(request),
            [onAnswer = OnSuccess(std::move(callback))](const VoidResponse& answer) { onAnswer(answer); });
        FollowMatchStart(queued.get());
        if (queued) {
            // The server judges the report by the finds it recorded: they go first.
            for (auto& find : _pictureFinds)
                if (!find->IsSettled()) queued->after.push_back(std::move(find));
            // Moving from the pointers leaves nulls in the list, and SendEvent calls IsSettled on
            // each entry, so the list is emptied at once. The next find then starts the list of
            // the next picture.
            _pictureFinds.clear();
            // Reports that have settled are of no more use to the completion.
            std::erase_if(_pictureReports, [](const auto& report) { return report->IsSettled(); });
            // Kept for two followers: the next picture's finds and the match's completion.
            _pictureReports.push_back(std::move(queued));
        }
    });
}

void ServerManager::CompleteMatch(bool isWin, std::int32_t medalsCount, std::int32_t result,
                                  std::int32_t foundedDifCount, std::int32_t hints, std::int32_t finesCoins,
                                  std::int32_t hintsCoins, std::int32_t missClicksCount, bool isSpecial,
                                  Callback callback) {
    CompleteMatchRequest request;
    // Read before the key is deleted just below. The key goes even when the completion cannot be
    // sent, so the id cannot be read again later.
    request.match_id = CurrentMatchId();
    if (auto* prefs = Entry::Prefs()) {
        prefs->DeleteKey(CURRENT_MATCH_ID_KEY);
        prefs->Save();
    }
    request.is_win = isWin;
    request.medals_count = medalsCount;
    request.result = result;
    request.total_differences = foundedDifCount;
    request.total_hints = hints;
    request.total_spent_coins_fines = finesCoins;
    request.total_spent_coins_hints = hintsCoins;
    request.total_wrong_clicks = missClicksCount;
    request.is_special = isSpecial;
    bool issued = false;
    CheckInternetConnection([&] {
        issued = true;
        // Shared between the answer's callback and WatchCompletion. It starts as false, so a
        // completion that settles without an answer is treated like a refused one.
        auto counted = std::make_shared<bool>(false);
        auto queued = Queue<ServerEndpoints::COMPLETE_MATCH>(
            std::move(request),
            [counted, onAnswer = OnSuccess(std::move(callback))](const VoidResponse& answer) {
                *counted = answer.status == 0;
                if (!*counted)
                    Entry::LogFormat(LogErrorType::CriticalError,
                                     "The server refused the match's result: {0}", {answer.error_message});
                onAnswer(answer);
            });
        if (!queued) return;
        // Sent once the pictures' reports in flight have settled: a win needs every picture.
        queued->after = std::move(_pictureReports);
        _pictureReports.clear();
        // Has to come after the assignment to `after`, which replaces the whole list and would
        // wipe out the link to the start.
        FollowMatchStart(queued.get());
        // The match is over: later requests must not be tied to its start. From now on the next
        // StartMatch follows _lastCompletion.
        _matchStart.reset();
        _lastCompletion = queued;
        _host.Start(WatchCompletion(queued, counted), {}, "ServerManager.WatchCompletion");
    });
    // Without network the completion cannot even be queued: the player hears of it as of one the
    // server did not count.
    if (!issued) TellResultNotSent();
}

engine::Routine ServerManager::WatchCompletion(std::shared_ptr<ProcessQueueData> completion,
                                               std::shared_ptr<bool> counted) {
    // The condition holds a plain pointer: the frame keeps the request alive.
    const ProcessQueueData* watched = completion.get();
    co_await engine::Wait::Until([watched] { return watched->IsSettled(); });
    // Settled means only that the request is over, whether accepted, refused or given up;
    // `counted` is what tells these apart.
    if (*counted) co_return;
    TellResultNotSent();
}

// Reached at once from CompleteMatch when there is no network, or some time later from
// WatchCompletion, when another screen may be up. Without a popup manager only the log line
// remains.
void ServerManager::TellResultNotSent() {
    Entry::Log(LogErrorType::CriticalError, "The match's result did not reach the server");
    if (IUIPopupManager* popups = Entry::Popups())
        popups->ShowPopup(
            UIpopupType::INFORM,
            InformPopupData{InformPanel::Warning, "warning_label", "match_result_not_saved_description"}, 1,
            {}, {}, 0, IUIPopupManager::ABOVE_LOADSCREEN_ORDER);
}

void ServerManager::ResetLoseTimer(Callback callback) {
    QueueOperation<ServerEndpoints::RESET_LOSE_TIMER>(BaseRequest{}, OnSuccess(std::move(callback)));
}

void ServerManager::UpgradeVanity(VanityType type, Callback callback) {
    UpgradeVanityRequest request;
    // The number of the enumerator is what the server receives, so renumbering VanityType would
    // change which item is asked for.
    request.id = static_cast<std::int32_t>(type);
    // With Always the callback also runs for a refusal, so the caller must not take it as proof of
    // an upgrade and has to look at the model.
    QueueOperation<ServerEndpoints::UPGRADE_VANITY>(request, Always(std::move(callback)));
}

void ServerManager::SelectVanity(VanityType type, std::int32_t gradeIndex, Callback callback) {
    SelectVanityRequest request;
    request.id = static_cast<std::int32_t>(type);
    request.grade_index = gradeIndex;
    QueueOperation<ServerEndpoints::SELECT_VANITY>(request, Always(std::move(callback)));
}

// The two overloads are told apart by the enum alone and go to different endpoints, so passing the
// other type changes the request and not just its argument.
void ServerManager::TakeVideoReward(AdsRewardType /*type: not sent*/, Callback callback) {
    QueueOperation<ServerEndpoints::TAKE_VIDEO_REWARD_AFTER_AD>(BaseRequest{},
                                                                OnSuccess(std::move(callback)));
}

void ServerManager::TakeVideoReward(VideoRewardType type, Callback callback) {
    TakeVideoRewardRequest request;
    request.reward_type = static_cast<std::int32_t>(type);
    QueueOperation<ServerEndpoints::TAKE_VIDEO_REWARD>(request, OnSuccess(std::move(callback)));
}

void ServerManager::TakeReward(std::int32_t rewardId, Callback callback) {
    TakeRewardRequest request;
    request.reward_id = rewardId;
    QueueOperation<ServerEndpoints::TAKE_REWARD>(request, OnSuccess(std::move(callback)));
}

void ServerManager::TakeQuestReward(std::int32_t questId, Callback callback) {
    CheckInternetConnection([&] {
        TakeQuestRewardRequest request;
        request.quest_id = questId;
        Queue<ServerEndpoints::TAKE_QUEST_REWARD>(
            request, [this, questId, callback](const TakeQuestRewardResponse& answer) {
                // Does by hand what OnSuccess does, with a log line between the profile and the
                // callback: a refusal ends here and the caller is not called.
                if (!ApplyAnswer(answer)) return;
                Entry::LogFormat(LogErrorType::Info, "Take reward for quest {0}", {std::to_string(questId)});
                if (callback) callback();
            });
    });
}

void ServerManager::UpdateQuestGoal(std::int32_t goalId, std::int32_t goalProgress, Callback callback) {
    UpdateQuestGoalRequest request;
    request.goal_id = goalId;
    // The message carries a float, which holds whole numbers exactly up to 16,777,216.
    request.goal_progress = static_cast<float>(goalProgress);
    QueueOperation<ServerEndpoints::UPDATE_QUEST_GOAL>(
        request, [this, goalId, goalProgress, callback](const BaseResponse& answer) {
            // Tested before ApplyAnswer so that the log line tells of accepted updates only. A
            // refusal ends here without a callback.
            if (answer.status != 0) return;
            Entry::LogFormat(LogErrorType::Info, "Update quest goal {0} with progress {1}",
                             {std::to_string(goalId), std::to_string(goalProgress)});
            ApplyAnswer(answer);
            if (callback) callback();
        });
}

void ServerManager::CompleteTutorialStep(std::int32_t stepId, Callback callback) {
    CompleteTutorialStepRequest request;
    request.tutorial_step_id = stepId;
    QueueOperation<ServerEndpoints::COMPLETE_TUTORIAL_STEP>(request, OnSuccess(std::move(callback)));
}

void ServerManager::ShowChangeLeaguePopup(Callback callback) {
    QueueOperation<ServerEndpoints::SHOW_CHANGE_LEAGUE_POPUP>(BaseRequest{}, OnSuccess(std::move(callback)));
}

void ServerManager::ChangeShowRateUs(bool successfullyShown, Callback callback) {
    ServerChangeShowRateUsRequest request;
    // Passed on without inversion: true, for a prompt that was shown, sets `disabled`.
    request.disabled = successfullyShown;
    QueueOperation<ServerEndpoints::CHANGE_SHOW_RATE_US>(request, OnSuccess(std::move(callback)));
}

void ServerManager::ChangeProfileData(std::string icon, std::string nickname, Callback callback) {
    ChangeProfileDataRequest request;
    request.icon = std::move(icon);
    request.nickname = std::move(nickname);
    QueueOperation<ServerEndpoints::CHANGE_PROFILE_DATA>(std::move(request), OnSuccess(std::move(callback)));
}

void ServerManager::SendEmail(std::string subject, std::string body, Callback callback) {
    ServerSendEmailRequest request;
    request.subject = std::move(subject);
    request.body = std::move(body);
    QueueOperation<ServerEndpoints::SEND_EMAIL>(std::move(request), OnSuccess(std::move(callback)));
}

void ServerManager::IncrementServerTime(std::int32_t seconds, Callback callback) {
    IncrementServerTimeRequest request;
    request.seconds = seconds;
    QueueOperation<ServerEndpoints::INCREMENT_SERVER_TIME>(request, OnSuccess(std::move(callback)));
}

void ServerManager::ResetProgress(Callback callback) {
    QueueOperation<ServerEndpoints::RESET_PROGRESS>(BaseRequest{}, OnSuccess(std::move(callback)));
}

void ServerManager::GrantShopPack(std::int32_t packId, BoolCallback callback) {
    GrantShopPackRequest request;
    request.pack_id = packId;
    // No local effect is given: what the pack brings reaches the model through the answer's
    // profile, which is applied before the callback receives the flag.
    QueueOperation<ServerEndpoints::GRANT_SHOP_PACK>(request, WithFlag(std::move(callback), {}));
}

// Unlike the match's reports, an event goes to Queue without a look at the network first.
void ServerManager::SendEvent(AnalyticEventType type, std::shared_ptr<BaseAnalyticEvent> data,
                              Callback callback) {
    auto queued = Queue<ServerEndpoints::SEND_EVENT>(
        ServerAnalyticRequest(type, std::move(data)),
        [onAnswer = Always(std::move(callback))](const VoidResponse& answer) { onAnswer(answer); });
    // Other events are done once queued. A find goes on, because the picture's report depends on
    // it.
    if (!queued || type != AnalyticEventType::found_difference) return;
    // A find of the running match: after its start and the report of the picture before it.
    FollowMatchStart(queued.get());
    for (const auto& report : _pictureReports)
        if (!report->IsSettled()) queued->after.push_back(report);
    // Settled finds are dropped with each new one, so the list does not grow over a long picture.
    std::erase_if(_pictureFinds, [](const auto& find) { return find->IsSettled(); });
    _pictureFinds.push_back(std::move(queued));
}

// --- transport ------------------------------------------------------------------------------------

bool ServerManager::Enqueue(std::shared_ptr<ProcessQueueData> queued) {
    // False tells the caller that the request was not taken. It is not kept for later, so a
    // request made before Init is lost.
    if (!queueResolver) {
        Entry::Log(LogErrorType::BaseServerError, "Request before the server client was initialised: " +
                                                      (queued ? queued->path : std::string()));
        return false;
    }
    queueResolver->AddToQueue(std::move(queued));
    return true;
}

// Carries one request to its end: pause, wait for a sign-in, send, wait for the answer or the
// time-out, then deliver, repeat or stop. It stops without delivering when the attempts are used
// up, the request is refused or cancelled, or there is no HTTP client. `order` is taken by value
// so that the routine's frame owns it across the waits.
engine::Routine ServerManager::Exchange(ExchangeOrder order) {
    const bool isGet = order.method == HttpMethod::Get;
    const std::string& path = order.path;
    // A GET is sent until it is answered; a match report up to MATCH_REPORT_ATTEMPTS times; any
    // other POST once (0: without end).
    const int attempts = isGet ? 0 : order.report ? MATCH_REPORT_ATTEMPTS : 1;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0) co_await engine::Wait::RealSeconds(GetRetryPause(attempt));
        // Repeated for each attempt, because a sign-in may have begun during the pause.
        co_await WaitForSignIn(path);
        engine::HttpClient* http = Entry::Http();
        if (!http) {
            Entry::Log(LogErrorType::BaseServerError,
                       std::string("No HTTP client: ") + (isGet ? "GET " : "POST ") + path + " dropped");
            co_return;
        }
        // Built anew each time, so that a repeated request carries the token of a sign-in that
        // finished in the meantime.
        engine::HttpHeaders headers = Headers(order.withAuthorization);
        engine::HttpRequest request =
            isGet ? engine::HttpRequest::Get(URL + path, std::move(headers))
                  : engine::HttpRequest::PostJson(URL + path, order.body, std::move(headers));
        // `attempt` counts from 0: with 3 attempts the pass numbered 2 is the last, since 2 + 1 >=
        // 3. With 0, as for a GET, no pass is the last.
        const bool lastAttempt = attempts > 0 && attempt + 1 >= attempts;
        // The time-out is kept on the game's clock, so a request the server holds cannot hold the
        // requests behind it (curl's own time-out is a backstop a little later).
        request.timeoutSeconds = REQUEST_TIMEOUT + 5;
        engine::HttpExchange exchange = http->Send(std::move(request));
        const double sentAt = RealNow();
        co_await engine::Wait::Until(
            [&exchange, sentAt] { return exchange.Done() || RealNow() - sentAt >= REQUEST_TIMEOUT; });
        // Used only where another attempt follows, so that `failed` can report this one as lost.
        // After the first failure `attempt` is 0 and the log names attempt 2. A GET has no limit
        // to name, so it is left out of this log.
        const auto again = [&] {
            if (order.failed) order.failed();
            if (!isGet)
                Entry::LogFormat(LogErrorType::Warning, "{0} is sent again (attempt {1} of {2})",
                                 {path, std::to_string(attempt + 2), std::to_string(MATCH_REPORT_ATTEMPTS)});
        };
        if (!exchange.Done()) {
            // Given up before the repeat, so that this attempt does not stay in flight beside the
            // next one.
            exchange.Cancel();
            Entry::LogFormat(LogErrorType::BaseServerError,
                             "Encounted Network error: no answer to {0} within {1} s",
                             {path, std::to_string(static_cast<int>(REQUEST_TIMEOUT))});
            if (lastAttempt) co_return;
            again();
            continue;
        }
        engine::HttpResult result = exchange.Result();
        co_await engine::Wait::NextFrame();
        // Tested before IsError, which counts a cancelled request as an error: a GET would then be
        // sent again although it was called off.
        if (result.outcome == engine::HttpOutcome::Cancelled) co_return;
        if (IsError(result)) {
            // A GET is sent again whatever the failure; a report only when the server could not be
            // reached or failed (5xx, a 503 "not now" included): a refusal stays a refusal.
            const bool serverFailed =
                result.outcome == engine::HttpOutcome::NetworkError || result.status >= 500;
            // A report answered with 409 ends here at once, while one answered with 502 goes round
            // again until its last attempt. A GET answered with 404 is repeated as well.
            if (lastAttempt || (!isGet && !serverFailed)) co_return;
            again();
            continue;
        }
        std::string error;
        // A body that cannot be read is logged but not asked for again, since the server has
        // already dealt with the request. A false result with no error text passes without a log
        // line.
        if (order.deliver && !order.deliver(result.body, error) && !error.empty()) {
            if (isGet) {
                Entry::LogFormat(LogErrorType::BaseServerError, "Json parsing error. path={0}, message={1}",
                                 {path, error});
            } else if (path == ServerEndpoints::CONNECT.Path) {
                // The sign-in answer may hold the access token: its text stays out of the log.
                Entry::Log(
                    LogErrorType::BaseServerError,
                    "Json parsing error " + path + " : (answer not shown, it may hold a token) " + error);
            } else {
                Entry::Log(LogErrorType::BaseServerError, "Json parsing error " + path + " : " + result.body);
            }
        }
        co_return;
    }
}

// Runs the callback within this call or not at all. The callers rely on it when they capture
// locals by reference, move out of their parameters or read a result right afterwards; a check
// that answered later would break them. No device counts as no network.
void ServerManager::CheckInternetConnection(const std::function<void()>& callback) const {
    const engine::DeviceInfo* device = Entry::Device();
    if (device && device->IsReachable() && callback) callback();
}

// Until a sign-in has succeeded the token is empty, and the header is left out instead of being
// sent with nothing after "Bearer".
engine::HttpHeaders ServerManager::Headers(bool withAuthorization) const {
    engine::HttpHeaders headers{{"Content-Type", "application/json"}};
    if (withAuthorization && !serverData.AccessToken.empty())
        headers.emplace_back("Authorization", "Bearer " + serverData.AccessToken);
    return headers;
}

// Doubles from the first pause up to the maximum. With a first pause of 1 and a maximum of 5, say,
// attempts 1 to 4 give 1, 2, 4 and 5. The loop stops at the maximum, so a high attempt number
// neither costs time nor overflows.
double ServerManager::GetRetryPause(int attempt) {
    double pause = GET_RETRY_FIRST_PAUSE;
    for (int i = 1; i < attempt && pause < GET_RETRY_MAX_PAUSE; ++i) pause *= 2;
    return pause < GET_RETRY_MAX_PAUSE ? pause : GET_RETRY_MAX_PAUSE;
}

// More than a test: it logs the failure, and a 503 also empties the queue of all but the match's
// reports. It should therefore be asked once for each result.
bool ServerManager::IsError(const engine::HttpResult& www) {
    // Looked at before the outcome, so that a 503 has its effect on the queue however the
    // transport has classed it.
    if (www.status == 503) {
        if (queueResolver) queueResolver->DropAllButMatchReports();
        return true;
    }
    switch (www.outcome) {
        case engine::HttpOutcome::Success:
            return false;
        case engine::HttpOutcome::HttpError:
            Entry::Log(LogErrorType::BaseServerError,
                       "Encounted HTTP error: " + www.error + " Response = " + www.body);
            return true;
        case engine::HttpOutcome::NetworkError:
            Entry::Log(LogErrorType::BaseServerError,
                       "Encounted Network error: " + www.error + " Response = " + www.body);
            return true;
        case engine::HttpOutcome::BodyError:
            // The server answered, but the answer could not be taken (not UTF-8, too large).
            Entry::Log(LogErrorType::BaseServerError,
                       "Encounted Network error: unreadable answer: " + www.error);
            return true;
        // Not logged, because the client called the request off itself.
        case engine::HttpOutcome::Cancelled:
            return true;
    }
    // An outcome that the switch does not name counts as an error, so its body is not delivered.
    return true;
}
