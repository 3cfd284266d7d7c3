// The content introduction over the lobby fixture: the faction's pages first, the day it was shown, the
// page press and closing, paging with its indicators, and pictures from a loopback web server of the
// test's own (only web addresses, at most 4 MiB, PNG only).
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/AssetTypes.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/WebRequest.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/IntroducePopupUI.h"

#include <httplib.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ContentIntroduceData;
using Torka::IntroducePopupUI;

// Fills only the four fields the tests look at. The default stringId has a text in the project
// strings, so tests that don't care about titles can leave it out. Ids need not be unique; several
// tests give every row id 1.
std::shared_ptr<ContentIntroduceData> IntroContent(int32_t id, std::string image, std::string click = {},
                                                   std::string stringId = "Introduce_Ace")
{
    auto row = std::make_shared<ContentIntroduceData>();
    row->id = id;
    row->image = std::move(image);
    row->click = std::move(click);
    row->stringId = std::move(stringId);
    return row;
}

// Each test drives the popup through Open and reads it back through the helpers, which all follow
// the popup pointer. Call Open before any of them, since the pointer starts as null.
class IntroducePopupUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // Titles are compared with real texts, so the project strings must be in place before a
        // popup is opened.
        ASSERT_TRUE(UseProjectStrings());
        OpenLobby();
        // The dates sit in local data reached through a global accessor, not in the fixture.
        // Entries left there would break the test that expects exactly one.
        Torka::GetLocalData()->ContentIntroduceDate.clear();
    }
    // Replaces popup with the new layer, so the helpers speak of the latest opening. The callback
    // captures the fixture and counts each finish, and the single frame lets the new layer run
    // once before the test looks at it.
    IntroducePopupUI* Open(std::vector<std::shared_ptr<ContentIntroduceData>> contents)
    {
        popup =
            manager->AddLayer<IntroducePopupUI>(IntroducePopupUI::LayerDepth, IntroducePopupUI::TemplateName);
        popup->Init(lobby->Datayard(), std::move(contents), [this] { ++finished; });
        Frames(1);
        return popup;
    }
    std::string Title() const { return std::get<std::string>(popup->Datayard()->Get("Title").Value()); }
    // One flag per content in page order, so a single comparison checks both which indicator is
    // lit and that no other is.
    std::vector<bool> IndicatorsOn() const
    {
        std::vector<bool> on;
        for (int32_t k = 0; k < static_cast<int32_t>(popup->Contents().size()); ++k)
            on.push_back(std::get<bool>(popup->Indicator(k)->Get("IsOn").Value()));
        return on;
    }
    // Reads the popup's own contents, that is the order after Init has sorted them, not the order
    // passed to Open.
    std::vector<std::string> Images() const
    {
        std::vector<std::string> images;
        for (const auto& content : popup->Contents())
            images.push_back(content->image);
        return images;
    }

    // Keeps nothing alive: after a close has run its frames the manager no longer has the layer,
    // so don't follow the pointer then.
    IntroducePopupUI* popup = nullptr;
    // Open does not reset this. A test with several openings either expects the sum or sets it to
    // zero itself.
    int32_t finished = 0;
};

TEST_F(IntroducePopupUITest, TheFactionsPagesComeFirstInTheirGivenOrder)
{
    // All ids are equal, so only the image names can decide the order. Event_GEX carries the
    // faction's mark inside the name rather than at its end, and is still expected among the GE
    // pages.
    const std::vector<std::shared_ptr<ContentIntroduceData>> contents = {
        IntroContent(1, "Season_US"), IntroContent(1, "Season_GE"), IntroContent(1, "Season"),
        IntroContent(1, "Event_GE"), IntroContent(1, "Event_GEX")};
    const auto images = [](const std::vector<std::shared_ptr<ContentIntroduceData>>& sorted) {
        std::vector<std::string> out;
        for (const auto& content : sorted)
            out.push_back(content->image);
        return out;
    };
    EXPECT_EQ(images(IntroducePopupUI::SortByFaction(contents, "GE")),
              (std::vector<std::string>{"Season_GE", "Event_GE", "Event_GEX", "Season_US", "Season"}));
    // No image name matches SU, so nothing moves. Season_US must not count as a match for the
    // reversed letters.
    EXPECT_EQ(images(IntroducePopupUI::SortByFaction(contents, "SU")),
              (std::vector<std::string>{"Season_US", "Season_GE", "Season", "Event_GE", "Event_GEX"}));
    // The lobby of the fixture is on US.
    ASSERT_NE(Open(contents), nullptr);
    EXPECT_EQ(Images(),
              (std::vector<std::string>{"Season_US", "Season_GE", "Season", "Event_GE", "Event_GEX"}));
    EXPECT_EQ(std::get<int32_t>(popup->Datayard()->Get("PageCount").Value()), 5);
    EXPECT_EQ(popup->SwipeFrame()->PageCount(), 5);
}

TEST_F(IntroducePopupUITest, TwoOpeningsOnOneDayLeaveOneDateUnderTheFirstContent)
{
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(Open({IntroContent(7, "A"), IntroContent(8, "B")}), nullptr);
        popup->Close(true);
        Frames(1);
    }
    // The map is keyed by content id. Two openings with contents 7 and 8 must leave the single key
    // 7: the second opening writes over the first, and 8 gets no entry.
    const auto& dates = Torka::GetLocalData()->ContentIntroduceDate;
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates.at(7), OstrelLib::LDateTime::DateNum());
    EXPECT_EQ(finished, 2);
}

TEST_F(IntroducePopupUITest, APressOpensOnlyAWebLinkAndClosesOnceWhateverFollows)
{
    struct Case
    {
        const char* click;
        // The complete list of platform calls expected after the press; empty means that the press
        // closes the popup and calls nothing.
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"", {}},
        {"javascript:alert(1)", {}},
        {"Deck", {}},
        {"https://torka.test/season", {"Application.OpenURL: https://torka.test/season"}},
    };
    for (const Case& c : cases) {
        finished = 0;
        ASSERT_NE(Open({IntroContent(1, "A", c.click)}), nullptr);
        // Comes after Open and before the press, so that the calls compared below are those of the
        // press alone.
        Host::PlatformSdk::Reset();
        std::vector<Nimbra::NimbraValue> none;
        popup->Datayard()->Get("Click").AsCallable()->Invoke(none);
        EXPECT_EQ(Host::PlatformSdk::Calls(), c.opened) << c.click;
        EXPECT_TRUE(popup->IsClosing()) << c.click;
        EXPECT_EQ(finished, 1) << c.click;
        // The close button and the back key during the fade, then an immediate close: nothing more.
        popup->Datayard()->Get("Close").AsCallable()->Invoke(none);
        popup->Close(false);
        popup->Close(true);
        EXPECT_EQ(finished, 1) << c.click;
        // Gives the closing layer frames to leave the manager, so the next case starts with no
        // introduction open.
        Frames(10);
        EXPECT_EQ(manager->GetLayer<IntroducePopupUI>(), nullptr) << c.click;
    }
}

TEST_F(IntroducePopupUITest, PagingMovesTheTitleAndIndicatorsAndStopsAtTheLastPage)
{
    // The third key has no text in the strings, and the title then shows the key itself.
    ASSERT_NE(
        Open({IntroContent(1, "A", "", "Introduce_Ace"), IntroContent(1, "B", "", "Introduce_Attendance"),
              IntroContent(1, "C", "", "No_Such_Text")}),
        nullptr);
    EXPECT_EQ(popup->PageNum(), 0);
    EXPECT_EQ(Title(), "Ace cards: pick a card to lead your deck.");
    EXPECT_EQ(IndicatorsOn(), (std::vector<bool>{true, false, false}));

    std::vector<Nimbra::NimbraValue> none;
    // Goes through the callable bound to the indicator, and jumps from page 0 to page 2 without
    // passing page 1.
    popup->Indicator(2)->Get("OnClickIndicator").AsCallable()->Invoke(none);
    EXPECT_EQ(popup->PageNum(), 2);
    EXPECT_EQ(Title(), "No_Such_Text");
    EXPECT_EQ(IndicatorsOn(), (std::vector<bool>{false, false, true}));

    // Valid indices are 0 to 2. Staying on page 2 for -1 shows that a bad index is ignored and not
    // clamped, as clamping would lead to page 0.
    for (const int32_t beyond : {3, 4, -1}) {
        popup->ChangePage(beyond);
        EXPECT_EQ(popup->PageNum(), 2) << beyond;
        EXPECT_EQ(Title(), "No_Such_Text") << beyond;
        EXPECT_EQ(IndicatorsOn(), (std::vector<bool>{false, false, true})) << beyond;
    }
    popup->ChangePage(1);
    EXPECT_EQ(Title(), "Check in every day for rewards.");
    EXPECT_EQ(IndicatorsOn(), (std::vector<bool>{false, true, false}));
    // Title and indicators change within the call, while the swipe frame is given ten frames to
    // arrive at the page.
    Frames(10);
    EXPECT_EQ(popup->SwipeFrame()->ActivePage(), popup->SwipeFrame()->GetPage(1));
}

// A PNG chunk: length, type, data and the CRC over type and data.
void AppendPngChunk(std::string& png, const char* type, const std::string& data)
{
    // PNG stores its integers with the highest byte first: a length of 13 becomes 00 00 00 0D.
    const auto be32 = [&png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    };
    be32(static_cast<uint32_t>(data.size()));
    // Takes exactly four characters of the type. The length written before it counts the data
    // only, so IEND has length 0 yet still carries a type and a CRC.
    const std::string body = std::string(type, 4) + data;
    png += body;
    be32(static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A well-formed header claiming a picture of width x height RGBA pixels, with almost no pixels behind it.
std::string PngHeaderOnly(uint32_t width, uint32_t height)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += static_cast<char>((v >> shift) & 0xFF);
    // The explicit count keeps the zero bytes, which a plain C string would cut off. With two
    // four-byte sizes before them, the five bytes make the 13 that IHDR must have.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    AppendPngChunk(png, "IHDR", ihdr);
    AppendPngChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    AppendPngChunk(png, "IEND", "");
    // The whole file is 65 bytes, whatever size it claims. At 100000 x 100000 the pixels would
    // need 40,000,000,000 bytes, so a limit on the reply body cannot catch it; the claimed size
    // has to be checked.
    return png;
}

TEST_F(IntroducePopupUITest, PicturesLoadOnlyFromWebAddressesAsPngsOfAtMost4MiB)
{
    Host::Texture picture;
    // Unequal sides, so that swapped width and height would show in the result.
    picture.width = 3;
    picture.height = 2;
    picture.pixels.assign(3 * 2 * 4, 0x7F);
    // The process id keeps test processes running side by side from writing the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("introduce_" + std::to_string(::getpid()) + ".png");
    Host::WritePng(file.string(), picture);
    std::ifstream in(file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(file);

    httplib::Server web;
    web.set_keep_alive_max_count(1);  // no connection outlives its request: the server stops at once
    web.Get("/ok.png",
            [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    web.Get("/big.png", [&](const httplib::Request&, httplib::Response& res) {
        // A valid PNG followed by 4 MiB of zeros: the body exceeds the limit by the length of the
        // PNG, so its size is the reason for refusal.
        res.set_content(png + std::string(IntroducePopupUI::MaxPictureBytes, '\0'), "image/png");
    });
    web.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>no</html>", "text/html");
    });
    web.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(PngHeaderOnly(100000, 100000), "image/png");
    });
    // Bound before the thread starts, because the port is needed for the addresses below. A failed
    // bind returns a negative number.
    const int port = web.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    // listen_after_bind blocks until stop is called, so it needs its own thread. The handlers
    // refer to locals of this test, which must outlive that thread.
    std::thread serving([&web] { web.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    std::vector<std::string> logs;
    const auto token =
        OstrelLib::LDebug::AddLogCallback([&logs](OstrelLib::LDebug::LogLevel, const std::string& line) {
            if (line.starts_with("IntroducePopupUI"))
                logs.push_back(line);
        });
    // One page per outcome: loaded, too large, not a PNG, too many pixels, an address that merely
    // begins with http, and a plain name. The last is the only refused one that logs nothing.
    ASSERT_NE(Open({IntroContent(1, base + "/ok.png"), IntroContent(1, base + "/big.png"),
                    IntroContent(1, base + "/text.png"), IntroContent(1, base + "/huge.png"),
                    IntroContent(1, "httpish:/ok.png"), IntroContent(1, "Introduce_Ace")}),
              nullptr);
    // Requests and frames are moved on together until no picture is loading. The cap of 400 rounds
    // makes a stuck load fail the check below instead of hanging the test.
    for (int i = 0; i < 400 && popup->LoadingCount() > 0; ++i) {
        Host::WebRequest::AdvanceAll(5);
        Frames(1, 0.02f);
    }
    OstrelLib::LDebug::RemoveLogCallback(token);
    // Stop ends the blocking listen and join waits for it. Both come before the next ASSERT, which
    // returns on failure and would otherwise destroy a thread that is still joinable.
    web.stop();
    serving.join();
    ASSERT_EQ(popup->LoadingCount(), 0);

    std::vector<std::pair<int32_t, int32_t>> shown;
    for (int32_t k = 0; k < 6; ++k) {
        Host::SceneObject* page = popup->SwipeFrame()->GetPage(k)->Object();
        const auto images = page->GetComponentsInChildren<Host::UIImage>(true);
        ASSERT_FALSE(images.empty());
        const auto& loaded = images.front()->Picture;
        // A pair of zeros stands for a page without a loaded picture.
        shown.push_back(loaded ? std::pair{loaded->width, loaded->height} : std::pair{0, 0});
        // The page keeps its image string even when the load was refused.
        EXPECT_EQ(std::get<std::string>(page->GetComponent<Nimbra::NimbraDatayard>()->Get("Image").Value()),
                  popup->Contents()[static_cast<std::size_t>(k)]->image);
    }
    EXPECT_EQ(shown,
              (std::vector<std::pair<int32_t, int32_t>>{{3, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    const auto logged = [&logs](const std::string& part) {
        return std::ranges::count_if(
            logs, [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // Four lines in all and one match for each text below together mean that nothing else was
    // logged under this prefix.
    EXPECT_EQ(logs.size(), 4u) << ::testing::PrintToString(logs);
    EXPECT_EQ(logged("/big.png was not loaded: reply body over 4194304 bytes"), 1);
    EXPECT_EQ(logged("/text.png: not a PNG"), 1);
    EXPECT_EQ(logged("/huge.png: PNG of 100000 x 100000 pixels"), 1);
    EXPECT_EQ(logged("\"httpish:/ok.png\" is no web address"), 1);
}

}  // namespace
}  // namespace TorkaTest
