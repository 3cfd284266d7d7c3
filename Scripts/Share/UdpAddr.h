// A packed IPv4 endpoint in a signed 64-bit integer: the address bytes in bits 0-31 (first octet lowest),
// the port in bits 32-63. The server gives every endpoint in this form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    // "a.b.c.d:port"; 0 gives "[::1]:0".
    static std::string ToHostAddr(int64_t udpAddr);
};

}  // namespace Torka
