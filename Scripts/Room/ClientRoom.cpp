#include "Scripts/Room/ClientRoom.h"

#include "Host/PlatformSdk.h"

namespace Torka {

namespace {

std::vector<DebugLogReport>& Sent()
{
    static std::vector<DebugLogReport> sent;
    return sent;
}

}  // namespace

void ClientBattleRoom::SendDebugLog(const std::string& userName, const std::string& message, bool isException)
{
    Sent().push_back({userName, message, isException});
    // Other messages also go to the crash-report log.
    if (!isException)
        Host::PlatformSdk::Record("CrashReports", "Log", message);
}

const std::vector<DebugLogReport>& ClientBattleRoom::SentDebugLogs()
{
    return Sent();
}
void ClientBattleRoom::ClearSentDebugLogs()
{
    Sent().clear();
}

}  // namespace Torka
