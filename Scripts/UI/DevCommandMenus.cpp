// The developer panel's grid commands of DevCommand (declared in Scripts/System/DevCommand.h) and the
// list of its members. They act on the lobby, the tutorial, the local simulator and the battle view, so
// they are defined here, with the screens, rather than beside the clients the class's frame uses. Most
// entries send the generic developer request; the server decides whether the account may use it.
#include "Scripts/System/DevCommand.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/GroundRTT.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Platform/LocalNotification/LocalNotificationControl.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Room/ClientBattleRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Challenge/ChallengeDozadiRidPopupUI.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Shop/ShopCardPanel.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/Tutorial/TutorialBattle.h"
#include "Scripts/UI/UserGuide.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Torka {

namespace {

using Panel = OstrelLib::Engine::LDevPanel;
using Actions = Panel::MenuEntries<Panel::MenuAction>;

// ---- The shared values of the sub-commands

Faction DevLobbyFaction()
{
    // Outside the lobby there is no selected faction, and the helpers built on this one work with
    // Faction::none.
    const ILobbyUI* lobby = Lobby();
    return lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
}
// The menu actions mostly call this inside their lambdas, so the request carries the faction
// selected when the entry is chosen, not the one selected when the popup was opened.
int32_t DevLobbyFactionNumber()
{
    return static_cast<int32_t>(DevLobbyFaction());
}
std::string DevFactionName(Faction faction)
{
    return std::string(OstrelLib::LEnum<Faction>::NameOf(faction).value_or(""));
}
std::string DevLobbyFactionName()
{
    return DevFactionName(DevLobbyFaction());
}
// Follows the account's commander, not the lobby's selection. Box, growth and level commands use
// this one, most of the others use DevLobbyFaction.
Faction DevCmdrFaction()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? BattleUtil::GetCmdrFaction(AccountExt::GetCmdrCategory(*account))
                              : Faction::none;
}
// Packs the faction and a small value into the single number a request can carry. Faction number 2
// with offset 5 gives 2005. The offsets used here run from 0 to 10, far below 1000, so they never
// spill into the faction part.
int32_t DevFactionThousands(int32_t offset = 0)
{
    return DevLobbyFactionNumber() * 1000 + offset;
}
// Gives the concrete lobby screen, for callers that need its tabs, its corps id or its current
// category; the others get by with the ILobbyUI interface.
LobbyUI* DevLobbyUI()
{
    return LobbyUtil::CurrentLobbyUI();
}
// The pointer belongs to the account and is null without an account, so callers must test it
// before reading.
AccountFaction* DevLobbyFactionData()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetFactionData(DevLobbyFaction()) : nullptr;
}

// While logged in: the session is cleaned and the title screen logs in again.
void DevRelogin()
{
    TorkaSession* session = Session();
    // While logged out nothing happens, not even the title screen. An entry that edits the local
    // data and ends here then keeps its edit but triggers no new login.
    if (session == nullptr || !session->IsLogin())
        return;
    session->CleanSession();
    IntroUI::Show();
}

// Sends without a reply handler. Entries that must act on the answer, such as a relogin after a
// reset, call SendDev with a callback instead. The text is optional because nullopt is a case of
// its own: the box menu uses it for its cycle entry.
void DevSend(const std::string& cmd, const std::optional<std::string>& strArg, int32_t intArg)
{
    DevCommand::SendDev(cmd, strArg, intArg);
}

// A popup of numbers labelled by their decimal text.
void DevNumbers(const std::vector<int32_t>& values, std::function<void(int32_t)> chosen)
{
    // The callback is moved into the popup's own handler, so it depends on nothing that lives in
    // the caller's frame.
    Panel::PopupMenu<int32_t>(values,
                              [chosen = std::move(chosen)](int, const int32_t& value) { chosen(value); });
}
// Both ends are included: 1 to 3 gives 1, 2, 3. A start above the end gives an empty list.
std::vector<int32_t> DevRange(int32_t from, int32_t to)
{
    std::vector<int32_t> values;
    for (int32_t value = from; value <= to; ++value)
        values.push_back(value);
    return values;
}

// A popup of rows sending one command each with an empty text and the given number.
struct DevRow
{
    std::string Label;
    std::string Command;
    std::optional<std::string> StrArg;
    // A function rather than a number, so that it is evaluated when the row is chosen. A row with
    // an empty function sends 0.
    std::function<int32_t()> IntArg;
};
void DevRows(const std::vector<DevRow>& rows)
{
    Actions actions;
    // Each action copies its row, because callers pass a temporary list that is gone once this
    // function returns.
    for (const DevRow& row : rows)
        actions.emplace_back(row.Label,
                             [row] { DevSend(row.Command, row.StrArg, row.IntArg ? row.IntArg() : 0); });
    Panel::PopupMenu(actions);
}
std::function<int32_t()> DevZero()
{
    return [] { return 0; };
}
// Wraps the lobby faction for a DevRow, so the faction is read at the click and not while the
// table is being built.
std::function<int32_t()> DevLobby()
{
    return [] { return DevLobbyFactionNumber(); };
}

// A new, empty local data keeping only the account's id and version, saved.
void DevFreshLocalData(bool keepAccount)
{
    auto fresh = std::make_shared<LocalData>();
    const std::shared_ptr<Account>& account = GetAccount();
    // If the account is not to be kept, or none is loaded, the id and version stay as a new
    // LocalData has them, and the device no longer points to the former account.
    if (keepAccount && account != nullptr) {
        fresh->AccountId = account->Id;
        fresh->AccountVersion = account->Version;
    }
    fresh->CurrentCategory.clear();
    // Installed before it is saved, so later readers of GetLocalData and the stored data agree.
    SetLocalData(fresh);
    fresh->Save();
}

// A set bit means the guide is done with, so removing the bubbles sets the bits and restoring them
// clears the bits. The lobby is refreshed afterwards, since its highlights were drawn from the old
// flags.
void DevGuideBubbles(bool remove)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return;
    // Only the one-time guide flags: the device's own switches (sound, music, push) stay as they are.
    if (remove)
        local->BitFlags |= DevCommand::GuideBubbleBits;
    else
        local->BitFlags &= ~DevCommand::GuideBubbleBits;
    local->Save();
    if (ILobbyUI* lobby = Lobby())
        lobby->RefreshHighlights();
}

// Changes only the account object in memory. Nothing is sent or saved here, so the choice is a
// display test and not a change on the server.
void DevRibbons(Ribbon ribbons)
{
    if (const std::shared_ptr<Account>& account = GetAccount())
        account->Ribbons = ribbons;
}

// The popup of the box commands: the cycle entry (no grade), every grade, the simulation entry.
void DevRewardBoxes(const std::string& command)
{
    // The faction is fixed when the popup opens, unlike in most menus: the cycle number in the
    // label belongs to this faction, and the request must match what the label shows.
    const Faction faction = DevCmdrFaction();
    const int32_t factionNumber = static_cast<int32_t>(faction);
    // Shows the cycle that comes next: a stored BattleCycle of 4 gives "cycle 5". It stays 0 if
    // the account, its faction part, the battle statistics or the cycle record is missing.
    int32_t nextCycle = 0;
    if (const std::shared_ptr<Account>& account = GetAccount())
        if (const AccountFaction* part = account->GetFactionData(faction);
            part != nullptr && part->BattleStat != nullptr && part->BattleStat->BoxCycle != nullptr)
            nextCycle = part->BattleStat->BoxCycle->BattleCycle + 1;
    Actions actions;
    // No grade is passed, which sets this entry apart from the ones below, where the table's grade
    // is the text argument.
    actions.emplace_back(fmt::format("cycle {0}", nextCycle),
                         [command, factionNumber] { DevSend(command, std::nullopt, factionNumber); });
    if (const std::shared_ptr<TorkaGameData>& data = GameData())
        for (const auto& [key, row] : data->BoxGradeData)
            if (row != nullptr)
                actions.emplace_back(row->grade, [command, grade = row->grade, factionNumber] {
                    DevSend(command, grade, factionNumber);
                });
    actions.emplace_back("simulate opening", [] {});
    Panel::PopupMenu(actions);
}

// The running online battle's schedule from `step` on: the rows of the first scheduled sequence's set and
// faction whose step is at least `step`, in table order, from the current tick + 10.
void DevDefenseStep(int32_t step)
{
    // Works on the online battle only; a running simulator is not considered. Each missing link on
    // the way to the schedule ends the function with the battle unchanged.
    const ClientRoom* hub = Room();
    BattleMachine* machine =
        hub != nullptr && hub->BattleRoom() != nullptr ? hub->BattleRoom()->BM() : nullptr;
    const std::shared_ptr<TorkaGameData>& data = GameData();
    if (machine == nullptr || data == nullptr)
        return;
    const auto* scheduled = machine->Command().Sequences();
    if (scheduled == nullptr || scheduled->Count() == 0)
        return;
    // Serves as the key to the set being played. It is compared by pointer with the table's
    // sequences, so it is recognised only if the battle runs the very object the table holds.
    const std::shared_ptr<BattleSequence> first = scheduled->GetValueAt(0);
    const ChallengeDefenseSequenceData* owner = nullptr;
    for (const auto& row : data->ChallengeDefenseSequenceData)
        if (row != nullptr && row->sequence == first)
            owner = row.get();
    // The running schedule did not come from this table, so there is no set or faction to pick
    // rows from, and the schedule stays as it is.
    if (owner == nullptr)
        return;
    // The new schedule holds the chosen step and all later ones of the same set and faction. With
    // step 3 of a set of five, the rows of steps 3, 4 and 5 are taken.
    std::vector<std::shared_ptr<BattleSequence>> sequences;
    for (const auto& row : data->ChallengeDefenseSequenceData)
        if (row != nullptr && row->setId == owner->setId && row->faction == owner->faction &&
            row->step >= step)
            sequences.push_back(row->sequence);
    // Replaces the schedule instead of adding to it. The start lies 10 ticks ahead: chosen at tick
    // 200, the rows are set from tick 210.
    machine->Command().SetBattleSequences(sequences, machine->CurrentTick() + 10);
}

// A simulator takes precedence: while one exists, its machine is used even if it is null, and the
// online room is not asked. The cast also gives null for a machine whose renderer is of another
// kind, so callers need just one test.
ClientBattleRenderer* DevShownRenderer()
{
    BattleMachine* machine = nullptr;
    if (const Simulator* simulator = GetSimulator())
        machine = simulator->BM();
    else if (const ClientRoom* hub = Room(); hub != nullptr && hub->BattleRoom() != nullptr)
        machine = hub->BattleRoom()->BM();
    return machine != nullptr ? dynamic_cast<ClientBattleRenderer*>(machine->Renderer()) : nullptr;
}

}  // namespace

// Builds the table that describes the class to the panel. The first text of an entry is the
// member's name and the attribute carries the label, so the two can differ, as in "AddUserLevel"
// and "Level/Area". Members without an attribute have no label. Those given no function include
// the ones that take parameters, which the plain pointer type cannot hold.
std::vector<OstrelLib::Engine::LDevMember> DevCommand::DevMembers()
{
    using OstrelLib::Engine::LDevCommandAttribute;
    using OstrelLib::Engine::LDevMember;
    auto attribute = [](std::string name) { return LDevCommandAttribute(std::move(name)); };
    // Marks the entry with LineBreak; used for "RewardBox" and "AI", which divide the grid into
    // groups.
    auto lineBreak = [](std::string name) {
        LDevCommandAttribute a(std::move(name));
        a.LineBreak = true;
        return a;
    };
    auto sticker = [](std::string name) {
        LDevCommandAttribute a(std::move(name));
        a.Sticker = true;
        return a;
    };
    // The target is the name of another member, not its label: "StartSimulator" rather than
    // "Simulator". Renaming a member in the list means changing the entries that refer to it as
    // well.
    auto after = [](std::string name, std::string target) {
        LDevCommandAttribute a(std::move(name));
        a.PlaceAfter = std::move(target);
        return a;
    };
    // Takes a plain function pointer, so only static members without parameters fit.
    auto op = [](std::string name, std::optional<LDevCommandAttribute> a, void (*f)()) {
        return LDevMember::Operation(std::move(name), std::move(a), f);
    };
    return {
        op("Init", std::nullopt, &Init),
        op("AddResources", attribute("Resources"), &AddResources),
        op("NotificationTest", attribute("Notification"), &NotificationTest),
        op("AddUserLevel", attribute("Level/Area"), &AddUserLevel),
        op("TestAccount", attribute("Account"), &TestAccount),
        op("GrowthTest", attribute("Growth"), &GrowthTest),
        op("SessionTest", attribute("Login"), &SessionTest),
        op("TestReward", lineBreak("RewardBox"), &TestReward),
        op("AddRewardBox", attribute("AddBox"), &AddRewardBox),
        op("AddRewardBoxAll", attribute("AddBoxAll"), &AddRewardBoxAll),
        op("TestShop", attribute("Shop"), &TestShop),
        op("CorpsTest", attribute("Corps"), &CorpsTest),
        op("Challenge", attribute("Challenge"), &Challenge),
        op("TestTutorial", attribute("Tutorial"), &TestTutorial),
        op("TestMatching", attribute("Replay"), &TestMatching),
        op("TestBattle", attribute("Battle"), &TestBattle),
        op("TestAttendance", attribute("Attendance"), &TestAttendance),
        op("SelectAI", lineBreak("AI"), &SelectAI),
        op("StartSimulator", attribute("Simulator"), &StartSimulator),
        op("MassiveTest", attribute("2 vs 2"), &MassiveTest),
        op("GraphicTest", attribute("Graphics/Map"), &GraphicTest),
        op("ConnectServer", attribute("Server"), &ConnectServer),
        op("SkinTest", attribute("Skins"), &SkinTest),
        op("DozadiRidTest", attribute("TankAce"), &DozadiRidTest),
        op("Stress", attribute("Stress"), &Stress),
        op("TorkaPass", attribute("MonthlyPass"), &TorkaPass),
        op("WatchTest", attribute("Spectate"), &WatchTest),
        op("Etc", attribute("Etc"), &Etc),
        op("NextChallenge", attribute("NextChallenge"), &NextChallenge),
        op("RefreshChallenge", attribute("FirstChallenge"), &RefreshChallenge),
        op("DailyQuest", attribute("DailyMissions"), &DailyQuest),
        op("Timezone", attribute("TimeZone"), &Timezone),
        op("ABTEST", attribute("A/B TEST"), &ABTEST),
        op("Ace", attribute("Ace"), &Ace),
        op("BoxRewardEvent", attribute("BoxEvent"), &BoxRewardEvent),
        op("RushEvent", attribute("RushEvent"), &RushEvent),
        op("TokenEvent", attribute("TokenEvent"), &TokenEvent),
        op("Friend", attribute("Comrades"), &Friend),
        op("ToggleLogView", sticker("Log"), &ToggleLogView),
        op("SendDev", std::nullopt, {}),
        op("ShowEnterCode", std::nullopt, &ShowEnterCode),
        op("ResetAccount", std::nullopt, {}),
        op("ArenaChange", std::nullopt, {}),
        op("SimulateBattleResult", std::nullopt, {}),
        op("PlayReplay", std::nullopt, {}),
        op("TestConsistency", std::nullopt, &TestConsistency),
        LDevMember::BoolProperty("DebugBattle", after("battle debug", "StartSimulator"), &DebugBattle,
                                 &SetDebugBattle),
        LDevMember::BoolProperty("FastRefill", after("fast refill", "DebugBattle"), &FastRefill,
                                 &SetFastRefill),
        LDevMember::StringProperty("Version", sticker("Build "), &Version, {}),
    };
}

// ---- Account, economy and events

void DevCommand::AddResources()
{
    // Works in two steps: the first popup chooses the resource and the second the amount, which
    // travels as the request's number. Both reset entries skip the second step.
    Actions actions{
        {"Gold",
         [] {
             DevNumbers({0, 100, 1000, 10000, 100000}, [](int32_t v) { DevSend("AddGold", "", v); });
         }},
        {"Gem",
         [] {
             DevNumbers({80, 500, 1250, 2600, 6750, 15000}, [](int32_t v) { DevSend("AddGem", "", v); });
         }},
        {"Cards",
         [] {
             DevNumbers({10, 100, 1000, 10000}, [](int32_t v) { DevSend("AddCardCount", "", v); });
         }},
        {"ChallengeCoin",
         [] {
             // The number is already taken by the amount, so the faction travels by name in the
             // text argument. The corps coins and the event points are sent the same way.
             DevNumbers({10, 100, 1000, 10000},
                        [](int32_t v) { DevSend("AddChallengeMedal", DevLobbyFactionName(), v); });
         }},
        {"ResetGold", [] { DevSend("ResetGold", "", 0); }},
        {"ResetGem", [] { DevSend("ResetGem", "", 0); }},
        {"AceTicket",
         [] {
             DevNumbers({1, 3, 5, 10, 20, 50}, [](int32_t v) { DevSend("AddAceTicket", "", v); });
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::NotificationTest()
{
    LocalNotificationControl::TestInit();
}

void DevCommand::AddUserLevel()
{
    // Read once and captured by both entries, so level and area go to the commander's faction as
    // it was when the popup opened.
    const std::string faction = DevFactionName(DevCmdrFaction());
    Actions actions{
        {"FactionLevel",
         [faction] {
             DevNumbers(DevRange(1, 13), [faction](int32_t v) { DevSend("ChangeFactionLevel", faction, v); });
         }},
        {"CombatArea",
         [faction] {
             DevNumbers(DevRange(1, 10), [faction](int32_t v) {
                 // Waits for the answer because the guide check looks at the new combat area,
                 // which the client does not have before the request has been processed.
                 DevCommand::SendDev("ChangeArena", faction, v,
                                     [](const std::string&) { UserGuide::CheckBattleFieldUp(); });
             });
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::ResetAccount(bool tutorial)
{
    // The id and version survive, so the relogin after the reset still names the same account.
    // Everything else stored locally is dropped before the request goes out.
    DevFreshLocalData(true);
    // The tutorial is closed before the lobby is told of the reset, so it does not keep running
    // over a lobby that is being reset.
    if (Tutorial* running = GetTutorial())
        running->Close();
    if (ILobbyUI* lobby = Lobby())
        lobby->OnResetAccount();
    // The number tells the server which kind of reset is wanted: 0 comes from "Reset", 1 from
    // "ResetNoTutorial", and "ResetAndQuit" sends 2 on its own. The relogin is in the reply
    // handler, so it cannot overtake the reset.
    SendDev("ResetAccount", "", tutorial ? 1 : 0, [](const std::string&) { DevRelogin(); });
}

void DevCommand::TestAccount()
{
    Actions actions{
        {"Reset", [] { ResetAccount(false); }},
        {"ResetNoTutorial", [] { ResetAccount(true); }},
        {"ResetAndQuit",
         [] {
             // The local data is wiped and the game closed only once the answer has come. Here the
             // account id is not kept, unlike in ResetAccount, so the next start begins without
             // it.
             SendDev("ResetAccount", "", 2, [](const std::string&) {
                 DevFreshLocalData(false);
                 ExitGame();
             });
         }},
        {"SwitchAccount",
         [] {
             if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                 // Exchanges the active id with the spare one, so choosing the entry twice leads
                 // back to the first account: A with spare B becomes B with spare A, then A with
                 // spare B again.
                 std::swap(local->AccountId, local->DevAccountId2);
                 local->Save();
             }
             DevRelogin();
         }},
        {"ForgetAccount",
         [] {
             // Clears the id and the stored categories but leaves the other local settings alone,
             // which is the difference from DevFreshLocalData.
             if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                 local->AccountId.clear();
                 local->CurrentCategory.clear();
                 local->FactionCategory.clear();
                 local->Save();
             }
             DevRelogin();
         }},
        {"ResetNameCooldown", [] { DevSend("ResetAccountFlag", "", 0); }},
        {"ShowTerms",
         [] {
             // Uses the same command as "ResetNameCooldown"; the number selects the flag, 0 there
             // and 2 here. The local consent is withdrawn after the answer and before the relogin,
             // so the new login finds both sides reset.
             SendDev("ResetAccountFlag", "", 2, [](const std::string&) {
                 if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                     local->TermsAgreed = false;
                     local->Save();
                 }
                 DevRelogin();
             });
         }},
        {"ResetRating",
         [] {
             // Purely local: the stored rating is cleared and no request is sent.
             if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                 local->RateUsValue = 0;
                 local->Save();
             }
         }},
        {"UnlinkPlatform",
         [] {
             SendDev("UnbindAccount", "", 0, [](const std::string& result) {
                 // The server's text is passed as an argument and not as the format itself, so
                 // braces in it are printed instead of being read as placeholders.
                 if (!result.empty())
                     Panel::ShowShortMessage("{0}", result);
                 if (const std::shared_ptr<Platform>& platform = GetPlatform())
                     platform->Logout();
                 if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                     // Stored after the logout, so the local data records that the device has no
                     // working platform login.
                     local->LastPlatformLoginFailed = true;
                     local->Save();
                 }
             });
         }},
        {"iOSPlatformId", [] {}},
        {"RemoveGuideBubbles", [] { DevGuideBubbles(true); }},
        {"RestoreGuideBubbles", [] { DevGuideBubbles(false); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::GrowthTest()
{
    const std::shared_ptr<TorkaGameData>& data = GameData();
    // With no table or an empty one, no popup is opened at all.
    if (data == nullptr || data->TestSettingData.empty())
        return;
    const int32_t faction = static_cast<int32_t>(DevCmdrFaction());
    Actions actions;
    // The label is the table's key, while the request sends the row's name. If the row is null the
    // key stands in for the name, so the entry remains usable.
    for (const auto& [key, row] : data->TestSettingData)
        actions.emplace_back(key, [name = row != nullptr ? row->name : key, faction] {
            SendDev("GrowthTest", name, faction, [](const std::string&) { UserGuide::CheckBattleFieldUp(); });
        });
    Panel::PopupMenu(actions);
}

void DevCommand::SessionTest()
{
    Actions actions{
        {"Relogin", [] { DevRelogin(); }},
        {"RefreshSession",
         [] {
             if (TorkaSession* session = Session())
                 session->SendSessionPacket();
         }},
        {"Session15Min",
         [] {
             // The value is one above the number in the label: 16 for 15 minutes, and 31 for 30 in
             // the entry below.
             if (TorkaSession* session = Session())
                 session->SetSessionLifeTime(16);
         }},
        {"Session30Min",
         [] {
             if (TorkaSession* session = Session())
                 session->SetSessionLifeTime(31);
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::TestReward()
{
    const AccountFaction* part = DevLobbyFactionData();
    // The label shows only the last four digits of the stored value, so 31250 appears as 1250. It
    // is computed when the menu opens and does not change until the menu is opened again.
    const int32_t dailyWinGold = part != nullptr ? part->DailyWinGold % 10000 : 0;
    Actions actions{
        {"ResetMedalBox", [] { DevSend("ResetMedalBox", "", 0); }},
        {"AddMedalBox", [] { DevSend("AddMedalBox", "", 0); }},
        {"AddFreeBox", [] { DevSend("AddFreeBox", "", 0); }},
        {"ResetAdsCool", [] { DevSend("ResetAdsCool", "", 0); }},
        {fmt::format("ResetWinGold ({0})", dailyWinGold), [] { DevSend("ResetWinGold", "", 0); }},
        {"AdsInit", [] { Advertisement::Init(); }},
        {"ResetShopAdsCool", [] { DevSend("ResetShopBoxAdsCool", "", 0); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::AddRewardBox()
{
    DevRewardBoxes("AddRewardBox");
}

void DevCommand::AddRewardBoxAll()
{
    DevRewardBoxes("AddRewardBoxAll");
}

void DevCommand::TestShop()
{
    // Shared by both refresh entries. The argument decides whether the card panel's motion dates
    // are reset too, which only the plain refresh asks for.
    auto resetLocal = [](bool motionDates) {
        if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
            // Must come before the loop, which writes into each faction's entry.
            local->EnsurePerFactionData();
            for (const Faction faction : BattleUtil::AllFactions) {
                PerFactionData& entry = local->FactionData[faction];
                entry.ShopTabDateTime = 0;
                // Assigns a whole new list of SpecialDealSlots empty texts rather than clearing
                // the old one, so code that indexes the slots still finds all of them.
                entry.SpecialDealId2 = std::vector<std::string>(PerFactionData::SpecialDealSlots);
            }
            local->Save();
        }
        if (!motionDates)
            return;
        // The shop tab and its card panel may not exist yet. Then there is no motion state to
        // reset, and the request is still sent.
        if (const LobbyUI* lobby = DevLobbyUI())
            if (const ShopUI* shop = lobby->GetTab<ShopUI>(); shop != nullptr && shop->CardShop() != nullptr)
                shop->CardShop()->ResetMotionDateNum();
    };
    Actions actions{
        {"RefreshShop",
         [resetLocal] {
             // The local marks are cleared before the request, so the refreshed shop is not
             // compared with marks of the old one.
             resetLocal(true);
             DevSend("RefreshShop", "", 0);
         }},
        {"RefreshShopSunday",
         [resetLocal] {
             // Sends the same command as the plain refresh; the number 1 instead of 0 picks the
             // Sunday variant.
             resetLocal(false);
             DevSend("RefreshShop", "", 1);
         }},
        {"ResetDealCool", [] { DevSend("ResetSpecialDealCool", "", DevLobbyFactionNumber()); }},
        {"ResetDeals", [] { DevSend("ResetSpecialDeal", "", DevLobbyFactionNumber()); }},
        {"UpdateDeals", [] { DevSend("UpdateSpecialDeal", "", DevLobbyFactionNumber()); }},
        {"ResetShopBoxAdsCool", [] { DevSend("ResetShopBoxAdsCool", "", 0); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::CorpsTest()
{
    Actions actions{
        {"QuitCorps", [] { DevSend("QuitCorps", "", DevLobbyFactionNumber()); }},
        {"SendChat", [] {}},
        {"ResetCardSupport", [] { DevSend("ResetCardSupport", "", 0); }},
        {"ResetJoinCool",
         [] {
             if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                 // Only the device's record of join requests is emptied; no request is sent.
                 local->SubscribeInfo.clear();
                 local->Save();
             }
         }},
        {"CreateTestCorps", [] { DevSend("CreateTestCorps", "", DevLobbyFactionNumber()); }},
        {"CorpsCoin",
         [] {
             const LobbyUI* lobby = DevLobbyUI();
             // Corps coins need a corps. The check is made before the amounts are offered, and the
             // player sees the error text, or its bare key while no string table is loaded.
             if (lobby == nullptr || lobby->CorpsId().empty()) {
                 LobbyUtil::ShowNotify(String() != nullptr ? String()->Get("Corps.Error.NotCorpsMember")
                                                           : "Corps.Error.NotCorpsMember",
                                       true);
                 return;
             }
             DevNumbers({10, 100, 1000, 10000},
                        [](int32_t v) { DevSend("AddCorpsMedal", DevLobbyFactionName(), v); });
         }},
        {"ResetKickedCorps", [] { DevSend("ResetKickedCorps", "", 0); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::Challenge()
{
    Actions actions{
        {"ResetChallenge",
         [] {
             SendDev("ResetChallenge", "", DevLobbyFactionNumber(),
                     [](const std::string&) { Panel::ShowShortMessage("challenge reset"); });
         }},
        {"DefenseStep",
         [] {
             // The battle is checked before the steps are offered and again in DevDefenseStep,
             // because it may end while the number popup is open. Outside a battle a message
             // appears; a battle without a schedule just opens no popup.
             const ClientRoom* hub = Room();
             if (hub == nullptr || hub->BattleRoom() == nullptr || hub->BattleRoom()->BM() == nullptr) {
                 Panel::ShowShortMessage("not in a battle");
                 return;
             }
             const auto* scheduled = hub->BattleRoom()->BM()->Command().Sequences();
             if (scheduled == nullptr || scheduled->Count() == 0)
                 return;
             DevNumbers(DevRange(1, 5), [](int32_t step) { DevDefenseStep(step); });
         }},
        {"WinGarrison", [] { DevSend("ChallengeWin", "deck_01", DevLobbyFactionNumber()); }},
        {"WinDefense", [] { DevSend("ChallengeWin", "defense_01", DevLobbyFactionNumber()); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::TestAttendance()
{
    // Builds an action that posts an attendance request straight to the given path instead of
    // using the generic developer command. The faction is read when the entry is chosen, and the
    // answer is not handled.
    auto cheat = [](std::string path) {
        return [path = std::move(path)] {
            // The class keyword makes the name resolve to the type even where a function or
            // variable of the same name hides it.
            if (class ServerComm* comm = GetServerComm()) {
                C_AttendanceCheck request;
                request.Faction = DevLobbyFaction();
                comm->Send<S_Dev>(path, request, {});
            }
        };
    };
    Actions actions{
        {"PassOneDay", [] { DevSend("TestAttendance", "Test1", 0); }},
        {"PassTwoDays", [] { DevSend("TestAttendance", "Test2", 0); }},
        {"FillUpper", cheat("AttendanceCheat3")},
        {"FillLower", cheat("AttendanceCheat4")},
        {"Bingo+1", cheat("AttendanceCheat5")},
        {"Bingo+10", cheat("AttendanceCheat6")},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::Stress()
{
    DevSend("TestServerStress", "", 0);
}

void DevCommand::TorkaPass()
{
    // The number means something different from entry to entry: the faction for the pass purchase
    // and reset, the amount for the medals, and the packed faction for the commander pass.
    Actions actions{
        {"PassPurchase", [] { DevSend("TorkaPass", "Purchase", DevLobbyFactionNumber()); }},
        {"PassReset", [] { DevSend("TorkaPass", "Reset", DevLobbyFactionNumber()); }},
        {"PassMedal+10", [] { DevSend("TorkaPass", "AddMedal", 10); }},
        {"CmdrPassPurchase", [] { DevSend("CommanderPass", "Purchase", DevFactionThousands()); }},
        {"CmdrPassReset", [] { DevSend("CommanderPass", "Reset", DevFactionThousands()); }},
        {"CmdrPassKey",
         [] {
             DevNumbers(DevRange(0, 10), [](int32_t v) {
                 // The key count sits in the last three digits: 7 keys for faction number 3 are
                 // sent as 3007.
                 DevSend("CommanderPass", "CommanderPassKey", DevFactionThousands(v));
             });
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::Etc()
{
    Actions actions{
        {"HideDevIcon", [] { Panel::ShowDevButton(false); }},
        {"Ribbons",
         [] {
             // A second popup, built when "Ribbons" is chosen. Its reset entry clears the device's
             // notice marks, while the others replace the ribbons of the loaded account through
             // DevRibbons.
             Actions ribbons{
                 {"ResetRibbonNotices",
                  [] {
                      if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
                          local->NotifiedRibbons = 0;
                          local->AnimShowedRibbons = 0;
                          local->Save();
                      }
                      // The marks are saved first, so the login that follows starts from the
                      // cleared state.
                      DevRelogin();
                  }},
                 {"AllRibbons", [] { DevRibbons(static_cast<Ribbon>(505)); }},
                 {"NoGarrison", [] { DevRibbons(static_cast<Ribbon>(241)); }},
                 {"NoSpearhead", [] { DevRibbons(static_cast<Ribbon>(185)); }},
                 {"NoFeats", [] { DevRibbons(static_cast<Ribbon>(177)); }},
                 {"Anniversary", [] { DevRibbons(static_cast<Ribbon>(256)); }},
             };
             Panel::PopupMenu(ribbons);
         }},
        {"WatchAny", [] { WatchTest(); }},
        {"AdMediation", [] {}},
        {"CrossPromotion", [] { DevSend("CrossPromotion", "PhaseFinish", 0); }},
        {"RecentOpponents",
         [] {
             const AccountFaction* part = DevLobbyFactionData();
             // Fixed at three places so that the message below can always index all of them. With
             // one recorded opponent the result is that name followed by "none" twice.
             std::vector<std::string> names(3);
             if (part != nullptr && part->BattleStat != nullptr)
                 for (std::size_t i = 0; i < 3 && i < part->BattleStat->RecentOpponents.size(); ++i)
                     names[i] = part->BattleStat->RecentOpponents[i];
             for (std::string& name : names)
                 if (name.empty())
                     name = "none";
             Panel::ShowShortMessage("1:::{0}\n2:::{1}\n3:::{2}", names[0], names[1], names[2]);
         }},
        {"InvalidDeck", [] { DevSend("InvalidDeckTest", "", 0); }},
        {"ResetAdConsent", [] { Advertisement::ConsentInfomationReset(); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::NextChallenge()
{
    DevSend("NextChallenge", "", DevLobbyFactionNumber());
}

void DevCommand::RefreshChallenge()
{
    // The panel shows this command as "FirstChallenge", while the member and the request are named
    // RefreshChallenge.
    DevSend("RefreshChallenge", "", DevLobbyFactionNumber());
}

void DevCommand::DailyQuest()
{
    // Returns an action that opens a popup of six days. The command is copied into every entry,
    // because the outer action can be chosen again and has to build the popup anew.
    auto days = [](std::string command) {
        return [command = std::move(command)] {
            Actions entries;
            for (int32_t day = 1; day <= 6; ++day)
                entries.emplace_back(std::to_string(-day), [command, day] {
                    DevSend("DailyQuest", command, DevFactionThousands(day));
                });
            Panel::PopupMenu(entries);
        };
    };
    Actions actions{
        {"Reset", [] { DevSend("DailyQuest", "Reset", DevFactionThousands()); }},
        {"JackpotDay", days("JackpotDayReset")},
        {"CmdrPassJackpotDay", days("JackpotCommanderPassDayReset")},
        {"MissionClear", [] { DevSend("DailyQuest", "MissionClear", DevFactionThousands()); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::Timezone()
{
    // "Change" offers the 25 whole numbers from -12 to 12 and sends the chosen one unchanged, sign
    // included.
    Actions actions{
        {"Check", [] {}},
        {"Change",
         [] { DevNumbers(DevRange(-12, 12), [](int32_t v) { DevSend("TimeZone", "ChangeTimezone", v); }); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::ABTEST()
{
    // false stands for type A and true for type B. The last label reads the current type while the
    // menu is being built, so it shows the state from before any choice made in this popup.
    Actions actions{
        {"A Type", [] { SetABTest(false); }},
        {"B Type", [] { SetABTest(true); }},
        {"Random Type", [] { SetABTest(OstrelLib::LRandom::Dice(0.5f)); }},
        {std::string("Current : ") + (ABTest() ? "B" : "A"), [] {}},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::Ace()
{
    // The columns are label, command, text and number. The season reset sends 0, whereas the card
    // commands apply to the faction selected in the lobby at the click.
    DevRows({{"SeasonReset", "AceSeasonReset", "", DevZero()},
             {"ResetAdditional", "AceAdditionalCardReset", "", DevLobby()},
             {"ResetChoice", "AceChoiceCardReset", "", DevLobby()},
             {"AllAceCard", "AllAceCard", "", DevLobby()}});
}

void DevCommand::BoxRewardEvent()
{
    Actions actions{
        {"ResetPoints", [] { DevSend("ResetPointBoxReward", "", DevLobbyFactionNumber()); }},
        {"AddPoints",
         [] {
             DevNumbers({10, 50, 100, 200, 500},
                        [](int32_t v) { DevSend("AddPointBoxReward", DevLobbyFactionName(), v); });
         }},
        {"ResetRewards", [] { DevSend("ResetBoxReward", "", DevLobbyFactionNumber()); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::RushEvent()
{
    Actions actions{
        {"Progress", [] { DevSend("AceRushEventProgress", "", 0); }},
        {"AceTicketShow",
         [] {
             // Asks only for the lobby's show of one ticket. No request goes out here, so this
             // entry by itself grants nothing.
             if (LobbyMotion* motion = GetLobbyMotion())
                 motion->PlayAceTicket(1);
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::TokenEvent()
{
    Actions actions{
        {"ResetTokenCount", [] { DevSend("ResetWinterTokenCount", "", 0); }},
        {"ResetToken", [] { DevSend("ResetWinterToken", "", 0); }},
        {"AddToken",
         [] {
             DevNumbers({5, 10, 25, 50, 100, 500, 1000}, [](int32_t v) { DevSend("AddWinterToken", "", v); });
         }},
        {"TokenShow",
         [] {
             // Like the ticket show of the rush event, this plays the motion for a single token
             // without sending a request.
             if (LobbyMotion* motion = GetLobbyMotion())
                 motion->PlayToken(1, CollectTokenType::WinterToken);
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::Friend()
{
    DevRows({{"ResetFriend", "ResetFriend", "", DevZero()},
             {"AddRequests", "AddDummiesRequestFriend", "", DevZero()},
             {"RemoveRequests", "RemoveDummiesRequestFriend", "", DevZero()},
             {"AddRecommended", "AddDummiesRecommendFriend", "", DevZero()},
             {"RemoveRecommended", "RemoveDummiesRecommendFriend", "", DevZero()},
             {"AddFriends", "AddDummiesFriend", "", DevZero()},
             {"RemoveFriends", "RemoveDummiesFriend", "", DevZero()},
             {"AddFriendsNoCache", "AddDummiesFriendWithoutRedisUpdate", "", DevZero()}});
}

// ---- Battles, replays and display

void DevCommand::TestTutorial()
{
    // The position of a label is its meaning, since the handler works with the index alone.
    // Inserting or moving a label changes the value sent for the ones behind it.
    static const char* const labels[] = {"Restart", "Complete",      "SkipBattle", "---",
                                         "Battle1", "Lobby:Upgrade", "Battle2",    "Lobby:Skill",
                                         "Battle3", "Lobby:Name",    "Battle4"};
    Panel::MenuEntries<int32_t> entries;
    for (const char* label : labels)
        entries.emplace_back(label, 0);
    Panel::PopupMenu<int32_t>(entries, [](int index, const int32_t&) {
        // "Complete" at index 1 skips this block and leaves a running tutorial open. All other
        // entries close it, except a skip that finds an active battle.
        if (index != 1) {
            Tutorial* running = GetTutorial();
            // Skips just the battle and returns, so no request is sent and the tutorial goes on.
            // Without an active battle the entry falls through, closes the tutorial and sends the
            // same value as "Complete".
            if (index == 2 && running != nullptr && running->ActiveBattle() != nullptr) {
                running->ActiveBattle()->SkipBattle();
                return;
            }
            if (running != nullptr)
                running->Close();
        }
        // A tutorial battle may be running in the local simulator, so it is stopped before the new
        // tutorial state is requested.
        if (Simulator* simulator = GetSimulator())
            simulator->Stop(true);
        // Translates the index into a tutorial state. "Restart" gives 101, indexes 1 and 2 give 0,
        // and from there each label is 100 further: "Lobby:Upgrade" at index 5 gives 301 and
        // "Battle4" at index 10 gives 801.
        const int32_t value = index == 0 ? 101 : index <= 2 ? 0 : (index - 2) * 100 + 1;
        DevSend("Tutorial", std::to_string(value), DevLobbyFactionNumber());
    });
}

void DevCommand::TestMatching()
{
    // The second flag of PlayReplay is set for the two log entries, the first one only for the
    // mass run.
    Actions actions{
        {"PlayReplay", [] { PlayReplay(false, false); }},
        {"MassReplayLog", [] { PlayReplay(true, true); }},
        {"ReplayLog", [] { PlayReplay(false, true); }},
        {"Consistency", [] { TestConsistency(); }},
        {"DummyFeatured", [] { DevSend("DummyFeaturedReplay", DevLobbyFactionName(), 0); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::SimulateBattleResult(bool win)
{
    const LobbyUI* lobby = DevLobbyUI();
    const AccountFaction* part = DevLobbyFactionData();
    const int32_t arena = part != nullptr ? static_cast<int32_t>(part->ArenaNum) : 0;
    // Area and outcome share one number, with the outcome in the lowest bit: area 4 gives 9 for a
    // win and 8 for a loss. Without faction data the area counts as 0.
    SendDev("SimulateBattleResult", lobby != nullptr ? lobby->CurrentCategory() : std::string(),
            arena * 2 + (win ? 1 : 0), [](const std::string& text) {
                if (text.empty())
                    return;
                // The answer is the battle result as JSON, shown with the same result motion the
                // lobby offers. The faction guide is checked before the motion and the rating
                // popup after it, as the popup depends on the result.
                const auto result = OstrelLib::LJson::FromJson<BattleResult>(text, true);
                UserGuide::CheckFactionChoice();
                if (LobbyMotion* motion = GetLobbyMotion())
                    motion->PlayBattleResult(result);
                UserGuide::CheckRateUsPopup(result);
            });
}

void DevCommand::TestBattle()
{
    Actions actions{
        {"SendLastLog",
         [] {
             std::string text;
             // The sources are tried in order: the online battle, the simulator, then the log kept
             // from the last battle. The first machine found decides, even if its log is empty.
             if (const ClientRoom* hub = Room();
                 hub != nullptr && hub->BattleRoom() != nullptr && hub->BattleRoom()->BM() != nullptr)
                 text = hub->BattleRoom()->BM()->Debug().GetAllMsg();
             else if (const Simulator* simulator = GetSimulator();
                      simulator != nullptr && simulator->BM() != nullptr)
                 text = simulator->BM()->Debug().GetAllMsg();
             else
                 text = BattleDebug::LastBattleLog();
             const std::shared_ptr<Account>& account = GetAccount();
             // An empty log is not sent. The name starts with the account id so that logs of
             // different accounts can be told apart; without an account only the suffix remains.
             if (!text.empty())
                 ClientBattleRoom::SendDebugLog(
                     (account != nullptr ? account->Id : std::string()) + "_BattleLog", text, false);
         }},
        {"CountWin", [] { SimulateBattleResult(true); }},
        {"CountLoss", [] { SimulateBattleResult(false); }},
        {"ClearBattleRoom", [] { DevSend("ClearBattleRoom", "", 0); }},
        {"ClearReplays", [] { DevSend("ClearReplay", "", DevLobbyFactionNumber()); }},
        {"ClearAIDecks", [] { DevSend("ClearUserAIDeck", "", 0); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::SelectAI()
{
    const std::shared_ptr<TorkaGameData>& data = GameData();
    // The list is not offered while a simulator exists, so a running battle is not replaced from
    // this menu.
    if (GetSimulator() != nullptr || data == nullptr || data->AIPredefinedDeckList.empty())
        return;
    Panel::MenuEntries<std::shared_ptr<const AIDeckData>> entries;
    for (const auto& deck : data->AIPredefinedDeckList) {
        if (deck == nullptr)
            continue;
        // Alike names get "#" appended until the label is free, so that no deck is dropped.
        std::string label = deck->name;
        auto taken = [&entries](const std::string& l) {
            return std::any_of(entries.begin(), entries.end(), [&l](const auto& e) { return e.first == l; });
        };
        // Three decks named "Rush" become "Rush", "Rush#" and "Rush##". The test runs against the
        // labels already added, so a deck really named "Rush#" is respected as well.
        while (taken(label))
            label += "#";
        entries.emplace_back(label, deck);
    }
    Panel::PopupMenu<std::shared_ptr<const AIDeckData>>(
        entries, [](int, const std::shared_ptr<const AIDeckData>& deck) { Simulator::StartDevTest(deck); });
}

void DevCommand::StartSimulator()
{
    // Starts the same test battle as SelectAI, but with no deck chosen.
    Simulator::StartDevTest(nullptr);
}

void DevCommand::MassiveTest()
{
    Actions actions{
        {"TeamPlay", [] { Simulator::StartTeamPlay(); }},
        {"Add2v2AI", [] { DevSend("Add2v2AI", "", 0); }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::GraphicTest()
{
    Actions actions{
        {"ChangeMap",
         [] {
             const std::shared_ptr<TorkaGameData>& data = GameData();
             // Each entry carries the map index and the variation, so the handler does not have to
             // parse the label.
             Panel::MenuEntries<std::pair<int32_t, int32_t>> maps;
             if (data != nullptr)
                 for (const auto& [index, row] : data->MapVariationData) {
                     // Variation 0 is the map itself and the others count from 1. Index 3 with two
                     // variations gives "Battlefield 03", "Battlefield 03_1" and "Battlefield
                     // 03_2". A null row offers only the map itself.
                     maps.emplace_back(fmt::format("Battlefield {0:02}", index), std::pair{index, 0});
                     for (int32_t v = 1; row != nullptr && v <= row->variations; ++v)
                         maps.emplace_back(fmt::format("Battlefield {0:02}_{1}", index, v),
                                           std::pair{index, v});
                 }
             Panel::PopupMenu<std::pair<int32_t, int32_t>>(
                 maps, [](int, const std::pair<int32_t, int32_t>& map) {
                     // The scene takes the map and the variation, the lobby's battle tab only the
                     // map. Each is changed if it exists, so the entry works with either of them
                     // missing.
                     if (SceneData* scene = GetSceneData())
                         scene->OverrideMapIndex(map.first, map.second);
                     if (LobbyUI* lobby = DevLobbyUI())
                         if (BattleUI* tab = lobby->GetTab<BattleUI>())
                             tab->OverrideMapIndex(map.first);
                 });
         }},
        {"ResetGround",
         [] {
             if (SceneData* scene = GetSceneData(); scene != nullptr && scene->GetGroundRTT() != nullptr)
                 scene->GetGroundRTT()->ResetGround();
         }},
        {"TrackMarks", [] {}},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::ConnectServer()
{
    // Only the configured development hosts are offered: a panel never sends the session elsewhere.
    Actions actions{{"*Wi-Fi only*", {}}, {"Default", [] {
                                               if (class ServerComm* comm = GetServerComm())
                                                   comm->OverrideServerHost("");
                                               DevRelogin();
                                           }}};
    // The port is added when the host is chosen, so the configured names must come without one.
    for (const std::string& host : ClientSettings::Current().DevServerHosts)
        actions.emplace_back(host, [host] {
            if (class ServerComm* comm = GetServerComm())
                comm->OverrideServerHost(host + ":9170");
            // Comes after the host has been set, so the new login already goes to the chosen
            // server.
            DevRelogin();
        });
    Panel::PopupMenu(actions);
}

void DevCommand::SkinTest()
{
    // The texts are more than captions: S1 to S5 are also used to build the skin suffix, and the
    // handler tells the entries apart by position.
    static const char* const labels[] = {"Default", "S1", "S2",         "S3",
                                         "S4",      "S5", "AllSkinAdd", "AllSkinDelete"};
    Panel::MenuEntries<int32_t> entries;
    for (const char* label : labels)
        entries.emplace_back(label, 0);
    Panel::PopupMenu<int32_t>(entries, [](int index, const int32_t&) {
        // The last two entries, at 6 and 7, change the account through the server and need no
        // battle. The ones before them only redraw units that are on screen.
        if (index >= 6) {
            DevSend(index == 6 ? "AllSkinAdd" : "AllSkinDelete", "", DevLobbyFactionNumber());
            return;
        }
        ClientBattleRenderer* renderer = DevShownRenderer();
        if (renderer == nullptr)
            return;
        // The default skin has an empty suffix; index 2 gives "_S2". It is passed to every unit of
        // the shown battle, in the simulator or online.
        const std::string suffix = index == 0 ? std::string() : std::string("_") + labels[index];
        for (const auto& unit : renderer->UnitInstances())
            if (unit != nullptr)
                unit->SkinTest(suffix);
    });
}

void DevCommand::DozadiRidTest()
{
    // Looks the run up when an entry is chosen, since it can begin or end while the popup is open.
    // Without a host the result is null and the entry does nothing.
    auto manager = []() -> DozadiRidManager* {
        ClientDozadiRid* host = GetClientDozadiRid();
        return host != nullptr ? host->Manager() : nullptr;
    };
    Actions actions{
        {"StartTankAce",
         [] {
             // This manager is the one for UI layers and hides the lambda of the same name. The
             // popup is initialised only if the layer could be added.
             if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
                 if (auto* popup = manager->AddLayer<ChallengeDozadiRidPopupUI>("Challenge_DozadiRid_Popup"))
                     popup->Init(DevLobbyFaction(), 100, {}, "");
         }},
        {"SkipRound",
         [manager] {
             if (DozadiRidManager* run = manager())
                 run->SkipRound();
         }},
        {"ForceEnd",
         [manager] {
             if (DozadiRidManager* run = manager())
                 run->Finish();
         }},
    };
    Panel::PopupMenu(actions);
}

void DevCommand::WatchTest()
{
    Actions actions{{"WatchAny", [] {
                         if (class ServerComm* comm = GetServerComm())
                             comm->Send<S_EnterWatch>(
                                 "EnterAnyWatchRoom", C_EnterWatch{},
                                 [](const S_EnterWatch& reply, const ServerComm::UserData&) {
                                     ClientWatchRoom::OnEnterWatchSuccess(reply);
                                 },
                                 [](int32_t code, const ServerComm::UserData&) {
                                     ClientWatchRoom::OnEnterWatchError(code);
                                 });
                     }}};
    Panel::PopupMenu(actions);
}

}  // namespace Torka
