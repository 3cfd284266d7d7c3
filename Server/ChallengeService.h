// "MatchChallenge" over HTTP: the lobby rule enters the run (LobbyRules::MatchChallenge), the relay opens
// the challenge's battle room with the server's seat (GameRelay::OpenChallengeRoom), and the reply carries
// the account and the room. The room's outcome, from the server's own machine, settles the run in the
// stored account (LobbyRules::SettleChallenge) once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace TorkaServer {

class AccountStore;
class GameRelay;
class GameServer;

// Registers "MatchChallenge" for signed-in sessions. `datasheetTag`: the tag the request must name
// (refused with E_Challenge Datasheet before the rule runs otherwise); none checks no tag. A room the relay
// cannot open undoes the entry (medals and run as before) and refuses with E_Challenge Invalid and status
// 503. A settlement that fails (the run left or changed meanwhile) is logged and changes nothing.
void RegisterChallengeService(GameServer& server, AccountStore& accounts, GameRelay& relay,
                              std::optional<uint32_t> datasheetTag,
                              std::function<void(const std::string& line)> log = {});

}  // namespace TorkaServer
