// The weapons battle (Data/weapons_match.json): SU's dog handlers, overheating machine guns, rocket
// salvos, charges, scavengers, a tank with a special round and mortars with burning shells against GO's
// shield bearers, commanders with their aura and radio men who call up squads. Its traces are compared
// with the other recorded battles' in HeadlessBattleTest.cpp.
#include "BattleTestFixture.h"
#include "ProjectFiles.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/DogComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDataLoader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace Torka {
namespace {

namespace fs = std::filesystem;
using OstrelLib::fixfloat;

using namespace Torka::Test;

// Each call loads the match and builds its own battle from scratch, so two calls share no battle
// state and their texts can be compared. A null renderer runs the same battle with nobody
// watching.
std::string WeaponsText(BattleRenderer* renderer = nullptr)
{
    const auto sheet = ProjectData();
    HeadlessBattle battle(sheet, HeadlessMatch::Load(kDataDir / "weapons_match.json", *sheet), renderer);
    return battle.RunToText(true, false);
}

// Notes, each once, what shows that a feature of the battle happened.
class WeaponsRenderer : public BattleRenderer
{
public:
    // A set, so an event that happens hundreds of times is kept once and a failure can print the
    // whole list in sorted order.
    std::set<std::string> seen;

    void OnActorEffectApply(ActorComp* actor, EffectInst* effect) override
    {
        seen.insert(fmt::format("Apply {} {}", actor->UnitData()->id, effect->Data().id));
    }
    void OnActorEffectAttach(ActorComp* actor, EffectInst* effect) override
    {
        // The first id is the unit named in the report, the second the effect, which may come from
        // the other side: "Attach GO_Comandante SU_Minomet_Smoke" is a GO unit under an SU effect.
        seen.insert(fmt::format("Attach {} {}", actor->UnitData()->id, effect->Data().id));
    }
    void OnActorAttackSplash(ActorComp* attacker, const OstrelLib::DVector2&, WeaponInst* weapon,
                             OstrelLib::fixangle, const OstrelLib::DVector2&, OstrelLib::fixangle,
                             OstrelLib::fixangle) override
    {
        seen.insert(fmt::format("Splash {} {}", attacker->UnitData()->id, weapon->data->id));
    }
    void OnActorAttackUnit(ActorComp* attacker, ActorComp*, WeaponInst* weapon) override
    {
        seen.insert(fmt::format("Attack {} {}", attacker->UnitData()->id, weapon->data->id));
    }
    // Only a real loss with a known attacker and weapon counts: 80 to 60 hp without hit effect is
    // noted, 60 to 80 is not, nor is a loss without attacker.
    void OnActorHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp, ActorComp* attacker,
                          WeaponInst* weapon, bool isPlayHitEffect) override
    {
        // The burning shell's delayed hit comes without a hit effect.
        if (toHp < fromHp && attacker && weapon && !isPlayHitEffect)
            seen.insert(fmt::format("QuietHit {} {}", attacker->UnitData()->id, weapon->data->id));
        (void)actor;
    }
    void OnHeatGaugeProgress(ActorParty*, float, float, bool isHeat) override
    {
        // Reports with isHeat false are ignored, so mere progress of the gauge does not pass for
        // overheating.
        if (isHeat)
            seen.insert("Overheated");
    }
    void OnPartyCaptureWeapon(ActorParty*, WeaponKind kind) override
    {
        seen.insert("PartyCapture " + OstrelLib::LEnum<WeaponKind>::ToString(kind));
    }
    void OnActorCaptureWeapon(ActorComp* actor, WeaponKind kind) override
    {
        seen.insert(fmt::format("Capture {} {}", actor->UnitData()->id,
                                OstrelLib::LEnum<WeaponKind>::ToString(kind)));
    }
    void OnActorCreated(ActorComp* actor) override
    {
        // Tick 0 is left out so that legionaries placed at the very start do not count. This is a
        // running count and not a note in the set, because the test asks for a number.
        if (actor->UnitData()->id == "GO_Legionary" && actor->BM().CurrentTick() > 0)
            ++legionaries;
    }
    // The death info may be null, so both notes check it first. A Taran must have destroyed
    // itself, and a dog must have gone without an attacker: one that is shot leaves no note.
    void OnActorDestroyed(ActorComp* actor, const DeathInfo* info) override
    {
        const std::string& id = actor->UnitData()->id;
        if (id == "SU_Taran" && info && info->SelfDestruction)
            seen.insert("Taran blew up");
        if (id == "SU_Sobaka" && info && !info->Attacker)
            seen.insert("Dog left the field");
    }
    // Heeling and heading out are states read from the dog's components, not reports, so the field
    // is polled after each tick.
    void OnAfterTick(BattleMachine* bm, int32_t) override
    {
        // A dog at heel: its movement goal is the offset beside its living handler.
        BattleField::ActorList actors;
        bm->Field().QueryAllActors(actors);
        for (ActorComp* a : actors) {
            // Actors without a DogComp are passed over here, as are dogs without a handler and
            // dead dogs, so both notes below speak of a living dog.
            const auto* dog = a->Get<DogComp>();
            if (!dog || !dog->DogHandler() || a->IsDead())
                continue;
            // MoveSteer is tested before its destination is read, as an actor may have none.
            if (dog->DogHandler()->IsAlive() && a->MoveSteer() &&
                a->MoveSteer()->DestPos().Flag == MovingPos::Flags::MoveToOffset)
                seen.insert("Dog at heel");
            // Needs a dog that outlives its handler by at least one tick end. The dog's later
            // departure is noted separately, in OnActorDestroyed.
            if (dog->DogHandler()->IsDead())
                seen.insert("Dog heads out");
        }
    }

    int32_t legionaries = 0;
};

// The battle runs once watched and once unwatched. Equal texts show that the reports only observe,
// and the notes of the watched run are then checked for each feature.
TEST(WeaponsBattle, ShowsEachFeatureAndTheRendererDoesNotChangeIt)
{
    WeaponsRenderer renderer;
    EXPECT_EQ(WeaponsText(&renderer), WeaponsText());
    const std::set<std::string>& seen = renderer.seen;
    std::string all;
    // Joined only for the failure message, so that a missing event can be compared with what did
    // happen.
    for (const std::string& s : seen)
        all += s + "\n";
    // Each entry must equal a noted string to the letter: verb, unit id, then effect, weapon or
    // kind. Renaming an id in the data or changing a format string above means changing it here
    // too.
    for (const char* event : {
             "Dog at heel",
             "Dog heads out",
             "Dog left the field",
             "Apply SU_Kinolog SU_Kinolog_Rally",
             "Attach SU_Kinolog SU_Kinolog_Drill",
             "Overheated",
             "Attach SU_Pulemet SU_Pulemet_Jam",
             "Splash SU_Katyusha SU_Katyusha_Rocket",
             "Taran blew up",
             "Apply SU_Taran SU_Taran_Charge",
             "PartyCapture Rifle",
             "Capture SU_Trofey Rifle",
             "Attack SU_Zveroboy SU_Zveroboy_AP",
             "Attack SU_Zveroboy SU_Zveroboy_Gun",
             "QuietHit SU_Minomet SU_Minomet_Shell",
             "Attach GO_Comandante SU_Minomet_Smoke",
             "Apply GO_Escudo GO_Escudo_Taunt",
             "Attach SU_Pulemet GO_Escudo_Marked",
             "Apply GO_Comandante GO_Comandante_Aura",
             "Attach GO_Legionary GO_Comandante_Guard",
             "Apply GO_Legionary GO_Comandante_Cleanse",
             "Apply SU_Politruk SU_Politruk_Order",
             "Apply GO_Radista GO_Radista_Call",
         })
        EXPECT_TRUE(seen.contains(event)) << event << " not in\n" << all;
    // The radio men call up squads of four legionaries besides those the deck plays.
    EXPECT_GT(renderer.legionaries, 0);
}

}  // namespace
}  // namespace Torka
