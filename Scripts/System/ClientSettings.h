// The client's settings: one record with built-in defaults, overridden member by member by
// "settings.json" in the home folder, or by the file given with --settings. The file is JSON in the
// members' own names, read strictly (an unknown member is an error naming it).
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/PacketConst.h"

#include <tsl/ordered_map.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct ClientSettings
{
    // The fixed 4-character start of the per-install key seed. The seed is obfuscation only: it lies in
    // the preference store in clear beside the data it scrambles.
    std::string KeySeedPrefix = "Tk7q";
    // The gateway's "host:port" (the loopback game server by default).
    std::string GatewayHost = std::string(PacketConst::DefaultGatewayHost);
    // The initial key of the login exchange, 32 hexadecimal digits; client and server must share it. It
    // scrambles, it does not protect: it is built into every client.
    std::string InitialKey = PacketConst::KeyToHex(PacketConst::DefaultInitialKey);
    // Seconds a request may take before it fails as a time-out.
    double RequestTimeout = PacketConst::RequestTimeoutSeconds;
    // The key of the cooked data-sheet asset, 30 hexadecimal digits; the cook must use the same. Like the
    // initial key it is built into every client.
    std::string CookedAssetKey = PacketConst::KeyToHex(DatasheetCook::DefaultCookedAssetKey);

    // The developer code that a login reply's Token must equal to show the developer button; the server
    // sends it only when configured with the same value. 0 (the default) means none: no Token matches.
    int32_t DevToken = 0;
    // The development game servers' host addresses (without port) that the developer panel's server
    // switch offers besides the default. Empty (the default): only the default is offered.
    std::vector<std::string> DevServerHosts{};

    // The schemes a URL the client opens may have, comma-separated; any other URL is refused.
    std::string UrlSchemes = "http,https,mailto";
    // The address the title screen's retry dialog writes the support mail to.
    std::string SupportMailAddress = "support@torka.invalid";

    // The folder in which the main asset pack "resourcemain" is delivered: a folder of assets that later
    // loads search before the built-in ones. Empty (the default): the pack is not delivered.
    std::string AssetPackFolder{};

    // The host name of the game's web site, whose pages (the crate-information page) open as https
    // addresses on it. Empty (the default): no web page opens.
    std::string WebSiteHost{};

    // The store catalogue's price text of each in-app product id ("gem_pack_1": "$4.99"), as the store
    // would report it; a product without one shows "---". Empty (the default): the store reports none.
    tsl::ordered_map<std::string, std::string> StorePriceTexts{};

    // The attribution service's app token, 12 lower-case letters and digits. Empty (the default): the
    // attribution SDK is not started.
    std::string AttributionAppToken{};
    // The video-ads network's game id. Empty (the default): the video-ads SDK is not started.
    std::string VideoAdsGameId{};
    // The address of the app's page in the device's app store. Empty (the default): opening the page only
    // logs.
    std::string AppStorePage{};
    // Seconds a rewarded-ad request may wait for its provider's result before it ends with false.
    double AdShowTimeout = 120;

    // The team-chat service that the test robot reports to: its API base address (an http:// or https://
    // address, without the "/api/..." path) and the bot token sent with every request. The token is a
    // credential: it is never logged. Either empty (the default): nothing is posted (TeamChatEnabled).
    std::string TeamChatBaseUrl{};
    std::string TeamChatBotToken{};

    OSTREL_RECORD(
        ClientSettings,
        (KeySeedPrefix)(GatewayHost)(InitialKey)(RequestTimeout)(CookedAssetKey)(DevToken)(DevServerHosts)(UrlSchemes)(SupportMailAddress)(AssetPackFolder)(WebSiteHost)(StorePriceTexts)(AttributionAppToken)(VideoAdsGameId)(AppStorePage)(AdShowTimeout)(TeamChatBaseUrl)(TeamChatBotToken))

    // True when both team-chat settings are given; the team chat's callers post only then.
    bool TeamChatEnabled() const { return !TeamChatBaseUrl.empty() && !TeamChatBotToken.empty(); }

    // The initial key's bytes.
    std::vector<uint8_t> InitialKeyBytes() const;
    // The cooked-asset key's bytes.
    std::vector<uint8_t> CookedAssetKeyBytes() const;
    // 30 hexadecimal digits as 15 bytes; none otherwise.
    static std::optional<std::vector<uint8_t>> ParseCookedAssetKey(std::string_view hex);

    // The settings of `file` when given (it must exist), else of "settings.json" in `home` when it
    // exists, else the defaults. A fault is a FormatError naming the file and the member.
    static ClientSettings Load(const std::filesystem::path& home,
                               const std::optional<std::filesystem::path>& file = std::nullopt);

    // The settings of the process (the defaults until set); setting them gives the store catalogue its
    // price texts and the team-chat client its base address and default bot token.
    static const ClientSettings& Current();
    static void SetCurrent(ClientSettings settings);

    // Opens `url` through the device's one opener, taking only the schemes of the current UrlSchemes;
    // false when refused.
    static bool OpenURL(std::string_view url);
};

// The team-chat channel of the test robot's reports.
inline constexpr std::string_view TeamChatRoboChannel = "#robo_torka";

}  // namespace Torka
