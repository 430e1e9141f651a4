// The wire records: field names, null and absent, maps, enumerations, refusal of records that do
// not map, and the round trip of every request record.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/JsonFields.h"
#include "engine/data/JsonOptional.h"
#include "protocol/AnalyticFoundDifferenceEvent.h"
#include "protocol/ProtocolJson.h"
#include "protocol/ServerEndpoints.h"

namespace {

using nlohmann::json;

// Reads `text` into T, writes it back and compares the documents (key order aside).
template <class T>
void ExpectRoundTrip(const std::string& text) {
    // A field that reading misses keeps its default here, and the comparison below shows it
    // whenever the text holds another value.
    T record;
    std::string error;
    ASSERT_TRUE(FromJson(text, record, error)) << error;
    // Comparing parsed documents also catches a field that the record writes but the text leaves
    // out. It cannot tell 3 from 3.0, because nlohmann compares integers and floats by value, so
    // that spelling is checked on raw text in the next test.
    EXPECT_EQ(json::parse(ToJson(record)), json::parse(text));
}

// A text has to list its record's fields in full: a string left out would be written back as null
// and break the equality. Null and empty text are separate values, so "adv_id":"" must come back
// as "" while "nickname":null stays null.
TEST(RequestRecords, EveryRequestRoundTripsWithItsFieldNames) {
    ExpectRoundTrip<ConnectRequest>(
        R"({"token":"t","adv_id":"","device":"Pixel","nickname":null,"platform":"Android 14",)"
        R"("ref_link":"","client_version":"1.2.3"})");
    ExpectRoundTrip<StartMatchRequest>(
        R"({"match_id":"0f8fad5b-d9cb-469f-a165-70867728950e","is_special":false})");
    ExpectRoundTrip<OpenHintRequest>(R"({"match_id":"m","tutorial_hint":true})");
    ExpectRoundTrip<PayMissPenaltyRequest>(R"({"match_id":null})");
    ExpectRoundTrip<FinishPictureRequest>(
        R"({"match_id":"m","picture_id":"pic_7","spent_coins_fines":10,"wrong_clicks":3,)"
        R"("spent_coins_hints":20,"g_medals":42,"hints":2,"differences_id":[0,2,5]})");
    ExpectRoundTrip<CompleteMatchRequest>(
        R"({"match_id":"m","medals_count":120,"is_win":true,"result":1,"total_differences":14,)"
        R"("total_wrong_clicks":4,"total_hints":1,"total_spent_coins_hints":10,"total_spent_coins_fines":0,)"
        R"("is_special":false})");
    ExpectRoundTrip<UpgradeVanityRequest>(R"({"id":9})");
    ExpectRoundTrip<SelectVanityRequest>(R"({"id":1,"grade_index":2})");
    ExpectRoundTrip<TakeVideoRewardRequest>(R"({"reward_type":1})");
    ExpectRoundTrip<TakeRewardRequest>(R"({"reward_id":77})");
    ExpectRoundTrip<TakeQuestRewardRequest>(R"({"quest_id":3})");
    ExpectRoundTrip<UpdateQuestGoalRequest>(R"({"goal_id":5,"goal_progress":3.0})");
    ExpectRoundTrip<CompleteTutorialStepRequest>(R"({"tutorial_step_id":110})");
    ExpectRoundTrip<ServerChangeShowRateUsRequest>(R"({"disabled":true})");
    ExpectRoundTrip<ChangeProfileDataRequest>(R"({"icon":"icon_element_4","nickname":"Ann"})");
    ExpectRoundTrip<ServerSendEmailRequest>(R"({"subject":"Hi","body":"Line 1\nLine \"2\""})");
    // The value is negative on purpose: -3600 has to keep its sign both ways.
    ExpectRoundTrip<IncrementServerTimeRequest>(R"({"seconds":-3600})");
    ExpectRoundTrip<BaseRequest>("{}");
    // The fields inside ep depend on type, so reading has to settle the kind of event before it
    // can keep them. This text and the two after it have different fields in ep; a wrong kind
    // would lose some or add others.
    ExpectRoundTrip<ServerAnalyticRequest>(
        R"({"type":"found_difference","ep":{"picture_id":"pic_1","difference_id":2,"match_id":""}})");
    ExpectRoundTrip<ServerAnalyticRequest>(
        R"({"type":"ad_finish","ep":{"placement":"","match_id":"m","g_coins":25}})");
    ExpectRoundTrip<ServerAnalyticRequest>(
        R"({"type":"loading_complete","ep":{"totalSeconds":12,"device":"d","platform":"p","client_version":"1.0.0"}})");
}

TEST(RequestRecords, UnsetStringsAreWrittenAsNullAndFloatsWithAFraction) {
    ConnectRequest connect;
    connect.token = "id-token";
    const json written = json::parse(ToJson(connect));
    // The key is checked before it is looked up: operator[] on a const json requires the key to
    // exist, and a missing field is a different failure from a null one.
    ASSERT_TRUE(written.contains("nickname"));
    EXPECT_TRUE(written["nickname"].is_null());
    EXPECT_TRUE(written["adv_id"].is_null());
    EXPECT_EQ(written["token"], "id-token");

    UpdateQuestGoalRequest goal;
    goal.goal_id = 1;
    goal.goal_progress = 3;
    // Raw text is compared because a parsed 3 and 3.0 would count as equal. A whole float keeps
    // its fraction, so 3 comes out as 3.0.
    EXPECT_EQ(ToJson(goal), R"({"goal_id":1,"goal_progress":3.0})");
    goal.goal_progress = 0.1f;
    // The digits are those a float needs. Widened to double before printing, 0.1f would come out
    // as 0.10000000149011612.
    EXPECT_EQ(ToJson(goal), R"({"goal_id":1,"goal_progress":0.1})");
}

TEST(RequestRecords, AnalyticEventCarriesTheMemberNameAndTheKindsFields) {
    auto event = std::make_shared<AnalyticFoundDifferenceEvent>();
    event->picture_id = "pic_3";
    event->difference_id = 4;
    event->match_id = "";
    // The request takes the kind as an enumerator and the event through a pointer. Writing has to
    // turn the enumerator into the name "found_difference" and still reach the fields of the
    // event's own type.
    const ServerAnalyticRequest request(AnalyticEventType::found_difference, event);
    EXPECT_EQ(
        json::parse(ToJson(request)),
        json::parse(
            R"({"type":"found_difference","ep":{"picture_id":"pic_3","difference_id":4,"match_id":""}})"));
}

TEST(Endpoints, VideoRewardAfterAnAdvertisementHasNoTrailingSlashAndAnEmptyBody) {
    EXPECT_EQ(ServerEndpoints::TAKE_VIDEO_REWARD_AFTER_AD.Path, "/api/take_video_reward");
    EXPECT_EQ(ServerEndpoints::TAKE_VIDEO_REWARD_AFTER_AD.Method, HttpMethod::Post);
    // The request record is taken from the endpoint's own type, so this follows the endpoint if it
    // is given another record. "{}" means that a default record writes no fields, not even null
    // ones.
    EXPECT_EQ(ToJson(decltype(ServerEndpoints::TAKE_VIDEO_REWARD_AFTER_AD)::RequestType{}), "{}");
    std::size_t gets = 0;
    for (const auto& endpoint : ServerEndpoints::ALL) {
        // "/api/" is five characters long. A shorter path gives a shorter substring and fails the
        // comparison without throwing, since position 0 is valid even in an empty string.
        EXPECT_EQ(endpoint.Path.substr(0, 5), "/api/");
        if (endpoint.Method == HttpMethod::Get) ++gets;
    }
    EXPECT_EQ(gets, 3u);  // version, content, profile
}

TEST(ResponseRecords, OptionalFieldsTellAbsentAndNullFromPresent) {
    ProfileResponse response;
    std::string error;
    // One text covers three states: coins is present, user_id is null, and medals, stars and
    // current_level are absent. Null and absent both leave an optional empty.
    ASSERT_TRUE(
        FromJson(R"({"status":0,"profile":{"resources":{"coins":15},"user_id":null,"server_time":12.5}})",
                 response, error))
        << error;
    // ASSERT ends the test here, because the next line dereferences the profile.
    ASSERT_TRUE(response.profile);
    const ServerProfile& profile = *response.profile;
    ASSERT_TRUE(profile.resources);
    EXPECT_EQ(profile.resources->coins, 15);
    EXPECT_FALSE(profile.resources->medals);
    EXPECT_FALSE(profile.resources->stars);
    EXPECT_FALSE(profile.user_id);
    EXPECT_FALSE(profile.current_level);
    EXPECT_FALSE(profile.allow_show_rate_us);  // not optional: absent reads as false
    EXPECT_FALSE(profile.p_levels);
    EXPECT_FALSE(profile.tutor_steps);
    // value_or turns an absent time into 0, which fails the comparison instead of reading an empty
    // optional.
    EXPECT_DOUBLE_EQ(profile.server_time.value_or(0), 12.5);
}

TEST(ResponseRecords, IntegerKeyedMapsAreObjectsWithDecimalNames) {
    ServerProfile profile;
    std::string error;
    // Member names are parsed as signed decimal integers, so "2", "1" and "-3" become the keys 2,
    // 1 and -3. An empty object still makes an entry, which is why the size is 3.
    ASSERT_TRUE(FromJson(R"({"p_levels":{"2":{"number":5,"rounds":[["a","b"]]},"1":{"rounds":[]},"-3":{}}})",
                         profile, error))
        << error;
    ASSERT_TRUE(profile.p_levels);
    ASSERT_EQ(profile.p_levels->size(), 3u);
    EXPECT_EQ(profile.p_levels->at(2).number, 5);
    EXPECT_EQ(profile.p_levels->at(2).rounds->at(0).at(1), "b");
    EXPECT_TRUE(profile.p_levels->count(1));
    EXPECT_TRUE(profile.p_levels->count(-3));
    // Writing takes the way back: the key 2 becomes the member name "2".
    EXPECT_EQ(json::parse(ToJson(profile))["p_levels"]["2"]["number"], 5);
}

TEST(ResponseRecords, UnknownFieldsAreIgnoredAndUnknownEnumerationValuesKept) {
    ContentResponse response;
    std::string error;
    // The unknown fields sit at two depths, extra beside status and future inside a list element,
    // so skipping has to work within nested records and has to pass over a whole object such as
    // {"x":[1,2]}.
    ASSERT_TRUE(
        FromJson(R"({"status":0,"extra":{"x":[1,2]},"content":{"shop_packs":[{"id":1,"shop_items":)"
                 R"([{"type":7,"count":100,"future":true}]}],"promo":[{"type":-2,"promo_positions":[]}]}})",
                 response, error))
        << error;
    const auto& item = response.content->shop_packs->at(0).shop_items->at(0);
    // The number is kept in the enumeration as it came, so 7 and -2 can be compared after a cast
    // to int. Code that switches on such a value must expect numbers without an enumerator.
    EXPECT_EQ(static_cast<int>(item.type), 7);
    EXPECT_EQ(item.count, 100);
    EXPECT_EQ(static_cast<int>(response.content->promo->at(0).type), -2);
}

struct RefusedCase {
    const char* text;
    // The text is searched for as it stands, quotes included, so 'profile.user_id' does not match
    // a longer path that merely begins that way. The last two cases look for "(document)" and
    // "parse error", as no field is involved there.
    const char* field;  // the error must name this field path
};

class RefusedResponse : public testing::TestWithParam<RefusedCase> {};

// A failed read must not leave a half-filled record. In the case with "status":0 and coins given
// as "5", the status is valid and comes first, yet the response has to keep 99 and an empty
// profile.
TEST_P(RefusedResponse, FailsAsAWholeNamingTheField) {
    ProfileResponse response;
    response.status = 99;  // left as it was on failure
    std::string error;
    EXPECT_FALSE(FromJson(GetParam().text, response, error));
    EXPECT_NE(error.find(GetParam().field), std::string::npos) << error;
    EXPECT_EQ(response.status, 99);
    EXPECT_FALSE(response.profile);
}

// Paths join members with dots, list positions with brackets and map keys as a further dotted
// part, as in profile.p_levels.4.rounds[0][1]. A map key that is no integer, such as "one", is
// reported at the map itself. 9223372036854775808.0 is 2^63, one above the largest signed 64-bit
// integer. Converting an out-of-range float to an integer is undefined in C++, so the range check
// has to come before the conversion. 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Wire, RefusedResponse,
    testing::Values(
        RefusedCase{R"({"status":"0"})", "'status'"},
        RefusedCase{R"({"status":0,"profile":{"resources":{"coins":"5"}}})", "'profile.resources.coins'"},
        RefusedCase{R"({"profile":{"tutor_steps":{"a":1}}})", "'profile.tutor_steps'"},
        RefusedCase{R"({"profile":{"p_levels":[1,2]}})", "'profile.p_levels'"},
        RefusedCase{R"({"profile":{"p_levels":{"one":{}}}})", "'profile.p_levels'"},
        RefusedCase{R"({"profile":{"user_id":3000000000}})", "'profile.user_id'"},
        RefusedCase{R"({"profile":{"user_id":-3000000000}})", "'profile.user_id'"},
        RefusedCase{R"({"profile":{"last_match_time":1.5}})", "'profile.last_match_time'"},
        RefusedCase{R"({"profile":{"is_test_user":1}})", "'profile.is_test_user'"},
        RefusedCase{R"({"profile":{"p_rewards":[{"id":1},{"id":2,"positions":[{"type":"coins"}]}]}})",
                    "'profile.p_rewards[1].positions[0].type'"},
        RefusedCase{R"({"profile":{"p_levels":{"4":{"rounds":[["a",7]]}}}})",
                    "'profile.p_levels.4.rounds[0][1]'"},
        RefusedCase{R"({"profile":{"quests":{"goals":[{"progress":1e300}]}}})",
                    "'profile.quests.goals[0].progress'"},
        // Whole numbers written as floats beyond the target's range, at both ends.
        RefusedCase{R"({"profile":{"last_match_time":9223372036854775808.0}})", "'profile.last_match_time'"},
        RefusedCase{R"({"profile":{"last_match_time":-1e19}})", "'profile.last_match_time'"},
        RefusedCase{R"({"profile":{"user_id":6e61}})", "'profile.user_id'"},
        RefusedCase{R"({"profile":{"user_id":-3000000000}})", "'profile.user_id'"},
        RefusedCase{R"([1,2])", "(document)"},
        RefusedCase{R"({"status":0,"profile":{"coins":)", "parse error"}));

// Integer fields of each width and sign, for the range checks at both ends.
struct Counters {
    std::uint32_t small = 0;
    std::uint64_t large = 0;
    std::int32_t signedSmall = 0;
};
// The function has to be in the namespace of Counters: it is declared after the headers, so their
// templates can find it only by argument-dependent lookup. engine::json is a namespace and is
// spelled out because plain json means the nlohmann type here.
void ReadJson(engine::JsonReader& reader, Counters& record) {
    engine::json::Field(reader, "small", record.small);
    engine::json::Field(reader, "large", record.large);
    engine::json::Field(reader, "signedSmall", record.signedSmall);
}

// The limits are tried from both sides: 4294967295 is 2^32 - 1 and fits small, 4294967296 does
// not; -2147483648 fits signedSmall, one less does not. A negative number for an unsigned field is
// refused, not wrapped round to a large one. The members a text leaves out raise no error.
TEST(ResponseRecords, IntegersOutsideTheirTypeAreRefused) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {R"({"small":-1})", false},
        {R"({"large":-1})", false},
        {R"({"small":4294967295})", true},
        {R"({"small":4294967296})", false},
        {R"({"signedSmall":-2147483648})", true},
        {R"({"signedSmall":-2147483649})", false},
        {R"({"signedSmall":-3000000000})", false},
        {R"({"large":9223372036854775807})", true},
    };
    for (const auto& c : cases) {
        // A new record for each case keeps a value read earlier from reaching the next one.
        Counters counters;
        std::string error;
        EXPECT_EQ(FromJson(c.text, counters, error), c.read) << c.text << " " << error;
    }
}

// Lists of integers of each width: read in one pass when every element fits, element by element
// otherwise, with the same results and the same errors either way.
struct IntegerLists {
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> ints;
    // The element type could hold up to 2^64 - 1, but the accepted range ends at
    // 9223372036854775807, the largest signed 64-bit integer, as the refusal text below shows.
    std::vector<std::uint64_t> large;
};
void ReadJson(engine::JsonReader& reader, IntegerLists& record) {
    engine::json::Field(reader, "bytes", record.bytes);
    engine::json::Field(reader, "ints", record.ints);
    engine::json::Field(reader, "large", record.large);
}

// Null reads as 0 and keeps its position, and 2.0 passes as 2 because its fraction is zero, while
// 2.5 is refused. The index in the error is that of the offending element: [255,256] fails at
// bytes[1], as 255 still fits.
TEST(ResponseRecords, IntegerListsReadWholeOrNameTheElementThatDoesNotFit) {
    struct Case {
        const char* text;
        // The texts for bytes and large in this table are refused, so a list of expected ints is
        // enough.
        std::vector<std::int32_t> ints;  // when read
        const char* error;               // when refused: the full error text
    };
    const Case cases[] = {
        {R"({"ints":[1,-2,3]})", {1, -2, 3}, nullptr},
        {R"({"ints":[null,5,null]})", {0, 5, 0}, nullptr},
        {R"({"ints":[1,2.0,-3]})", {1, 2, -3}, nullptr},
        {R"({"ints":[]})", {}, nullptr},
        {R"({"ints":[1,"2"]})", {}, "field 'ints[1]': expected an integer, found a string"},
        {R"({"ints":[1,2.5]})", {}, "field 'ints[1]': expected an integer, found a number with a fraction"},
        {R"({"ints":[2147483648]})", {}, "field 'ints[0]': number out of range [-2147483648, 2147483647]"},
        {R"({"bytes":[255,256]})", {}, "field 'bytes[1]': number out of range [0, 255]"},
        {R"({"bytes":[-1]})", {}, "field 'bytes[0]': number out of range [0, 255]"},
        {R"({"large":[9223372036854775808]})",
         {},
         "field 'large[0]': number out of range [0, 9223372036854775807]"},
        {R"({"ints":[[1]]})", {}, "field 'ints[0]': expected an integer, found a list"},
    };
    for (const auto& c : cases) {
        IntegerLists lists;
        std::string error;
        const bool read = FromJson(c.text, lists, error);
        // A null error marks a case that must be read; otherwise the whole message has to match,
        // which pins the wording and the printed range as well as the path.
        if (c.error) {
            EXPECT_FALSE(read) << c.text;
            EXPECT_EQ(error, c.error) << c.text;
        } else {
            EXPECT_TRUE(read) << c.text << " " << error;
            EXPECT_EQ(lists.ints, c.ints) << c.text;
        }
    }
    // The largest accepted values of the other two lists are read here, because the table can
    // state expected results for ints alone.
    IntegerLists lists;
    std::string error;
    ASSERT_TRUE(FromJson(R"({"bytes":[0,255],"large":[9223372036854775807]})", lists, error)) << error;
    EXPECT_EQ(lists.bytes, (std::vector<std::uint8_t>{0, 255}));
    EXPECT_EQ(lists.large, (std::vector<std::uint64_t>{9223372036854775807u}));
}

TEST(ResponseRecords, TheErrorOfABrokenTextIsValidUtf8WhateverTheBytes) {
    // Bytes that are not UTF-8, and a sequence the parser's message would cut in two.
    for (const std::string& text : {std::string("{\"status\":\xf8\x36}"), std::string("\xdc\x85z"),
                                    std::string("{\"status\": \"\xe2\x82")}) {
        // The third text ends inside a string, after two bytes of a sequence whose first byte,
        // 0xe2, announces three.
        VoidResponse response;
        std::string error;
        EXPECT_FALSE(FromJson(text, response, error));
        EXPECT_FALSE(error.empty());
        // dump() serves as the UTF-8 check: with its default error handler it throws on a string
        // that is not valid UTF-8. The cast drops the result, which is not needed.
        EXPECT_NO_THROW(static_cast<void>(nlohmann::json(error).dump())) << error;
    }
}

TEST(ResponseRecords, EnumerationOutsideItsTypeIsRefused) {
    ServerShopItem item;
    std::string error;
    // 4294967296 is 2^32. Cut down to 32 bits it would become 0 and pass for an ordinary value, so
    // the range has to be checked on the full number.
    EXPECT_FALSE(FromJson(R"({"type":4294967296})", item, error));
    EXPECT_NE(error.find("'type'"), std::string::npos) << error;
}

// A false result alone does not mean failure: a caller tells a null answer from a refused one by
// the empty error text. The error starts as "stale" to show that reading clears it.
TEST(ResponseRecords, NullAnswerIsNoRecordAndNoError) {
    VoidResponse response;
    std::string error = "stale";
    EXPECT_FALSE(FromJson("null", response, error));
    EXPECT_TRUE(error.empty());
}

TEST(ResponseRecords, NullElementsAndNullPlainFieldsReadAsZero) {
    ServerProfile profile;
    std::string error;
    ASSERT_TRUE(
        FromJson(R"({"icon":null,"allow_show_rate_us":null,"tutor_steps":[1,null,3]})", profile, error))
        << error;
    EXPECT_EQ(profile.icon, "");
    EXPECT_FALSE(profile.allow_show_rate_us);
    // The null in the middle becomes 0 and is not dropped, so later elements keep their positions.
    EXPECT_EQ(*profile.tutor_steps, (std::vector<std::int32_t>{1, 0, 3}));
}

TEST(JsonOptional, NlohmannMappingWritesNullAndReadsNullAsEmpty) {
    std::optional<int> value;
    // The parentheses matter: with braces, nlohmann may take the value as a list of one element
    // and write [null].
    EXPECT_EQ(json(value).dump(), "null");
    value = json::parse("4").get<std::optional<int>>();
    EXPECT_EQ(value, 4);
    // The variable holds 4 at this point, so the check below also shows that reading null empties
    // it.
    value = json::parse("null").get<std::optional<int>>();
    EXPECT_FALSE(value);
}

}  // namespace

namespace {

// The reader's cursor: lists entered in any order, members by name, a name given twice, names in
// the document's order, an element past the end.
TEST(Reader, ElementsInAnyOrderMembersByTheirLastValueNamesInTheDocumentsOrder) {
    // "b" is given twice with different values, so the test can tell which one Enter picks: the
    // names list both, in document order, and entering gives the last value, 2.
    engine::JsonReader reader(R"({"b":1,"list":[10,20,30],"a":"x","b":2})");
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    std::vector<std::string> names;
    for (std::string_view n : reader.MemberNames()) names.emplace_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "list", "a", "b"}));
    std::int64_t b = 0;
    // Enter moves the cursor into the member, and Leave has to bring it back before a sibling can
    // be entered.
    ASSERT_TRUE(reader.Enter("b"));
    // The two numbers are the lowest and highest values accepted, the range that a refusal would
    // name.
    reader.ReadInteger(b, 0, 10);
    reader.Leave();
    EXPECT_EQ(b, 2);
    ASSERT_TRUE(reader.Enter("list"));
    EXPECT_EQ(reader.Size(), 3u);
    std::vector<std::int64_t> read;
    // The order goes forward, back and then jumps, so the cursor cannot rely on moving ahead one
    // element at a time: 0, 1, 2, 1, 0, 2 has to give 10, 20, 30, 20, 10, 30.
    for (std::size_t i : {0u, 1u, 2u, 1u, 0u, 2u}) {
        std::int64_t v = 0;
        reader.EnterElement(i);
        reader.ReadInteger(v, 0, 100);
        reader.Leave();
        read.push_back(v);
    }
    EXPECT_EQ(read, (std::vector<std::int64_t>{10, 20, 30, 20, 10, 30}));
    // The list ends at index 2. Entering index 3 is allowed and reads as null, and it needs its
    // own Leave; the second Leave then closes the list. The final Ok() shows that this raised no
    // error.
    reader.EnterElement(3);
    EXPECT_TRUE(reader.IsNull()) << "past the end";
    reader.Leave();
    reader.Leave();
    std::string a;
    ASSERT_TRUE(reader.Enter("a"));
    reader.Read(a);
    reader.Leave();
    EXPECT_EQ(a, "x");
    EXPECT_TRUE(reader.Ok()) << reader.Error();
}

// Records for the writer's layouts: one type per N, so each keeps a layout of its own. Fields are
// listed out of name order, a name needs escaping, and some fields are listed only sometimes.
struct Inner {
    int b = 0;
    int a = 0;
};
// b is listed before a, while the expected text has a first, so nested records are put in name
// order as well.
void WriteJson(engine::JsonWriter& w, const Inner& r) {
    engine::json::Field(w, "b", r.b);
    engine::json::Field(w, "a", r.a);
}

// N is not used in the members. It makes Listed<0> and Listed<1> separate types, so a layout made
// for one cannot hide a fault in the other.
template <int N>
struct Listed {
    int zeta = 0;
    std::string quoted;
    bool extra = false;
    std::vector<Inner> items;
    std::optional<int> tail;
};
template <int N>
void WriteJson(engine::JsonWriter& w, const Listed<N>& r) {
    engine::json::Field(w, "zeta", r.zeta);
    // The name holds a quotation mark and has to come out as quo\"te, both when the layout is made
    // and when it is used again.
    engine::json::Field(w, "quo\"te", r.quoted);
    if (r.extra) engine::json::Field(w, "extra", true);
    engine::json::Field(w, "items", r.items);
    // An empty tail is left out altogether, not written as null, so the number of names changes
    // from record to record.
    if (r.tail) engine::json::Field(w, "tail", *r.tail);
}

// Writes three records in a circle, twice, starting at first: for 1 the order is 1, 2, 0, 1, 2, 0.
// The first round keeps each text and the second must repeat it, after records with other names
// have been written in between. Texts are stored by record index, so the result does not depend on
// first.
template <int N>
std::vector<std::string> WriteListedInTurn(std::size_t first) {
    const std::vector<Listed<N>> records = {
        {1, "x", false, {{2, 1}, {4, 3}}, 5},
        {2, "y", true, {}, 6},             // a name the layout does not have, midway
        {3, "", false, {}, std::nullopt},  // fewer names than the layout
    };
    std::vector<std::string> texts(records.size());
    for (std::size_t k = 0; k < 2 * records.size(); ++k) {
        const std::size_t i = (first + k) % records.size();
        const std::string text = ToJson(records[i]);
        if (k >= records.size()) {
            EXPECT_EQ(text, texts[i]) << "written again, record " << i;
        }
        texts[i] = text;
    }
    return texts;
}

// A record comes out in name order with its names escaped, whichever record of its type was
// written first (and made the layout), and alike from threads that write at the same time.
TEST(Writer, RecordsComeOutInNameOrderWhicheverRecordMadeTheirLayout) {
    const std::vector<std::string> expected = {
        R"({"items":[{"a":1,"b":2},{"a":3,"b":4}],"quo\"te":"x","tail":5,"zeta":1})",
        R"({"extra":true,"items":[],"quo\"te":"y","tail":6,"zeta":2})",
        R"({"items":[],"quo\"te":"","zeta":3})",
    };
    // Each call uses a type not written before, so its starting record makes the layout: four
    // names for record 0, five for record 1 with extra, three for record 2.
    EXPECT_EQ(WriteListedInTurn<0>(0), expected);
    EXPECT_EQ(WriteListedInTurn<1>(1), expected);
    EXPECT_EQ(WriteListedInTurn<2>(2), expected);

    std::vector<std::thread> threads;
    // The list has its full size before a thread starts and is not resized afterwards, so each
    // thread can write to its own element without a lock.
    std::vector<std::vector<std::string>> results(4);
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            // t is captured by value because the loop goes on changing it. Starting at t + round
            // makes the threads begin with different records, so they compete over which one makes
            // the layout of Listed<3>.
            for (int round = 0; round < 50; ++round) results[t] = WriteListedInTurn<3>(t + round);
        });
    // The threads must be joined before the results are read, and before the vectors they refer to
    // go out of scope.
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
