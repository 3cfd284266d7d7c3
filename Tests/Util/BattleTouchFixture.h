// The training battle of `torka screen battle` in a hand-stepped host world, played by touches through the
// host's touch input as a finger would: the main HUD, the battle's commands going to a recording host.
#pragma once

#include "Room/RoomTestFixture.h"

#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/ScreenRunner.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace Torka::Test {

class BattleTouchFixture : public ::testing::Test
{
public:
    Host::World world;
    std::unique_ptr<ScreenRunner> runner;
    RecordingHost host;
    HudUI* hud = nullptr;

    void SetUp() override
    {
        SetGameData(ProjectGameData());
        SetCurrentAccount(PlayersAccount());
        Host::TouchInput::Reset();
        Tooltip::ForgetPrevTooltip();
        runner = std::make_unique<ScreenRunner>(world, 320, 180);
        ScreenArgs args;
        args.Seed = 3;
        args.Frames.AssetRoot = std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Assets";
        runner->Open("battle", std::make_unique<BattleScreen>(args));
    }
    void TearDown() override
    {
        Host::TouchInput::Reset();
        runner.reset();
        // The HUD layer belongs to this test's world.
        HudContext::SetHooks({});
        SetHud(nullptr);
        SetBattleInput(nullptr);
        SetCurrentAccount(nullptr);
        SetGameData(nullptr);
    }
    virtual std::shared_ptr<Account> PlayersAccount() const { return MakeAccount(); }
    // Runs the battle up to the screen time; the battle's commands go to the recording host from then on.
    void RunUntil(double seconds)
    {
        runner->RunUntil(seconds);
        hud = dynamic_cast<HudUI*>(Hud());
        ASSERT_NE(hud, nullptr);
        SetBattleInput(&host);
    }
    Host::Vector3 At(const std::string& target) const { return runner->Resolve(target); }
    void Tap(const std::string& target)
    {
        const Host::Vector3 p = At(target);
        Host::TouchInput::Press(p.x, p.y);
        Host::TouchInput::Release(p.x, p.y);
        runner->Frame();
    }
    // A press at one target, moves over a few frames to the other and a release there.
    void Drag(const std::string& from, const std::string& to)
    {
        const Host::Vector3 a = At(from);
        const Host::Vector3 b = At(to);
        Host::TouchInput::Press(a.x, a.y);
        for (int32_t k = 1; k <= 4; ++k) {
            runner->Frame();
            const float t = static_cast<float>(k) / 4;
            Host::TouchInput::Move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        Host::TouchInput::Release(b.x, b.y);
        runner->Frame();
    }
    HudCardItem& InSlot(int32_t slot) const
    {
        for (const auto& item : hud->Card()->Items())
            if (item->Slot() == slot)
                return *item;
        throw std::runtime_error("no card in slot " + std::to_string(slot));
    }
    // Runs until an enemy squad (of the unit types given) with its gauge stands well inside the field;
    // none after 150 s.
    const ActorComp* WaitForEnemy(UnitTypeBits types = UnitTypeBits::all)
    {
        const BattleMachine* bm = GetSimulator()->BM();
        for (int32_t i = 0; i < 150 * ScreenRunner::FramesPerSecond; ++i) {
            runner->Frame();
            BattleField::ActorList actors;
            bm->Field().QueryAllActors(actors);
            for (const ActorComp* actor : actors) {
                const UnitInstance* view = ClientBattleRenderer::ViewOf(actor);
                if (actor->Team() == BattleTeam::red && !actor->IsBaseBuilding() && view != nullptr &&
                    BattleExtension::Contains(types, actor->UnitType()) && view->PartyGauge() != nullptr &&
                    std::abs(static_cast<float>(actor->Pos().X)) < 12 &&
                    std::abs(static_cast<float>(actor->Pos().Y)) < 20)
                    return actor;
            }
        }
        return nullptr;
    }
    static std::string FieldTarget(const ActorComp& actor, float dx = 0)
    {
        return fmt::format("field:{},{}", static_cast<float>(actor.Pos().X) + dx,
                           static_cast<float>(actor.Pos().Y));
    }
    std::string Notice() const
    {
        // The notice label of the messages, shown while it is not faded out.
        Host::SceneObject* messages = Nimbra::NimbraTagFindExt::FindNimbraTag(hud->Owner(), "Messages");
        Host::SceneObject* notice =
            messages != nullptr ? messages->Find("NotifyMessage/Middle_Label") : nullptr;
        const Host::Label* label = notice != nullptr ? notice->GetComponent<Host::Label>() : nullptr;
        return label != nullptr && notice->ActiveInHierarchy() && label->GetAlpha() > 0 ? label->Text : "";
    }
};

}  // namespace Torka::Test
