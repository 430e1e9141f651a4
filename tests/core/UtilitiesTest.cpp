/*
 * Pins the results of small static helpers for text, participant ids, time stamps, random choice
 * and colours, largely by tables of input and expected value. Bad input shows up in the result, as
 * 0, false or an empty optional, and not as an exception. The random choice takes its generator
 * from the caller, and the fixed seed makes each run draw the same numbers.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/ColorUtil.h"
#include "core/DateDimeUtil.h"
#include "core/Entry.h"
#include "core/ListExtention.h"
#include "core/StringUtil.h"
#include "core/intExtention.h"
#include "engine/log/PlatformLog.h"

TEST(StringUtil, TryToInt) {
    struct Case {
        std::optional<std::string> text;
        int defaultValue;
        int expected;
    };
    // Text that is not a number gives 0 and not the default: "1a" with default 7, absent text with
    // 9 and "" with 4 all give 0. Outer spaces and a leading plus are accepted. The lowest int
    // parses, while 2147483648 is one past the highest and gives 0.
    const Case cases[] = {{"12", 0, 12},
                          {"1a", 7, 0},
                          {" 3 ", 0, 3},
                          {std::nullopt, 9, 0},
                          {"-2147483648", 0, -2147483648},
                          {"2147483648", 5, 0},
                          {"", 4, 0},
                          {"+4", 0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(StringUtil::TryToInt(c.text, c.defaultValue), c.expected) << c.text.value_or("<none>");
}

TEST(StringUtil, IsEmail) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The ending may have two letters, as in "mail.ru", but one letter ("host.c") or four
    // ("host.info") is refused, as is a domain without a dot.
    const Case cases[] = {{"anna.k-1@mail.ru", true}, {"me@post.co.uk", true}, {"x@host.c", false},
                          {"x@host.info", false},     {"x@localhost", false},  {"@host.com", false},
                          {"a b@host.com", false},    {"a@ho st.com", false}};
    for (const auto& c : cases) EXPECT_EQ(StringUtil::IsEmail(c.text), c.ok) << c.text;
    // A hyphen within a domain part is accepted; an empty part is not, whether it comes from a
    // double dot, a final dot or a dot right after the @.
    for (const Case& c : {Case{"a@b.com", true}, Case{"a.b@c-d.ee.fg", true}, Case{"a@b..com", false},
                          Case{"a@b.com.", false}, Case{"a@b@c.com", false}, Case{"a@.com", false}})
        EXPECT_EQ(StringUtil::IsEmail(c.text), c.ok) << c.text;
    // Long input is checked, not crashed on: 60 000 characters of a name, then of a domain.
    const std::string name(60000, 'a');
    EXPECT_TRUE(StringUtil::IsEmail(name + "@host.com"));
    EXPECT_FALSE(StringUtil::IsEmail(name + "@host"));
    EXPECT_FALSE(StringUtil::IsEmail("a@" + std::string(60000, '.')));
}

TEST(Utilities, ParticipantIdsAndUnixTime) {
    EXPECT_TRUE(intExtention::IsRealPlayer(0));
    EXPECT_TRUE(intExtention::IsBot(2));
    EXPECT_FALSE(intExtention::IsValid(-1));
    EXPECT_FALSE(intExtention::IsBot(0));
    // The round trip cuts the fraction toward zero: 1.9 gives 1 and -1.9 gives -1, where rounding
    // down would give -2. The conversion in Entry keeps the fraction.
    EXPECT_EQ(DateDimeUtil::ConvertToUnixTimestamp(DateDimeUtil::ConvertFromUnixTimestamp(1.9)), 1);
    EXPECT_EQ(DateDimeUtil::ConvertToUnixTimestamp(DateDimeUtil::ConvertFromUnixTimestamp(-1.9)), -1);
    EXPECT_DOUBLE_EQ(Entry::UnixTimeStampToDateTime(0).time_since_epoch().count(), 0.0);
    EXPECT_DOUBLE_EQ(Entry::UnixTimeStampToDateTime(1.5).time_since_epoch().count(), 1.5);
}

TEST(ListExtention, GetRandom) {
    std::mt19937 gen(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ListExtention::GetRandom(std::vector<int>{7}, gen), 7);
    std::vector<std::string> lines;
    engine::ScopedLogListener listen([&](engine::LogChannel, std::string_view m) { lines.emplace_back(m); });
    EXPECT_FALSE(ListExtention::GetRandom(std::vector<int>{}, gen).has_value());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Can't find correct random item");
    std::set<int> seen;
    // With even odds the chance that 200 draws miss a given item is (2/3)^200, practically
    // nothing.
    for (int i = 0; i < 200; ++i) seen.insert(*ListExtention::GetRandom(std::vector<int>{1, 2, 3}, gen));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ColorUtil, FromHexAndSetAlpha) {
    engine::Color c;
    ASSERT_TRUE(ColorUtil::FromHex(c, "#D7D7D7"));
    // D7 is 13 * 16 + 7 = 215. Six digits leave alpha at 1; a fourth pair sets it, so 80 gives 128
    // / 255.
    EXPECT_NEAR(c.r, 215 / 255.0f, 1e-6);
    EXPECT_EQ(c.a, 1.0f);
    ASSERT_TRUE(ColorUtil::FromHex(c, "#FFFFFF80"));
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    for (const char* bad : {"FFFFFF", "#FFF", "#GGGGGG", "#FFFFFF8", ""}) {
        // The four values differ from each other and from the defaults of a parse, so a refused
        // text that had written even one channel would be noticed.
        engine::Color keep(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(ColorUtil::FromHex(keep, bad)) << bad;
        EXPECT_EQ(keep, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    }
    EXPECT_EQ(ColorUtil::SetAlpha(engine::Color(1, 0.5f, 0, 1), 0.25f), engine::Color(1, 0.5f, 0, 0.25f));
}
