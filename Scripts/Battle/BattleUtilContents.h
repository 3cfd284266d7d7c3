// Lobby rules shared with the account model: which contents are open to a faction, the commander
// unlock rows, the card shop's slot count and the events running now. They read the loaded game data
// (GetGameData) and keep no state; without game data every row is missing.
#pragma once

#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Torka::BattleUtil {

// The row under ContentsOpenData::Key(category, value), or none.
std::shared_ptr<ContentsOpenData> GetContentsOpenData(ContentsOpenCategory category, std::string_view value);
// The row under "{prefix}_{number}", or none.
std::shared_ptr<CmdrOpenData> GetCmdrOpenData(std::string_view prefix, int32_t number);

// Whether the row's rule is met: closed without a faction entry or a row; checkArena none is replaced
// by the faction's arena; none and tutorialClear are open, factionLevel compares the faction level and
// factionArena checkArena with openConditionValue (>=); any other condition is closed.
bool CheckContentsOpen(const AccountFaction* faction, const ContentsOpenData* row, ArenaType checkArena);

// The rule of the category's row with an empty value, checked against the faction's own arena.
bool IsShopOpened(const AccountFaction* faction);
bool IsCorpsOpened(const AccountFaction* faction);
bool IsChallengeOpened(const AccountFaction* faction);
bool IsCmdrPresetOpened(const AccountFaction* faction);
bool IsLendLeaseOpened(const AccountFaction* faction);
// Open once the faction has an ace season; else by the rule of the ace row.
bool IsAceOpened(const AccountFaction* faction);

// The first of 6, 5, 4 whose cardShopSlot row is open for highestArena; 3 when none is.
int32_t GetCardShopSlot(const AccountFaction* faction, ArenaType highestArena);

// The first joined event, in joining order, whose row exists, that is a rush event and that is in
// progress (margin 0); none without event info or joined events.
std::shared_ptr<EventData> GetActiveEvent(const EventInfo* eventInfo, int32_t timeZone);

// The event queries below look only at the first row of their type in the event table: a later row of
// the same type is never considered, even when the first is over.

// The value of the first medalRewardChange event when it is in progress, none otherwise.
std::optional<std::string> QueryMedalChangeEventGrade(int32_t timeZone);
// The first event of the type when it is in progress, none otherwise.
std::shared_ptr<EventData> QueryTorkaPassEvent(int32_t timeZone);
std::shared_ptr<EventData> QueryCommanderPassEvent(int32_t timeZone);
std::shared_ptr<EventData> QueryLendLeaseEpicEvent(int32_t timeZone);
// The value of the first gemSale event as a number (0 when it does not read) when it is in progress
// with the margin; 0 otherwise.
float QueryGemSaleRate(int32_t timeZone, int32_t marginSec);

}  // namespace Torka::BattleUtil
