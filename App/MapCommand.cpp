/*
 * Registers a subcommand that draws one battlefield off screen and writes it as a PNG file. The
 * run checks index, size and view before it touches the assets, then makes sure the requested
 * template exists, and only then shows, draws and writes it. A battlefield that is not there is
 * answered with a list of those the folder holds. Asset failures during drawing do not stop the
 * image from being written; they are counted afterwards and decide the exit code.
 */
#include "App/MapCommand.h"

#include "App/CommandLine.h"
#include "App/FrameOptions.h"
#include "Host/AssetStore.h"
#include "Host/Rasterizer.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/SceneData.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <iostream>
#include <memory>
#include <regex>
#include <vector>

namespace TorkaApp {

namespace {

// Splits at the first x and needs a whole number from 1 to 8192 on both sides. "640x360" gives 640
// and 360; "640x360x2" fails because "360x2" is not read to its end, and "x360" because its left
// side is empty. On false the outputs may already have been written, so callers must not use them.
bool ParseSize(const std::string& text, int32_t& w, int32_t& h)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto number = [](std::string_view s, int32_t& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc{} && end == s.data() + s.size() && out > 0 && out <= 8192;
    };
    return number(std::string_view(text).substr(0, x), w) && number(std::string_view(text).substr(x + 1), h);
}

// The battlefields the asset folder holds, as "index I (variations 0, 1)", from its templates
// BG/BattlefieldNN.json and BG/BattlefieldNN_V.json.
std::string Battlefields(const std::filesystem::path& assets)
{
    std::vector<std::pair<int32_t, int32_t>> found;
    // The index has exactly two digits and the variation is optional: Battlefield03.json becomes
    // (3, 0) and Battlefield03_2.json becomes (3, 2). Battlefield3.json does not match and is
    // skipped.
    const std::regex name(R"(Battlefield(\d\d)(?:_(\d+))?\.json)");
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and the result is "none".
    for (const auto& entry : std::filesystem::directory_iterator(assets / "BG", ec)) {
        std::smatch m;
        // Kept in a named variable because the match results point into this string.
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name))
            found.emplace_back(std::stoi(m[1]), m[2].matched ? std::stoi(m[2]) : 0);
    }
    if (found.empty())
        return "none";
    // Directory order is unspecified; sorting puts the variations of one index next to each other,
    // which the grouping below relies on.
    std::sort(found.begin(), found.end());
    std::string text;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A new index closes the previous group and opens its own; a repeated one only adds its
        // variation. (1, 0), (1, 1), (3, 0) becomes "index 1 (variations 0, 1), index 3 (variation
        // 0)", with the last bracket added after the loop.
        if (i == 0 || found[i].first != found[i - 1].first)
            text += fmt::format("{}index {} (variation{} {}", i == 0 ? "" : "), ", found[i].first,
                                i + 1 < found.size() && found[i + 1].first == found[i].first ? "s" : "",
                                found[i].second);
        else
            text += fmt::format(", {}", found[i].second);
    }
    return text + ")";
}

}  // namespace

void AddMapCommand(CLI::App& app, CommandLine& line)
{
    auto options = std::make_shared<MapOptions>();
    // A shorthand for binding the options only. The callback captures the shared pointer instead,
    // which keeps the bound fields alive until parsing.
    MapOptions& o = *options;
    CLI::App* cmd = app.add_subcommand("map", "Draw a battlefield as the battle camera sees it and write it "
                                              "as a PNG file; prints \"wrote FILE WxH\".\n"
                                              "Every asset that is missing, malformed or refused (a name "
                                              "leaving the asset folder) is named once on standard error.\n"
                                              "Exit: 0 written, 1 a bad index, size or view, a battlefield "
                                              "the assets do not hold, or a file that cannot be\n"
                                              "written, 3 an asset failed (0 with --keep-going), 100 and "
                                              "above a bad command line.");
    cmd->add_option("--index", o.index, "Map index, 1 and up")->required();
    cmd->add_option("--variation", o.variation, "Map variation (default 0)");
    cmd->add_option("--view", o.view, "The viewer's side: blue (default) or red");
    cmd->add_option("--size", o.size, "Image size WxH (default 640x360)");
    cmd->add_option("--out", o.out, "PNG file to write")->required();
    AddDataOption(*cmd, o.data);
    cmd->add_flag("--keep-going", o.keepGoing, "Exit with 0 even when an asset failed");
    cmd->callback([options, &line] { line.SetExit(RunMap(*options, line.DataDir(options->data))); });
}

int RunMap(const MapOptions& o, const std::filesystem::path& dataDir)
{
    if (o.index < 1) {
        std::cerr << "torka map: --index " << o.index << " is not a map index (1 and up)\n";
        return Exit::Failed;
    }
    int32_t w = 0;
    int32_t h = 0;
    if (!ParseSize(o.size, w, h)) {
        std::cerr << "torka map: --size \"" << o.size << "\" is not WIDTHxHEIGHT (1 to 8192 each)\n";
        return Exit::Failed;
    }
    // The comparison is exact, so "Red" is refused. Past this point anything other than "red" is
    // "blue", which the call to Show relies on.
    if (o.view != "blue" && o.view != "red") {
        std::cerr << "torka map: --view \"" << o.view << "\" is neither blue nor red\n";
        return Exit::Failed;
    }
    try {
        // Set before the view is built, so the view and the template check below look in the same
        // asset folder.
        Host::AssetStore::SetBuiltInRoot(dataDir / "Assets");
        Host::World world;
        Torka::BattleSceneView view(world);
        // The client falls back to another battlefield; the tool draws the one asked for or none.
        const std::string battlefield = view.Scene().GetMapTemplatePath(o.index, o.variation);
        if (!Host::AssetStore::BuiltIn().Contains(battlefield, Host::AssetType::Template)) {
            std::cerr << "torka map: --index " << o.index << " --variation " << o.variation
                      << ": no such battlefield (" << battlefield << "); the assets hold "
                      << Battlefields(dataDir / "Assets") << "\n";
            return Exit::Failed;
        }
        view.Show(o.index, o.variation, o.view == "red");
        Host::RenderTarget target(w, h);
        view.Draw(target);
        Host::WritePng(o.out, target.ColorBuffer());
    } catch (const std::exception& e) {
        std::cerr << "torka map: " << e.what() << "\n";
        return Exit::Failed;
    }
    // Asset failures do not throw, so the image has been written by now and "wrote" is printed
    // even when some assets failed.
    const std::size_t failures = ReportAssetFailures("map");
    std::cout << "wrote " << o.out << " " << w << "x" << h << "\n";
    return Exit::RunOutcome(o.keepGoing, false, failures);
}

}  // namespace TorkaApp
