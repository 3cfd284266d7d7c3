#include "App/MapCommand.h"

#include "Host/AssetStore.h"
#include "Host/Rasterizer.h"
#include "Host/World.h"
#include "Scripts/BattleRender/BattleSceneView.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <exception>
#include <iostream>

namespace TorkaApp {

namespace {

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

}  // namespace

CLI::App* AddMapCommand(CLI::App& app, MapOptions& o)
{
    CLI::App* cmd = app.add_subcommand("map", "Draw a battlefield as the battle camera sees it and write it "
                                              "as a PNG file; prints \"wrote FILE WxH\".\n"
                                              "Exit: 0 written, 1 a bad index, size or view, or a file that "
                                              "cannot be written, 100 and above a bad\n"
                                              "command line.");
    cmd->add_option("--index", o.index, "Map index, 1 and up")->required();
    cmd->add_option("--variation", o.variation, "Map variation (default 0)");
    cmd->add_option("--view", o.view, "The viewer's side: blue (default) or red");
    cmd->add_option("--size", o.size, "Image size WxH (default 640x360)");
    cmd->add_option("--out", o.out, "PNG file to write")->required();
    cmd->add_option("--data", o.data, "Data folder (holding Assets/)");
    return cmd;
}

int RunMap(const MapOptions& o, const std::filesystem::path& dataDir)
{
    if (o.index < 1) {
        std::cerr << "torka map: --index " << o.index << " is not a map index (1 and up)\n";
        return 1;
    }
    int32_t w = 0;
    int32_t h = 0;
    if (!ParseSize(o.size, w, h)) {
        std::cerr << "torka map: --size \"" << o.size << "\" is not WIDTHxHEIGHT (1 to 8192 each)\n";
        return 1;
    }
    if (o.view != "blue" && o.view != "red") {
        std::cerr << "torka map: --view \"" << o.view << "\" is neither blue nor red\n";
        return 1;
    }
    try {
        Host::AssetStore::SetBuiltInRoot(dataDir / "Assets");
        Host::World world;
        Torka::BattleSceneView view(world);
        view.Show(o.index, o.variation, o.view == "red");
        Host::RenderTarget target(w, h);
        view.Draw(target);
        Host::WritePng(o.out, target.ColorBuffer());
    } catch (const std::exception& e) {
        std::cerr << "torka map: " << e.what() << "\n";
        return 1;
    }
    std::cout << "wrote " << o.out << " " << w << "x" << h << "\n";
    return 0;
}

}  // namespace TorkaApp
