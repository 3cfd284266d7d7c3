// The seed corpus of the server's request fuzzer holds one valid request of every command path:
// Fuzz/corpus/fuzz_server_request/cmd-<Path>.bin, the target "/tp257/345/<path in lower case>", a newline
// and the body: the request record with every member named at its default value, enciphered with the
// built-in key. With TORKA_WRITE_FUZZ_CORPUS=1 in the environment the test writes the seeds first.
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/CommandRecords.h"
#include "Server/RequestDecoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(TORKA_SOURCE_DIR) / "Fuzz/corpus/fuzz_server_request";
const std::vector<uint8_t> kKey(Torka::PacketConst::DefaultInitialKey.begin(),
                                Torka::PacketConst::DefaultInitialKey.end());

// The request record with each of its members written, at its default value.
template <class C> std::string EveryMemberAtDefault()
{
    std::string json = "{";
    OstrelLib::LRecord<C>::ForEachMember([&](auto member) {
        using T = typename decltype(member)::Type;
        json += (json.size() > 1 ? ",\"" : "\"") + std::string(member.name) +
                "\":" + OstrelLib::LJson::ToJson(T{}, false, true);
    });
    return json + "}";
}

std::string Seed(const Torka::CommandInfo& command)
{
    return Torka::VisitCommandRecords(command, []<class C, class S>(const Torka::CommandInfo& row) {
        const std::vector<uint8_t> body = TorkaServer::EncodeBody(EveryMemberAtDefault<C>(), kKey);
        return Torka::PacketConst::CommandPath(345, row.Path) + "\n" + std::string(body.begin(), body.end());
    });
}

TEST(RequestCorpusTest, OneValidRequestOfEveryPath)
{
    const char* write = std::getenv("TORKA_WRITE_FUZZ_CORPUS");
    for (const Torka::CommandInfo& command : Torka::CommandTable::All()) {
        const std::filesystem::path file = kCorpus / ("cmd-" + std::string(command.Path) + ".bin");
        if (write != nullptr && std::string(write) == "1")
            std::ofstream(file, std::ios::binary) << Seed(command);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file << " is missing (TORKA_WRITE_FUZZ_CORPUS=1 writes it)";
        const std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto newline = seed.find('\n');
        ASSERT_NE(newline, std::string::npos) << file;
        const TorkaServer::CommandTarget target = TorkaServer::ParseTarget(seed.substr(0, newline));
        EXPECT_EQ(target.Command, &command) << file;
        const std::string body = seed.substr(newline + 1);
        const std::string json = TorkaServer::DecodeBody(
            std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()), kKey, 1 << 20);
        Torka::VisitCommandRecords(command, [&]<class C, class S>(const Torka::CommandInfo&) {
            EXPECT_EQ(json, EveryMemberAtDefault<C>()) << file;
            EXPECT_EQ(
                OstrelLib::LJson::ToJson(
                    OstrelLib::LJson::FromJson<C>(json, true, OstrelLib::LJsonRead::Strict), false, true),
                "{}")
                << file;
        });
    }
}

}  // namespace
