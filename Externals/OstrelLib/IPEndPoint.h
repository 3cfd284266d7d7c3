// An IP endpoint as the runtime's sockets give it: an IPv6 address (an IPv4 peer as ::ffff:a.b.c.d) and
// a port. A plain value: compared byte for byte, no name resolution.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace OstrelLib {

struct IPEndPoint
{
    std::array<uint8_t, 16> Address{};  // network order
    uint16_t Port = 0;

    // ::ffff:a.b.c.d with the port.
    static constexpr IPEndPoint FromV4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port)
    {
        IPEndPoint ep;
        ep.Address[10] = 0xFF;
        ep.Address[11] = 0xFF;
        ep.Address[12] = a;
        ep.Address[13] = b;
        ep.Address[14] = c;
        ep.Address[15] = d;
        ep.Port = port;
        return ep;
    }
    // The IPv6 any address with port 0.
    static constexpr IPEndPoint Any() { return IPEndPoint{}; }

    // An IPv4-mapped address (bytes 0-9 zero, 10 and 11 0xFF).
    constexpr bool IsV4Mapped() const
    {
        for (int i = 0; i < 10; ++i)
            if (Address[i] != 0)
                return false;
        return Address[10] == 0xFF && Address[11] == 0xFF;
    }
    // "a.b.c.d:port" for an IPv4-mapped address, else "[hex groups]:port" (no zero compression).
    std::string ToString() const
    {
        std::string text;
        if (IsV4Mapped()) {
            for (int i = 12; i < 16; ++i)
                text += std::to_string(Address[i]) + (i < 15 ? "." : "");
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            text = "[";
            for (int g = 0; g < 8; ++g) {
                const unsigned v = unsigned{Address[2 * g]} << 8 | Address[2 * g + 1];
                bool started = false;
                for (int shift = 12; shift >= 0; shift -= 4) {
                    const unsigned digit = (v >> shift) & 0xF;
                    if (digit != 0 || started || shift == 0) {
                        text += kHex[digit];
                        started = true;
                    }
                }
                if (g < 7)
                    text += ':';
            }
            text += "]";
        }
        return text + ":" + std::to_string(Port);
    }

    bool operator==(const IPEndPoint&) const = default;
};

}  // namespace OstrelLib
