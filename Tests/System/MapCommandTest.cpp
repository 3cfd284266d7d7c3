// torka map: the picture of a battlefield, and the messages of a bad index, size, side or file.
#include "Battle/ProjectFiles.h"

#include "Host/AssetTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace Torka::Test {
namespace {

TEST(MapCommandTest, WritesTheBattlefieldAsAPngOfTheAskedSize)
{
    OstrelTest::TempFolder temp;
    const std::string file = (temp.Path() / "map.png").string();
    // The path is in single quotes so that a temporary folder with a space in its name stays one
    // argument.
    const ProgramRun run =
        RunTorka("map --index 1 --variation 1 --view red --size 96x54 --out '" + file + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + file + " 96x54\n");
    // Reading the picture back checks the size in the file itself, not just the size the command
    // prints.
    const Host::Texture image = Host::ReadPng(file);
    EXPECT_EQ(image.width, 96);
    EXPECT_EQ(image.height, 54);
}

TEST(MapCommandTest, BadInputEndsWithAMessageNamingIt)
{
    OstrelTest::TempFolder temp;
    // The quotes are part of this string, while missingDir stays bare because the error text must
    // contain the plain path.
    const std::string good = "'" + (temp.Path() / "m.png").string() + "'";
    const std::string missingDir = (temp.Path() / "no" / "such" / "m.png").string();
    struct Case
    {
        std::string args;
        std::string named;
    };
    // "12by3" lacks the x between the numbers; "0x10" has it but asks for a width of 0.
    const Case cases[] = {
        {"map --index 0 --out " + good, "--index 0"},
        {"map --index -3 --out " + good, "--index -3"},
        {"map --index 1 --size 12by3 --out " + good, "--size \"12by3\""},
        {"map --index 1 --size 0x10 --out " + good, "--size \"0x10\""},
        {"map --index 1 --view green --out " + good, "--view \"green\""},
        {"map --index 1 --out '" + missingDir + "'", missingDir},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunTorka(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.args << ": " << run.err;
        // A failed run prints its message to the error stream only, so no "wrote" line may appear.
        EXPECT_EQ(run.out, "") << c.args;
    }
}

}  // namespace
}  // namespace Torka::Test
