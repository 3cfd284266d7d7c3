// The commands that draw, in a window on an X server of the test's own (Xvfb on a free display): the
// training battle played by the pointer (a card dragged from the hand onto the field is used there) and
// shown as its recorded frame shows it; an AI battle closed by the close button and by Ctrl+Q; the same
// ticks and frame files with and without the window; a window with no display and a bad --scale.
#include "Battle/ProjectFiles.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// At 320x180, in frame pixels from the top left: the first hand slot's anchor (the touch scripts' hand:0)
// and the field point (0,-10) through the battle camera (field:0,-10).
constexpr std::pair<int, int> kHandSlot0{100, 155};
constexpr std::pair<int, int> kFieldPoint{160, 102};
constexpr std::pair<double, double> kFieldWorld{0, -10};

// The program's path on PATH; empty when it is not installed.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

// How long a closed program may take to end: a second, several in the sanitizer build, which runs
// several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kCloseWaitMs = 5000;
#else
constexpr int kCloseWaitMs = 1000;
#endif

// An X server of the test's own on the first free display (Xvfb writes the number it took to
// -displayfd), with DISPLAY naming it while it lives.
class XServer
{
public:
    XServer()
    {
        const std::string exe = FindProgram("Xvfb");
        if (exe.empty())
            return;
        try {
            mServer = std::make_unique<TorkaTest::ChildProcess>(
                std::vector<std::string>{exe, "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten",
                                         "tcp"},
                "/dev/null");
        } catch (const std::exception&) {
            return;
        }
        const std::optional<std::string> number = mServer->ReadLine(10000);
        if (!number || number->empty())
            return;
        if (const char* saved = std::getenv("DISPLAY"))
            mSaved = saved;
        setenv("DISPLAY", (":" + *number).c_str(), 1);
        // Under the sanitizer build the windowed programs are not checked for leaks: SDL loads and unloads
        // the X libraries at run time, and what they keep to the end cannot be told from the program's own.
        if (const char* options = std::getenv("ASAN_OPTIONS"))
            mSavedAsan = options;
        setenv("ASAN_OPTIONS", (mSavedAsan ? *mSavedAsan + ":detect_leaks=0" : "detect_leaks=0").c_str(), 1);
        mOk = true;
    }
    ~XServer()
    {
        if (mOk) {
            if (mSaved)
                setenv("DISPLAY", mSaved->c_str(), 1);
            else
                unsetenv("DISPLAY");
            if (mSavedAsan)
                setenv("ASAN_OPTIONS", mSavedAsan->c_str(), 1);
            else
                unsetenv("ASAN_OPTIONS");
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool Ok() const { return mOk; }

private:
    std::unique_ptr<TorkaTest::ChildProcess> mServer;
    std::optional<std::string> mSaved;
    std::optional<std::string> mSavedAsan;
    bool mOk = false;
};

// A shell command's standard output; its exit code in `status` when given.
std::string Shell(const std::string& command, int* status = nullptr)
{
    int raw = -1;
    std::string out = ReadCommand(command + " 2>/dev/null", raw);
    if (status != nullptr)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The id of the window titled "Torka", waiting for it up to 20 s; empty when none showed.
std::string FindWindow()
{
    const std::string out = Shell("timeout 20 xdotool search --sync --name '^Torka$'");
    return out.substr(0, out.find('\n'));
}

// The window's top left on the screen.
std::pair<int, int> WindowPosition(const std::string& window)
{
    std::smatch m;
    const std::string out = Shell("xdotool getwindowgeometry " + window);
    if (!std::regex_search(out, m, std::regex(R"(Position: (-?\d+),(-?\d+))")))
        return {0, 0};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

// The screen as the X server holds it (xwd -root), each pixel's red, green and blue.
struct Screenshot
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Host::Color At(int x, int y) const
    {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 3;
        return {rgb[at] / 255.0f, rgb[at + 1] / 255.0f, rgb[at + 2] / 255.0f, 1};
    }
};

std::optional<Screenshot> TakeScreenshot(const fs::path& file)
{
    int status = -1;
    Shell("xwd -root -silent -out " + Quoted(file), &status);
    if (status != 0)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header is 25 big-endian 32-bit fields (the size, the width and height at 4 and 5, the byte
    // order at 7, the bits of a pixel at 11, the bytes of a line at 12, the masks of red, green and blue at
    // 14 to 16 and the number of colours at 19), then the window name, then the colour map (12 bytes a
    // colour), then the pixels.
    const auto field = [&d](std::size_t i) {
        const std::size_t at = i * 4;
        return static_cast<uint32_t>(d[at]) << 24 | static_cast<uint32_t>(d[at + 1]) << 16 |
               static_cast<uint32_t>(d[at + 2]) << 8 | static_cast<uint32_t>(d[at + 3]);
    };
    if (d.size() < 100)
        return std::nullopt;
    const uint32_t headerSize = field(0);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const uint32_t byteOrder = field(7);
    const uint32_t bytesPerLine = field(12);
    const uint32_t redMask = field(14);
    const uint32_t greenMask = field(15);
    const uint32_t blueMask = field(16);
    const uint32_t colours = field(19);
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    // 24-bit colour in pixels of 3 or 4 bytes.
    const uint32_t bytesPerPixel = field(11) / 8;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) ||
        d.size() < start + static_cast<std::size_t>(bytesPerLine) * height)
        return std::nullopt;
    const auto channel = [](uint32_t pixel, uint32_t mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<uint8_t>((pixel >> shift) & mask);
    };
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &d[start + static_cast<std::size_t>(y) * bytesPerLine + x * bytesPerPixel];
            uint32_t pixel = 0;
            for (uint32_t i = 0; i < bytesPerPixel; ++i)
                pixel |= static_cast<uint32_t>(p[byteOrder == 0 ? i : bytesPerPixel - 1 - i]) << (8 * i);
            uint8_t* out = &shot.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            out[0] = channel(pixel, redMask);
            out[1] = channel(pixel, greenMask);
            out[2] = channel(pixel, blueMask);
        }
    return shot;
}

bool Near(Host::Color a, Host::Color b)
{
    constexpr float tolerance = 12.0f / 255.0f;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class WindowCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!mX.Ok())
            GTEST_SKIP() << "Xvfb cannot start here: the window tests need an X server";
    }

    XServer mX;
};

TEST_F(WindowCommandTest, ACardDraggedByThePointerIsUsedOnTheFieldAndTheWindowShowsTheRecordedColours)
{
    OstrelTest::TempFolder temp;
    // The window at scale 2 of the recorded frame's size.
    constexpr int scale = 2;
    TorkaTest::ChildProcess run({TORKA_EXE, "screen", "battle", "--window", "--seed", "3", "--size",
                                 "320x180", "--scale", "2", "--seconds", "14"},
                                (temp.Path() / "err.txt").string());
    const std::string window = FindWindow();
    ASSERT_FALSE(window.empty()) << "no window titled Torka";
    const auto [left, top] = WindowPosition(window);

    // Grass and the HUD's panels, hand and bars where the recorded frame at 4 s has them (frame pixels
    // from the top left): the screenshot shows them once the battle has started.
    const Host::Texture recorded = Host::ReadPng((kTraceDir / "Frames" / "hud_training_4s.png").string());
    ASSERT_EQ(recorded.width, 320);
    const std::vector<std::pair<int, int>> places = {
        {95, 110},  {225, 100}, {110, 60}, {230, 135},  // grass
        {120, 160}, {140, 160},                         // hand cards
        {145, 8},   {290, 10},                          // the timer's and the score's panels
        {200, 172},                                     // a bar under the hand
    };
    std::string misses;
    const auto matches = [&](const Screenshot& shot) {
        misses.clear();
        for (const auto& [x, y] : places) {
            const Host::Color want = recorded.GetPixel(x, y);
            const Host::Color got = shot.At(left + x * scale + scale / 2, top + y * scale + scale / 2);
            if (!Near(want, got))
                misses += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
        }
        return misses.empty();
    };
    bool shown = false;
    for (const auto until = Clock::now() + std::chrono::seconds(8); !shown && Clock::now() < until;) {
        const std::optional<Screenshot> shot = TakeScreenshot(temp.Path() / "screen.xwd");
        ASSERT_TRUE(shot) << "xwd -root gave no screenshot";
        shown = matches(*shot);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(shown) << "not as recorded at " << misses;

    // Once the first card shows in the colour of a card the MP pays for (the recorded frame's second
    // card), a press on it, moves in steps to the field point and a release.
    const Host::Color payable = recorded.GetPixel(120, 150);
    bool paid = false;
    for (const auto until = Clock::now() + std::chrono::seconds(15); !paid && Clock::now() < until;) {
        const std::optional<Screenshot> shot = TakeScreenshot(temp.Path() / "screen.xwd");
        ASSERT_TRUE(shot) << "xwd -root gave no screenshot";
        paid = Near(payable, shot->At(left + 100 * scale + scale / 2, top + 150 * scale + scale / 2));
        if (!paid)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(paid) << "the first card never showed as payable";
    const auto at = [&](int x, int y) {
        return std::to_string(x * scale + scale / 2) + " " + std::to_string(y * scale + scale / 2);
    };
    const auto [handX, handY] = kHandSlot0;
    const auto [fieldX, fieldY] = kFieldPoint;
    std::string drag = "xdotool mousemove --window " + window + " " + at(handX, handY) + " mousedown 1";
    for (int i = 1; i <= 6; ++i)
        drag += " sleep 0.05 mousemove --window " + window + " " +
                at(handX + (fieldX - handX) * i / 6, handY + (fieldY - handY) * i / 6);
    drag += " sleep 0.1 mouseup 1";
    int status = -1;
    Shell(drag, &status);
    EXPECT_EQ(status, 0) << drag;

    const std::vector<std::string> lines = run.ReadLines(30000);
    EXPECT_EQ(run.Wait(10000), 0) << ReadText(temp.Path() / "err.txt");
    std::optional<std::pair<double, double>> used;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"( UseCard slot=0 pos=\((-?[\d.]+),(-?[\d.]+)\))")))
            used = std::pair(std::stod(m[1]), std::stod(m[2]));
    }
    ASSERT_TRUE(used) << run.Output();
    EXPECT_NEAR(used->first, kFieldWorld.first, 1.0) << run.Output();
    EXPECT_NEAR(used->second, kFieldWorld.second, 1.0) << run.Output();
}

TEST_F(WindowCommandTest, AnAIBattleClosedByTheCloseButtonOrCtrlQEndsAtOnceWithoutAResult)
{
    const struct
    {
        const char* name;
        std::string close;  // xdotool's arguments, WINDOW the window's id
    } cases[] = {
        {"close button", "windowclose WINDOW"},
        {"Ctrl+Q", "mousemove --window WINDOW 10 10 windowfocus WINDOW key ctrl+q"},
    };
    for (const auto& c : cases) {
        OstrelTest::TempFolder temp;
        const fs::path err = temp.Path() / "err.txt";
        TorkaTest::ChildProcess run({TORKA_EXE, "battle", "--ai", "--window"}, err.string());
        const std::string window = FindWindow();
        ASSERT_FALSE(window.empty()) << c.name << ": no window titled Torka";
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::string close = c.close;
        for (std::size_t at; (at = close.find("WINDOW")) != std::string::npos;)
            close.replace(at, 6, window);
        // A slow build may not have reached the battle's first tick yet: the tick is then -1.
        Shell("xdotool " + close);
        const std::optional<int> exit = run.Wait(kCloseWaitMs);
        ASSERT_TRUE(exit) << c.name << ": still running " << kCloseWaitMs << " ms after the close";
        EXPECT_EQ(*exit, 0) << c.name << ": " << ReadText(err);
        EXPECT_TRUE(
            std::regex_search(ReadText(err), std::regex(R"(torka battle: window closed at tick -?\d+\n)")))
            << c.name << ": " << ReadText(err);
        const std::vector<std::string> lines = run.ReadLines(1000);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("result:"), std::string::npos) << c.name << ": " << line;
    }
}

TEST_F(WindowCommandTest, TheWindowChangesNoTickAndNoFrameFile)
{
    OstrelTest::TempFolder temp;
    const auto run = [&temp](const std::string& name, const std::string& window) {
        const fs::path dir = temp.Path() / name;
        const ProgramRun r = RunTorka("screen battle --seed 3 --hashes --seconds 4 --frames " + Quoted(dir) +
                                      " --every 30" + window);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return std::pair(r.out, dir);
    };
    const auto [plain, plainDir] = run("plain", "");
    const auto [windowed, windowDir] = run("window", " --window --scale 2");
    EXPECT_NE(plain.find("result: "), std::string::npos) << plain;
    EXPECT_EQ(windowed, plain);
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(plainDir)) {
        ++files;
        const fs::path other = windowDir / entry.path().filename();
        ASSERT_TRUE(fs::exists(other)) << other;
        EXPECT_EQ(ReadText(other), ReadText(entry.path())) << entry.path().filename();
    }
    EXPECT_GE(files, 4);
}

TEST(WindowOptionTest, NoDisplayAndAScaleOutOfRangeAreNamed)
{
    const char* saved = std::getenv("DISPLAY");
    const std::optional<std::string> display = saved ? std::optional<std::string>(saved) : std::nullopt;
    unsetenv("DISPLAY");
    const struct
    {
        std::string args;
        int exitCode;
        std::string named;  // in standard error
    } cases[] = {
        {"screen battle --window", 1,
         "torka: no display for --window (set DISPLAY, or run under xvfb-run)\n"},
        {"battle --ai --window", 1, "torka: no display for --window (set DISPLAY, or run under xvfb-run)\n"},
        {"battle --window --scale 2", 1,
         "torka: no display for --window (set DISPLAY, or run under xvfb-run)\n"},
        {"screen battle --window --scale 0", 105, "--scale"},
        {"battle --ai --window --scale 9", 105, "--scale"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunTorka(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    if (display)
        setenv("DISPLAY", display->c_str(), 1);
}

}  // namespace
}  // namespace Torka::Test

#endif
