// torka screen delete-account and device-link as processes: the shown digits typed by a touch script
// and confirmed delete the account; a link code asked for on a signed-in device is shown, and a signed-out
// one is asked to sign in first.
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Skips whatever is printed before the dump: the text from the first `{"layers"` to the end must
// be one JSON document, and its "values" object is returned as a copy, since the parsed document
// lives only for that statement. A document without "values" makes at() throw, which fails the
// calling test.
boost::json::object Values(const std::string& out)
{
    const std::size_t start = out.find("{\"layers\"");
    EXPECT_NE(start, std::string::npos) << out;
    // The EXPECT above only records the failure, and an ASSERT cannot be used in a function that
    // returns a value. Without this return, substr would get npos and throw.
    if (start == std::string::npos)
        return {};
    return boost::json::parse(out.substr(start)).at("values").as_object();
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, and
    // the bytes of the "→" in the searched output lie above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(AccountScreenCommandTest, TheShownDigitsTypedAndConfirmedDeleteTheAccount)
{
    // The digits are read in one process and typed in another, so both runs need the same seed:
    // the second has to ask for the digits the first one showed.
    const ProgramRun shown = RunTorka("screen delete-account --seed 3 --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = Values(shown.out);
    ASSERT_TRUE(values.contains("DeleteAccount")) << shown.out;
    const boost::json::object& deletion = values.at("DeleteAccount").as_object();
    const std::string digits(deletion.at("VerifyingDigits").as_string());
    ASSERT_EQ(digits.size(), 6u);
    EXPECT_EQ(deletion.at("Verified"), boost::json::value(false));

    OstrelTest::TempFolder temp;
    const fs::path script = temp.Path() / "delete.json";
    // The digits are spliced between two raw strings and need no escaping. The temporary stream is
    // closed at the end of this statement, so the script is complete on disk before the process
    // reads it. The expect step at 0.6 s sits between typing and tapping, so the button is checked
    // as available before it is used.
    std::ofstream(script) << (R"({"steps": [
        {"at": 0.5, "step": "type", "target": "tag:VerifyingDigitsInputBox", "text": ")" +
                              digits + R"("},
        {"at": 0.6, "step": "expect", "key": "values.DeleteAccount.AvailableDeleteAccount", "value": "true"},
        {"at": 0.7, "step": "tap", "target": "action:DeleteAccount"},
        {"at": 1.0, "step": "tap", "target": "action:OnClickYes"}]})");
    const ProgramRun deleted =
        RunTorka("screen delete-account --seed 3 --seconds 3 --touches " + Quoted(script));
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_NE(Lower(deleted.err).find("request deleteaccount → ok"), std::string::npos) << deleted.err;
}

TEST(AccountScreenCommandTest, ASignedInDeviceIsShownItsLinkCodeASignedOutOneTheSignInDialog)
{
    // The two --do actions stand in the order they are needed: the sign-in comes before the
    // request for the code.
    const ProgramRun asked =
        RunTorka("screen device-link --do signed-in=p1 --do OnRequestCode --seconds 1 --dump");
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    const boost::json::object values = Values(asked.out);
    const boost::json::object& link = values.at("DeviceLink").as_object();
    EXPECT_EQ(link.at("Mode"), boost::json::value("RequestCode"));
    ASSERT_TRUE(link.at("Code").is_string());
    EXPECT_NE(link.at("Code").as_string(), "-") << "the server's code arrived";
    EXPECT_FALSE(link.at("Code").as_string().empty());

    const ProgramRun signedOut = RunTorka("screen device-link --do OnRequestCode --seconds 1 --dump");
    ASSERT_EQ(signedOut.exitCode, 0) << signedOut.err;
    const boost::json::object out = Values(signedOut.out);
    EXPECT_EQ(out.at("Dialog"), boost::json::value("Google Play Sign-in is required to link device."));
    EXPECT_EQ(out.at("DeviceLink").at("Mode"), boost::json::value("Button"));
    // The refusal has to come before any request is sent. Searching the lowercased text finds the
    // request however its name is capitalised.
    EXPECT_EQ(Lower(signedOut.err).find("request devicelink"), std::string::npos) << signedOut.err;
}

}  // namespace
}  // namespace Torka::Test

#endif
