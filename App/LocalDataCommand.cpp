#include "App/LocalDataCommand.h"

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

#include <iostream>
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
    int code = kLocalDataOk;
    try {
        const std::filesystem::path home = options.home.empty() ? Host::Application::DefaultHomeFolder()
                                                                : std::filesystem::path(options.home);
        Torka::ClientSettings::SetCurrent(Torka::ClientSettings::Load(
            home, options.settings.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(options.settings)));
        Host::Application::SetHomeFolder(home);
        Host::Application::SetVersion(version);

        std::optional<Torka::LocalBitFlags> flag;
        if (!options.toggle.empty()) {
            flag = OstrelLib::LEnum<Torka::LocalBitFlags>::TryParse(options.toggle);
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

        Host::World world;
        StartClient(world, dataDir);
        world.Frame(1.0f / Torka::TorkaContext::TargetFrameRate);
        auto& data = *Torka::LocalData();
        if (flag && !Torka::LocalBitFlagsExt::Toggle(data, *flag)) {
            std::cerr << "torka localdata: the document was not saved\n";
            code = kLocalDataFailed;
        }
        std::cout << OstrelLib::LJson::ToJson(data, false, true) << "\n" << std::flush;
    } catch (const std::exception& e) {
        std::cerr << "torka localdata: " << e.what() << "\n";
        code = kLocalDataFailed;
    }
    Torka::ResetServices();
    OstrelLib::LDebug::RemoveLogCallback(sink);
    return code;
}

}  // namespace TorkaApp
