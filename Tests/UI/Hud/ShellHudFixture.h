// A started client (layer manager, binding root, room hub) over the project's game data with the main HUD
// and its makers of the replay and spectator HUDs installed, the match flow on the HUD's match screens,
// and the local simulator's battles drawn by a ClientBattleRenderer. Replays come from one short AI
// battle recorded once.
#pragma once

#include "Tests/Room/RoomTestFixture.h"
#include "Tests/UI/LobbyShellFixture.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/BattleRender/BattleSceneView.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {

class ShellHudFixture : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        Torka::SetGameData(Torka::Test::ProjectGameData());
        Torka::Test::SetCurrentAccount(Torka::Test::MakeAccount());
        Replay();  // recorded before the factory draws battles
        screens = std::make_shared<Torka::HudMatchScreens>();
        Torka::MatchUIHandler::SetScreens(screens);
        view = std::make_unique<Torka::BattleSceneView>(*world);
        Torka::HudUI::Install();
        Torka::Simulator::SetRendererFactory(
            [](Torka::BattleMachine& bm) { return std::make_unique<Torka::ClientBattleRenderer>(&bm); });
    }
    void TearDown() override
    {
        if (Torka::Simulator* simulator = Torka::GetSimulator())
            simulator->Clear();
        Frames(1);
        Torka::Simulator::SetRendererFactory({});
        Torka::HudContext::SetHooks({});
        Torka::SetHud(nullptr);
        view.reset();
        Torka::Test::SetCurrentAccount(nullptr);
        LobbyShellFixture::TearDown();
    }

    // An AI battle of the recruit decks, as a replay.
    static std::shared_ptr<const Torka::ReplayData> Replay()
    {
        static const std::shared_ptr<const Torka::ReplayData> replay = [] {
            const auto& sheet = *Torka::Test::ProjectGameData()->BattleDatasheet;
            const auto outcome = Torka::SimulatorRun::RunAIBattle(Torka::Test::Deck("US_Recruit"),
                                                                  Torka::Test::Deck("GE_Recruit"), 9, false);
            return Torka::PacketStream::ReadReplayData(Torka::SimulatorRun::ReplayBytes(outcome, sheet),
                                                       sheet);
        }();
        return replay;
    }
    // The HUD of the current battle as a T once its battle started, stepping frames of 0.1 s until then.
    template <class T> T* StartedHud()
    {
        for (int i = 0; i < 100; ++i) {
            if (auto* hud = dynamic_cast<T*>(Torka::HudContext::Current());
                hud != nullptr && hud->GameStarted())
                return hud;
            Frames(1, 0.1f);
        }
        return nullptr;
    }
    // Runs the action a binding key of the HUD's node publishes.
    static void Press(Nimbra::NimbraDatayard& node, const char* key)
    {
        const Nimbra::NimbraValue value = node.Get(key);
        ASSERT_NE(value.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> args;
        value.AsCallable()->Invoke(args);
    }
    static std::string Published(Nimbra::NimbraDatayard& node, const char* key)
    {
        return Nimbra::NimbraExpr::ToString(node.Get(key));
    }
    bool Called(const std::string& call) const
    {
        const auto& calls = screens->Calls.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    std::shared_ptr<Torka::HudMatchScreens> screens;
    std::unique_ptr<Torka::BattleSceneView> view;
};

}  // namespace TorkaTest
