// torka map: the picture of a battlefield, and the messages of a bad index, size, side or file; the
// drawing commands name every asset that failed and exit 3.
#include "Battle/ProjectFiles.h"

#include "Host/AssetTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace Torka::Test {
namespace {

TEST(MapCommandTest, WritesTheBattlefieldAsAPngOfTheAskedSize)
{
    OstrelTest::TempFolder temp;
    const std::string file = (temp.Path() / "map.png").string();
    const ProgramRun run =
        RunTorka("map --index 1 --variation 1 --view red --size 96x54 --out '" + file + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + file + " 96x54\n");
    const Host::Texture image = Host::ReadPng(file);
    EXPECT_EQ(image.width, 96);
    EXPECT_EQ(image.height, 54);
}

TEST(MapCommandTest, BadInputEndsWithAMessageNamingIt)
{
    OstrelTest::TempFolder temp;
    const std::string good = "'" + (temp.Path() / "m.png").string() + "'";
    const std::string missingDir = (temp.Path() / "no" / "such" / "m.png").string();
    struct Case
    {
        std::string args;
        std::string named;
    };
    const Case cases[] = {
        {"map --index 0 --out " + good, "--index 0"},
        {"map --index -3 --out " + good, "--index -3"},
        {"map --index 1 --size 12by3 --out " + good, "--size \"12by3\""},
        {"map --index 1 --size 0x10 --out " + good, "--size \"0x10\""},
        {"map --index 1 --view green --out " + good, "--view \"green\""},
        {"map --index 1 --out '" + missingDir + "'", missingDir},
        {"map --index 99 --out " + good,
         "--index 99 --variation 0: no such battlefield (BG/Battlefield99); the assets hold index 1 "
         "(variations 0, 1)"},
        {"map --index 1 --variation 7 --out " + good, "no such battlefield (BG/Battlefield01_7)"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunTorka(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
}

std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A data folder whose assets are a copy of the project's with one fault, the rest of the project's data
// linked.
std::filesystem::path DamagedData(const std::filesystem::path& root, const std::string& fault)
{
    namespace fs = std::filesystem;
    fs::create_directories(root);
    for (const auto& entry : fs::directory_iterator(kDataDir))
        if (entry.path().filename() != "Assets")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    fs::copy(kDataDir / "Assets", root / "Assets", fs::copy_options::recursive);
    const fs::path bg = root / "Assets" / "BG";
    if (fault == "missing") {
        fs::remove(bg / "Battlefield01_Probe.png");
    } else if (fault == "malformed") {
        std::ofstream(bg / "Battlefield01_Tex.png", std::ios::binary | std::ios::trunc) << "\x89PNG cut";
    } else {
        std::string text = ReadText(bg / "Battlefield01.json");
        const std::string from = "\"BG/Props/Trunk\"";
        text.replace(text.find(from), from.size(), "\"../Trunk\"");
        std::ofstream(bg / "Battlefield01.json", std::ios::trunc) << text;
    }
    return root;
}

// Each asset that is missing, malformed or refused is named once on standard error; the picture is still
// written, and the command exits 3 (0 with --keep-going); a battle shown with --frames does the same.
TEST(MapCommandTest, EveryAssetThatFailedIsNamedOnceAndExitsThree)
{
    OstrelTest::TempFolder temp;
    const std::string png = (temp.Path() / "m.png").string();
    const struct
    {
        const char* fault;
        std::string named;
    } cases[] = {
        {"missing", "asset not found: BG/Battlefield01_Probe (Texture)"},
        {"malformed", "Battlefield01_Tex.png: bad PNG"},
        {"refused", "asset name refused: \"../Trunk\" (Material): it would leave the asset folder"},
    };
    for (const auto& c : cases) {
        const std::string data = "'" + DamagedData(temp.Path() / c.fault, c.fault).string() + "'";
        const ProgramRun map = RunTorka("map --index 1 --size 64x36 --out '" + png + "' --data " + data);
        EXPECT_EQ(map.exitCode, 3) << c.fault << ": " << map.err;
        EXPECT_EQ(CountOf(map.err, "torka map: "), 1u) << c.fault << ": " << map.err;
        EXPECT_EQ(CountOf(map.err, c.named), 1u) << c.fault << ": " << map.err;
        EXPECT_EQ(map.out, "wrote " + png + " 64x36\n") << c.fault;
        EXPECT_EQ(
            RunTorka("map --index 1 --size 64x36 --keep-going --out '" + png + "' --data " + data).exitCode,
            0)
            << c.fault;
    }
    const std::string frames = "'" + (temp.Path() / "frames").string() + "'";
    const std::string data = "'" + (temp.Path() / "missing").string() + "'";
    const ProgramRun battle =
        RunTorka("battle --frames " + frames + " --every 500 --size 64x36 --data " + data);
    EXPECT_EQ(battle.exitCode, 3) << battle.err;
    EXPECT_EQ(CountOf(battle.err, "torka battle: asset not found: BG/Battlefield01_Probe (Texture)"), 1u)
        << battle.err;
    EXPECT_EQ(RunTorka("battle --keep-going --frames " + frames + " --every 500 --size 64x36 --data " + data)
                  .exitCode,
              0);
    const std::string last = "'" + (temp.Path() / "last.png").string() + "'";
    const ProgramRun screen =
        RunTorka("screen battle --seconds 1 --out " + last + " --size 64x36 --data " + data);
    EXPECT_EQ(screen.exitCode, 3) << screen.err;
    EXPECT_EQ(CountOf(screen.err, "torka screen: asset not found: BG/Battlefield01_Probe (Texture)"), 1u)
        << screen.err;
    EXPECT_EQ(
        RunTorka("screen battle --seconds 1 --keep-going --out " + last + " --size 64x36 --data " + data)
            .exitCode,
        0);
}

}  // namespace
}  // namespace Torka::Test
