// The call log of the recording stand-ins: calls in order, counted by value, cleared without losing the
// sink, and the sink told each call as it is recorded, also one it records itself.
#include "Externals/OstrelLib/CallLog.h"

#include <gtest/gtest.h>

namespace {

using OstrelLib::CallLog;
using Calls = std::vector<std::string>;

TEST(CallLogTest, RecordsInOrderCountsByValueAndClears)
{
    CallLog log;
    EXPECT_TRUE(log.empty());
    for (const char* call : {"Show", "SetScore blue 1", "Show", "Hide"})
        log.Record(call);
    EXPECT_EQ(log, (Calls{"Show", "SetScore blue 1", "Show", "Hide"}));
    EXPECT_EQ(log.Count("Show"), 2);
    EXPECT_EQ(log.Count("SetScore blue"), 0);  // whole calls only
    EXPECT_EQ(log.back(), "Hide");
    log.Clear();
    EXPECT_TRUE(log.Calls().empty());
    EXPECT_EQ(log.Count("Show"), 0);
}

TEST(CallLogTest, TheSinkHearsEveryCallAfterItIsRecordedAndStaysOverAClear)
{
    CallLog log;
    log.Record("before");
    Calls heard;
    log.SetSink([&](const std::string& call) {
        heard.push_back(call + " #" + std::to_string(log.size()));
        // A sink may record into the log it hears.
        if (call == "echo")
            log.Record("echoed");
    });
    log.Record("one");
    log.Clear();
    log.Record("echo");
    EXPECT_EQ(heard, (Calls{"one #2", "echo #1", "echoed #2"}));
    EXPECT_EQ(log, (Calls{"echo", "echoed"}));
    log.SetSink({});
    log.Record("unheard");
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
