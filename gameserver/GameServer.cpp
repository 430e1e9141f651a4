#include "gameserver/GameServer.h"

#include <httplib.h>
#include <openssl/rand.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "engine/data/JsonFields.h"
#include "engine/log/PlatformLog.h"
#include "gameserver/ContentCatalog.h"
#include "gameserver/Crypto.h"
#include "gameserver/Identity.h"
#include "gameserver/JsonText.h"
#include "gameserver/Store.h"
#include "protocol/ChangeProfileDataRequest.h"
#include "protocol/ClientVersionResponse.h"
#include "protocol/CompleteMatchRequest.h"
#include "protocol/CompleteTutorialStepRequest.h"
#include "protocol/ConnectRequest.h"
#include "protocol/ConnectResponse.h"
#include "protocol/FinishPictureRequest.h"
#include "protocol/IncrementServerTimeRequest.h"
#include "protocol/OpenHintRequest.h"
#include "protocol/PayMissPenaltyRequest.h"
#include "protocol/ProfileResponse.h"
#include "protocol/SelectVanityRequest.h"
#include "protocol/ServerAnalyticRequest.h"
#include "protocol/ServerChangeShowRateUsRequest.h"
#include "protocol/ServerSendEmailRequest.h"
#include "protocol/StartMatchRequest.h"
#include "protocol/TakeQuestRewardRequest.h"
#include "protocol/TakeQuestRewardResponse.h"
#include "protocol/TakeRewardRequest.h"
#include "protocol/TakeVideoRewardRequest.h"
#include "protocol/UpdateQuestGoalRequest.h"
#include "protocol/UpgradeVanityRequest.h"
#include "protocol/VoidResponse.h"

namespace gameserver {

namespace {

constexpr std::size_t kMaxBody = 64 * 1024;
constexpr const char* kJson = "application/json";

void Log(std::string_view message) {
    engine::PlatformLog::Info(std::string("gameserver: ") + std::string(message));
}
void Warn(std::string_view message) {
    engine::PlatformLog::Warning(std::string("gameserver: ") + std::string(message));
}

template <class T>
std::string ToJson(const T& record) {
    engine::JsonWriter writer;
    engine::json::WriteValue(writer, record);
    return writer.Text();
}

void Answer(httplib::Response& res, int httpStatus, int status, const std::string& message) {
    res.status = httpStatus;
    res.set_content(
        nlohmann::json{{"status", status}, {"error_message", message}, {"profile", nullptr}}.dump(), kJson);
}

bool IsLoopback(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1" ||
           address.rfind("127.", 0) == 0;
}

// Reads a request record; false (with the answer written) when the body is not a JSON object of
// the record's shape.
template <class T>
bool ParseBody(const httplib::Request& req, httplib::Response& res, T& record) {
    if (req.body.size() > kMaxBody) {
        Warn(req.path + ": body too large");
        Answer(res, 413, kBadRequest, "body too large");
        return false;
    }
    engine::JsonReader reader(req.body);
    if (!engine::json::ReadDocument(reader, record)) {
        Warn(req.path + ": malformed body: " + reader.Error());
        Answer(res, 400, kBadRequest, "malformed body: " + reader.Error());
        return false;
    }
    return true;
}

bool ParseJson(const httplib::Request& req, httplib::Response& res, nlohmann::json& out) {
    if (req.body.size() > kMaxBody) {
        Answer(res, 413, kBadRequest, "body too large");
        return false;
    }
    out = nlohmann::json::parse(req.body, nullptr, false);
    if (!out.is_object()) {
        Warn(req.path + ": malformed body");
        Answer(res, 400, kBadRequest, "body must be a JSON object");
        return false;
    }
    return true;
}

std::string StringField(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool IsSafeName(const std::string& name) {
    return !name.empty() && name.size() <= 200 && name[0] != '.' &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
               std::string::npos;
}

}  // namespace

struct GameServer::Impl {
    struct Slot {
        std::mutex mutex;
        bool loaded = false;
        bool rareStored = false;  // the seldom part has a row of its own
        PlayerState state;        // as stored
    };
    // The answer of the content route: the base fields and the catalogue's text.
    struct ContentAnswer : BaseResponse {};
    struct Session {
        int playerId = 0;
        double expires = 0;
    };
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point last;
    };

    GameServerOptions options;
    engine::SystemTimeSource systemTime;
    const engine::TimeSource* time = nullptr;
    Store store;
    ContentCatalog content;
    std::string contentText;  // the catalogue as the wire writes it, made once
    std::unique_ptr<Rules> rules;
    std::unique_ptr<Identity> identity;
    httplib::Server http;
    std::thread thread;
    int port = 0;
    bool running = false;

    mutable std::mutex flagsMutex;
    ConfigFlags flags;

    std::mutex slotsMutex;
    std::unordered_map<int, std::shared_ptr<Slot>> slots;
    std::mutex sessionsMutex;
    std::unordered_map<std::string, Session> sessions;  // by token hash
    std::mutex bucketsMutex;
    std::unordered_map<std::string, Bucket> buckets;

    explicit Impl(GameServerOptions o)
        : options(std::move(o)), time(options.time ? options.time : &systemTime) {
        flags = options.flags;
    }

    std::string Base() const { return "http://" + options.host + ":" + std::to_string(port); }

    // --- players ---------------------------------------------------------------------------------

    std::shared_ptr<Slot> SlotOf(int playerId) {
        std::lock_guard lock(slotsMutex);
        auto& slot = slots[playerId];
        if (!slot) slot = std::make_shared<Slot>();
        return slot;
    }

    // Loads the slot's state from the database the first time. Called with the slot locked.
    bool Load(Slot& slot, int playerId) {
        if (slot.loaded) return true;
        const auto stored = store.PlayerState(playerId);
        if (!stored || !LoadState(stored->frequent, stored->rare ? &*stored->rare : nullptr, slot.state)) {
            engine::PlatformLog::Error("gameserver: the state of player " + std::to_string(playerId) +
                                       " is damaged");
            return false;
        }
        slot.loaded = true;
        slot.rareStored = stored->rare.has_value();
        return true;
    }

    // Runs one operation of one player in one transaction: the state is brought up to date with the
    // player's clock, changed, written with what the operation adds, and only then answered. A state
    // that did not change (and nothing for the side tables) is not written again.
    using Operation = std::function<Outcome(PlayerState&, double now)>;
    template <class Response>
    void RunPlayer(int playerId, httplib::Response& res, const Operation& op, Response response = {}) {
        auto slot = SlotOf(playerId);
        std::lock_guard lock(slot->mutex);
        if (!Load(*slot, playerId)) {
            Answer(res, 500, 500, "player state unavailable");
            return;
        }
        const double real = time->Unix();
        PlayerState state = slot->state;
        rules->Tick(state, Rules::PlayerNow(state, real));
        Outcome outcome;
        if (op) {
            PlayerState changed = state;
            outcome = op(changed, Rules::PlayerNow(changed, real));
            if (outcome.status == kOk) {
                state = std::move(changed);
                rules->Tick(state, Rules::PlayerNow(state, real));
            }
        }
        const bool sideWrite = outcome.write.newMatch || outcome.write.completedMatch ||
                               outcome.write.email || outcome.write.event;
        if (sideWrite || state != slot->state) {
            // A state stored whole (before the split) moves its seldom part to its own row.
            std::optional<std::string> rare;
            if (!slot->rareStored || !SameRarePart(state, slot->state)) rare = SaveRarePart(state);
            if (!store.CommitPlayer(playerId, SaveFrequentPart(state), rare ? &*rare : nullptr, outcome.write,
                                    real)) {
                Answer(res, 500, 500, "the change could not be stored");
                return;
            }
            slot->state = std::move(state);
            slot->rareStored = true;
        }
        const PlayerState& current = slot->state;
        if (outcome.status != kOk) Warn("player " + std::to_string(playerId) + " refused: " + outcome.error);
        response.status = outcome.status;
        response.error_message = outcome.error;
        response.profile = rules->Profile(current, Rules::PlayerNow(current, real));
        res.status = 200;
        res.set_content(AnswerOf(response), kJson);
    }

    std::string AnswerOf(const BaseResponse& response) const { return AnswerText(response); }
    std::string AnswerOf(const ContentAnswer& response) const {
        return ContentAnswerText(contentText, response);
    }
    std::string AnswerOf(const ConnectResponse& response) const { return ToJson(response); }

    // --- sessions --------------------------------------------------------------------------------

    // The player of the request's bearer token; 0 (with the answer written) when it is missing,
    // unknown or expired, or the token's rate is exceeded.
    int Authorize(const httplib::Request& req, httplib::Response& res) {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0 ||
            header.size() > 512) {
            Warn(req.path + ": no bearer token");
            Answer(res, 401, 401, "a bearer token is required");
            return 0;
        }
        const std::string hash = Sha256Hex(header.substr(prefix.size()));
        Session session;
        {
            std::lock_guard lock(sessionsMutex);
            const auto it = sessions.find(hash);
            if (it != sessions.end()) session = it->second;
        }
        if (session.playerId == 0) {
            if (const auto row = store.Token(hash)) {
                session = Session{row->first, row->second};
                std::lock_guard lock(sessionsMutex);
                sessions[hash] = session;
            }
        }
        if (session.playerId == 0 || session.expires <= time->Unix()) {
            Warn(req.path + ": unknown or expired bearer token");
            Answer(res, 401, 401, "the bearer token is unknown or expired");
            return 0;
        }
        if (!Allow(hash)) {
            Warn(req.path + ": rate limit of player " + std::to_string(session.playerId));
            Answer(res, 429, 429, "too many requests");
            return 0;
        }
        return session.playerId;
    }

    bool Allow(const std::string& key) {
        if (options.rateLimitPerSecond <= 0) return true;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(bucketsMutex);
        auto [it, fresh] = buckets.try_emplace(key, Bucket{options.rateLimitBurst, now});
        auto& bucket = it->second;
        if (!fresh) {
            const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
            bucket.tokens =
                std::min(options.rateLimitBurst, bucket.tokens + elapsed * options.rateLimitPerSecond);
            bucket.last = now;
        }
        if (bucket.tokens < 1) return false;
        bucket.tokens -= 1;
        return true;
    }

    // --- routes ----------------------------------------------------------------------------------

    // A POST of a signed-in player whose body is the record T.
    template <class T>
    void PostRecord(const std::string& path, std::function<Outcome(PlayerState&, const T&, double)> op) {
        http.Post(path, [this, op](const httplib::Request& req, httplib::Response& res) {
            const int player = Authorize(req, res);
            if (!player) return;
            T record;
            if (!ParseBody(req, res, record)) return;
            RunPlayer<VoidResponse>(player, res,
                                    [&](PlayerState& s, double now) { return op(s, record, now); });
        });
    }

    template <class T>
    static bool Require(const std::optional<T>& field, const char* name, httplib::Response& res) {
        if (field) return true;
        Answer(res, 400, kBadRequest, std::string(name) + " is required");
        return false;
    }

    void Routes() {
        http.Get("/api/version/", [this](const httplib::Request&, httplib::Response& res) {
            ClientVersionResponse response;
            response.client_version = options.minClientVersion;
            response.country_code = options.countryCode;
            res.set_content(ToJson(response), kJson);
        });
        http.Post("/api/auth/firebase/",
                  [this](const httplib::Request& req, httplib::Response& res) { SignIn(req, res); });
        http.Get("/api/content/", [this](const httplib::Request& req, httplib::Response& res) {
            const int player = Authorize(req, res);
            if (!player) return;
            RunPlayer<ContentAnswer>(player, res, nullptr);
        });
        http.Get("/api/profile/", [this](const httplib::Request& req, httplib::Response& res) {
            const int player = Authorize(req, res);
            if (!player) return;
            RunPlayer<ProfileResponse>(player, res, nullptr);
        });
        http.Post("/api/start_match/", [this](const httplib::Request& req, httplib::Response& res) {
            const int player = Authorize(req, res);
            if (!player) return;
            StartMatchRequest record;
            if (!ParseBody(req, res, record) || !Require(record.match_id, "match_id", res)) return;
            const bool used = store.Match(*record.match_id).has_value();
            RunPlayer<VoidResponse>(player, res, [&](PlayerState& s, double now) {
                if (used) return Outcome::Refused(kBadRequest, "the match id was used before");
                return rules->StartMatch(s, *record.match_id, record.is_special, now);
            });
        });
        PostRecord<OpenHintRequest>("/api/open_hint/",
                                    [this](PlayerState& s, const OpenHintRequest& r, double) {
                                        return rules->OpenHint(s, r.match_id.value_or(""));
                                    });
        PostRecord<PayMissPenaltyRequest>("/api/pay_miss_penalty/",
                                          [this](PlayerState& s, const PayMissPenaltyRequest& r, double) {
                                              return rules->PayMissPenalty(s, r.match_id.value_or(""));
                                          });
        PostRecord<FinishPictureRequest>(
            "/api/finish_picture/", [this](PlayerState& s, const FinishPictureRequest& r, double) {
                if (r.differences_id.size() > 256)
                    return Outcome::Refused(kBadRequest, "differences_id too long");
                return rules->FinishPicture(s, r.match_id.value_or(""), r.picture_id.value_or(""), r.g_medals,
                                            r.differences_id, r.hints, r.wrong_clicks);
            });
        http.Post("/api/complete_match/", [this](const httplib::Request& req, httplib::Response& res) {
            const int player = Authorize(req, res);
            if (!player) return;
            CompleteMatchRequest record;
            if (!ParseBody(req, res, record) || !Require(record.match_id, "match_id", res)) return;
            RunPlayer<VoidResponse>(player, res, [&](PlayerState& s, double now) {
                // The running match is stored with the state (same level, not completed), so only
                // another id needs the table. Read inside the player's lock, so a repeated
                // completion sees the first one.
                const auto row = s.hasMatch && s.match.id == *record.match_id
                                     ? std::optional(MatchRow{s.match.id, player, s.match.level, false, -1})
                                     : store.Match(*record.match_id);
                if (!row || row->playerId != player)
                    return Outcome::Refused(kUnknownReference, "no such match");
                return rules->CompleteMatch(s, *row, record.medals_count, record.is_win, record.result,
                                            record.total_differences, now);
            });
        });
        http.Post("/api/reset_lose_timer/", [this](const httplib::Request& req, httplib::Response& res) {
            PostEmpty(req, res, [this](PlayerState& s, double now) { return rules->ResetLoseTimer(s, now); });
        });
        PostRecord<UpgradeVanityRequest>("/api/upgrade_vanity_item/",
                                         [this](PlayerState& s, const UpgradeVanityRequest& r, double) {
                                             return rules->UpgradeVanity(s, r.id);
                                         });
        PostRecord<SelectVanityRequest>("/api/select_vanity_item/",
                                        [this](PlayerState& s, const SelectVanityRequest& r, double) {
                                            return rules->SelectVanity(s, r.id, r.grade_index);
                                        });
        http.Post("/api/take_video_reward", [this](const httplib::Request& req, httplib::Response& res) {
            PostEmpty(req, res, [this](PlayerState& s, double) { return rules->TakeVideoReward(s, 1); });
        });
        PostRecord<TakeVideoRewardRequest>("/api/take_video_reward/",
                                           [this](PlayerState& s, const TakeVideoRewardRequest& r, double) {
                                               return rules->TakeVideoReward(s, r.reward_type);
                                           });
        PostRecord<TakeRewardRequest>("/api/take_reward/",
                                      [this](PlayerState& s, const TakeRewardRequest& r, double) {
                                          return rules->TakeReward(s, r.reward_id);
                                      });
        http.Post("/api/take_quest_reward/", [this](const httplib::Request& req, httplib::Response& res) {
            const int player = Authorize(req, res);
            if (!player) return;
            TakeQuestRewardRequest record;
            if (!ParseBody(req, res, record)) return;
            RunPlayer<TakeQuestRewardResponse>(player, res, [&](PlayerState& s, double) {
                return rules->TakeQuestReward(s, record.quest_id);
            });
        });
        PostRecord<UpdateQuestGoalRequest>("/api/update_quest_goal/",
                                           [this](PlayerState& s, const UpdateQuestGoalRequest& r, double) {
                                               return rules->UpdateQuestGoal(s, r.goal_id, r.goal_progress);
                                           });
        PostRecord<CompleteTutorialStepRequest>(
            "/api/complete_tutorial/", [this](PlayerState& s, const CompleteTutorialStepRequest& r, double) {
                return rules->CompleteTutorial(s, r.tutorial_step_id);
            });
        http.Post("/api/show_change_league_popup/", [this](const httplib::Request& req,
                                                           httplib::Response& res) {
            PostEmpty(req, res, [this](PlayerState& s, double) { return rules->ShowChangeLeaguePopup(s); });
        });
        PostRecord<ServerChangeShowRateUsRequest>(
            "/api/change_show_rate_us/", [this](PlayerState& s, const ServerChangeShowRateUsRequest& r,
                                                double) { return rules->ChangeShowRateUs(s, r.disabled); });
        PostRecord<ChangeProfileDataRequest>(
            "/api/profile_update/", [this](PlayerState& s, const ChangeProfileDataRequest& r, double) {
                return rules->UpdateProfile(s, r.icon.value_or(""), r.nickname.value_or(""));
            });
        PostRecord<ServerSendEmailRequest>(
            "/api/send_email/", [](PlayerState&, const ServerSendEmailRequest& r, double) {
                const std::string subject = r.subject.value_or("");
                const std::string body = r.body.value_or("");
                if (subject.size() > 1000 || body.empty() || body.size() > 16000) {
                    return Outcome::Refused(kBadRequest,
                                            "subject up to 1000 bytes and a body of 1 to 16000 bytes");
                }
                Outcome outcome;
                outcome.write.email = std::make_pair(subject, body);
                return outcome;
            });
        PostRecord<IncrementServerTimeRequest>(
            "/api/inc_server_time/", [this](PlayerState& s, const IncrementServerTimeRequest& r, double) {
                return rules->IncrementServerTime(s, r.seconds);
            });
        http.Post("/api/reset_progress/", [this](const httplib::Request& req, httplib::Response& res) {
            PostEmpty(req, res,
                      [this](PlayerState& s, double) { return rules->ResetProgress(s, time->Unix()); });
        });
        PostRecord<ServerAnalyticRequest>("/api/send_event/",
                                          [](PlayerState&, const ServerAnalyticRequest& r, double) {
                                              if (!r.type || !ParseAnalyticEventType(*r.type))
                                                  return Outcome::Refused(kBadRequest, "unknown event type");
                                              if (!r.ep)
                                                  return Outcome::Refused(kBadRequest, "ep is required");
                                              engine::JsonWriter writer;
                                              writer.BeginObject();
                                              r.ep->WriteFields(writer);
                                              writer.EndObject();
                                              Outcome outcome;
                                              outcome.write.event = std::make_pair(*r.type, writer.Text());
                                              return outcome;
                                          });

        http.Get(R"(/Configs/Production/DovetideAndroid/([0-9A-Za-z._-]{1,40})/main_config\.json)",
                 [this](const httplib::Request&, httplib::Response& res) {
                     res.set_content(Config().dump(2), kJson);
                 });
        http.Get(R"(/bundles/android-([0-9A-Za-z._-]{1,40})/([^/]+))",
                 [this](const httplib::Request& req, httplib::Response& res) { Bundle(req, res); });

        http.Post("/identity/anonymous", [this](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json body;
            if (!ParseJson(req, res, body)) return;
            const auto signIn = identity->Anonymous(StringField(body, "credential"));
            if (!signIn) {
                Warn("identity: unknown anonymous credential");
                Answer(res, 401, 401, "unknown credential");
                return;
            }
            nlohmann::json answer = {{"status", 0}, {"user_id", signIn->uid}, {"id_token", signIn->idToken}};
            answer["credential"] =
                signIn->credential.empty() ? nlohmann::json(nullptr) : nlohmann::json(signIn->credential);
            res.set_content(answer.dump(), kJson);
        });
        http.Post("/identity/social/login", [this](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json body;
            if (!ParseJson(req, res, body)) return;
            const auto token = identity->SocialLogin(StringField(body, "account"));
            if (!token) {
                Answer(res, 400, kBadRequest, "account must be 1 to 32 letters, digits, '_', '.' or '-'");
                return;
            }
            res.set_content(nlohmann::json{{"status", 0}, {"access_token", *token}}.dump(), kJson);
        });
        http.Post("/identity/social", [this](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json body;
            if (!ParseJson(req, res, body)) return;
            const auto signIn =
                identity->Social(StringField(body, "access_token"), StringField(body, "credential"));
            if (!signIn) {
                Warn("identity: social sign-in refused");
                Answer(res, 401, 401, "unknown or expired social access token");
                return;
            }
            res.set_content(
                nlohmann::json{{"status", 0}, {"user_id", signIn->uid}, {"id_token", signIn->idToken}}.dump(),
                kJson);
        });

        http.Get("/admin/flags", [this](const httplib::Request& req, httplib::Response& res) {
            if (!AdminAllowed(req, res)) return;
            res.set_content(FlagsJson().dump(), kJson);
        });
        http.Post("/admin/flags", [this](const httplib::Request& req, httplib::Response& res) {
            if (!AdminAllowed(req, res)) return;
            nlohmann::json body;
            if (!ParseJson(req, res, body)) return;
            ConfigFlags next = CurrentFlags();
            if (body.contains("isServerWorksInProgress")) {
                if (!body["isServerWorksInProgress"].is_boolean())
                    return Answer(res, 400, kBadRequest, "isServerWorksInProgress: a bool");
                next.technicalWorks = body["isServerWorksInProgress"].get<bool>();
            }
            if (body.contains("LoggingType")) {
                if (!body["LoggingType"].is_number_integer() || body["LoggingType"].get<std::int64_t>() < 0 ||
                    body["LoggingType"].get<std::int64_t>() > 127) {
                    return Answer(res, 400, kBadRequest, "LoggingType: a mask 0 to 127");
                }
                next.loggingType = body["LoggingType"].get<int>();
            }
            if (body.contains("ServerType")) {
                if (!body["ServerType"].is_number_integer() || body["ServerType"].get<std::int64_t>() < 0 ||
                    body["ServerType"].get<std::int64_t>() > 1) {
                    return Answer(res, 400, kBadRequest, "ServerType: 0 or 1");
                }
                next.serverType = body["ServerType"].get<int>();
            }
            SetFlags(next);
            Log("configuration flags changed: " + FlagsJson().dump());
            res.set_content(FlagsJson().dump(), kJson);
        });
    }

    void PostEmpty(const httplib::Request& req, httplib::Response& res, const Operation& op) {
        const int player = Authorize(req, res);
        if (!player) return;
        nlohmann::json body;
        if (!ParseJson(req, res, body)) return;
        RunPlayer<VoidResponse>(player, res, op);
    }

    bool AdminAllowed(const httplib::Request& req, httplib::Response& res) {
        if (IsLoopback(req.remote_addr)) return true;
        Warn("admin route refused for " + req.remote_addr);
        Answer(res, 403, 403, "the admin route answers loopback callers only");
        return false;
    }

    ConfigFlags CurrentFlags() const {
        std::lock_guard lock(flagsMutex);
        return flags;
    }
    void SetFlags(const ConfigFlags& next) {
        std::lock_guard lock(flagsMutex);
        flags = next;
    }
    nlohmann::json FlagsJson() const {
        const auto f = CurrentFlags();
        return {{"isServerWorksInProgress", f.technicalWorks},
                {"LoggingType", f.loggingType},
                {"ServerType", f.serverType}};
    }

    nlohmann::json Config() const {
        nlohmann::json config = content.ConfigTemplate();
        const std::string base = Base();
        for (const char* key : {"AndroidProductionServerURL", "AndroidTestServerURL",
                                "IOsProductionServerURL", "IOsTestServerURL"}) {
            config[key] = base;
        }
        for (const char* key : {"AndroidProductionBundleURL", "AndroidTestBundleURL",
                                "IOsProductionBundleURL", "IOsTestBundleURL"}) {
            config[key] = base + "/bundles/";
        }
        const nlohmann::json current = FlagsJson();
        for (const auto& [key, value] : current.items()) config[key] = value;
        return config;
    }

    void Bundle(const httplib::Request& req, httplib::Response& res) {
        const std::string version = req.matches[1];
        const std::string name = req.matches[2];
        if (!IsSafeName(version) || !IsSafeName(name)) {
            Warn("bundle name refused: " + req.path);
            Answer(res, 400, kBadRequest, "bad bundle name");
            return;
        }
        std::error_code ec;
        const auto root = std::filesystem::weakly_canonical(content.BundlesRoot(), ec);
        const auto path =
            std::filesystem::weakly_canonical(content.BundlesRoot() / ("android-" + version) / name, ec);
        const auto relative = path.lexically_relative(root);
        if (ec || relative.empty() || *relative.begin() == ".." ||
            !std::filesystem::is_regular_file(path, ec)) {
            Answer(res, 404, 404, "no such bundle");
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream data;
        data << in.rdbuf();
        res.set_content(data.str(), "application/octet-stream");
    }

    void SignIn(const httplib::Request& req, httplib::Response& res) {
        ConnectRequest record;
        if (!ParseBody(req, res, record)) return;
        const auto uid = record.token ? identity->VerifyToken(*record.token) : std::nullopt;
        if (!uid) {
            Warn("sign-in refused: identity token missing, forged or expired");
            Answer(res, 401, 401, "the identity token is missing, forged or expired");
            return;
        }
        bool created = false;
        int playerId = 0;
        if (const auto row = store.PlayerByUid(*uid)) {
            playerId = row->id;
        } else if ((playerId = store.InsertPlayer(*uid, time->Unix())) != 0) {
            const PlayerState fresh = rules->NewPlayer(playerId, time->Unix());
            const std::string rare = SaveRarePart(fresh);
            if (!store.CommitPlayer(playerId, SaveFrequentPart(fresh), &rare, {}, time->Unix())) {
                Answer(res, 500, 500, "the player could not be stored");
                return;
            }
            created = true;
            Log("new player " + std::to_string(playerId));
        } else if (const auto again = store.PlayerByUid(*uid)) {
            playerId = again->id;  // made by a sign-in running at the same time
        }
        if (playerId == 0) {
            Answer(res, 500, 500, "the player could not be found");
            return;
        }
        const std::string token = RandomHex(32);
        const std::string hash = Sha256Hex(token);
        const double expires = time->Unix() + options.bearerLifetimeSeconds;
        if (!store.InsertToken(hash, playerId, expires)) {
            Answer(res, 500, 500, "the session could not be stored");
            return;
        }
        {
            std::lock_guard lock(sessionsMutex);
            sessions[hash] = Session{playerId, expires};
        }
        ConnectResponse response;
        response.access_token = token;
        response.content_version = content.Version();
        response.user_id = playerId;
        response.is_new_user = created;
        RunPlayer<ConnectResponse>(playerId, res, nullptr, std::move(response));
    }
};

GameServer::GameServer(GameServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start(std::string* error) {
    auto& impl = *_impl;
    auto fail = [&](const std::string& message) {
        engine::PlatformLog::Error("gameserver: " + message);
        if (error) *error = message;
        return false;
    };
    if (impl.running) return true;
    std::string message;
    if (!impl.content.Load(impl.options.contentDir, message)) return fail("content: " + message);
    impl.contentText = ToJson(impl.content.Wire());
    if (!impl.store.Open(impl.options.database.string(), message)) return fail("database: " + message);
    impl.identity = std::make_unique<Identity>(impl.store, *impl.time);
    const auto secret = impl.options.secretFile.empty()
                            ? std::filesystem::path(impl.options.database.string() + ".identity-secret")
                            : impl.options.secretFile;
    if (!impl.identity->LoadSecret(secret, message)) return fail(message);
    std::uint64_t seed = impl.options.seed;
    if (seed == 0) RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed);
    impl.rules = std::make_unique<Rules>(impl.content, impl.options.rules, seed);

    auto& http = impl.http;
    const int threads = std::max(4, impl.options.threads);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_keep_alive_timeout(1);
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(100000);
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_payload_max_length(kMaxBody);
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const std::string message = res.status == 404   ? "no such route"
                                        : res.status == 413 ? "body too large"
                                                            : "request refused";
            if (res.status != 404) Warn(req.path + ": " + message);
            Answer(res, res.status, res.status == 413 ? kBadRequest : res.status, message);
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown error";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            engine::PlatformLog::Error("gameserver: " + req.path + " failed: " + what);
            Answer(res, 500, 500, "internal error");
        });
    impl.Routes();
    impl.port = impl.options.port == 0
                    ? http.bind_to_any_port(impl.options.host)
                    : (http.bind_to_port(impl.options.host, impl.options.port) ? impl.options.port : -1);
    if (impl.port <= 0)
        return fail("cannot bind " + impl.options.host + ":" + std::to_string(impl.options.port));
    impl.thread = std::thread([&http] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl.running = true;
    Log("listening on " + impl.Base());
    return true;
}

void GameServer::Stop() {
    auto& impl = *_impl;
    if (!impl.running) return;
    impl.http.stop();
    if (impl.thread.joinable()) impl.thread.join();
    impl.running = false;
}

bool GameServer::IsRunning() const {
    return _impl->running;
}
int GameServer::Port() const {
    return _impl->port;
}
std::string GameServer::BaseUrl() const {
    return _impl->Base();
}
ConfigFlags GameServer::Flags() const {
    return _impl->CurrentFlags();
}
void GameServer::SetFlags(const ConfigFlags& flags) {
    _impl->SetFlags(flags);
}

}  // namespace gameserver
