// The developer command set: the static members the developer panel lists as its grid (DevMembers), the
// generic developer request "Dev" with its unlocking code entry, and the switches battle code reads.
//
// The switches keep their values for the run and start off. The battle reads none of them: a driver of
// a local battle hands them to its machine with ApplyTo when it builds it and again whenever a switch
// changes, so a change takes effect at the machine's next tick. The battle view reads DebugBattle itself.
//
// The frame (switches, SendDev, the code entry, ArenaChange, Version, the A/B switch) is defined in
// DevCommand.cpp beside the clients it uses; the grid's commands act on the lobby, the tutorial, the local
// simulator and the battle view, which stand above this layer, and are defined with the screens
// (Scripts/UI/DevCommandMenus.cpp), as is DevMembers, which lists them.
#pragma once

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Share/SystemRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class DevCommand
{
public:
    // ---- Switches

    // While on, a non-AI player's MP and CP recharge at 0.5 s per point in simulation-mode battles.
    static bool FastRefill() { return FastRefillSlot(); }
    static void SetFastRefill(bool on) { FastRefillSlot() = on; }

    // While on, the battle view's unit debug overlay draws its timed shapes, the central building and the
    // boxes and hit circles of every unit.
    static bool DebugBattle() { return DebugBattleSlot(); }
    static void SetDebugBattle(bool on) { DebugBattleSlot() = on; }

    // Set by the A/B entries; nothing else reads it.
    static bool ABTest() { return ABTestSlot(); }
    static void SetABTest(bool on) { ABTestSlot() = on; }

    // Gives the machine the switches that a battle reads.
    static void ApplyTo(BattleMachine& machine) { machine.SetFastRefill(FastRefill()); }

    // ---- The frame

    // The members the developer panel lists, operations then properties, each in declaration order.
    static std::vector<OstrelLib::Engine::LDevMember> DevMembers();

    // Hides the panel's toggle button (the panel calls it after building the grid).
    static void Init();
    // Sends "Dev" {cmd, strArg (none: missing), intArg} to the lobby server. A reply's Account becomes the
    // current account, then `onResult` gets its Result; a failure calls `onError`. Either may be missing.
    static void SendDev(const std::string& cmd, const std::optional<std::string>& strArg, int32_t intArg,
                        std::function<void(const std::string& result)> onResult = {},
                        std::function<void()> onError = {});
    // Opens the panel's code entry; the number entered goes out as "AuthDev" and the toggle button shows
    // only when the server answers with the developer code (the DevToken setting) as decimal text.
    // Nothing without a configured code, so a player's device never offers it.
    static void ShowEnterCode();
    // "ChangeArena" for the commander faction's name with arena + 1 (the test robot's).
    static void ArenaChange(int32_t arena);
    // "{Build}\nRev : {Revision}" of the application version.
    static std::string Version();

    // Watches every "Dev" exchange as it ends: the request with its answer or the error code. The
    // "AuthDev" exchange is handed on with its code and answer blanked, so that the code reaches no log.
    using Watcher =
        std::function<void(const C_Dev& request, const S_Dev* answer, std::optional<int32_t> error)>;
    static void SetWatcher(Watcher watcher);

    // ---- The grid's commands (with the screens)

    static void AddResources();
    static void NotificationTest();
    static void AddUserLevel();
    static void TestAccount();
    static void GrowthTest();
    static void SessionTest();
    static void TestReward();
    static void AddRewardBox();
    static void AddRewardBoxAll();
    static void TestShop();
    static void CorpsTest();
    static void Challenge();
    static void TestTutorial();
    static void TestMatching();
    static void TestBattle();
    static void TestAttendance();
    static void SelectAI();
    static void StartSimulator();
    static void MassiveTest();
    static void GraphicTest();
    static void ConnectServer();
    static void SkinTest();
    static void DozadiRidTest();
    static void Stress();
    static void TorkaPass();
    static void WatchTest();
    static void Etc();
    static void NextChallenge();
    static void RefreshChallenge();
    static void DailyQuest();
    static void Timezone();
    static void ABTEST();
    static void Ace();
    static void BoxRewardEvent();
    static void RushEvent();
    static void TokenEvent();
    static void Friend();
    static void ToggleLogView();

    // Unlisted operations the popups and the test robot use.
    static void ResetAccount(bool tutorial);
    static void SimulateBattleResult(bool win);
    // Open in this design: nothing happens.
    static void PlayReplay(bool folder, bool justLog);
    static void TestConsistency();

    // The guide bubbles' one-time flags of LocalData::BitFlags: bits 32 to 53.
    static constexpr uint64_t GuideBubbleBits = ((uint64_t{1} << 22) - 1) << 32;

private:
    static bool& DebugBattleSlot()
    {
        static bool on = false;
        return on;
    }
    static bool& FastRefillSlot()
    {
        static bool on = false;
        return on;
    }
    static bool& ABTestSlot()
    {
        static bool on = false;
        return on;
    }
};

}  // namespace Torka
