/*
 * Pins the exact JSON text of several request and reply records, the packing of an IPv4 address
 * and port into one 64-bit integer, and the command path, destination and error texts. The address
 * tests pack with Compose and feed the result to the reverse conversions, so a change of byte
 * order shows up in both directions. The tests share no state and can run in any order.
 */
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/UdpAddr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OstrelLib::LJson;

TEST(SystemRecordsTest, EmptyRecordsTravelAsTheEmptyObject)
{
    EXPECT_EQ(LJson::ToJson(Torka::C_Session{}), "{}");
    EXPECT_EQ(LJson::ToJson(Torka::C_LoadAccount{}), "{}");
    EXPECT_EQ(LJson::ToJson(Torka::S_DebugLog{}), "{}");
}

TEST(SystemRecordsTest, LoginWithoutPlatformIdsOmitsThem)
{
    Torka::C_Login login;
    login.AccountId = "A1";
    login.ClientVersion = 345;
    login.DeviceInfo.DeviceType = Torka::LDeviceType::Android;
    // The enum is written as its number, so Android appears as 1, and members still at their
    // defaults leave no trace in the text.
    EXPECT_EQ(LJson::ToJson(login, false, true),
              R"({"AccountId":"A1","ClientVersion":345,"DeviceInfo":{"DeviceType":1}})");
}

TEST(SystemRecordsTest, DatasheetReplyWithoutChangesHoldsOnlyTheTag)
{
    Torka::S_Datasheet reply;
    reply.DatasheetTag = 7;
    EXPECT_EQ(LJson::ToJson(reply, false, true), R"({"DatasheetTag":7})");
}

TEST(SystemRecordsTest, UnknownMembersAreIgnoredAndBytesAreBase64)
{
    const auto replay = LJson::FromJson<Torka::S_Replay>(
        R"({"Later":{"x":1},"NextStart":20,"ReplayList":["AQID"],"Other":[1]})", true);
    EXPECT_EQ(replay.NextStart, 20);
    ASSERT_EQ(replay.ReplayList.size(), 1u);
    EXPECT_EQ(replay.ReplayList[0].Data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(LJson::ToJson(replay, false, true), R"({"NextStart":20,"ReplayList":["AQID"]})");
    // The asterisk lies outside the base64 alphabet, so the read has to fail with FormatError
    // instead of yielding an empty or shortened entry.
    EXPECT_THROW(LJson::FromJson<Torka::S_Replay>(R"({"ReplayList":["*"]})", true), OstrelLib::FormatError);
}

TEST(UdpAddrTest, PacksLowByteFirstAndPrintsHostAndPort)
{
    // The port 9170 is 0x23D2, which gives the bytes 210 and 35 directly above the 32 address
    // bits.
    const int64_t packed = Torka::UdpAddr::Compose("10.0.0.2", 9170);
    // The bytes 10 0 0 2 210 35 0 0, low byte first.
    EXPECT_EQ(static_cast<uint64_t>(packed), 0x000023D20200000AULL);
    EXPECT_EQ(Torka::UdpAddr::ToHostAddr(packed), "10.0.0.2:9170");
    EXPECT_EQ(Torka::UdpAddr::ToHostAddr(0), "[::1]:0");
    EXPECT_EQ(Torka::UdpAddr::Compose("::ffff:10.0.0.2", 9170), packed);
    EXPECT_THROW(Torka::UdpAddr::Compose("ten", 1), OstrelLib::ArgumentError);
}

TEST(UdpAddrTest, EndPointsAreIPv4MappedBothWays)
{
    const int64_t packed = Torka::UdpAddr::Compose("10.0.0.2", 9170);
    const OstrelLib::IPEndPoint ep = Torka::UdpAddr::ToEndPoint(packed);
    // ::ffff:10.0.0.2: bytes 0-9 zero, 10 and 11 0xFF, then the octets in order.
    EXPECT_EQ(ep.Address, (std::array<uint8_t, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 2}));
    EXPECT_EQ(ep.Port, 9170);
    EXPECT_EQ(ep.ToString(), "10.0.0.2:9170");
    EXPECT_EQ(Torka::UdpAddr::FromEndPoint(ep), packed);
    EXPECT_EQ(Torka::UdpAddr::FromEndPoint(std::nullopt), 0);
    EXPECT_EQ(Torka::UdpAddr::ToEndPoint(0x0200000Au, 9170), ep);
    EXPECT_EQ(Torka::UdpAddr::ToIpAndPort(packed), (std::pair<uint32_t, int32_t>{0x0200000Au, 9170}));
    std::array<uint8_t, 16> v6{};
    v6[15] = 1;  // ::1 composes from its last four bytes
    EXPECT_EQ(Torka::UdpAddr::Compose(v6, 7), Torka::UdpAddr::Compose("0.0.0.1", 7));
}

TEST(PacketConstTest, PathsDestinationsAndErrorTexts)
{
    // The command name is lowercased in the path, while the version stays a plain decimal.
    EXPECT_EQ(Torka::PacketConst::CommandPath(345, "LoadAccount"), "/tp257/345/loadaccount");
    EXPECT_EQ(Torka::CommandTable::DestOf("Login"), Torka::ServerCommDest::Gateway);
    EXPECT_EQ(Torka::CommandTable::DestOf("server"), Torka::ServerCommDest::Gateway);
    EXPECT_EQ(Torka::CommandTable::DestOf("EnterMatch"), Torka::ServerCommDest::Primary);
    EXPECT_EQ(Torka::CommandTable::DestOf("TutorialSkip"), Torka::ServerCommDest::Lobby);
    // A known error code prints its name with the number, a value of the given enum prints only
    // its name, and a number that is neither, such as 12, prints bare.
    EXPECT_EQ(Torka::Packet::ErrorStr<Torka::ServerCommDest>(-996), "RequestTimeout(-996)");
    EXPECT_EQ(Torka::Packet::ErrorStr<Torka::ServerCommDest>(2), "Primary");
    EXPECT_EQ(Torka::Packet::ErrorStr<Torka::ServerCommDest>(12), "12");
}

}  // namespace
