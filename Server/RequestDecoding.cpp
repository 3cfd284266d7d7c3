/*
 * Splits a request target into build and command, and turns bodies from wire bytes to JSON text
 * and back. DecodeBody deciphers first and inflates second, because EncodeBody compresses first
 * and enciphers second; changing one order means changing the other. The three functions share no
 * state.
 */
#include "Server/RequestDecoding.h"

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LNumberParse.h"

namespace TorkaServer {

CommandTarget ParseTarget(std::string_view target)
{
    const std::string prefix = "/" + std::string(Torka::PacketConst::ProtocolPrefix) + "/";
    if (!target.starts_with(prefix))
        throw RequestError(404, "not a command target", InvalidRequestCode);
    target.remove_prefix(prefix.size());
    // Just the first slash separates: "12/a/b" gives build 12 and path "a/b".
    const auto slash = target.find('/');
    if (slash == std::string_view::npos)
        throw RequestError(404, "no command path", InvalidRequestCode);
    const auto build = OstrelLib::LNumberParse::ParseInt<int32_t>(target.substr(0, slash));
    if (!build || *build < 0)
        throw RequestError(404, "the build is not a number", InvalidRequestCode);
    CommandTarget result;
    result.Build = *build;
    result.Path = std::string(target.substr(slash + 1));
    result.Command = Torka::CommandTable::Find(result.Path);
    // The message quotes at most 64 characters of the path, which the sender chooses freely.
    if (result.Command == nullptr)
        throw RequestError(404, "unknown command \"" + result.Path.substr(0, 64) + "\"", InvalidRequestCode);
    return result;
}

std::string DecodeBody(std::span<const uint8_t> body, std::span<const uint8_t> key, std::size_t maxInflated)
{
    if (body.empty())
        throw RequestError(400, "empty body", InvalidRequestCode);
    // The cipher works in place, so it gets a copy of the read-only body.
    std::vector<uint8_t> bytes(body.begin(), body.end());
    OstrelLib::LCipher::ShuffledDecrypt(bytes, key);
    if (OstrelLib::lzip::IsCompressed(bytes)) {
        const auto inflated = OstrelLib::lzip::decompressBuffer(bytes);
        if (!inflated || inflated->size() > maxInflated)
            throw RequestError(400, "damaged or oversize compressed body", InvalidRequestCode);
        bytes = *inflated;
    }
    std::string text(bytes.begin(), bytes.end());
    try {
        // The parsed value is dropped; the caller gets the text.
        if (!OstrelLib::LJson::Parse(text).is_object())
            throw RequestError(400, "the body is not a JSON object", InvalidRequestCode);
    } catch (const OstrelLib::FormatError& e) {
        throw RequestError(400, std::string("the body is not JSON: ") + e.what(), InvalidRequestCode);
    }
    return text;
}

std::vector<uint8_t> EncodeBody(std::string_view json, std::span<const uint8_t> key)
{
    const std::span<const uint8_t> utf8(reinterpret_cast<const uint8_t*>(json.data()), json.size());
    // When compressBuffer gives nothing, the plain JSON is enciphered instead; the reader tells
    // the two apart by the compression tag.
    auto bytes =
        OstrelLib::lzip::compressBuffer(utf8, 9).value_or(std::vector<uint8_t>(utf8.begin(), utf8.end()));
    OstrelLib::LCipher::ShuffledEncrypt(bytes, key);
    return bytes;
}

}  // namespace TorkaServer
