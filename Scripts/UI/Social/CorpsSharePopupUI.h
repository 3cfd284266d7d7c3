// Sharing into the corps chat: the per-faction cool-down of battle replay shares, which outlives every
// popup (kept for the process, never saved), and the share popup's openings, each still a recording
// stand-in: "CorpsSharePopupUI.Init: <category> <card ids joined by commas>" for a deck and
// "CorpsSharePopupUI.Init: replay <blue score>:<red score>" for a battle replay.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct DeckData;
class ReplayData;

class CorpsSharePopupUI
{
public:
    static void Init(Nimbra::NimbraDatayard* datayard, const DeckData& deck);
    static void Init(Nimbra::NimbraDatayard* datayard, const ReplayData& replay,
                     std::function<void()> onShareComplete);

    // Seconds until the lobby's current faction may share a battle replay again: its stored time minus
    // now (0 when none is stored); zero or less allows it.
    static int32_t GetShareCoolRemain();
    // The lobby's current faction may share again in Const::ShareCoolTimeForBattleHistory seconds.
    static void SetShareCooltime();
    // Forgets every faction's cool-down (for tests).
    static void ResetShareCooltime();

private:
    static std::map<Faction, int32_t>& ShareCooltime();
};

}  // namespace Torka
