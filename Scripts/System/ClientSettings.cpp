#include "Scripts/System/ClientSettings.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/DataFolder.h"

#include <utility>

namespace Torka {

namespace {

ClientSettings& CurrentSlot()
{
    static ClientSettings settings;
    return settings;
}

}  // namespace

ClientSettings ClientSettings::Load(const std::filesystem::path& home,
                                    const std::optional<std::filesystem::path>& file)
{
    const std::filesystem::path path = file ? *file : home / "settings.json";
    const std::optional<std::string> text = Host::ReadWholeFile(path);
    if (!text) {
        if (file)
            throw OstrelLib::FormatError(path.string() + ": cannot read the settings file");
        return {};
    }
    ClientSettings settings;
    try {
        settings = OstrelLib::LJson::FromJson<ClientSettings>(*text, true, OstrelLib::LJsonRead::Strict);
    } catch (const std::exception& e) {
        throw OstrelLib::FormatError(path.string() + ": " + e.what());
    }
    if (settings.KeySeedPrefix.size() != 4)
        throw OstrelLib::FormatError(path.string() + ": $.KeySeedPrefix must be 4 characters, not " +
                                     std::to_string(settings.KeySeedPrefix.size()));
    return settings;
}

const ClientSettings& ClientSettings::Current()
{
    return CurrentSlot();
}
void ClientSettings::SetCurrent(ClientSettings settings)
{
    CurrentSlot() = std::move(settings);
}

}  // namespace Torka
