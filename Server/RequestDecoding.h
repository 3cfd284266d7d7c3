// The game server's reading of a request, kept apart from the HTTP library so that it can be fuzzed: the
// target "/tp257/{build}/{path}" and the body (enciphered, optionally compressed JSON of one object).
// Every fault is a RequestError with the HTTP status to answer, never a crash.
#pragma once

#include "Scripts/Share/PacketConst.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TorkaServer {

struct RequestError : std::runtime_error
{
    RequestError(int32_t status, const std::string& what) : std::runtime_error(what), Status(status) {}
    int32_t Status;
};

struct CommandTarget
{
    int32_t Build = 0;
    std::string Path;                             // as sent (lower case)
    const Torka::CommandInfo* Command = nullptr;  // its table entry
};

// Status 404 for a target of another form, a build that is not a number or a path no command has.
CommandTarget ParseTarget(std::string_view target);

// The JSON text of a body: deciphered with `key`, inflated when tagged (at most `maxInflated` bytes),
// checked to be one JSON object. Status 400 naming the fault otherwise.
std::string DecodeBody(std::span<const uint8_t> body, std::span<const uint8_t> key, std::size_t maxInflated);

// A reply body: the JSON text compressed when that pays off, shuffled and enciphered with `key`.
std::vector<uint8_t> EncodeBody(std::string_view json, std::span<const uint8_t> key);

}  // namespace TorkaServer
