/*
 * Packs and unpacks endpoints by shifting single octets, so the layout does not depend on the
 * machine's byte order. The text and byte-array forms reduce the address to one 32-bit word and
 * end in the first Compose.
 */
#include "Scripts/Share/UdpAddr.h"

#include "Externals/OstrelLib/LErrors.h"

#include <fmt/format.h>

#include <arpa/inet.h>

#include <cstring>

namespace Torka {

int64_t UdpAddr::Compose(uint32_t ipAddr, int32_t port)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(port)) << 32) | ipAddr);
}

int64_t UdpAddr::Compose(std::string_view ipAddr, int32_t port)
{
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(ipAddr);
    // Sized for IPv6; an IPv4 address fills only the first four bytes.
    uint8_t bytes[16] = {};
    const uint8_t* last4 = nullptr;
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1)
        last4 = bytes;
    else if (inet_pton(AF_INET6, text.c_str(), bytes) == 1)
        last4 = bytes + 12;
    else
        throw OstrelLib::ArgumentError("UdpAddr: not an IP address: \"" + text + "\"");
    const uint32_t word = static_cast<uint32_t>(last4[0]) | static_cast<uint32_t>(last4[1]) << 8 |
                          static_cast<uint32_t>(last4[2]) << 16 | static_cast<uint32_t>(last4[3]) << 24;
    return Compose(word, port);
}

int64_t UdpAddr::Compose(const std::array<uint8_t, 16>& ipAddr, int32_t port)
{
    const uint32_t word = static_cast<uint32_t>(ipAddr[12]) | static_cast<uint32_t>(ipAddr[13]) << 8 |
                          static_cast<uint32_t>(ipAddr[14]) << 16 | static_cast<uint32_t>(ipAddr[15]) << 24;
    return Compose(word, port);
}

int64_t UdpAddr::FromEndPoint(const std::optional<OstrelLib::IPEndPoint>& ep)
{
    return ep ? Compose(ep->Address, ep->Port) : 0;
}

OstrelLib::IPEndPoint UdpAddr::ToEndPoint(int64_t udpAddr)
{
    const auto [ip, port] = ToIpAndPort(udpAddr);
    // The casts keep the low eight bits of each shift and the low 16 bits of the port.
    return OstrelLib::IPEndPoint::FromV4(static_cast<uint8_t>(ip), static_cast<uint8_t>(ip >> 8),
                                         static_cast<uint8_t>(ip >> 16), static_cast<uint8_t>(ip >> 24),
                                         static_cast<uint16_t>(port));
}

OstrelLib::IPEndPoint UdpAddr::ToEndPoint(uint32_t ipAddr, int32_t port)
{
    return ToEndPoint(Compose(ipAddr, port));
}

std::pair<uint32_t, int32_t> UdpAddr::ToIpAndPort(int64_t udpAddr)
{
    const auto bits = static_cast<uint64_t>(udpAddr);
    return {static_cast<uint32_t>(bits), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))};
}

std::string UdpAddr::ToHostAddr(int64_t udpAddr)
{
    if (udpAddr == 0)
        return "[::1]:0";
    const auto bits = static_cast<uint64_t>(udpAddr);
    // The port is printed as the full signed 32-bit value, not cut to 16 bits as in ToEndPoint.
    return fmt::format("{}.{}.{}.{}:{}", bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF,
                       (bits >> 24) & 0xFF, static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

}  // namespace Torka
