// The client's one URL opener: only absolute URLs of the configured schemes open, each recorded once;
// everything else is refused and opens nothing.
#include "System/SystemFixture.h"

#include "Host/PlatformSdk.h"
#include "Scripts/System/ClientSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using namespace Torka;

// Adds nothing to the base; it gives these tests their own suite name and, through SystemFixture,
// the captured log lines.
class UrlOpenerTest : public SystemFixture
{
};

TEST_F(UrlOpenerTest, TheDefaultSchemesOpenAndEverythingElseIsRefused)
{
    // The table below is written for this default list, so the test stops here if the default
    // changes.
    ASSERT_EQ(ClientSettings{}.UrlSchemes, "http,https,mailto");
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://example.com/status", true},
        {"HTTPS://example.com/a?b=c#d", true},
        {"mailto:support@example.com", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"/maintenance/status", false},
        {"status.html", false},
        {"https:///no-host", false},
        {"https://exa mple.com", false},
        {"", false},
    };
    // The expected calls are built from the same table, in its order and with the URL's spelling
    // unchanged, "HTTPS" included.
    std::vector<std::string> opened;
    for (const auto& c : cases) {
        EXPECT_EQ(ClientSettings::OpenURL(c.url), c.opens) << c.url;
        if (c.opens)
            opened.push_back(std::string("Application.OpenURL: ") + c.url);
    }
    EXPECT_EQ(Host::PlatformSdk::Calls(), opened) << "a refused URL is never opened";
    // Each refusal is logged, by its scheme only: a URL may carry an address or a token.
    ASSERT_GE(logLines.size(), 7u);
    // Seven rows of the table are refused, and each leaves one line at the end of the log. A new
    // refused row changes this count, and rows placed before the first three shift the indexes
    // below.
    const std::vector<std::string> refusals(logLines.end() - 7, logLines.end());
    EXPECT_EQ(refusals[0], "OpenURL: refused a URL of the scheme \"javascript\"");
    EXPECT_EQ(refusals[1], "OpenURL: refused a URL of the scheme \"file\"");
    EXPECT_EQ(refusals[2], "OpenURL: refused a URL that is not absolute");
    // "alert" stands in the body of the refused script URL; the whole log is searched, not just
    // the refusals.
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find("alert"), std::string::npos) << line;
}

TEST_F(UrlOpenerTest, TheSettingChangesTheSchemesTaken)
{
    ClientSettings settings;
    // Entries may have blanks around them and be in capitals: " MAILTO" still admits "mailto:".
    // http is left out and so refused, although the default list has it.
    settings.UrlSchemes = "https, MAILTO";
    ClientSettings::SetCurrent(settings);
    EXPECT_FALSE(ClientSettings::OpenURL("http://example.com/"));
    EXPECT_TRUE(ClientSettings::OpenURL("https://example.com/"));
    EXPECT_TRUE(ClientSettings::OpenURL("mailto:help@example.com"));
    settings.UrlSchemes = "";
    ClientSettings::SetCurrent(settings);
    EXPECT_FALSE(ClientSettings::OpenURL("https://example.com/"));
    EXPECT_EQ(Host::PlatformSdk::Calls(),
              (std::vector<std::string>{"Application.OpenURL: https://example.com/",
                                        "Application.OpenURL: mailto:help@example.com"}));
}

TEST_F(UrlOpenerTest, AWellFormedAbsoluteUrlIsOneWithASchemeAndForTheWebAHost)
{
    // This check looks at the form alone and not at the configured schemes, so
    // "custom+app.v2:open" passes. A scheme may not begin with a digit, "mailto:" needs something
    // after the colon, and "https:path" lacks the host a web URL needs.
    const struct
    {
        const char* url;
        bool absolute;
    } cases[] = {{"https://example.com", true}, {"custom+app.v2:open", true}, {"2http://x", false},
                 {"//example.com/x", false},    {"mailto:", false},           {"https:path", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Host::UrlOpener::IsAbsolute(c.url), c.absolute) << c.url;
}

}  // namespace
}  // namespace TorkaTest
