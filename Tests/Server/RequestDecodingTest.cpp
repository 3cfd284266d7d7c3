#include "Server/RequestDecoding.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Scripts/Share/PacketConst.h"
#include "Server/GameServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TorkaServer::RequestError;

const std::vector<uint8_t> kKey(Torka::PacketConst::DefaultInitialKey.begin(),
                                Torka::PacketConst::DefaultInitialKey.end());

int32_t TargetStatus(const std::string& target)
{
    try {
        TorkaServer::ParseTarget(target);
        return 200;
    } catch (const RequestError& e) {
        return e.Status;
    }
}

TEST(RequestDecodingTest, TargetsOfAnotherFormAreNotFound)
{
    EXPECT_EQ(TargetStatus("/tp257/345/loadaccount"), 200);
    EXPECT_EQ(TorkaServer::ParseTarget("/tp257/345/loadaccount").Command->Path, "LoadAccount");
    for (const char* target : {"/", "/dev/345/loadaccount", "/tp257/x/loadaccount", "/tp257/345",
                               "/tp257/345/nothing", "/tp257/-1/login"})
        EXPECT_EQ(TargetStatus(target), 404) << target;
}

TEST(RequestDecodingTest, BodiesRoundTripAndBadOnesAreRefused)
{
    const auto body = TorkaServer::EncodeBody(R"({"a":1})", kKey);
    EXPECT_EQ(TorkaServer::DecodeBody(body, kKey, 1 << 20), R"({"a":1})");
    std::vector<uint8_t> array = {'[', ']'};
    OstrelLib::LCipher::ShuffledEncrypt(array, kKey);
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 3}, array}) {
        try {
            TorkaServer::DecodeBody(bad, kKey, 1 << 20);
            ADD_FAILURE() << "accepted";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400);
        }
    }
}

// The real server on 127.0.0.1: bad requests get an error status, and it goes on serving.
TEST(GameServerTest, BadRequestsGetAnErrorStatus)
{
    TorkaServer::GameServer server(kKey);
    server.SetMaxRequestBytes(1024);
    const int32_t port = server.Start(0);
    httplib::Client client("127.0.0.1", port);
    const auto post = [&](const std::string& target, const std::string& body) {
        const auto result = client.Post(target.c_str(), body, "application/octet-stream");
        return result ? result->status : -1;
    };
    EXPECT_EQ(post("/tp257/1/server", "garbage"), 400);
    EXPECT_EQ(post("/tp257/1/unknown", "x"), 404);
    EXPECT_EQ(post("/tp257/1/server", std::string(4096, 'x')), 413);
    const auto lobby =
        client.Post("/tp257/1/loadaccount", {{"qv.sid", "gone"}}, "x", "application/octet-stream");
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->get_header_value("qv.err"), "-998") << "a session id that names no session";
    const auto good = TorkaServer::EncodeBody("{}", kKey);
    const auto reply =
        client.Post("/tp257/1/server", std::string(good.begin(), good.end()), "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    std::vector<uint8_t> bytes(reply->body.begin(), reply->body.end());
    EXPECT_EQ(TorkaServer::DecodeBody(bytes, kKey, 1 << 20),
              R"({"UdpAddr":)" + std::to_string((int64_t{port} << 32) | 0x0100007F) + "}");
}

}  // namespace
