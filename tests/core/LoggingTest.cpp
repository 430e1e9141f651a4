/*
 * Checks how messages are divided between the platform log and an attached sink, and what the
 * reporting sink stores. MainLogger reads a mask through a callback and decides from it and the
 * message type where the text goes. SentryLogger is itself a sink: it collects messages as
 * breadcrumbs and writes an error to a file as one line of JSON together with them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/MainLogger.h"
#include "core/SentryLogger.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include "engine/log/PlatformLog.h"
#include "tests/support/TempDir.h"

namespace {
struct RecordingSink : ILogger {
    std::vector<std::string> crumbs;
    void Log(const std::string& m) override { crumbs.push_back(m); }
};

struct Captured {
    std::vector<std::pair<engine::LogChannel, std::string>> lines;
};
}  // namespace

TEST(MainLogger, ChannelsAndSinkFollowTheMask) {
    using T = LogErrorType;
    using C = engine::LogChannel;
    struct Case {
        std::optional<int> mask;
        T type;
        std::optional<C> channel;
        bool sink;
    };
    // Channel and sink are decided separately: with mask 1 Info reaches the platform log but not
    // the sink, and with mask 27 the same holds for Debug. Without a mask Debug reaches both,
    // while None and the cast value 3 reach neither.
    const Case cases[] = {
        {1, T::CriticalError, C::Error, false},
        {1, T::Info, C::Info, false},
        {1, T::BaseServerError, std::nullopt, false},
        {27, T::Info, C::Info, true},
        {27, T::Warning, C::Warning, true},
        {27, T::Debug, C::Info, false},
        {27, T::BaseServerError, C::Error, false},
        {std::nullopt, T::Debug, C::Info, true},
        {std::nullopt, T::BunleNetworkError, std::nullopt, false},
        {std::nullopt, T::None, std::nullopt, false},
        {std::nullopt, static_cast<T>(3), std::nullopt, false},
    };
    // The echo switch is static and so shared by the whole process, which is why it is turned on
    // again after the loop.
    engine::PlatformLog::SetEcho(false);
    for (const auto& c : cases) {
        RecordingSink sink;
        MainLogger logger(&sink);
        logger.SetMaskSource([&] { return c.mask; });
        Captured cap;
        {
            engine::ScopedLogListener listen([&](engine::LogChannel ch, std::string_view m) {
                // The listener gets a view of the text, so an owned copy is stored for the checks
                // after the callback has returned.
                cap.lines.emplace_back(ch, std::string(m));
            });
            logger.Log(c.type, "message");
        }
        const int type = static_cast<int>(c.type);
        if (c.channel) {
            ASSERT_EQ(cap.lines.size(), 1u) << "type " << type;
            EXPECT_EQ(cap.lines[0].first, *c.channel) << "type " << type;
        } else {
            EXPECT_TRUE(cap.lines.empty()) << "type " << type;
        }
        EXPECT_EQ(sink.crumbs.size(), c.sink ? 1u : 0u) << "type " << type;
    }
    engine::PlatformLog::SetEcho(true);
}

TEST(MainLogger, LogFormatGivesTheSinkTheFormattedText) {
    RecordingSink sink;
    MainLogger logger(&sink);
    logger.LogFormat(LogErrorType::Info, "Complete tutorial step {0}", {"5"});
    ASSERT_EQ(sink.crumbs.size(), 1u);
    EXPECT_EQ(sink.crumbs[0], "Complete tutorial step 5");
    // {1} takes "b" and {0} takes "a"; {2} has no argument and stays as written.
    EXPECT_EQ(MainLogger::Format("{1}-{0}-{2}", {"a", "b"}), "b-a-{2}");
    // Placeholders too large for any integer stay as written.
    for (const char* big : {"{4294967296}", "{18446744073709551616}", "{99999999999999999999999999}"})
        EXPECT_EQ(MainLogger::Format(std::string("x") + big + "{0}", {"a"}), std::string("x") + big + "a");
}

TEST(SentryLogger, ErrorMessagesBecomeReportsWithTheBreadcrumbsSoFar) {
    const test::TempDir dir{"dovetide-reports"};
    const auto file = dir / "reports.jsonl";
    {
        // Both loggers end with this scope, before the report file is opened for reading.
        SentryLogger sentry("https://key@reports.example/1", file);
        MainLogger logger(&sentry);
        for (int i = 0; i < 150; ++i) logger.Log(LogErrorType::Info, "step " + std::to_string(i));
        logger.Log(LogErrorType::CriticalError, "configuration not loaded");
        EXPECT_EQ(sentry.Breadcrumbs().size(), SentryLogger::MAX_BREADCRUMBS);
        // The oldest messages make room for new ones: with "step 50" in front, steps 0 to 49 have
        // been dropped.
        EXPECT_EQ(sentry.Breadcrumbs().front(), "step 50");
        // The 150 Info messages leave breadcrumbs only; the single CriticalError makes the one
        // report.
        EXPECT_EQ(sentry.ReportCount(), 1u);
    }
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    auto report = nlohmann::json::parse(line);
    EXPECT_EQ(report["message"], "configuration not loaded");
    EXPECT_EQ(report["breadcrumbs"].size(), SentryLogger::MAX_BREADCRUMBS);
    // The breadcrumbs in the report end with the last message before the error, whose own text is
    // held in the message field.
    EXPECT_EQ(report["breadcrumbs"].back(), "step 149");
}
