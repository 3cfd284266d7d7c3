// torka screen title as a process: a second login of the signed-in client, whose live session makes the
// server ask to take the account over; a touch script answers the dialog and the login goes on.
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

TEST(TitleScreenCommandTest, TheTitleAsksToTakeTheLiveSessionOverAndGoesOnWhenConfirmed)
{
    OstrelTest::TempFolder temp;
    const std::filesystem::path touches = temp.Path() / "title.json";
    std::ofstream(touches)
        << R"({"steps": [)"
           R"({"at": 1, "step": "expect", "key": "values.Confirm", "value": "true"},)"
           R"({"at": 1, "step": "expect", "key": "values.LoadingPercent", "value": "0E0"},)"
           R"({"at": 1, "step": "tap", "target": "action:OnClickYes"},)"
           R"({"at": 3, "step": "expect", "key": "values.Confirm", "value": "false"}]})";
    const ProgramRun run = RunTorka("screen title --seconds 3 --dump --touches " + Quoted(touches));
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    // The title at 600 over the blocker at 900, its new login under way.
    EXPECT_NE(run.out.find(R"("Intro":{"active":true,"depth":600)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("LobbyFunc":{"active":true,"depth":900)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("screen":"title")"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(R"("RetryConnect":true)"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace Torka::Test

#endif
