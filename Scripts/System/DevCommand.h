// The developer panel's switches. They keep their values for the run and start off. The battle reads
// none of them: a driver of a local battle hands them to its machine with ApplyTo when it builds it and
// again whenever a switch changes, so a change takes effect at the machine's next tick. The battle view
// reads DebugBattle itself.
#pragma once

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LobbyShell.h"

namespace Torka {

class DevCommand
{
public:
    // While on, a non-AI player's MP and CP recharge at 0.5 s per point in simulation-mode battles.
    static bool FastRefill() { return FastRefillSlot(); }
    static void SetFastRefill(bool on) { FastRefillSlot() = on; }

    // While on, the battle view's unit debug overlay draws its timed shapes, the central building and the
    // boxes and hit circles of every unit.
    static bool DebugBattle() { return DebugBattleSlot(); }
    static void SetDebugBattle(bool on) { DebugBattleSlot() = on; }

    // The members the developer panel lists, operations then properties.
    static std::vector<OstrelLib::Engine::LDevMember> DevMembers()
    {
        using OstrelLib::Engine::LDevCommandAttribute;
        using OstrelLib::Engine::LDevMember;
        LDevCommandAttribute debug("battle debug");
        LDevCommandAttribute refill("fast refill");
        refill.PlaceAfter = "DebugBattle";
        return {LDevMember::BoolProperty("DebugBattle", debug, &DebugBattle, &SetDebugBattle),
                LDevMember::BoolProperty("FastRefill", refill, &FastRefill, &SetFastRefill)};
    }

    // Gives the machine the switches that a battle reads.
    static void ApplyTo(BattleMachine& machine) { machine.SetFastRefill(FastRefill()); }

    // Opens the developer code entry; nothing unless a developer code is configured (the DevToken
    // setting), so a player's device never offers it. The entry comes with the developer panel's screen;
    // until then the opening is recorded ("DevCommand.ShowEnterCode").
    static void ShowEnterCode()
    {
        if (ClientSettings::Current().DevToken == 0)
            return;
        LobbyShell::Record("DevCommand.ShowEnterCode");
    }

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
};

}  // namespace Torka
