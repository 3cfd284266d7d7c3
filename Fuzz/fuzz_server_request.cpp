// The game server's reading of a request: the input is the target text, a newline, then the body. The
// target is parsed, the body deciphered (with the built-in key, or the one the first body byte picks) and
// checked; a body that decodes must encode and decode again to the same text. Every fault must be a
// RequestError with an error status. A decoded body of a command's target is then read strictly as that
// command's request record: a misfit must be the reader's FormatError, and a record read must write a
// text that reads back to the same text.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/CommandRecords.h"
#include "Server/RequestDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

void ReadRequestRecord(const Torka::CommandInfo& command, const std::string& json)
{
    Torka::VisitCommandRecords(command, [&json]<class C, class S>(const Torka::CommandInfo&) {
        using OstrelLib::LJson;
        C request;
        try {
            request = LJson::FromJson<C>(json, true, OstrelLib::LJsonRead::Strict);
        } catch (const OstrelLib::FormatError&) {
            return;
        }
        // What was read writes a text that reads back to the same text (a fault there is a finding).
        const std::string written = LJson::ToJson(request, false, true);
        if (LJson::ToJson(LJson::FromJson<C>(written, true, OstrelLib::LJsonRead::Strict), false, true) !=
            written)
            std::abort();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string_view target = input.substr(0, newline);
    const std::span<const uint8_t> body = newline == std::string_view::npos
                                              ? std::span<const uint8_t>()
                                              : std::span(data + newline + 1, size - newline - 1);
    const std::vector<uint8_t> builtIn(Torka::PacketConst::DefaultInitialKey.begin(),
                                       Torka::PacketConst::DefaultInitialKey.end());
    const std::vector<uint8_t> session(16, body.empty() ? 0 : body[0]);
    const Torka::CommandInfo* command = nullptr;
    try {
        command = TorkaServer::ParseTarget(target).Command;
    } catch (const TorkaServer::RequestError& e) {
        if (e.Status != 404)
            std::abort();
    }
    for (const auto* key : {&builtIn, &session}) {
        try {
            const std::string json = TorkaServer::DecodeBody(body, *key, 1 << 20);
            const std::vector<uint8_t> again = TorkaServer::EncodeBody(json, *key);
            if (TorkaServer::DecodeBody(again, *key, 1 << 20) != json)
                std::abort();
            if (command != nullptr)
                ReadRequestRecord(*command, json);
        } catch (const TorkaServer::RequestError& e) {
            if (e.Status != 400)
                std::abort();
        }
    }
    return 0;
}
