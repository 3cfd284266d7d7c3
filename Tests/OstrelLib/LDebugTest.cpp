/*
 * Covers the log receivers and the version number type. LDebug keeps one static list of receivers:
 * AddLogCallback returns a token, the logging calls pass level and text to the receivers in the
 * order they were added, and RemoveLogCallback takes the token back. Since the list outlives a
 * test, each test removes what it added. The LVersion tests need no such setup and check parsing,
 * the printed forms and validity.
 */
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LVersion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using OstrelLib::LDebug;
using OstrelLib::LVersion;
using Level = LDebug::LogLevel;

TEST(LDebug, LevelsAreListed)
{
    EXPECT_EQ(static_cast<int>(Level::Info), 0);
    EXPECT_EQ(static_cast<int>(Level::Assert), 3);
    EXPECT_EQ(OstrelLib::LEnum<Level>::ToString(Level::Warning), "Warning");
}

TEST(LDebug, ReceiversAreCalledInOrderOfAdding)
{
    std::vector<std::string> calls;
    // The receiver writes to a local vector by reference, so it has to be removed before this test
    // returns.
    const auto first = LDebug::AddLogCallback([&](Level level, const std::string& msg) {
        calls.push_back("1:" + std::to_string(static_cast<int>(level)) + ":" + msg);
    });
    const auto second =
        LDebug::AddLogCallback([&](Level, const std::string& msg) { calls.push_back("2:" + msg); });
    LDebug::Log(Level::Warning, "hello");
    EXPECT_EQ(calls, (std::vector<std::string>{"1:1:hello", "2:hello"}));

    calls.clear();
    EXPECT_TRUE(LDebug::RemoveLogCallback(first));
    // A token is good for one removal; a repeated one reports false and leaves the other receiver
    // in place.
    EXPECT_FALSE(LDebug::RemoveLogCallback(first));
    LDebug::Log(Level::Info, "again");
    EXPECT_EQ(calls, (std::vector<std::string>{"2:again"}));

    EXPECT_TRUE(LDebug::RemoveLogCallback(second));
    calls.clear();
    LDebug::Log(Level::Info, "nobody");
    EXPECT_TRUE(calls.empty());
}

TEST(LDebug, DevelopmentEntryPointsReachTheReceivers)
{
    std::vector<std::string> calls;
    const auto token = LDebug::AddLogCallback([&](Level level, const std::string& msg) {
        // NameOf gives an optional name, and dereferencing it needs a level that the enum lists.
        calls.push_back(std::string(*OstrelLib::LEnum<Level>::NameOf(level)) + " " + msg);
    });
    LDebug::Log("plain");
    LDebug::Warn("{} of {}", 1, 2);
    LDebug::Error("bad {}", "row");
    // A condition that holds sends nothing, so "never" is absent from the expected calls.
    LDebug::Assert(true, "never");
    LDebug::Assert(false, "checked {}", 7);
    // Without a message of its own the assertion sends the text "Assertion failed".
    LDebug::Assert(false);
    LDebug::Break();  // no debugger attached: nothing happens
    LDebug::RemoveLogCallback(token);
    EXPECT_EQ(calls, (std::vector<std::string>{"Info plain", "Warning 1 of 2", "Error bad row",
                                               "Assert checked 7", "Assert Assertion failed"}));
}

TEST(LDebug, ReceiversCanBeAddedAndRemovedFromManyThreads)
{
    // The counter is atomic because four threads log at the same time.
    std::atomic<int> delivered{0};
    const auto keeper = LDebug::AddLogCallback([&](Level, const std::string&) { ++delivered; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                // Each round adds, logs and removes, so the receiver list changes while the other
                // threads are going through it.
                const auto token = LDebug::AddLogCallback([](Level, const std::string&) {});
                LDebug::Log(Level::Info, "x");
                EXPECT_TRUE(LDebug::RemoveLogCallback(token));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 4 threads * 200 messages: the keeper misses none while other receivers come and go. The
    // count is read after the joins, when no thread logs any more.
    EXPECT_EQ(delivered.load(), 800);
    EXPECT_TRUE(LDebug::RemoveLogCallback(keeper));
}

TEST(LVersion, Parse)
{
    struct Row
    {
        const char* text;
        LVersion expected;
    };
    // Spaces around a part are ignored and parts after the fourth are dropped. A part that is
    // missing, is not a number or does not fit in int32 becomes 0, so "1. 2 .x.7.9" gives 1, 2, 0,
    // 7. Signs are accepted.
    const Row rows[] = {
        {"1.2.3", {1, 2, 3, 0}}, {"1.2.3.4", {1, 2, 3, 4}}, {"1. 2 .x.7.9", {1, 2, 0, 7}},
        {"", {0, 0, 0, 0}},      {"..5", {0, 0, 5, 0}},     {"-1.+2.99999999999", {-1, 2, 0, 0}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LVersion::Parse(row.text), row.expected) << row.text;
}

TEST(LVersion, NamesAndValidity)
{
    // FullName leaves out a fourth part of 0, MainName stops after two parts and ToString after
    // three.
    EXPECT_EQ(LVersion::Parse("1.2.3").FullName(), "1.2.3");
    EXPECT_EQ(LVersion::Parse("1.2.3").MainName(), "1.2");
    EXPECT_EQ(LVersion::Parse("1.2.3.4").FullName(), "1.2.3.4");
    EXPECT_EQ(LVersion::Parse("1.2.3.4").ToString(), "1.2.3");
    EXPECT_FALSE(LVersion::Parse("").Valid());
    // The fourth part does not count: one of the first three has to be non-zero.
    EXPECT_FALSE(LVersion::Parse("0.0.0.5").Valid());
    EXPECT_TRUE(LVersion::Parse("0.0.1").Valid());
}

}  // namespace
