// The game server's reading of a request, kept apart from the HTTP library so that it can be fuzzed: the
// target "/tp257/{build}/{path}" and the body (enciphered, optionally compressed JSON of one object).
// Every fault is a RequestError with the HTTP status to answer, never a crash.
#pragma once

#include "Scripts/Share/PacketConst.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TorkaServer {

// The code of a refusal that no command's own list names: a request the server cannot take (a target it
// does not serve, a body or a record that does not fit). Every command's own list begins with 0
// ("Invalid").
inline constexpr int32_t InvalidRequestCode = 0;

// A request the server refuses: answered with `Status`, the code in "qv.err" when there is one, and the
// reason (what()) as the body's plain text, which the client keeps as the last error message.
struct RequestError : std::runtime_error
{
    RequestError(int32_t status, const std::string& what, std::optional<int32_t> code = std::nullopt)
        : std::runtime_error(what), Status(status), Code(code)
    {
    }
    int32_t Status;
    std::optional<int32_t> Code;
};

struct CommandTarget
{
    int32_t Build = 0;
    std::string Path;                             // as sent (lower case)
    const Torka::CommandInfo* Command = nullptr;  // its table entry
};

// Status 404 with InvalidRequestCode for a target of another form, a build that is not a number or a path
// no command has.
CommandTarget ParseTarget(std::string_view target);

// The JSON text of a body: deciphered with `key`, inflated when tagged (at most `maxInflated` bytes),
// checked to be one JSON object. Status 400 with InvalidRequestCode naming the fault otherwise.
std::string DecodeBody(std::span<const uint8_t> body, std::span<const uint8_t> key, std::size_t maxInflated);

// A reply body: the JSON text compressed when that pays off, shuffled and enciphered with `key`.
std::vector<uint8_t> EncodeBody(std::string_view json, std::span<const uint8_t> key);

}  // namespace TorkaServer
