// A plain UDP socket of the test on 127.0.0.1 (IPv4): the far end of the client's socket, and a
// helper that waits (a bounded time) for a condition a receive thread makes true.
#pragma once

#include "Scripts/Share/UdpAddr.h"

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace TorkaTest {

class UdpPeer
{
public:
    UdpPeer() : mSocket(mIo, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0)) {}

    uint16_t Port() const { return mSocket.local_endpoint().port(); }
    int64_t Addr() const { return Torka::UdpAddr::Compose("127.0.0.1", Port()); }

    void SendTo(uint16_t port, const std::vector<uint8_t>& bytes)
    {
        mSocket.send_to(asio::buffer(bytes), asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), port));
    }
    void SendTo(uint16_t port, const std::string& text)
    {
        SendTo(port, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // The next datagram within `timeoutMs`, or none.
    std::optional<std::vector<uint8_t>> Receive(int timeoutMs = 2000)
    {
        mSocket.non_blocking(true);
        std::vector<uint8_t> buffer(65536);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            asio::ip::udp::endpoint from;
            std::error_code ec;
            const std::size_t n = mSocket.receive_from(asio::buffer(buffer), from, 0, ec);
            if (!ec) {
                buffer.resize(n);
                mLastFrom = from;
                return buffer;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }
    const asio::ip::udp::endpoint& LastFrom() const { return mLastFrom; }

private:
    asio::io_context mIo;
    asio::ip::udp::socket mSocket;
    asio::ip::udp::endpoint mLastFrom;
};

// Polls `done` until it holds or about `timeoutMs` passed; whether it held.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace TorkaTest
