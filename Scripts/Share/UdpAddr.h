// A packed IPv4 endpoint in a signed 64-bit integer: the address bytes in bits 0-31 (first octet lowest),
// the port in bits 32-63. The server gives every endpoint in this form.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Torka {

class UdpAddr
{
public:
    UdpAddr() = delete;

    // Port shifted left 32, OR the address word.
    static int64_t Compose(uint32_t ipAddr, int32_t port);
    // Parses an IPv4 text ("10.0.0.2") or an IPv6 text whose last four bytes are taken (so an
    // IPv4-mapped address gives the plain address's value). ArgumentError on another text.
    static int64_t Compose(std::string_view ipAddr, int32_t port);
    // From the last four bytes of a 16-byte address (an IPv4-mapped address gives the plain one's value).
    static int64_t Compose(const std::array<uint8_t, 16>& ipAddr, int32_t port);
    // The packed address and port of an endpoint; 0 for none.
    static int64_t FromEndPoint(const std::optional<OstrelLib::IPEndPoint>& ep);
    // ::ffff:a.b.c.d with the port of bits 32-63.
    static OstrelLib::IPEndPoint ToEndPoint(int64_t udpAddr);
    static OstrelLib::IPEndPoint ToEndPoint(uint32_t ipAddr, int32_t port);
    // (the low 32 bits as unsigned, the high 32 bits as the port).
    static std::pair<uint32_t, int32_t> ToIpAndPort(int64_t udpAddr);
    // "a.b.c.d:port"; 0 gives "[::1]:0".
    static std::string ToHostAddr(int64_t udpAddr);
};

}  // namespace Torka
