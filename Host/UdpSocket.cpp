/*
 * Wraps one blocking Asio UDP socket that reaches IPv4 and IPv6 peers through a single IPv6
 * handle. Addresses pass through ToAsio on the way out and FromAsio on the way in, so callers deal
 * only in IPEndPoint. Both public factories end in Open, which sets the options and then binds.
 * Shutdown wakes a blocked receiver and leaves the handle open; Close releases it, and the
 * destructor calls Close as well.
 */
#include "Host/UdpSocket.h"

#include <asio.hpp>

#include <cerrno>
#include <cstring>

namespace Host {

namespace {

// Synchronous sockets need a context but never run it; one serves the process.
asio::io_context& Context()
{
    static asio::io_context context;
    return context;
}

asio::ip::udp::endpoint ToAsio(const OstrelLib::IPEndPoint& ep)
{
    asio::ip::address_v6::bytes_type bytes;
    std::memcpy(bytes.data(), ep.Address.data(), bytes.size());
    return {asio::ip::address_v6(bytes), ep.Port};
}

OstrelLib::IPEndPoint FromAsio(const asio::ip::udp::endpoint& ep)
{
    OstrelLib::IPEndPoint out;
    const asio::ip::address address = ep.address();
    // The sockets opened here are IPv6, so an IPv4 sender normally shows up as a mapped IPv6
    // address and takes the second branch, its 16 bytes copied unchanged.
    if (address.is_v4()) {
        const auto v4 = address.to_v4().to_bytes();
        out = OstrelLib::IPEndPoint::FromV4(v4[0], v4[1], v4[2], v4[3], ep.port());
    } else {
        const auto v6 = address.to_v6().to_bytes();
        std::memcpy(out.Address.data(), v6.data(), v6.size());
        out.Port = ep.port();
    }
    return out;
}

}  // namespace

struct UdpSocket::Impl
{
    asio::ip::udp::socket socket{Context()};
};

UdpSocket::UdpSocket(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

UdpSocket::~UdpSocket()
{
    Close();
}

std::shared_ptr<UdpSocket> UdpSocket::Open(const OstrelLib::IPEndPoint& local, int32_t bufferSize)
{
    auto impl = std::make_unique<Impl>();
    asio::ip::udp::socket& s = impl->socket;
    s.open(asio::ip::udp::v6());
    // Has to come before bind. Where the platform defaults to IPv6 only, mapped IPv4 peers would
    // be out of reach without it.
    s.set_option(asio::ip::v6_only(false));
    s.set_option(asio::socket_base::receive_buffer_size(bufferSize));
    s.set_option(asio::socket_base::send_buffer_size(bufferSize));
    // The port of `local` is dropped on purpose: OpenDualStackFor passes the probe's endpoint, and
    // the probe still holds that port while this runs.
    s.bind(ToAsio(OstrelLib::IPEndPoint{local.Address, 0}));
    return std::shared_ptr<UdpSocket>(new UdpSocket(std::move(impl)));
}

std::shared_ptr<UdpSocket> UdpSocket::OpenDualStack(int32_t bufferSize)
{
    return Open(OstrelLib::IPEndPoint{}, bufferSize);
}

std::shared_ptr<UdpSocket> UdpSocket::OpenDualStackFor(const OstrelLib::IPEndPoint& peer, int32_t bufferSize)
{
    // A connected probe asks the OS for the source address of its route to the peer; nothing is sent.
    OstrelLib::IPEndPoint local;  // [::]
    // Each step runs only if the one before succeeded. Any failure leaves `local` all zero, which
    // binds to every interface.
    std::error_code ec;
    asio::ip::udp::socket probe(Context());
    probe.open(asio::ip::udp::v6(), ec);
    if (!ec)
        probe.set_option(asio::ip::v6_only(false), ec);
    if (!ec)
        probe.connect(ToAsio(peer), ec);
    if (!ec) {
        const auto ep = probe.local_endpoint(ec);
        if (!ec)
            local = FromAsio(ep);
    }
    return Open(local, bufferSize);
}

int32_t UdpSocket::ReceiveFrom(std::span<uint8_t> buffer, OstrelLib::IPEndPoint& from, std::error_code& ec)
{
    asio::ip::udp::endpoint sender(asio::ip::address_v6::any(), 0);
    const std::size_t n =
        mImpl->socket.receive_from(asio::buffer(buffer.data(), buffer.size()), sender, 0, ec);
    // On failure `from` keeps its old value. A return of 0 can also be an empty datagram, so it
    // does not by itself prove a shutdown.
    if (ec)
        return -1;
    from = FromAsio(sender);
    return static_cast<int32_t>(n);
}

void UdpSocket::SendTo(const OstrelLib::IPEndPoint& to, std::span<const uint8_t> bytes)
{
    mImpl->socket.send_to(asio::buffer(bytes.data(), bytes.size()), ToAsio(to));
}

void UdpSocket::Shutdown() noexcept
{
    // An unconnected datagram socket reports "not connected" but still wakes its receivers.
    std::error_code ignored;
    mImpl->socket.shutdown(asio::socket_base::shutdown_both, ignored);
}

void UdpSocket::Close() noexcept
{
    std::error_code ignored;
    // A second Close finds the socket no longer open and does nothing, so the destructor may
    // follow an explicit Close.
    if (mImpl && mImpl->socket.is_open())
        mImpl->socket.close(ignored);
}

uint16_t UdpSocket::LocalPort() const
{
    std::error_code ec;
    const auto ep = mImpl->socket.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

OstrelLib::IPEndPoint UdpSocket::LocalEndPoint() const
{
    std::error_code ec;
    const auto ep = mImpl->socket.local_endpoint(ec);
    return ec ? OstrelLib::IPEndPoint{} : FromAsio(ep);
}

bool UdpSocket::IsDeadSocketError(const std::error_code& ec)
{
    // Error numbers have meaning only within their category; the errno values below are compared
    // for these two alone.
    if (ec.category() != std::system_category() && ec.category() != std::generic_category())
        return false;
    const int v = ec.value();
    return v == ENOTSOCK || v == ENOTCONN || v == ESHUTDOWN || v == EBADF;
}

}  // namespace Host
