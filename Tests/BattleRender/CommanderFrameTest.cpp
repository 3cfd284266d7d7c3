// The commander battle as the blue player sees it: at the recorded tick every base, bunker and vehicle
// on the field shows its HP bar, every squad and vehicle its class symbol, a shell's burst shows, and
// the 640 x 360 frame matches the recorded one; the models' sound groups load and vehicles rock on
// their suspension.
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"

#include "Host/ImageCompare.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/FXComp.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/UnitGaugeUI.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/BattleRender/VehicleSuspension.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace Torka::Test {
namespace {

// A tick with armour of both sides in the field, the red bunker under shell fire and a shell's burst
// still showing.
constexpr int32_t kFrameTick = 402;

enum class Shown
{
    MainBase,
    Bunker,
    Vehicle,
    Squad
};

Shown KindOf(const ActorComp& leader)
{
    if (leader.IsMainBase())
        return Shown::MainBase;
    if (leader.IsBunker())
        return Shown::Bunker;
    const UnitType type = leader.UnitType();
    return type == UnitType::light || type == UnitType::heavy ? Shown::Vehicle : Shown::Squad;
}

const Host::SceneObject* Child(const Host::SceneObject& root, const char* path)
{
    const Host::Transform* t = root.GetTransform().Find(path);
    return t != nullptr ? &t->Owner() : nullptr;
}

TEST(CommanderFrame, BasesBunkersAndVehiclesShowTheirBarsAndUnitsTheirSymbolsInTheRecordedFrame)
{
    static const auto gameData = DatasheetCook::LoadGameData(kDataDir);
    SetGameData(gameData);
    HeadlessBattle battle(ProjectData(),
                          HeadlessMatch::Load(kDataDir / "commander_match.json", *ProjectData()));
    BattleFrames::Options options;
    options.Fps = 30;
    options.AssetRoot = kDataDir / "Assets";
    BattleFrames frames(battle, options);
    bool drawn = false;
    int32_t rocking = 0;  // ticks with a vehicle's body tilted by its suspension
    frames.SetOnTickFrames([&](int32_t tick) {
        for (const auto& inst : frames.Renderer()->UnitInstances())
            if (inst->Go() != nullptr)
                for (const VehicleSuspension* s :
                     inst->Go()->GetComponentsInChildren<VehicleSuspension>(true))
                    rocking += !s->Shakes().empty();
        if (tick != kFrameTick)
            return;
        // The models' sound groups are loaded for the battle.
        for (const char* group : {"InfantrySounds", "VehicleSounds", "BuildingSounds"})
            EXPECT_TRUE(frames.Renderer()->LoadedSounds().contains(group)) << group;
        std::map<Shown, int32_t> bars;
        int32_t symbols = 0;
        for (const auto& party : frames.Renderer()->PartyInstances()) {
            const ActorComp* leader = party->Party() != nullptr ? party->Party()->Leader() : nullptr;
            // A party gets its gauge when it appears.
            if (leader == nullptr || leader->IsDead() || leader->IsDeploying() ||
                leader->UnitData() == nullptr)
                continue;
            const std::string& id = leader->UnitData()->id;
            const Host::SceneObject* gauge =
                party->Gauge() != nullptr ? party->Gauge()->GaugeRoot() : nullptr;
            ASSERT_NE(gauge, nullptr) << id << " has no gauge";
            const Host::SceneObject* bar = Child(*gauge, "HP_Gauge");
            ASSERT_NE(bar, nullptr) << id;
            EXPECT_TRUE(gauge->ActiveInHierarchy() && bar->ActiveInHierarchy()) << id;
            ++bars[KindOf(*leader)];
            // The gauge table shows the symbol on units, not on the base buildings.
            const Host::SceneObject* symbol = Child(*gauge, "Unit_Symbol");
            if (KindOf(*leader) == Shown::Vehicle || KindOf(*leader) == Shown::Squad) {
                ASSERT_NE(symbol, nullptr) << id;
                EXPECT_TRUE(symbol->ActiveInHierarchy()) << id;
                const auto* sprite = symbol->GetComponent<Host::Sprite>();
                ASSERT_NE(sprite, nullptr) << id;
                EXPECT_EQ(sprite->SpriteName, leader->UnitData()->unitSymbol) << id;
                ++symbols;
            }
        }
        EXPECT_EQ(bars[Shown::MainBase], 2);
        EXPECT_GE(bars[Shown::Bunker], 2);
        EXPECT_GE(bars[Shown::Vehicle], 2);
        EXPECT_GE(symbols, 4);
        int32_t bursts = 0;
        for (const FXComp* fx : frames.World().GetScene().FindComponents<FXComp>())
            bursts += fx->IsActive() && fx->AssetPath().starts_with("Splash/");
        EXPECT_GE(bursts, 1);

        const std::string name = "commander_tick" + std::to_string(tick);
        ExpectRecordedFrame(frames.Draw(640, 360).ColorBuffer(), name);
        drawn = true;
    });
    battle.Start();
    while (battle.Machine().CurrentTick() < kFrameTick && battle.Step()) {
    }
    EXPECT_TRUE(drawn);
    EXPECT_GT(rocking, 0);
    EXPECT_FALSE(frames.Renderer()->ExceptionOccurred());
    SetGameData(nullptr);
}

}  // namespace
}  // namespace Torka::Test
