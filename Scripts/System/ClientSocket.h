// The client's only UDP endpoint. A receive thread collects every datagram into a locked record buffer
// (an i16 byte count, then the bytes); once per frame the main thread swaps the two record buffers under
// the lock and hands each datagram to a callback outside it. Every room sends through the one reusable
// 512-byte send stream, on the main thread.
//
// Only datagrams from an endpoint this socket has sent to count: any other source is dropped and
// counted, as is a datagram over StreamSize bytes (read whole into a scratch buffer, never cut).
#pragma once

#include "Externals/OstrelLib/IPEndPoint.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Platform.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace Host {
class UdpSocket;
}

namespace Torka {

class ClientSocket
{
public:
    static constexpr int32_t MaxDataSize = 512;
    static constexpr int32_t SocketBufferSize = 65536;
    static constexpr int32_t StreamSize = 1024;

    using PacketReceiveDelegate = std::function<void(OstrelLib::LBufferStream& stream)>;

    // The send stream: a fixed 512-byte array; Dispose sends what was written as one datagram. Writing
    // past 512 bytes fails.
    class AutoSendStream : public OstrelLib::LBufferStream
    {
    public:
        explicit AutoSendStream(ClientSocket& socket);
        // Aims the stream at `dest`, length 512, position 0.
        AutoSendStream& Start(const OstrelLib::IPEndPoint& dest);
        // Length = position, then sends the bytes as one datagram.
        void Dispose();

    private:
        ClientSocket& mSocket;
        OstrelLib::IPEndPoint mEndPoint;
        std::array<uint8_t, MaxDataSize> mArray{};
    };

    // Remembers the last internet reachability; Check is true when it changed since the last call
    // (never on the first).
    class NetworkSwitchObserver
    {
    public:
        bool Check();

    private:
        std::optional<Host::Reachability> mLastNetworkStatus;
    };

    // Opens the socket (bound, no thread, no endpoint).
    ClientSocket();
    // Close.
    ~ClientSocket();
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // A dual-stack IPv6 UDP socket with 65536-byte buffers bound to port 0 of the interface the OS sends
    // from to reach `peer` (127.0.0.1 for a loopback server), [::] without a peer.
    static std::shared_ptr<Host::UdpSocket> NewSocket(const std::optional<OstrelLib::IPEndPoint>& peer = {});

    // The lobby and the primary server; a primary address of 0 sends primary traffic to the lobby. Before
    // the first datagram the socket is bound anew to the interface that reaches the lobby.
    void SetServerHost(int64_t udpAddr, int64_t primaryServerAddr);
    // Starts the receive thread unless it runs.
    void StartReceive();
    // Ends the receive thread (shutting the socket down wakes its receive), waits for it, closes the
    // socket. Failures are ignored; a second call does nothing.
    void Close();
    // Main thread, once per frame: the datagrams received since the last call, in arrival order. The
    // callback's stream holds exactly one datagram: a read past its end fails.
    void DispatchPackets(const PacketReceiveDelegate& callback);

    // Sends one datagram; the endpoint is remembered as one this socket may hear from. The first datagram
    // of a socket not yet bound for a server binds it to the interface that reaches `endPoint`. Raised to
    // the caller on failure; after Close an InvalidOperationError.
    void SendTo(const OstrelLib::IPEndPoint& endPoint, std::span<const uint8_t> bytes, int32_t offset,
                int32_t count);
    // The send stream aimed at `dest` (length 512, position 0). One datagram is built at a time.
    AutoSendStream& GetSender(const OstrelLib::IPEndPoint& dest);
    AutoSendStream& GetSenderToServer() { return GetSender(mServerIP); }
    AutoSendStream& GetSenderToPrimary() { return GetSender(mPrimaryServerIP); }

    // Does nothing (the hub calls it on resume).
    void CheckSocketAlive() {}
    // Main thread, every frame before the dispatch: raises OnNetworkSwitch when reachability changed.
    void CheckNetworkSwitch();
    OstrelLib::LEvent<>& OnNetworkSwitch() { return mOnNetworkSwitch; }

    const OstrelLib::IPEndPoint& ServerIP() const { return mServerIP; }
    const OstrelLib::IPEndPoint& PrimaryServerIP() const { return mPrimaryServerIP; }
    // The bound local port (it changes when the receive thread replaces the socket); 0 after Close.
    uint16_t LocalPort() const;
    // The bound address and port; all zero after Close.
    OstrelLib::IPEndPoint LocalEndPoint() const;
    bool Receiving() const;

    // Counters of the receive thread: datagrams taken into the record buffer, dropped for their source,
    // dropped for their size.
    int64_t ReceivedCount() const { return mReceived.load(); }
    int64_t DroppedForeign() const { return mDroppedForeign.load(); }
    int64_t DroppedOversize() const { return mDroppedOversize.load(); }
    // The array size of the buffer the receive thread appends to.
    std::size_t RecvBufferSize() const;

private:
    struct RecordBuffer
    {
        std::vector<uint8_t> bytes = std::vector<uint8_t>(StreamSize);
        int32_t pos = 0;
    };

    void ReceiveLoop();
    std::shared_ptr<Host::UdpSocket> CurrentSocket() const;
    // Waits up to `ms` milliseconds unless Close is requested.
    void Pause(int32_t ms);
    // Replaces the socket with one bound for `peer` (under mLock); the old one is shut down, which wakes
    // the receive thread onto the new one.
    void BindFor(const OstrelLib::IPEndPoint& peer);

    std::shared_ptr<Host::UdpSocket> mSocket;        // under mLock
    std::optional<OstrelLib::IPEndPoint> mBoundFor;  // the peer whose interface it is bound to; under mLock
    OstrelLib::IPEndPoint mServerIP;
    OstrelLib::IPEndPoint mPrimaryServerIP;
    std::thread mReceiveThread;
    std::atomic<bool> mQuitRequest{false};
    RecordBuffer mRecvStream;      // under mLock
    RecordBuffer mDispatchStream;  // main thread (swapped under mLock)
    OstrelLib::LBufferStream mCallbackStream;
    AutoSendStream mSendStream;
    mutable std::mutex mLock;
    std::condition_variable mQuitSignal;
    std::vector<OstrelLib::IPEndPoint> mSentTo;  // under mLock
    OstrelLib::LEvent<> mOnNetworkSwitch;
    NetworkSwitchObserver mNetworkSwitchObserver;
    std::atomic<int64_t> mReceived{0};
    std::atomic<int64_t> mDroppedForeign{0};
    std::atomic<int64_t> mDroppedOversize{0};
};

}  // namespace Torka
