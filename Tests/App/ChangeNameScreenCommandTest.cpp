// torka screen change-name against torka serve with the demo accounts: the price pop-up's keys for an
// account whose free change is used (DEMONAME02), the free change typed by the touch script (DEMONAME01)
// and the paid one confirmed (DEMONAME02), each request told with its answer.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Runs the change-name screen for two demo accounts, one with its free change left and one that
// has used it, and checks which pop-up opens and which request goes out. The first test only opens
// the screen and reads the dump, where a pop-up that isn't open is null. The second types and
// confirms through touch scripts, then checks the log on stderr for the request and its answer and
// the dump for the state afterwards.
class ChangeNameScreenCommandTest : public DemoServerTest
{
};

TEST_F(ChangeNameScreenCommandTest, TheDumpShowsThePricePopUpOnceTheFreeChangeIsUsed)
{
    const ProgramRun shown = Screen("change-name --seconds 1 --dump", "DEMONAME02");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    EXPECT_EQ(values.at("ChangeNamePurchase").at("NeedGem"), boost::json::value(100));
    EXPECT_TRUE(values.at("ChangeName").is_null()) << "the name pop-up opens after Purchase";
    // True before anything is sent here: the account comes with its free change used, which is why
    // the price is asked first.
    EXPECT_EQ(values.at("Renamed"), boost::json::value(true));

    const ProgramRun free = Screen("change-name --seconds 1 --dump", "DEMONAME01");
    ASSERT_EQ(free.exitCode, 0) << free.err;
    const boost::json::object name = ScreenValues(free.out);
    // The other way round for the account with the free change: no price, the name pop-up at once,
    // its input already holding the valid name "Name Demo".
    EXPECT_TRUE(name.at("ChangeNamePurchase").is_null());
    EXPECT_EQ(name.at("ChangeName").at("PopupType"), boost::json::value("ChangeName"));
    EXPECT_EQ(name.at("ChangeName").at("ValidUserName"), boost::json::value(true));
    EXPECT_EQ(name.at("ChangeName").at("PurchaseChangeName"), boost::json::value(false));
    EXPECT_EQ(name.at("ChangeName").at("Input"), boost::json::value("Name Demo"));
}

TEST_F(ChangeNameScreenCommandTest, TheTouchScriptsSendTheFreeAndThePaidChange)
{
    struct Case
    {
        const char* account;
        const char* script;
        const char* sent;
    };
    // The requests are compared as text, so the order of the keys and the spacing count. UseGem
    // tells the two apart: false for the free change, true for the paid one.
    const Case cases[] = {
        {"DEMONAME01", "change_name.json", R"(send ChangeName {"ChangeName":"Renamed Demo","UseGem":false})"},
        {"DEMONAME02", "change_name_paid.json",
         R"(send ChangeName {"ChangeName":"Paid Again","UseGem":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / c.script;
        const ProgramRun run =
            Screen("change-name --touches " + Quoted(script) + " --seconds 5 --dump", c.account);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const size_t sent = run.err.find(c.sent);
        // Must stop the test here: the next search starts at this position, so the answer found is
        // one that follows the request.
        ASSERT_NE(sent, std::string::npos) << run.err;
        EXPECT_NE(run.err.find("request ChangeName → ok", sent), std::string::npos) << run.err;
        const boost::json::object values = ScreenValues(run.out);
        EXPECT_EQ(values.at("Renamed"), boost::json::value(true));
        EXPECT_TRUE(values.at("ChangeName").is_null()) << "closed after the change";
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
