// What the client and the game server agree on for every HTTP command: the destinations, the client-side
// error codes, the header names, the URL form and the built-in defaults (gateway address and the initial
// key, both also settings), and the command table (path, destination, request and response record).
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// clang-format off
#define TORKA_SERVER_COMM_DEST_LIST(X) X(None, 0) X(Lobby, 1) X(Primary, 2) X(Gateway, 3)
OSTREL_ENUM(ServerCommDest, int32_t, TORKA_SERVER_COMM_DEST_LIST)

// Client-side error codes; non-negative codes are the server's.
#define TORKA_PACKET_ERROR_LIST(X) \
    X(ServerError, -1000) X(NoNetwork, -999) X(SessionExpired, -998) X(AnotherSession, -997) \
    X(RequestTimeout, -996) X(ProcessLoginError, -995) X(ServerMaintenance, -994)
OSTREL_ENUM(PacketError, int32_t, TORKA_PACKET_ERROR_LIST)
// clang-format on

struct PacketConst
{
    static constexpr std::string_view SessionIdHeader = "qv.sid";     // request: the session id
    static constexpr std::string_view ErrorHeader = "qv.err";         // response: error code
    static constexpr std::string_view ServerStatusHeader = "qv.sst";  // response: "c" = about to close
    static constexpr std::string_view ServerClosing = "c";
    static constexpr std::string_view MaintenanceHeader = "qv.mtn";  // response: maintenance time; -1 cancels
    static constexpr std::string_view ProtocolPrefix = "tp257";
    static constexpr int32_t GatewayPort = 9170;
    // The built-in gateway address (a setting; the loopback server's own address by default).
    static constexpr std::string_view DefaultGatewayHost = "127.0.0.1:9170";
    // The built-in initial key: it scrambles the login exchange (a setting, shared with the server).
    static constexpr std::array<uint8_t, 16> DefaultInitialKey = {
        0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x08, 0x6B, 0xF4, 0x3D, 0xA2, 0x7C, 0xE5, 0x19, 0x86, 0x40, 0xBF};
    static constexpr double RequestTimeoutSeconds = 30;
    // Largest reply body read; a longer one is a data-processing error.
    static constexpr std::size_t MaxBodyBytes = std::size_t{64} << 20;

    // "/tp257/{build}/{path in lower case}".
    static std::string CommandPath(int32_t build, std::string_view path);
    // The user agent sent with a session: "TRK/{build}".
    static std::string UserAgent(int32_t build);
    // A key in hexadecimal (32 digits) as the settings carry it; none when it is not 16 bytes of hex.
    static std::optional<std::vector<uint8_t>> ParseKeyHex(std::string_view hex);
    static std::string KeyToHex(std::span<const uint8_t> key);
};

// One HTTP command: its path, server and record type names.
struct CommandInfo
{
    std::string_view Path;
    ServerCommDest Dest;
    std::string_view Request;
    std::string_view Response;
};

class CommandTable
{
public:
    // Every command known so far, in table order.
    static std::span<const CommandInfo> All();
    // The command of `path` (compared without case), or null.
    static const CommandInfo* Find(std::string_view path);
    // The destination of a command's path: its table entry, else Lobby.
    static ServerCommDest DestOf(std::string_view path);
};

struct Packet
{
    // Log text of an error code: "{name}({code})" for a negative code, else the name of `T`'s member of
    // that value, or the decimal number.
    template <class T> static std::string ErrorStr(int32_t error)
    {
        if (error < 0) {
            const auto name = OstrelLib::LEnum<PacketError>::NameOf(static_cast<PacketError>(error));
            return std::string(name ? *name : std::string_view("?")) + "(" + std::to_string(error) + ")";
        }
        if (const auto name = OstrelLib::LEnum<T>::NameOf(static_cast<T>(error)))
            return std::string(*name);
        return std::to_string(error);
    }
};

}  // namespace Torka
