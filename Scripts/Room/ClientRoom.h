// The room hub (a component of the root object) and the battle room's debug-log report. The hub's
// rooms, socket and receive thread come with the room code; start-up only adds it. SendDebugLog records
// each report it is asked to post as "DebugLog" (the request goes out once the gateway client exists).
#pragma once

#include "Host/Component.h"

#include <string>
#include <vector>

namespace Torka {

class ClientRoom : public Host::Cloneable<ClientRoom>
{
};

// One "DebugLog" report.
struct DebugLogReport
{
    std::string UserName;
    std::string Message;
    bool IsException = false;

    bool operator==(const DebugLogReport&) const = default;
};

class ClientBattleRoom
{
public:
    // Posts "DebugLog" with the user name and the message; a message that is not an exception also goes
    // to the crash-report log.
    static void SendDebugLog(const std::string& userName, const std::string& message, bool isException);
    // The reports asked for since the start or the last ClearSentDebugLogs.
    static const std::vector<DebugLogReport>& SentDebugLogs();
    static void ClearSentDebugLogs();
};

}  // namespace Torka
