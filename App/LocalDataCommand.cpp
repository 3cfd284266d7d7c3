/*
 * Registers a subcommand that starts the client just far enough to read its device-local document,
 * optionally flips one flag in it, and prints it as JSON. The parsed options sit in a shared
 * object that the command's callback passes to the run function, whose result becomes the exit
 * code. The run sets process-wide state first (settings, home folder, version), then builds the
 * world, runs one frame and reads the document. Exceptions end as one line on standard error and a
 * failed exit code.
 */
#include "App/LocalDataCommand.h"

#include "App/CommandLine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/Application.h"
#include "Host/World.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"
#include "Scripts/System/TorkaContext.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace TorkaApp {

namespace {

// Builds the first scene: the root object with its assets, scene data and (last, which starts the
// client) the context, and the logo camera that start-up activates.
void StartClient(Host::World& world, const std::filesystem::path& dataDir)
{
    Host::Scene& scene = world.GetScene();
    Host::SceneObject& widgets = scene.CreateObject("Widgets");
    Host::SceneObject& camera = scene.CreateObject("Camera", &widgets);
    scene.CreateObject("Logo", &camera).SetActive(false);
    Host::SceneObject& root = scene.CreateObject("Torka");
    // The data folder is loaded before the context is added below, because adding the context
    // starts the client on whatever the root already holds.
    root.AddComponent<Torka::TorkaAssets>().LoadFromDataFolder(dataDir);
    root.AddComponent<class Torka::SceneData>();
    root.AddComponent<Torka::TorkaContext>();
}

}  // namespace

int RunLocalData(const LocalDataOptions& options, const std::filesystem::path& dataDir,
                 const std::string& version)
{
    // Warnings and errors (a file that cannot be written, a document that cannot be read) go to standard
    // error.
    const auto sink =
        OstrelLib::LDebug::AddLogCallback([](OstrelLib::LDebug::LogLevel level, const std::string& msg) {
            if (level != OstrelLib::LDebug::LogLevel::Info)
                std::cerr << "torka localdata: " << msg << "\n";
        });
    // Starts as Ok; a flip that was not saved or an exception lowers it to Failed.
    int code = Exit::Ok;
    try {
        const std::filesystem::path home = options.home.empty() ? Host::Application::DefaultHomeFolder()
                                                                : std::filesystem::path(options.home);
        Torka::ClientSettings::SetCurrent(Torka::ClientSettings::Load(
            home, options.settings.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(options.settings)));
        Host::Application::SetHomeFolder(home);
        Host::Application::SetVersion(version);

        // The flag name is checked before the world exists, so a mistyped name ends the run
        // without starting the client.
        std::optional<Torka::LocalBitFlags> flag;
        if (!options.toggle.empty()) {
            flag = OstrelLib::LEnum<Torka::LocalBitFlags>::TryParse(options.toggle);
            // Count is an entry of the enum but not a flag, so it is refused although it parses. A
            // comma is refused as well, so one run flips one flag at most: "NoSound,NoSound" ends
            // in the error below.
            if (!flag || *flag == Torka::LocalBitFlags::Count ||
                options.toggle.find(',') != std::string::npos) {
                std::vector<std::string_view> names;
                for (const auto& entry : OstrelLib::LEnum<Torka::LocalBitFlags>::Entries())
                    if (entry.value != Torka::LocalBitFlags::Count)
                        names.push_back(entry.name);
                throw OstrelLib::ArgumentError("--toggle: \"" + options.toggle +
                                               "\" is no LocalBitFlags flag" +
                                               OstrelLib::LJsonReader::Suggest(options.toggle, names));
            }
        }

        // Declared inside the try block, so the world is destroyed before the services are reset
        // below, whether the run succeeds or throws.
        Host::World world;
        StartClient(world, dataDir);
        world.Frame(1.0f / Torka::TorkaContext::TargetFrameRate);
        auto& data = *Torka::GetLocalData();
        // Without a flag the document is only read. When saving fails the run goes on: the JSON is
        // still printed, and only the exit code tells of the failure.
        if (flag && !Torka::LocalBitFlagsExt::Toggle(data, *flag)) {
            std::cerr << "torka localdata: the document was not saved\n";
            code = Exit::Failed;
        }
        std::cout << OstrelLib::LJson::ToJson(data, false, true) << "\n" << std::flush;
    } catch (const std::exception& e) {
        std::cerr << "torka localdata: " << e.what() << "\n";
        code = Exit::Failed;
    }
    // Reached on success and on failure alike. The log callback is removed last, so warnings
    // raised while the world is torn down or the services are reset still reach standard error.
    Torka::ResetServices();
    OstrelLib::LDebug::RemoveLogCallback(sink);
    return code;
}

void AddLocalDataCommand(CLI::App& app, CommandLine& line)
{
    // The options bind to the fields of this object, and parsing happens after this function has
    // returned; the callback's copy of the pointer keeps them alive until then. The command line
    // is captured by reference and must outlive the parse.
    auto options = std::make_shared<LocalDataOptions>();
    CLI::App* cmd = app.add_subcommand(
        "localdata",
        "Start the client and print its device-local document as JSON in the members' own names.\n"
        "Home: --home DIR (the preference store prefs.json and the data folder data/), else the user's\n"
        "data folder. Settings: --settings FILE, else DIR/settings.json when it exists.\n"
        "With --toggle FLAG the LocalBitFlags flag FLAG (e.g. NoSound) is flipped and the document saved.\n"
        "Exit: 0 done, 1 start-up failed, an unknown flag or the document could not be saved, 100 and above\n"
        "a bad command line.");
    AddHomeOption(*cmd, options->home);
    AddSettingsOption(*cmd, options->settings);
    cmd->add_option("--toggle", options->toggle, "Flip one LocalBitFlags flag and save");
    AddDataOption(*cmd, options->data);
    cmd->callback([options, &line] {
        line.SetExit(RunLocalData(*options, line.DataDir(options->data), line.Version()));
    });
}

}  // namespace TorkaApp
