/*
 * Stands in for the friendly room's pop-up without drawing: it keeps the open, opponent and closed
 * flags, and passes host, entry and ready state on to the shared room object.
 */
#include "Scripts/Util/HeadlessFriendlyPopup.h"

#include "Scripts/Room/ClientRoom.h"
#include "Scripts/System/Torka.h"

#include <fmt/format.h>

namespace Torka {

void HeadlessFriendlyPopup::Open(bool createNew, Faction)
{
    mOpen = true;
    Room()->FriendlyMatchRoom()->IsHost = createNew;
}

void HeadlessFriendlyPopup::Enter(int32_t enterKey)
{
    mSay("torka client: friendly room " + std::to_string(enterKey));
    // The room hears of its entry within this same call; no frame has to pass in between.
    Room()->FriendlyMatchRoom()->OnEntered(enterKey);
}

void HeadlessFriendlyPopup::SetEnemyInfo(const std::string& name, const std::string&, int32_t level,
                                         bool ready, int32_t faction, bool, bool, const std::string&)
{
    HasEnemy = true;
    mSay(fmt::format("torka client: opponent {} level {} faction {}{}", name, level, faction,
                     ready ? " ready" : ""));
}

void HeadlessFriendlyPopup::ClearEnemyInfo()
{
    HasEnemy = false;
    mSay("torka client: the guest left");
}

void HeadlessFriendlyPopup::ClearReady()
{
    ClientFriendlyMatchRoom& room = *Room()->FriendlyMatchRoom();
    room.IsReady = false;
    room.IsEnemyReady = false;
}

// Open leaves Closed as it is, so once set it stays true through a later opening unless the owner
// resets it.
void HeadlessFriendlyPopup::CloseAll()
{
    mOpen = false;
    Closed = true;
}

}  // namespace Torka
