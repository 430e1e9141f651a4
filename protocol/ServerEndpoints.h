/*
 * Ties each server call to its HTTP method, its path and, through template parameters, the types
 * of its body and answer, so code that takes both types from the constant keeps them matched to
 * the path at compile time. The constants have different types and cannot sit in one array, so ALL
 * copies the method and path of each into the untyped EndpointInfo, which makes them iterable at
 * run time. Everything is constexpr and holds no state, so order of initialisation plays no part.
 * A new endpoint takes two edits: the constant, and a row in ALL with the array size raised.
 */
#pragma once
// The game server's endpoints: method, path (appended to the server's base address) and the records
// of the request body and of the answer. A GET has no body (NoRequestBody).
//
//   using E = decltype(ServerEndpoints::START_MATCH);
//   E::RequestType request;   // StartMatchRequest
//   E::ResponseType answer;   // VoidResponse

#include <array>
#include <string_view>

#include "protocol/BaseRequest.h"
#include "protocol/ChangeProfileDataRequest.h"
#include "protocol/ClientVersionResponse.h"
#include "protocol/CompleteMatchRequest.h"
#include "protocol/CompleteTutorialStepRequest.h"
#include "protocol/ConnectRequest.h"
#include "protocol/ConnectResponse.h"
#include "protocol/ContentResponse.h"
#include "protocol/FinishPictureRequest.h"
#include "protocol/GrantShopPackRequest.h"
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

// Get is the first member and therefore the zero value, so a value-initialised method reads as Get
// and not as unset.
enum class HttpMethod { Get, Post };

// The body of a GET: none.
struct NoRequestBody {};

// Request and Response appear in no data member; they travel in the type alone and cost nothing at
// run time. The type does not identify an endpoint: RESET_LOSE_TIMER and RESET_PROGRESS are both
// Endpoint<BaseRequest, VoidResponse>, and only Path tells them apart. Aliases stay reachable
// through decltype of a constant even though that type is const.
template <class Request, class Response>
struct Endpoint {
    using RequestType = Request;
    using ResponseType = Response;
    // The template does not tie the method to Request. The constants keep that pairing themselves:
    // each Get uses NoRequestBody, each Post names a record.
    HttpMethod Method;
    // A view and not a copy, so the text must outlive the endpoint; the string literals below last
    // for the whole program. Each path starts with a slash, so plain joining needs a base address
    // without a final one. The final slash is significant: two of the video reward paths differ in
    // nothing else, and trimming it would merge them.
    std::string_view Path;
};

// The part of an endpoint that remains once its record types are dropped. In ALL the array size is
// written by hand: one row too many fails to compile, but one row too few compiles and leaves a
// last entry with Get and an empty path.
struct EndpointInfo {
    HttpMethod Method;
    std::string_view Path;
};

namespace ServerEndpoints {
// GetClientVersionAndCountryCode
inline constexpr Endpoint<NoRequestBody, ClientVersionResponse> VERSION{HttpMethod::Get, "/api/version/"};
// Connect (sign-in)
inline constexpr Endpoint<ConnectRequest, ConnectResponse> CONNECT{HttpMethod::Post, "/api/auth/firebase/"};
// GetContent
inline constexpr Endpoint<NoRequestBody, ContentResponse> CONTENT{HttpMethod::Get, "/api/content/"};
// GetProfile and the profile sync
inline constexpr Endpoint<NoRequestBody, ProfileResponse> PROFILE{HttpMethod::Get, "/api/profile/"};
// From here on every endpoint is a Post, and all but TAKE_QUEST_REWARD are answered with a
// VoidResponse.
inline constexpr Endpoint<StartMatchRequest, VoidResponse> START_MATCH{HttpMethod::Post, "/api/start_match/"};
inline constexpr Endpoint<OpenHintRequest, VoidResponse> OPEN_HINT{HttpMethod::Post, "/api/open_hint/"};
inline constexpr Endpoint<PayMissPenaltyRequest, VoidResponse> PAY_MISS_PENALTY{HttpMethod::Post,
                                                                                "/api/pay_miss_penalty/"};
inline constexpr Endpoint<FinishPictureRequest, VoidResponse> FINISH_PICTURE{HttpMethod::Post,
                                                                             "/api/finish_picture/"};
inline constexpr Endpoint<CompleteMatchRequest, VoidResponse> COMPLETE_MATCH{HttpMethod::Post,
                                                                             "/api/complete_match/"};
// BaseRequest itself is the body when a call has no fields of its own to add.
inline constexpr Endpoint<BaseRequest, VoidResponse> RESET_LOSE_TIMER{HttpMethod::Post,
                                                                      "/api/reset_lose_timer/"};
// The path is not derived from the constant's name: here it ends in "_item", which the name lacks.
// Renaming a constant leaves the wire unchanged, while editing the string changes the address
// called.
inline constexpr Endpoint<UpgradeVanityRequest, VoidResponse> UPGRADE_VANITY{HttpMethod::Post,
                                                                             "/api/upgrade_vanity_item/"};
inline constexpr Endpoint<SelectVanityRequest, VoidResponse> SELECT_VANITY{HttpMethod::Post,
                                                                           "/api/select_vanity_item/"};
// after a rewarded video: no trailing slash
inline constexpr Endpoint<BaseRequest, VoidResponse> TAKE_VIDEO_REWARD_AFTER_AD{HttpMethod::Post,
                                                                                "/api/take_video_reward"};
// with a reward type
inline constexpr Endpoint<TakeVideoRewardRequest, VoidResponse> TAKE_VIDEO_REWARD{HttpMethod::Post,
                                                                                  "/api/take_video_reward/"};
inline constexpr Endpoint<TakeRewardRequest, VoidResponse> TAKE_REWARD{HttpMethod::Post, "/api/take_reward/"};
// The one reward call here with its own answer record, so a caller has to parse
// TakeQuestRewardResponse instead of treating the answer as void.
inline constexpr Endpoint<TakeQuestRewardRequest, TakeQuestRewardResponse> TAKE_QUEST_REWARD{
    HttpMethod::Post, "/api/take_quest_reward/"};
inline constexpr Endpoint<UpdateQuestGoalRequest, VoidResponse> UPDATE_QUEST_GOAL{HttpMethod::Post,
                                                                                  "/api/update_quest_goal/"};
// The path is shorter than the name: it says "complete_tutorial" although the request type is for
// a step.
inline constexpr Endpoint<CompleteTutorialStepRequest, VoidResponse> COMPLETE_TUTORIAL_STEP{
    HttpMethod::Post, "/api/complete_tutorial/"};
inline constexpr Endpoint<BaseRequest, VoidResponse> SHOW_CHANGE_LEAGUE_POPUP{
    HttpMethod::Post, "/api/show_change_league_popup/"};
inline constexpr Endpoint<ServerChangeShowRateUsRequest, VoidResponse> CHANGE_SHOW_RATE_US{
    HttpMethod::Post, "/api/change_show_rate_us/"};
// Name and path use different words here, so search for "profile_update" when matching server
// traffic to this constant.
inline constexpr Endpoint<ChangeProfileDataRequest, VoidResponse> CHANGE_PROFILE_DATA{HttpMethod::Post,
                                                                                      "/api/profile_update/"};
inline constexpr Endpoint<ServerSendEmailRequest, VoidResponse> SEND_EMAIL{HttpMethod::Post,
                                                                           "/api/send_email/"};
inline constexpr Endpoint<IncrementServerTimeRequest, VoidResponse> INCREMENT_SERVER_TIME{
    HttpMethod::Post, "/api/inc_server_time/"};
inline constexpr Endpoint<BaseRequest, VoidResponse> RESET_PROGRESS{HttpMethod::Post, "/api/reset_progress/"};
// analytics
inline constexpr Endpoint<ServerAnalyticRequest, VoidResponse> SEND_EVENT{HttpMethod::Post,
                                                                          "/api/send_event/"};
// The desktop's test store: a shop pack's coins, for test users only (the phones pay through their
// stores, which this server does not know).
inline constexpr Endpoint<GrantShopPackRequest, VoidResponse> GRANT_SHOP_PACK{HttpMethod::Post,
                                                                              "/api/grant_shop_pack/"};

// Every endpoint, in the order above.
inline constexpr std::array<EndpointInfo, 26> ALL{{
    {VERSION.Method, VERSION.Path},
    {CONNECT.Method, CONNECT.Path},
    {CONTENT.Method, CONTENT.Path},
    {PROFILE.Method, PROFILE.Path},
    {START_MATCH.Method, START_MATCH.Path},
    {OPEN_HINT.Method, OPEN_HINT.Path},
    {PAY_MISS_PENALTY.Method, PAY_MISS_PENALTY.Path},
    {FINISH_PICTURE.Method, FINISH_PICTURE.Path},
    {COMPLETE_MATCH.Method, COMPLETE_MATCH.Path},
    {RESET_LOSE_TIMER.Method, RESET_LOSE_TIMER.Path},
    {UPGRADE_VANITY.Method, UPGRADE_VANITY.Path},
    {SELECT_VANITY.Method, SELECT_VANITY.Path},
    {TAKE_VIDEO_REWARD_AFTER_AD.Method, TAKE_VIDEO_REWARD_AFTER_AD.Path},
    {TAKE_VIDEO_REWARD.Method, TAKE_VIDEO_REWARD.Path},
    {TAKE_REWARD.Method, TAKE_REWARD.Path},
    {TAKE_QUEST_REWARD.Method, TAKE_QUEST_REWARD.Path},
    {UPDATE_QUEST_GOAL.Method, UPDATE_QUEST_GOAL.Path},
    {COMPLETE_TUTORIAL_STEP.Method, COMPLETE_TUTORIAL_STEP.Path},
    {SHOW_CHANGE_LEAGUE_POPUP.Method, SHOW_CHANGE_LEAGUE_POPUP.Path},
    {CHANGE_SHOW_RATE_US.Method, CHANGE_SHOW_RATE_US.Path},
    {CHANGE_PROFILE_DATA.Method, CHANGE_PROFILE_DATA.Path},
    {SEND_EMAIL.Method, SEND_EMAIL.Path},
    {INCREMENT_SERVER_TIME.Method, INCREMENT_SERVER_TIME.Path},
    {RESET_PROGRESS.Method, RESET_PROGRESS.Path},
    {SEND_EVENT.Method, SEND_EVENT.Path},
    {GRANT_SHOP_PACK.Method, GRANT_SHOP_PACK.Path},
}};
}  // namespace ServerEndpoints
