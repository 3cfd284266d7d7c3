// The host's UDP socket layer (on standalone Asio): blocking receive and send of datagrams on one
// dual-stack IPv6 socket, which reaches IPv4 peers through IPv4-mapped addresses. A receive may block
// on one thread while another thread sends or shuts the socket down; Close only once no thread is
// inside a call.
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"

#include <cstdint>
#include <memory>
#include <span>
#include <system_error>

namespace Host {

class UdpSocket
{
public:
    // A dual-stack IPv6 datagram socket with OS send and receive buffers of `bufferSize` bytes, bound
    // to [::]:0 (an ephemeral port). std::system_error when it cannot be opened or bound.
    static std::shared_ptr<UdpSocket> OpenDualStack(int32_t bufferSize);
    // As OpenDualStack, but bound to the local address the OS sends from to reach `peer` (127.0.0.1 for a
    // loopback peer), not every interface; [::] when the OS knows no route to it.
    static std::shared_ptr<UdpSocket> OpenDualStackFor(const OstrelLib::IPEndPoint& peer, int32_t bufferSize);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Blocks until a datagram arrives and copies it into `buffer` (a longer one is cut to the buffer);
    // returns its byte count and sets `from`. After Shutdown it returns 0 at once. A failure sets `ec`
    // and returns -1.
    int32_t ReceiveFrom(std::span<uint8_t> buffer, OstrelLib::IPEndPoint& from, std::error_code& ec);
    // Sends one datagram without flags. std::system_error on failure.
    void SendTo(const OstrelLib::IPEndPoint& to, std::span<const uint8_t> bytes);
    // Shuts both directions down, which wakes a blocked receive; failures are ignored.
    void Shutdown() noexcept;
    // Releases the handle; failures are ignored.
    void Close() noexcept;
    uint16_t LocalPort() const;
    // The bound address and port (IPv4 addresses IPv4-mapped); all zero after Close.
    OstrelLib::IPEndPoint LocalEndPoint() const;

    // A receive error after which the socket is of no further use and a new one is needed: not a
    // socket, not connected, shut down, or a closed handle.
    static bool IsDeadSocketError(const std::error_code& ec);

private:
    struct Impl;
    explicit UdpSocket(std::unique_ptr<Impl> impl);
    // A dual-stack socket bound to `local` (its port 0: an ephemeral one).
    static std::shared_ptr<UdpSocket> Open(const OstrelLib::IPEndPoint& local, int32_t bufferSize);
    std::unique_ptr<Impl> mImpl;
};

}  // namespace Host
