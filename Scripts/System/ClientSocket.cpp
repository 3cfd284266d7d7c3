/*
 * Sends datagrams for the main thread and gathers the replies on a receive thread until
 * DispatchPackets hands them on. SendTo enters each destination in the list that ReceiveLoop
 * checks sources against, so nothing is accepted from an endpoint before a send to it was begun.
 * mLock guards the socket pointer, that list and the receive buffer; the blocking receive, the
 * send itself and the packet callbacks run outside it. BindFor or a dead-socket error can replace
 * the socket at run time, so its users first take their own shared pointer to it. Close is final:
 * StartReceive does nothing afterwards.
 */
#include "Scripts/System/ClientSocket.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Host/UdpSocket.h"
#include "Scripts/Share/UdpAddr.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <utility>

namespace Torka {

namespace {

// Receives are read whole: no datagram is longer than this.
constexpr std::size_t kScratchSize = 65536;

}  // namespace

// ---- AutoSendStream

ClientSocket::AutoSendStream::AutoSendStream(ClientSocket& socket)
    : OstrelLib::LBufferStream(std::span<uint8_t>()), mSocket(socket)
{
    // The base class is built before mArray, so it starts with an empty span and gets the real
    // buffer only here.
    SetBuffer(mArray, 0, MaxDataSize);
}

ClientSocket::AutoSendStream& ClientSocket::AutoSendStream::Start(const OstrelLib::IPEndPoint& dest)
{
    mEndPoint = dest;
    // Dispose cut the length down to the last datagram, so the full 512 bytes must be restored
    // before the next one is written.
    SetBuffer(mArray, 0, MaxDataSize);
    SetPos(0);
    return *this;
}

void ClientSocket::AutoSendStream::Dispose()
{
    // The position marks the end of the written bytes: after 40 bytes the datagram is 40 long, not
    // 512. Nothing is sent until the caller calls Dispose; there is no destructor that does it.
    SetLength(Pos());
    mSocket.SendTo(mEndPoint, mArray, 0, Length());
}

// ---- NetworkSwitchObserver

bool ClientSocket::NetworkSwitchObserver::Check()
{
    const Host::Reachability now = Host::Device::InternetReachability();
    // The first call only takes the starting value, so start-up is not reported as a switch.
    if (!mLastNetworkStatus) {
        mLastNetworkStatus = now;
        return false;
    }
    if (*mLastNetworkStatus == now)
        return false;
    mLastNetworkStatus = now;
    return true;
}

// ---- ClientSocket

ClientSocket::ClientSocket() : mSocket(NewSocket()), mSendStream(*this) {}

ClientSocket::~ClientSocket()
{
    Close();
}

std::shared_ptr<Host::UdpSocket> ClientSocket::NewSocket(const std::optional<OstrelLib::IPEndPoint>& peer)
{
    return peer ? Host::UdpSocket::OpenDualStackFor(*peer, SocketBufferSize)
                : Host::UdpSocket::OpenDualStack(SocketBufferSize);
}

void ClientSocket::SetServerHost(int64_t udpAddr, int64_t primaryServerAddr)
{
    mServerIP = UdpAddr::ToEndPoint(udpAddr);
    mPrimaryServerIP = UdpAddr::ToEndPoint(primaryServerAddr != 0 ? primaryServerAddr : udpAddr);
    const std::lock_guard lock(mLock);
    // Once something was sent the socket is kept, since a new one would get another local port and
    // replies to the old port would be lost.
    if (mSocket && mSentTo.empty())
        BindFor(mServerIP);
}

void ClientSocket::BindFor(const OstrelLib::IPEndPoint& peer)
{
    // The new socket is opened before the exchange, so if opening throws, the old one stays in
    // place. The old one is shut down last: by the time the receive thread wakes, mSocket already
    // holds the replacement.
    std::shared_ptr<Host::UdpSocket> old = std::exchange(mSocket, NewSocket(peer));
    mBoundFor = peer;
    old->Shutdown();
}

void ClientSocket::StartReceive()
{
    const std::lock_guard lock(mLock);
    if (mReceiveThread.joinable() || !mSocket)
        return;
    mReceiveThread = std::thread([this] { ReceiveLoop(); });
}

void ClientSocket::Close()
{
    try {
        // Set before the shutdown, so that the woken receive thread sees the request and leaves
        // its loop instead of opening a new socket.
        mQuitRequest = true;
        std::shared_ptr<Host::UdpSocket> socket;
        {
            const std::lock_guard lock(mLock);
            socket = mSocket;
        }
        mQuitSignal.notify_all();
        if (socket)
            socket->Shutdown();
        // The join runs without mLock, because the receive loop takes that lock and could
        // otherwise never finish. A thread cannot join itself, so a call from the receive thread
        // skips this.
        if (mReceiveThread.joinable() && mReceiveThread.get_id() != std::this_thread::get_id())
            mReceiveThread.join();
        const std::lock_guard lock(mLock);
        // The thread may have replaced the socket before it saw the request.
        if (mSocket)
            mSocket->Close();
        mSocket.reset();
    } catch (const std::exception&) {
        // Closing never fails.
    }
}

bool ClientSocket::Receiving() const
{
    const std::lock_guard lock(mLock);
    // The thread stays joinable until Close has joined it, so this tells that it was started and
    // not yet joined, even if its loop has already ended.
    return mReceiveThread.joinable();
}

std::shared_ptr<Host::UdpSocket> ClientSocket::CurrentSocket() const
{
    const std::lock_guard lock(mLock);
    return mSocket;
}

uint16_t ClientSocket::LocalPort() const
{
    const auto socket = CurrentSocket();
    return socket ? socket->LocalPort() : 0;
}

OstrelLib::IPEndPoint ClientSocket::LocalEndPoint() const
{
    const auto socket = CurrentSocket();
    return socket ? socket->LocalEndPoint() : OstrelLib::IPEndPoint{};
}

std::size_t ClientSocket::RecvBufferSize() const
{
    const std::lock_guard lock(mLock);
    // The two record buffers trade places at each dispatch and grow separately, so the value can
    // go down as well as up between frames.
    return mRecvStream.bytes.size();
}

void ClientSocket::Pause(int32_t ms)
{
    std::unique_lock lock(mLock);
    mQuitSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return mQuitRequest.load(); });
}

void ClientSocket::ReceiveLoop()
{
    std::vector<uint8_t> datagram(kScratchSize);
    while (!mQuitRequest) {
        try {
            // This copy keeps the socket object alive during the blocking receive, even if BindFor
            // replaces it meanwhile.
            const std::shared_ptr<Host::UdpSocket> socket = CurrentSocket();
            if (!socket)
                break;
            OstrelLib::IPEndPoint from;
            std::error_code ec;
            const int32_t n = socket->ReceiveFrom(datagram, from, ec);
            if (ec) {
                if (mQuitRequest)
                    break;
                if (Host::UdpSocket::IsDeadSocketError(ec)) {
                    const std::lock_guard lock(mLock);
                    // Replaces the socket only if it is still the one that failed; after BindFor,
                    // mSocket already holds a new one, which must be kept.
                    if (mSocket == socket)
                        mSocket = NewSocket(mBoundFor);
                    continue;
                }
                Pause(100);
                continue;
            }
            if (n <= 0)
                continue;
            // The size is tested before the source, so an oversize datagram from an unknown sender
            // counts as oversize only. 1024 bytes still pass, 1025 do not.
            if (n > StreamSize) {
                ++mDroppedOversize;
                continue;
            }
            const std::lock_guard lock(mLock);
            if (std::find(mSentTo.begin(), mSentTo.end(), from) == mSentTo.end()) {
                ++mDroppedForeign;
                continue;
            }
            RecordBuffer& rb = mRecvStream;
            // At least doubling keeps reallocations rare: a first datagram of 1024 bytes needs 0 +
            // 1024 + 4 = 1028, so the 1024-byte buffer grows to 2048.
            const std::size_t need = static_cast<std::size_t>(rb.pos) + static_cast<std::size_t>(n) + 4;
            if (rb.bytes.size() < need)
                rb.bytes.resize(std::max(need, rb.bytes.size() * 2));
            const auto count = static_cast<uint16_t>(n);
            // The count goes in low byte first, as DispatchPackets reads it: 300 is stored as 44,
            // 1.
            rb.bytes[rb.pos] = static_cast<uint8_t>(count);
            rb.bytes[rb.pos + 1] = static_cast<uint8_t>(count >> 8);
            std::memcpy(rb.bytes.data() + rb.pos + 2, datagram.data(), static_cast<std::size_t>(n));
            rb.pos += 2 + n;
            ++mReceived;
        } catch (const std::exception&) {
            if (mQuitRequest)
                break;
            // The lock taken in the try block was released when the exception left it, so Pause
            // can lock the same mutex again.
            Pause(1000);
        }
    }
}

void ClientSocket::DispatchPackets(const PacketReceiveDelegate& callback)
{
    int32_t length = 0;
    {
        const std::lock_guard lock(mLock);
        // Swapping keeps the lock short and reuses both arrays without copying. The callback must
        // not call DispatchPackets itself, as that would swap the buffer still being read here.
        std::swap(mRecvStream, mDispatchStream);
        mRecvStream.pos = 0;
        length = mDispatchStream.pos;
        mDispatchStream.pos = 0;
    }
    const std::span<uint8_t> records(mDispatchStream.bytes.data(), static_cast<std::size_t>(length));
    int32_t pos = 0;
    // Datagrams of 3 and 5 bytes fill 5 + 7 = 12 bytes: the data is read at 2 and at 7, and the
    // loop ends at 12.
    while (pos + 2 <= length) {
        const int32_t n = static_cast<int16_t>(records[pos] | records[pos + 1] << 8);
        pos += 2;
        if (n < 0 || pos + n > length)
            break;
        // The window is the datagram alone, so a read past its end fails instead of reaching the next.
        mCallbackStream.SetBuffer(records.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(n)),
                                  0, n);
        mCallbackStream.SetPos(0);
        callback(mCallbackStream);
        pos += n;
    }
}

void ClientSocket::SendTo(const OstrelLib::IPEndPoint& endPoint, std::span<const uint8_t> bytes,
                          int32_t offset, int32_t count)
{
    std::shared_ptr<Host::UdpSocket> socket;
    {
        const std::lock_guard lock(mLock);
        // Binding comes before the pointer is copied, so that this first datagram already leaves
        // through the new socket.
        if (mSocket && !mBoundFor)
            BindFor(endPoint);
        socket = mSocket;
        // The endpoint is listed before the send, so that even an immediate reply finds its source
        // known.
        if (socket && std::find(mSentTo.begin(), mSentTo.end(), endPoint) == mSentTo.end())
            mSentTo.push_back(endPoint);
    }
    if (!socket)
        throw OstrelLib::InvalidOperationError("ClientSocket.SendTo: the socket is closed");
    socket->SendTo(endPoint,
                   bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count)));
}

ClientSocket::AutoSendStream& ClientSocket::GetSender(const OstrelLib::IPEndPoint& dest)
{
    return mSendStream.Start(dest);
}

void ClientSocket::CheckNetworkSwitch()
{
    // Check runs first and stores the new state even when nobody listens, so a handler added later
    // is not told of an earlier change.
    if (mNetworkSwitchObserver.Check() && !mOnNetworkSwitch.Empty())
        mOnNetworkSwitch.Raise();
}

}  // namespace Torka
