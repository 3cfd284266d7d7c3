#include "Scripts/Share/PacketConst.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Torka {

namespace {

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

using D = ServerCommDest;

// clang-format off
constexpr CommandInfo kCommands[] = {
    {"Login", D::Gateway, "C_Login", "S_Login"},
    {"Server", D::Gateway, "C_Server", "S_Server"},
    {"Session", D::Lobby, "C_Session", "S_Session"},
    {"RefreshDatasheet", D::Lobby, "C_Datasheet", "S_Datasheet"},
    {"StringTable", D::Lobby, "C_StringTable", "S_StringTable"},
    {"LoadAccount", D::Lobby, "C_LoadAccount", "S_LoadAccount"},
    {"DeleteAccount", D::Lobby, "C_LoadAccount", "S_LoadAccount"},
    {"DeviceLink", D::Lobby, "C_DeviceLink", "S_DeviceLink"},
    {"PushTokenRefresh", D::Lobby, "C_PushToken", "S_PushToken"},
    {"DebugLog", D::Lobby, "C_DebugLog", "S_DebugLog"},
    {"Dev", D::Lobby, "C_Dev", "S_Dev"},
    {"EnterMatch", D::Primary, "C_EnterMatch", "S_EnterMatch"},
    {"LeaveMatch", D::Lobby, "C_LeaveMatch", "S_LeaveMatch"},
    {"EnterWatchRoom", D::Lobby, "C_EnterWatch", "S_EnterWatch"},
    {"EnterAnyWatchRoom", D::Lobby, "C_EnterWatch", "S_EnterWatch"},
    {"ExitWatchRoom", D::Lobby, "C_ExitWatch", "S_ExitWatch"},
    {"Replay", D::Lobby, "C_Replay", "S_Replay"},
    {"FeaturedReplay", D::Lobby, "C_FeaturedReplay", "S_FeaturedReplay"},
    {"ReplayFeaturedIncrementViews", D::Lobby, "C_FeaturedReplayViewCount", "S_FeaturedReplayViewCount"},
    {"MatchChallenge", D::Lobby, "C_MatchChallenge", "S_MatchChallenge"},
    {"TakeChallenge", D::Lobby, "C_TakeChallenge", "S_TakeChallenge"},
    {"RotationChallenge", D::Lobby, "C_RotationChallenge", "S_RotationChallenge"},
    {"CloseChallenge", D::Lobby, "C_CloseChallenge", "S_CloseChallenge"},
    {"ViewAdsChallengeMode", D::Lobby, "C_ViewAdsChallengeMode", "S_ViewAdsChallengeMode"},
    {"EnterDozadiRid", D::Lobby, "C_EnterDozadiRid", "S_EnterDozadiRid"},
    {"SaveDozadiRid", D::Lobby, "C_SaveDozadiRid", "S_SaveDozadiRid"},
    {"TakeDozadiRid", D::Lobby, "C_TakeDozadiRid", "S_TakeDozadiRid"},
    {"Tutorial", D::Lobby, "C_Tutorial", "S_Tutorial"},
    {"TutorialSkip", D::Lobby, "C_TutorialSkip", "S_TutorialSkip"},
};
// clang-format on

}  // namespace

std::string PacketConst::CommandPath(int32_t build, std::string_view path)
{
    std::string lower(path);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fmt::format("/{}/{}/{}", ProtocolPrefix, build, lower);
}

std::string PacketConst::UserAgent(int32_t build)
{
    return fmt::format("TRK/{}", build);
}

std::optional<std::vector<uint8_t>> PacketConst::ParseKeyHex(std::string_view hex)
{
    if (hex.size() != 32)
        return std::nullopt;
    std::vector<uint8_t> key;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            const char c = hex[j];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        key.push_back(static_cast<uint8_t>(value));
    }
    return key;
}

std::string PacketConst::KeyToHex(std::span<const uint8_t> key)
{
    std::string out;
    for (uint8_t b : key)
        out += fmt::format("{:02x}", b);
    return out;
}

std::span<const CommandInfo> CommandTable::All()
{
    return kCommands;
}

const CommandInfo* CommandTable::Find(std::string_view path)
{
    for (const CommandInfo& c : kCommands)
        if (SameWithoutCase(c.Path, path))
            return &c;
    return nullptr;
}

ServerCommDest CommandTable::DestOf(std::string_view path)
{
    const CommandInfo* c = Find(path);
    return c ? c->Dest : ServerCommDest::Lobby;
}

}  // namespace Torka
