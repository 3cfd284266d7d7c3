// What the crate and shop screen tests hand their scripted server and routines: a refusal, a granted
// crate, and a routine that marks its end.
#pragma once

#include "Host/Routine.h"
#include "Scripts/Share/RewardRecords.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace TorkaTest {

// A 500 answer with the command's code, or without one (a server error).
inline TorkaServer::Fault Refusal(std::optional<int32_t> code)
{
    TorkaServer::Fault fault;
    fault.Status = 500;
    if (code)
        fault.Error = std::to_string(*code);
    return fault;
}

// A US crate of the key, granted with the unique id.
inline std::shared_ptr<Torka::RewardBoxTakeResult> Granted(uint32_t id,
                                                           const std::string& key = "arena_1_normal")
{
    auto result = std::make_shared<Torka::RewardBoxTakeResult>();
    result->UniqueId = id;
    result->Key = key;
    result->Faction = Torka::Faction::US;
    return result;
}

// Runs the inner routine to its end, then sets *done.
inline Host::Routine Marking(Host::Routine inner, bool* done)
{
    co_yield std::move(inner);
    *done = true;
}

}  // namespace TorkaTest
