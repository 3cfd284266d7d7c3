/*
 * Reads the settings record from JSON, refuses values that break its format rules, and keeps the
 * one record the process works with. Load only returns a checked record; it takes effect when the
 * caller hands it to SetCurrent, which also passes the store prices and team-chat values on.
 * Current and OpenURL read that same slot, which holds the built-in defaults until then. The two
 * key getters parse their hexadecimal text anew at each call, with the same parsers Load checks
 * with.
 */
#include "Scripts/System/ClientSettings.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LSlack.h"
#include "Host/DataFolder.h"
#include "Host/PlatformSdk.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

// The function-local static is built on first use, so Current has the defaults to give even before
// SetCurrent was called.
ClientSettings& CurrentSlot()
{
    static ClientSettings settings;
    return settings;
}

// The attribution service's app token: 12 lower-case letters and digits.
bool IsAttributionAppToken(const std::string& token)
{
    if (token.size() != 12)
        return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A host name or IPv4 address: letters, digits, '.' and '-', the port left to the gateway's default.
bool IsDevServerHost(const std::string& host)
{
    // A colon is not in the accepted set, so "dev1:7000" is refused while "dev1" passes; an empty
    // name is refused too.
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-';
    });
}

}  // namespace

ClientSettings ClientSettings::Load(const std::filesystem::path& home,
                                    const std::optional<std::filesystem::path>& file)
{
    const std::filesystem::path path = file ? *file : home / "settings.json";
    const std::optional<std::string> text = Host::ReadWholeFile(path);
    if (!text) {
        // A file named by the caller must be readable, while settings.json is optional: without it
        // the defaults are returned at once and the checks below are skipped.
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
    // The size is counted in bytes, so a character outside ASCII takes up more than one of the
    // four.
    if (settings.KeySeedPrefix.size() != 4)
        throw OstrelLib::FormatError(path.string() + ": $.KeySeedPrefix must be 4 characters, not " +
                                     std::to_string(settings.KeySeedPrefix.size()));
    if (!PacketConst::ParseKeyHex(settings.InitialKey))
        throw OstrelLib::FormatError(path.string() +
                                     ": $.InitialKey must be 32 hexadecimal digits (16 bytes)");
    if (!ParseCookedAssetKey(settings.CookedAssetKey))
        throw OstrelLib::FormatError(path.string() +
                                     ": $.CookedAssetKey must be 30 hexadecimal digits (15 bytes)");
    if (settings.GatewayHost.empty() || settings.GatewayHost.find(':') == std::string::npos)
        throw OstrelLib::FormatError(path.string() + ": $.GatewayHost must be \"host:port\", not \"" +
                                     settings.GatewayHost + "\"");
    // The negated comparison refuses NaN along with zero and negative numbers; a test for <= 0
    // would let NaN through.
    if (!(settings.RequestTimeout > 0))
        throw OstrelLib::FormatError(path.string() +
                                     ": $.RequestTimeout must be a positive number of seconds");
    if (!(settings.AdShowTimeout > 0))
        throw OstrelLib::FormatError(path.string() +
                                     ": $.AdShowTimeout must be a positive number of seconds");
    for (const std::string& host : settings.DevServerHosts)
        if (!IsDevServerHost(host))
            throw OstrelLib::FormatError(
                path.string() + ": $.DevServerHosts must hold host names without port, not \"" + host + "\"");
    // Empty is valid, as it leaves the attribution SDK off; only a token that is given has to have
    // the right form.
    if (!settings.AttributionAppToken.empty() && !IsAttributionAppToken(settings.AttributionAppToken))
        throw OstrelLib::FormatError(path.string() +
                                     ": $.AttributionAppToken must be 12 lower-case letters and digits");
    // The address is not repeated in the message: it may carry a user and password.
    if (!settings.TeamChatBaseUrl.empty() && !settings.TeamChatBaseUrl.starts_with("http://") &&
        !settings.TeamChatBaseUrl.starts_with("https://"))
        throw OstrelLib::FormatError(path.string() +
                                     ": $.TeamChatBaseUrl must be an http:// or https:// address");
    return settings;
}

std::vector<uint8_t> ClientSettings::InitialKeyBytes() const
{
    // Load refuses text that does not parse, so the default key below serves only a record that
    // was filled in some other way.
    if (auto key = PacketConst::ParseKeyHex(InitialKey))
        return *key;
    return {PacketConst::DefaultInitialKey.begin(), PacketConst::DefaultInitialKey.end()};
}

std::optional<std::vector<uint8_t>> ClientSettings::ParseCookedAssetKey(std::string_view hex)
{
    if (hex.size() != 2 * DatasheetCook::DefaultCookedAssetKey.size())
        return std::nullopt;
    // Two more digits make it a 16-byte key for the shared reader.
    auto key = PacketConst::ParseKeyHex(std::string(hex) + "00");
    // Drops the byte that the padding added: 30 digits became 32, were read as 16 bytes and end as
    // 15. A failed parse stays empty and is returned as none.
    if (key)
        key->pop_back();
    return key;
}

std::vector<uint8_t> ClientSettings::CookedAssetKeyBytes() const
{
    if (auto key = ParseCookedAssetKey(CookedAssetKey))
        return *key;
    return {DatasheetCook::DefaultCookedAssetKey.begin(), DatasheetCook::DefaultCookedAssetKey.end()};
}

// The reference stays valid for the whole run, but a later SetCurrent changes the values behind
// it, so copy whatever must stay the same.
const ClientSettings& ClientSettings::Current()
{
    return CurrentSlot();
}
void ClientSettings::SetCurrent(ClientSettings settings)
{
    // The price texts and team-chat values are handed on before the record is moved into the slot,
    // because the move may leave these members empty.
    Host::StoreCatalogue::SetPriceTexts({settings.StorePriceTexts.begin(), settings.StorePriceTexts.end()});
    OstrelLib::LSlack::Configure({settings.TeamChatBaseUrl, settings.TeamChatBotToken});
    CurrentSlot() = std::move(settings);
}

bool ClientSettings::OpenURL(std::string_view url)
{
    // The schemes are read at each call, so a new UrlSchemes value counts from the next URL on.
    return Host::UrlOpener::Open(url, Current().UrlSchemes);
}

}  // namespace Torka
