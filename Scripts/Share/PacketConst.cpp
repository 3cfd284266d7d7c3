/*
 * Builds the request path and user agent of a client build, converts keys between bytes and
 * hexadecimal, and looks commands up in a table fixed at compile time. Lookups ignore case, so a
 * path still finds its row after CommandPath has lowered it. DestOf relies on Find, and the
 * pointers and views handed out stay valid for the whole run because the table is static.
 */
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/CommandRecords.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Torka {

namespace {

bool SameWithoutCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of equal also compares lengths, so a mere prefix does not match. The
    // casts matter because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

using D = ServerCommDest;

// The record types are only turned into strings, so a row carries their names.
#define TORKA_COMMAND_ROW_(path, dest, request, response) {path, D::dest, #request, #response},
constexpr CommandInfo kCommands[] = {TORKA_COMMAND_LIST(TORKA_COMMAND_ROW_)};
#undef TORKA_COMMAND_ROW_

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
    // The fixed, even length keeps the second digit of each pair in range below.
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
            // The first digit of a pair becomes the high half: "a7" gives 10, then 10 * 16 + 7 =
            // 167.
            value = value * 16 + static_cast<unsigned>(digit);
        }
        key.push_back(static_cast<uint8_t>(value));
    }
    return key;
}

std::string PacketConst::KeyToHex(std::span<const uint8_t> key)
{
    std::string out;
    // Zero padding keeps two digits per byte (8 becomes "08"), which ParseKeyHex needs to pair
    // them up again.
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
