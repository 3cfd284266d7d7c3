// The client's UDP socket against a real peer on 127.0.0.1.
#include "Scripts/System/ClientSocket.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/Platform.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

using Torka::ClientSocket;
using TorkaTest::UdpPeer;
using TorkaTest::WaitFor;

// Each test starts with a socket that is already receiving and has sent one datagram to the peer,
// so the peer's datagrams are accepted. Both ends live on the loopback, and the counters of the
// socket are what the tests wait on, because a datagram arrives on another thread at no fixed
// moment.
class ClientSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With zero as the primary address the peer is both lobby and primary server, so
        // GetSenderToServer reaches it either way.
        socket.SetServerHost(peer.Addr(), 0);
        socket.StartReceive();
        // The peer counts only once the socket has sent to it.
        Send("hello");
        // Takes the greeting out of the peer's queue and proves that it went out; if it did not,
        // the assertion keeps the test body from running.
        ASSERT_TRUE(peer.Receive());
    }
    void Send(const std::string& text)
    {
        // The datagram is finished by Dispose; no separate send call follows.
        auto& writer = socket.GetSenderToServer();
        writer.WriteRawBytes(std::vector<uint8_t>(text.begin(), text.end()));
        writer.Dispose();
    }
    // The datagrams of one dispatch, each as the text the handler could read of it.
    std::vector<std::string> Dispatch(int32_t readExtra = 0)
    {
        std::vector<std::string> got;
        socket.DispatchPackets([&](OstrelLib::LBufferStream& stream) {
            std::string text;
            // For "bcd", readExtra -1 asks for 2 bytes and gives "bc", while 2 asks for 5: the
            // fourth read throws and the text becomes "bcd|". For "a" with -1 the count is 0 and
            // nothing is read.
            const int32_t want = stream.Remain() + readExtra;
            // The exception is caught inside the handler, so the datagram is still recorded and
            // the dispatch goes on to the next one.
            try {
                for (int32_t i = 0; i < want; ++i)
                    text += static_cast<char>(stream.ReadUInt8());
            } catch (const std::exception&) {
                text += "|";  // a read past the datagram's end fails
            }
            got.push_back(text);
        });
        // The handler fills a local by reference, which works because DispatchPackets calls it
        // before returning and not later.
        return got;
    }

    ClientSocket socket;
    UdpPeer peer;
};

// Each datagram must start at its own first byte, even if the handler left bytes of the one before
// unread or tried to read past its end.
TEST_F(ClientSocketTest, OneFramesDatagramsArriveInOrderWhateverTheHandlerReads)
{
    struct Case
    {
        const char* name;
        int32_t readExtra;  // bytes read beyond (or, negative, short of) each datagram
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"whole", 0, {"a", "bcd", "efgh"}},
        {"less", -1, {"", "bc", "efg"}},
        {"more", 2, {"a|", "bcd|", "efgh|"}},
    };
    for (const Case& c : cases) {
        // All cases share one socket, so the counters are compared with their values at the start
        // of the case: the first waits for 3, the second for 6, the third for 9.
        const int64_t received = socket.ReceivedCount();
        const int64_t oversize = socket.DroppedOversize();
        peer.SendTo(socket.LocalPort(), std::vector<uint8_t>{});  // never delivered
        peer.SendTo(socket.LocalPort(), std::string(1025, 'x'));  // over 1024 bytes: dropped
        for (const char* text : {"a", "bcd", "efgh"})
            peer.SendTo(socket.LocalPort(), std::string(text));
        // Only the three texts count as received. The oversized datagram was sent before them, so
        // once they are in, the drop counter can be checked without a wait of its own.
        ASSERT_TRUE(WaitFor([&] { return socket.ReceivedCount() == received + 3; })) << c.name;
        EXPECT_EQ(Dispatch(c.readExtra), c.expected) << c.name;
        EXPECT_EQ(socket.DroppedOversize(), oversize + 1) << c.name;
        // A dispatch consumes what it delivers, so a second one right after it finds nothing.
        EXPECT_TRUE(Dispatch().empty()) << c.name;
    }
}

TEST_F(ClientSocketTest, ADatagramArrivingDuringADispatchComesInTheNext)
{
    peer.SendTo(socket.LocalPort(), std::string("first"));
    ASSERT_TRUE(WaitFor([&] { return socket.ReceivedCount() == 1; }));
    std::vector<std::string> got;
    socket.DispatchPackets([&](OstrelLib::LBufferStream& stream) {
        got.push_back(
            std::string(reinterpret_cast<const char*>(stream.Buffer().data()), stream.Buffer().size()));
        // Sent from inside the handler, while the dispatch is still running.
        peer.SendTo(socket.LocalPort(), std::string("late"));
        // Waiting here makes sure that "late" has really arrived before the dispatch ends; without
        // it the datagram might come afterwards and the test would prove nothing. It also shows
        // that receiving goes on during a dispatch.
        ASSERT_TRUE(WaitFor([&] { return socket.ReceivedCount() == 2; }));
    });
    EXPECT_EQ(got, std::vector<std::string>{"first"});
    EXPECT_EQ(Dispatch(), std::vector<std::string>{"late"});
}

TEST_F(ClientSocketTest, ABurstBetweenTwoFramesGrowsTheRecordBufferAndLosesNothing)
{
    constexpr int kCount = 2000;
    // Paced in batches so that the kernel's buffer never overflows; no dispatch runs in between.
    for (int i = 0; i < kCount; ++i) {
        peer.SendTo(socket.LocalPort(), "datagram " + std::to_string(i));
        // At i = 49 the loop waits for a count of 50, at i = 99 for 100, so at most 50 datagrams
        // are under way at a time.
        if (i % 50 == 49) {
            ASSERT_TRUE(WaitFor([&] { return socket.ReceivedCount() == i + 1; }));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return socket.ReceivedCount() == kCount; }));
    // With no dispatch to empty it, the buffer must hold everything: the texts alone, from
    // "datagram 0" to "datagram 1999", make 24890 bytes.
    EXPECT_GE(socket.RecvBufferSize(), 2u * ClientSocket::StreamSize);
    const std::vector<std::string> got = Dispatch();
    // An assertion and not an expectation, since the loop below indexes got up to kCount - 1.
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(got[i], "datagram " + std::to_string(i));
}

TEST_F(ClientSocketTest, ADatagramFromAnEndpointNeverSentToIsDropped)
{
    UdpPeer stranger;
    stranger.SendTo(socket.LocalPort(), std::string("forged"));
    // Waiting for the drop first settles the forged datagram before the real one is sent, so the
    // count of 1 below can come only from the peer.
    ASSERT_TRUE(WaitFor([&] { return socket.DroppedForeign() == 1; }));
    peer.SendTo(socket.LocalPort(), std::string("real"));
    ASSERT_TRUE(WaitFor([&] { return socket.ReceivedCount() == 1; }));
    EXPECT_EQ(Dispatch(), std::vector<std::string>{"real"});
}

TEST_F(ClientSocketTest, CloseWhileTheThreadBlocksReturnsAtOnceAndLeavesNoThread)
{
    ASSERT_TRUE(socket.Receiving());
    // Close runs on a second thread so that the test can put a limit on its time; the receiving
    // thread is waiting for data that nobody sends.
    auto closed = std::async(std::launch::async, [&] { socket.Close(); });
    ASSERT_EQ(closed.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // After Close the socket has no thread and reports port 0, and sending throws instead of
    // quietly opening it again.
    EXPECT_FALSE(socket.Receiving());
    EXPECT_EQ(socket.LocalPort(), 0);
    EXPECT_THROW(Send("after"), OstrelLib::InvalidOperationError);
    socket.Close();  // a second call does nothing
}

TEST(ClientSocketSetupTest, PrimaryZeroSendsPrimaryTrafficToTheLobby)
{
    ClientSocket socket;
    const int64_t lobby = Torka::UdpAddr::Compose("127.0.0.1", 9170);
    socket.SetServerHost(lobby, 0);
    // Zero stands for "no primary of its own", so the lobby's endpoint is returned; a real primary
    // address replaces it and leaves the lobby as it was.
    EXPECT_EQ(socket.PrimaryServerIP(), Torka::UdpAddr::ToEndPoint(lobby));
    socket.SetServerHost(lobby, Torka::UdpAddr::Compose("127.0.0.2", 9171));
    EXPECT_EQ(socket.PrimaryServerIP().ToString(), "127.0.0.2:9171");
    EXPECT_EQ(socket.ServerIP().ToString(), "127.0.0.1:9170");
    // Writing 513 bytes is refused with an exception, so the limit for sending is tighter than the
    // 1024 bytes accepted on receiving.
    EXPECT_THROW(socket.GetSender(socket.ServerIP()).WriteRawBytes(std::vector<uint8_t>(513)),
                 OstrelLib::OutOfRangeError);
}

// The socket listens on the interface that reaches its server, not on every interface.
TEST(ClientSocketSetupTest, TheSocketBindsTheInterfaceItSendsFrom)
{
    const auto loopback = OstrelLib::IPEndPoint::FromV4(127, 0, 0, 1, 0).Address;
    UdpPeer peer;
    struct Case
    {
        const char* what;
        // What is done to a fresh socket before its local address is looked at.
        std::function<void(ClientSocket&)> step;
        std::array<uint8_t, 16> address;
    };
    const std::vector<Case> cases = {
        {"no server yet", [](ClientSocket&) {}, OstrelLib::IPEndPoint::Any().Address},
        {"a lobby on 127.0.0.1", [&](ClientSocket& s) { s.SetServerHost(peer.Addr(), 0); }, loopback},
        {"a first datagram to 127.0.0.1",
         [&](ClientSocket& s) {
             // No server host is set in this case, so the destination of the sender alone has to
             // decide the interface.
             auto& writer = s.GetSender(Torka::UdpAddr::ToEndPoint(peer.Addr()));
             writer.WriteRawBytes(std::vector<uint8_t>{1});
             writer.Dispose();
         },
         loopback},
    };
    for (const Case& c : cases) {
        // A new socket for each case, so that an interface chosen in one cannot carry over to the
        // next.
        ClientSocket socket;
        c.step(socket);
        EXPECT_EQ(socket.LocalEndPoint().Address, c.address) << c.what;
        EXPECT_NE(socket.LocalPort(), 0) << c.what;
    }
    // The datagram of the last case came from 127.0.0.1.
    ASSERT_TRUE(peer.Receive());
}

TEST(ClientSocketSetupTest, ReachabilityRaisesOnlyOnAChange)
{
    // Reachability belongs to the Device as a whole and not to the socket, so it is reset before
    // the test and again at its end for the tests that follow.
    Host::Device::Reset();
    ClientSocket socket;
    int raised = 0;
    socket.OnNetworkSwitch().Add([&] { ++raised; });
    Host::Device::SetInternetReachability(Host::Reachability::ViaCarrier);
    socket.CheckNetworkSwitch();  // the first check only records
    socket.CheckNetworkSwitch();
    EXPECT_EQ(raised, 0);
    Host::Device::SetInternetReachability(Host::Reachability::ViaLocalNetwork);
    // The first check after the change from carrier to local network raises the event and the
    // second sees the same value again, which makes 1 in total.
    socket.CheckNetworkSwitch();
    socket.CheckNetworkSwitch();
    EXPECT_EQ(raised, 1);
    Host::Device::Reset();
}

}  // namespace
