/*
 * Turns HTTP requests into operations on a player's state and their results into JSON answers.
 * Register binds the endpoints; most go through ServePlayer, which authorizes the caller, parses
 * the body, checks the required fields and passes a lambda to AnswerPlayer. That runs the lambda
 * through PlayerTransactions and sends the response record together with the profile it got back.
 * SignIn starts without a known player and Content wraps a large ready-made text, so both do part
 * of this themselves. A step that fails has already written its error answer, so its caller must
 * return without touching the response again.
 */
#include "gameserver/ApiRoutes.h"

#include <cmath>
#include <type_traits>

#include "gameserver/HttpAnswers.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"

namespace gameserver {

namespace {

// Tests only that the optional holds a value: an empty string sent as match_id passes here and is
// left to the rules.
template <class T>
bool Require(const std::optional<T>& field, const char* name, httplib::Response& res) {
    if (field) return true;
    Answer(res, 400, kBadRequest, std::string(name) + " is required");
    return false;
}

// Fields a request cannot go without: missing, the body is malformed (HTTP 400).
template <class T>
bool Complete(const T&, httplib::Response&) {
    // The fallback for records with nothing mandatory. Overload resolution prefers the plain
    // functions below for their own record types, so a record that gains a mandatory field needs
    // an overload of its own; without one the check passes silently.
    return true;
}
// The START_MATCH handler dereferences match_id without testing it, which is defined only because
// this check ran first.
bool Complete(const StartMatchRequest& r, httplib::Response& res) {
    return Require(r.match_id, "match_id", res);
}
// The COMPLETE_MATCH handler relies on this in the same way, both for comparing with the running
// match and for the store lookup.
bool Complete(const CompleteMatchRequest& r, httplib::Response& res) {
    return Require(r.match_id, "match_id", res);
}

}  // namespace

// Parts is copied, but its members are references: the objects behind them must outlive this one
// and the handlers registered from it.
ApiRoutes::ApiRoutes(Parts parts) : _p(parts) {}

// Binds one handler and notes the endpoint in _served, so that list follows the order of the calls
// in Register. A method other than Get is registered as a POST.
template <class Request, class Response, class Handler>
void ApiRoutes::Serve(Transport& http, const Endpoint<Request, Response>& endpoint, Handler handler) {
    const std::string path(endpoint.Path);
    if (endpoint.Method == HttpMethod::Get) {
        http.Get(path, handler);
    } else {
        http.Post(path, handler);
    }
    _served.push_back(EndpointInfo{endpoint.Method, endpoint.Path});
}

// Runs `op` for the player and sends `response` with the profile. Run receives both the record and
// the profile text and works on them before they are serialized, so fields set by the caller
// beforehand, such as the access token of a sign-in, go out in the same answer. When Run returns
// false neither is sent, only the HTTP 500.
template <class Response>
void ApiRoutes::AnswerPlayer(int player, httplib::Response& res, const PlayerTransactions::Operation& op,
                             Response response) {
    std::string profile;
    if (!_p.players.Run(player, op, response, profile)) {
        Answer(res, 500, 500, "the player's state could not be read or stored");
        return;
    }
    res.status = 200;
    SetJson(res, WithProfile(RecordText(response), profile));
}

// A route of a signed-in player whose body is the endpoint's request record (none for a GET):
// `op(state, record, now, player)` or, for a record without fields, `op(state, now)`.
template <class Request, class Response, class Op>
void ApiRoutes::ServePlayer(Transport& http, const Endpoint<Request, Response>& endpoint, Op op) {
    // The handler outlives this call, so it holds its own copy of `op`; `this` is kept as a
    // pointer and must stay valid while the transport serves requests.
    Serve(http, endpoint, [this, op](const httplib::Request& req, httplib::Response& res) {
        const int player = _p.auth.Authorize(req, res);
        // Zero is no player: Authorize has already answered with 401 or 429.
        if (!player) return;
        // Chosen at compile time, because the two kinds of `op` take different arguments and the
        // branch not taken would not compile for the other kind.
        if constexpr (std::is_same_v<Request, NoRequestBody> || std::is_same_v<Request, BaseRequest>) {
            // A BaseRequest body is still parsed, so a malformed one is refused, but its content
            // is not passed to the operation.
            if constexpr (std::is_same_v<Request, BaseRequest>) {
                BaseRequest record;
                if (!ParseBody(req, res, record)) return;
            }
            AnswerPlayer<Response>(player, res, op);
        } else {
            Request record;
            if (!ParseBody(req, res, record) || !Complete(record, res)) return;
            // Adapts the four-argument `op` to the (state, now) form of an Operation. The record
            // and the player id are captured by reference, so the adapter is valid only within
            // this request.
            AnswerPlayer<Response>(player, res,
                                   [&](PlayerState& s, double now) { return op(s, record, now, player); });
        }
    });
}

void ApiRoutes::Register(Transport& http) {
    namespace E = ServerEndpoints;
    // The lambdas below capture these references by reference, which binds them to the Rules and
    // Store objects themselves and not to this function's locals, so they stay valid after
    // Register returns.
    Rules& rules = _p.rules;
    Store& store = _p.store;

    // Answers before any sign-in, so only the address's budget applies, and no profile is attached
    // because there is no player.
    Serve(http, E::VERSION, [this](const httplib::Request& req, httplib::Response& res) {
        if (!_p.auth.AllowAddress(req, res)) return;
        ClientVersionResponse response;
        response.client_version = _p.options.minClientVersion;
        response.country_code = _p.options.countryCode;
        res.set_content(RecordText(response), kJsonType);
    });
    Serve(http, E::CONNECT,
          [this](const httplib::Request& req, httplib::Response& res) { SignIn(req, res); });
    Serve(http, E::CONTENT, [this](const httplib::Request& req, httplib::Response& res) {
        // Content is called only for a nonzero player; otherwise Authorize has written the answer.
        if (const int player = _p.auth.Authorize(req, res)) Content(player, res);
    });
    // With no operation to run, the answer is the response record and the current profile. A null
    // `op` compiles only for endpoints whose request has no fields of its own.
    ServePlayer(http, E::PROFILE, nullptr);
    ServePlayer(http, E::START_MATCH,
                [&rules, &store](PlayerState& s, const StartMatchRequest& r, double now, int) {
                    // Read from the last commit; a match of the same id committed meanwhile is refused by
                    // the commit.
                    if (store.Match(*r.match_id))
                        return Outcome::Refused(kBadRequest, "the match id was used before");
                    return rules.StartMatch(s, *r.match_id, r.is_special, now);
                });
    // match_id is not mandatory here: a missing one reaches the rules as an empty string, and they
    // decide what it means. The penalty and picture routes below do the same.
    ServePlayer(http, E::OPEN_HINT, [&rules](PlayerState& s, const OpenHintRequest& r, double, int) {
        return rules.OpenHint(s, r.match_id.value_or(""), r.tutorial_hint);
    });
    ServePlayer(http, E::PAY_MISS_PENALTY,
                [&rules](PlayerState& s, const PayMissPenaltyRequest& r, double, int) {
                    return rules.PayMissPenalty(s, r.match_id.value_or(""));
                });
    ServePlayer(http, E::FINISH_PICTURE,
                [&rules](PlayerState& s, const FinishPictureRequest& r, double now, int) {
                    // Bounds the client's list before the rules go through it: 256 entries pass,
                    // 257 are refused.
                    if (r.differences_id.size() > 256)
                        return Outcome::Refused(kBadRequest, "differences_id too long");
                    return rules.FinishPicture(s, r.match_id.value_or(""), r.picture_id.value_or(""),
                                               r.g_medals, r.differences_id, r.hints, r.wrong_clicks, now);
                });
    ServePlayer(
        http, E::COMPLETE_MATCH,
        [&rules, &store](PlayerState& s, const CompleteMatchRequest& r, double now, int player) {
            // The running match is stored with the state (same level, not completed), so
            // only another id needs the table. Read inside the player's lock, so a repeated
            // completion sees the first one.
            const auto row = s.hasMatch && s.match.id == *r.match_id
                                 ? std::optional(MatchRow{s.match.id, player, s.match.level, false, -1})
                                 : store.Match(*r.match_id);
            // A row built from the running match carries this player's id and passes. For a row
            // from the table, an unknown match and another player's match get the same answer, so
            // the caller can't tell which it was.
            if (!row || row->playerId != player) return Outcome::Refused(kUnknownReference, "no such match");
            return rules.CompleteMatch(s, *row, r.medals_count, r.is_win, r.result, r.total_differences, now);
        });
    ServePlayer(http, E::RESET_LOSE_TIMER,
                [&rules](PlayerState& s, double now) { return rules.ResetLoseTimer(s, now); });
    ServePlayer(http, E::UPGRADE_VANITY,
                [&rules](PlayerState& s, const UpgradeVanityRequest& r, double, int) {
                    return rules.UpgradeVanity(s, r.id);
                });
    ServePlayer(http, E::SELECT_VANITY, [&rules](PlayerState& s, const SelectVanityRequest& r, double, int) {
        return rules.SelectVanity(s, r.id, r.grade_index);
    });
    // The reward type is fixed at 1 because this endpoint's request carries none; the next route
    // takes it from the client.
    ServePlayer(http, E::TAKE_VIDEO_REWARD_AFTER_AD,
                [&rules](PlayerState& s, double) { return rules.TakeVideoReward(s, 1); });
    ServePlayer(http, E::TAKE_VIDEO_REWARD,
                [&rules](PlayerState& s, const TakeVideoRewardRequest& r, double, int) {
                    return rules.TakeVideoReward(s, r.reward_type);
                });
    ServePlayer(http, E::TAKE_REWARD, [&rules](PlayerState& s, const TakeRewardRequest& r, double, int) {
        return rules.TakeReward(s, r.reward_id);
    });
    ServePlayer(http, E::TAKE_QUEST_REWARD,
                [&rules](PlayerState& s, const TakeQuestRewardRequest& r, double, int) {
                    return rules.TakeQuestReward(s, r.quest_id);
                });
    ServePlayer(http, E::UPDATE_QUEST_GOAL,
                [&rules](PlayerState& s, const UpdateQuestGoalRequest& r, double, int) {
                    return rules.UpdateQuestGoal(s, r.goal_id, r.goal_progress);
                });
    ServePlayer(http, E::COMPLETE_TUTORIAL_STEP,
                [&rules](PlayerState& s, const CompleteTutorialStepRequest& r, double, int) {
                    return rules.CompleteTutorial(s, r.tutorial_step_id);
                });
    ServePlayer(http, E::SHOW_CHANGE_LEAGUE_POPUP,
                [&rules](PlayerState& s, double) { return rules.ShowChangeLeaguePopup(s); });
    ServePlayer(http, E::CHANGE_SHOW_RATE_US,
                [&rules](PlayerState& s, const ServerChangeShowRateUsRequest& r, double, int) {
                    return rules.ChangeShowRateUs(s, r.disabled);
                });
    ServePlayer(http, E::CHANGE_PROFILE_DATA,
                [&rules](PlayerState& s, const ChangeProfileDataRequest& r, double, int) {
                    // A missing icon or nickname is passed on as an empty string, so the rules see
                    // no difference between absent and empty.
                    return rules.UpdateProfile(s, r.icon.value_or(""), r.nickname.value_or(""));
                });
    ServePlayer(http, E::SEND_EMAIL,
                [this, &store](PlayerState& s, const ServerSendEmailRequest& r, double now, int player) {
                    // Missing texts become empty ones: an absent subject is accepted, while an
                    // absent body fails the check below just as an empty one does.
                    const std::string subject = r.subject.value_or("");
                    const std::string body = r.body.value_or("");
                    if (subject.size() > 1000 || body.empty() || body.size() > 16000)
                        return Outcome::Refused(kBadRequest,
                                                "subject up to 1000 bytes and a body of 1 to 16000 bytes");
                    // The day of the real clock: a test user's moves of the clock do not refill it.
                    const double real = now - static_cast<double>(s.timeModifier);
                    // Rounds down to the start of the day in seconds. With now = 200000 and
                    // timeModifier = 90000, real is 110000, floor(110000 / 86400) is 1 and
                    // counting starts at 86400; without the subtraction it would start at 172800,
                    // a day later.
                    const auto sent = store.Emails(player, std::floor(real / 86400) * 86400);
                    // A count that cannot be read refuses the e-mail, so a failing store does not
                    // lift the limits.
                    if (!sent) return Outcome::Refused(kNotAllowed, "the e-mails sent cannot be counted now");
                    // The count excludes the e-mail being sent: with a limit of 3, a count of 2
                    // passes and a count of 3 is refused.
                    if (sent->since >= _p.options.emailsPerDay)
                        return Outcome::Refused(kNotAllowed, "no e-mail left today");
                    // Besides the daily count, the total size is bounded. With a limit of 20000
                    // and 15000 bytes already there, 5000 more bytes just fit and 5001 do not.
                    if (sent->bytes + static_cast<std::int64_t>(subject.size() + body.size()) >
                        _p.options.emailBytesPerPlayer)
                        return Outcome::Refused(kNotAllowed,
                                                "the player's e-mails take all the room they may");
                    // The e-mail is not written here: it travels in the outcome, to be stored by
                    // the transaction that runs this operation.
                    Outcome outcome;
                    outcome.write.email = std::make_pair(subject, body);
                    return outcome;
                });
    ServePlayer(http, E::INCREMENT_SERVER_TIME,
                [&rules](PlayerState& s, const IncrementServerTimeRequest& r, double, int) {
                    return rules.IncrementServerTime(s, r.seconds);
                });
    // Uses the server's own clock instead of the operation's `now`, which includes the player's
    // timeModifier.
    ServePlayer(http, E::RESET_PROGRESS,
                [this, &rules](PlayerState& s, double) { return rules.ResetProgress(s, _p.time.Unix()); });
    ServePlayer(http, E::SEND_EVENT,
                [&rules](PlayerState& s, const ServerAnalyticRequest& r, double now, int) {
                    // A missing type and an unrecognized one both end as nullopt and get the same
                    // refusal.
                    const auto type = r.type ? ParseAnalyticEventType(*r.type) : std::nullopt;
                    if (!type) return Outcome::Refused(kBadRequest, "unknown event type");
                    if (!r.ep) return Outcome::Refused(kBadRequest, "ep is required");
                    Outcome outcome;
                    // A find of the running match: the referee's record takes it (or refuses it, and the
                    // event is not kept either: a refused find counts for nothing).
                    if (*type == AnalyticEventType::found_difference) {
                        // `ep` points to a base record whose real type depends on what was sent;
                        // the cast gives null when that is not a find, even though the event's
                        // type says so.
                        const auto* find = dynamic_cast<const AnalyticFoundDifferenceEvent*>(r.ep.get());
                        if (!find)
                            return Outcome::Refused(kBadRequest, "a found_difference event needs its record");
                        outcome = rules.Find(s, find->match_id.value_or(""), find->picture_id.value_or(""),
                                             find->difference_id, now);
                        if (outcome.status != kOk) return outcome;
                    }
                    engine::JsonWriter writer;
                    writer.BeginObject();
                    r.ep->WriteFields(writer);
                    writer.EndObject();
                    // Added to the outcome that Find may already have filled, so the find and its
                    // event are handed to the transaction together. Starting from a new Outcome
                    // here would lose what Find asked to write.
                    outcome.write.event = std::make_pair(*r.type, writer.Take());
                    return outcome;
                });
    ServePlayer(http, E::GRANT_SHOP_PACK,
                [&rules](PlayerState& s, const GrantShopPackRequest& r, double, int) {
                    return rules.GrantShopPack(s, r.pack_id);
                });
}

// Cannot use AnswerPlayer, since the catalogue is inserted as raw text and not as a field of a
// response record. It repeats the same steps by hand: run the operation, answer 500 on failure,
// then attach the profile.
void ApiRoutes::Content(int player, httplib::Response& res) {
    BaseResponse header;
    std::string profile;
    // The answer gives the client the served list: pictures of its newest batch may be dealt to it
    // from now on (a picture added after a client read the list would be one it cannot play).
    const PlayerTransactions::Operation given = [&](PlayerState& s, double) {
        Outcome outcome;
        // The sense is inverted: profileKept is false exactly when ContentGiven returns true.
        outcome.profileKept = !_p.rules.ContentGiven(s);
        return outcome;
    };
    if (!_p.players.Run(player, given, header, profile)) {
        Answer(res, 500, 500, "the player's state could not be read or stored");
        return;
    }
    // The catalogue's text is made once per catalogue read and set in as it is.
    const std::string& text = _p.content.WireText();
    engine::JsonWriter writer;
    // Reserves the catalogue's size plus 4096 bytes for the key, the header fields and the braces,
    // so the large text need not be copied again as the buffer grows.
    writer.Reserve(text.size() + 4096);
    writer.BeginObject();
    writer.Key("content");
    writer.Raw(text);
    // Writes the header's fields into the object already open, so they stand beside "content" and
    // not nested under a key.
    WriteJson(writer, header);
    writer.EndObject();
    SetJson(res, WithProfile(writer.Take(), profile));
}

// Exchanges an identity token for a bearer token. The order matters: the address's budget is spent
// before the body is parsed, and the identity's budget only once the token has proved the uid, so
// a token that fails verification costs no identity its sign-ins.
void ApiRoutes::SignIn(const httplib::Request& req, httplib::Response& res) {
    if (!_p.auth.AllowAddress(req, res)) return;
    ConnectRequest record;
    if (!ParseBody(req, res, record)) return;
    const auto uid = record.token ? _p.identity.VerifyToken(*record.token) : std::nullopt;
    if (!uid) {
        Warn("sign-in refused: identity token missing, forged or expired");
        Answer(res, 401, 401, "the identity token is missing, forged or expired");
        return;
    }
    if (!_p.auth.AllowSignIn(*uid, req, res)) return;
    // Gives the player's id and whether the player was created by this call, which the client
    // receives as is_new_user.
    const auto player = _p.players.PlayerOf(*uid);
    if (!player) {
        Answer(res, 500, 500, "the player could not be stored");
        return;
    }
    ConnectResponse response;
    response.access_token = _p.auth.IssueToken(player->id);
    // An empty token is IssueToken's sign that the store refused it; sending it on would give the
    // client a session that no later request could use.
    if (response.access_token.empty()) {
        Answer(res, 500, 500, "the session could not be stored");
        return;
    }
    response.content_version = _p.content.Version();
    response.user_id = player->id;
    response.is_new_user = player->created;
    // No operation is needed: the transaction only supplies the profile for the answer. The record
    // is moved because it is not used afterwards.
    AnswerPlayer(player->id, res, nullptr, std::move(response));
}

}  // namespace gameserver
