// The guards of the client renderer's actor and party reports, as one table: each case builds its
// actors and views, sends one report and checks what the views show.
#include "Tests/Battle/ActorCompAccess.h"
#include "Tests/Battle/BattleTestFixture.h"
#include "Tests/Battle/Component/AttackCompAccess.h"
#include "Tests/Battle/Component/EffectInstAccess.h"
#include "Tests/BattleRender/RenderFixture.h"

#include "Externals/OstrelLib/LComponent.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CmdrSkillInst.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <functional>

namespace Torka::Test {
namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;

// Owns whatever the actors, parties and renderer point to by raw pointer. The vectors hold
// unique_ptrs, so adding an actor may move the pointers but not the objects, and references handed
// out earlier stay valid.
class ActorCallbacksTest : public RenderFixture
{
public:
    // One container per actor, as each actor of the battle has its own.
    std::vector<std::unique_ptr<OstrelLib::LComponentContainer>> containers;
    // Must stay declared before bm, whose initialiser reads it: members are initialised in order
    // of declaration.
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};
    std::shared_ptr<TorkaGameData> gameData = std::make_shared<TorkaGameData>();
    std::vector<std::unique_ptr<UnitData>> units;
    std::vector<std::unique_ptr<ActorParty>> parties;
    std::unique_ptr<ClientBattleRenderer> renderer;
    // Borrowed from the renderer, and null if its HUD is not a recording one; the tests assert it
    // before use.
    RecordingBattleHud* hud = nullptr;

    // The model file, its render row and the global game data are in place before the renderer is
    // created, and the match info is set before a player is asked for.
    ActorCallbacksTest()
    {
        Write("CH/Model.json", R"({"name": "Model", "children": [{"name": "Bone_Top"}]})");
        auto row = std::make_shared<UnitRenderData>();
        row->id = "Unit";
        row->asset = "Model";
        row->scale = 1;
        // The key must match the id that Actor() gives its units, or they would have no render
        // row.
        gameData->UnitRenderData["Unit"] = row;
        SetGameData(gameData);
        RenderFixture::View();
        bm.SetMatchInfo(MakeMatch(*sheet));
        renderer = std::make_unique<ClientBattleRenderer>(&bm);
        // The same player that Actor() assigns to each actor, so the views belong to the player
        // being shown.
        renderer->SetPlayer(bm.GetPlayer(0));
        renderer->OnBattleStart();
        hud = dynamic_cast<RecordingBattleHud*>(renderer->Hud());
    }
    // The renderer is reset by hand because members are destroyed only after this body, when the
    // game data would already be gone. Clearing the global keeps this fixture's data out of later
    // tests.
    ~ActorCallbacksTest() override
    {
        renderer.reset();
        SetGameData(nullptr);
    }

    // An actor with a view (its model built) in a party with a view.
    ActorComp& Actor(UnitType type, UnitFlag flags)
    {
        // One UnitData per actor, since the actor keeps a pointer to it and the cases differ in
        // type.
        auto& unit = *units.emplace_back(std::make_unique<UnitData>());
        unit.id = "Unit";
        unit.type = type;
        auto& container =
            *containers.emplace_back(std::make_unique<OstrelLib::LComponentContainer>(nullptr, true));
        ActorComp& actor = *container.Attach<ActorComp>();
        // No battle spawned this actor, so the fields the renderer reads are filled in directly.
        // HP starts at its maximum, which makes the actor alive; the cases about dead units set it
        // to 0 afterwards, when the views exist.
        ActorCompAccess::UnitData(actor) = &unit;
        ActorCompAccess::UnitFlag(actor) = flags;
        ActorCompAccess::HP(actor) = ActorCompAccess::MaxHP(actor) = 100;
        ActorCompAccess::Team(actor) = BattleTeam::blue;
        ActorCompAccess::Player(actor) = bm.GetPlayer(0);
        auto& party = *parties.emplace_back(
            std::make_unique<ActorParty>(std::make_shared<SpawnData>(bm.GetPlayer(0), &unit, 1, 1)));
        // Linked before the first report, so that the party can be reached from the actor.
        ActorCompAccess::Party(actor) = &party;
        // The party's view comes first, then the actor's, then production and appearance, as one
        // actor goes through them.
        renderer->OnPartyCreated(&party);
        renderer->OnActorCreated(&actor);
        // The 2 here is the time that the activation timer case expects to read back as 2.0f.
        renderer->OnActorProduceStart(&actor, fixfloat(2));
        renderer->OnActorAppearStart(&actor, fixfloat(1), AppearMode::None);
        return actor;
    }
    // An unchecked cast of the untyped pointer kept on the actor. It holds only while the actor
    // has its view: after OnActorDestroyed the pointer is null and this must not be called.
    static UnitInstance& ViewOf(const ActorComp& actor)
    {
        return *static_cast<UnitInstance*>(actor.RenderData());
    }
    static PartyInstance& PartyView(const ActorComp& actor)
    {
        return *static_cast<PartyInstance*>(actor.Party()->RenderData());
    }
    // Matches by prefix, so whatever follows the name in the recorded call does not matter. The
    // count runs over the fixture's whole life, not over one case.
    int32_t AddPointCalls() const
    {
        return static_cast<int32_t>(
            std::count_if(hud->Calls.begin(), hud->Calls.end(),
                          [](const std::string& c) { return c.starts_with("OnTimeRefreshAddPoint"); }));
    }
};

// The cases run in order on one fixture, so HUD calls and actors pile up. Each case builds its own
// actors, and a new one that causes add point calls would upset the counts of the mp timer case.
TEST_F(ActorCallbacksTest, GuardsOfTheActorAndPartyReports)
{
    ASSERT_NE(hud, nullptr);
    // Declared outside the table because some cases capture them by reference; they must outlive
    // the loop below.
    WeaponData weapon;
    EffectData mpData;
    mpData.type = EffectType::mp;
    mpData.value = {5};
    struct Case
    {
        const char* name;
        // The fixture is passed in, so a case needs no captured this. Its members must be public,
        // as protected ones could not be reached through a reference to the base class.
        std::function<void(ActorCallbacksTest&)> run;
    };
    const Case cases[] = {
        {"destroy stack of 1 on a building shows nothing",
         [](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::building, UnitFlag::none);
             t.renderer->OnShowDestroyStack(&a, 1, 1);
             EXPECT_EQ(PartyView(a).Gauge()->RequiredStack(), 0);
         }},
        {"destroy stack of 3 on a bunker shows nothing",
         [](ActorCallbacksTest& t) {
             // Differs from the next case only in the baseBuilding flag, so the flag alone
             // accounts for the missing gauge.
             ActorComp& a = t.Actor(UnitType::building, UnitFlag::baseBuilding);
             t.renderer->OnShowDestroyStack(&a, 2, 3);
             EXPECT_EQ(PartyView(a).Gauge()->RequiredStack(), 0);
         }},
        {"destroy stack of 3 on another building updates its gauge",
         [](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::building, UnitFlag::none);
             // The arguments are the current stack and the required one: 2 of 3.
             t.renderer->OnShowDestroyStack(&a, 2, 3);
             EXPECT_EQ(PartyView(a).Gauge()->Stacked(), 2);
             EXPECT_EQ(PartyView(a).Gauge()->RequiredStack(), 3);
         }},
        {"an mp timer of a main base without mainBuilding in its third value shows nothing",
         [&mpData](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::building, static_cast<UnitFlag>(3));
             auto effect = EffectInst::Create(EffectType::mp);
             // The effect was never attached in a battle, so it gets its data and actor by hand.
             EffectInstAccess::Data(*effect) = &mpData;
             EffectInstAccess::Actor(*effect) = &a;
             Cooltime timer(fixfloat(4), false, false);
             t.renderer->OnEffectTime(&a, effect.get(), &timer);
             EXPECT_EQ(t.AddPointCalls(), 0);
             // Same actor, effect and timer as before; only the third value changes, and the count
             // goes from 0 to 1.
             mpData.value3 = "mainBuilding";
             t.renderer->OnEffectTime(&a, effect.get(), &timer);
             // mpData is shared with the next case, so the value is put back to empty.
             mpData.value3.clear();
             EXPECT_EQ(t.AddPointCalls(), 1);
         }},
        {"a building's mp timer fills its production gauge",
         [&mpData](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::building, UnitFlag::none);
             auto effect = EffectInst::Create(EffectType::mp);
             EffectInstAccess::Data(*effect) = &mpData;
             EffectInstAccess::Actor(*effect) = &a;
             Cooltime timer(fixfloat(4), false, false);
             // Puts the timer at its beginning, which gives the gauge a total of 4 and 0 elapsed.
             timer.Restart();
             t.renderer->OnEffectTime(&a, effect.get(), &timer);
             // A fatal assertion returns from this lambda only, so the remaining cases still run.
             ASSERT_NE(PartyView(a).OnProduceGauge(), nullptr);
             EXPECT_EQ(PartyView(a).OnProduceGauge()->Total(), 4.0f);
             EXPECT_EQ(PartyView(a).OnProduceGauge()->Elapsed(), 0.0f);
         }},
        {"a rebuild without rebuilt actor touches no other view",
         [](ActorCallbacksTest& t) {
             ActorComp& builder = t.Actor(UnitType::infantry, UnitFlag::none);
             // With no rebuilt actor there is no view to show a gauge on, and the builder's view
             // must not take its place.
             t.renderer->OnActorRebuild(nullptr, &builder, fixfloat(0));
             EXPECT_TRUE(ViewOf(builder).AttachedGauges().empty());
             EXPECT_FALSE(t.renderer->ExceptionOccurred());
         }},
        {"a rebuild with a duration shows the rebuilt actor's bomb gauge",
         [](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::building, UnitFlag::none);
             ActorComp& builder = t.Actor(UnitType::infantry, UnitFlag::none);
             t.renderer->OnActorRebuild(&a, &builder, fixfloat(3));
             ASSERT_EQ(ViewOf(a).AttachedGauges().size(), 1u);
             EXPECT_EQ(ViewOf(a).AttachedGauges()[0]->GetType(), ProgressBarGauge::Type::Bomb);
             EXPECT_TRUE(ViewOf(builder).AttachedGauges().empty());
         }},
        {"a dead unit's turret with its attack disabled stays",
         [&weapon](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::heavy, UnitFlag::none);
             Turret turret(&a, nullptr, &weapon, 0, false);
             // The last container is the one Actor() has just added, so the component lands on
             // this actor. Creating another actor in between would attach it to the wrong one.
             AttackComp& attack = *t.containers.back()->Attach<AttackComp>();
             ActorCompAccess::HP(a) = 0;
             AttackCompAccess::AtkDisabled(attack) = true;
             t.renderer->OnActorTurretRotate(&a, fixangle::FromValue(0x4000), &turret);
             // The requested direction was raw 0x4000, so a 0 here means the report was turned
             // away.
             EXPECT_EQ(ViewOf(a).Anim()->Turrets().Get(0)->DestDir().RawValue(), 0);
         }},
        {"a dead unit's turret without attack component turns",
         [&weapon](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::heavy, UnitFlag::none);
             Turret turret(&a, nullptr, &weapon, 0, false);
             ActorCompAccess::HP(a) = 0;
             // The unit is just as dead as in the case before but has no AttackComp, so death
             // alone does not stop the turret.
             t.renderer->OnActorTurretRotate(&a, fixangle::FromValue(0x4000), &turret);
             EXPECT_EQ(ViewOf(a).Anim()->Turrets().Get(0)->DestDir().RawValue(), 0x4000);
         }},
        {"a building's production shows no activation timer, a unit's does",
         [](ActorCallbacksTest& t) {
             // Actor() has already reported the production, so the views can be checked at once.
             EXPECT_EQ(ViewOf(t.Actor(UnitType::building, UnitFlag::none)).GetActivateTimer(), nullptr);
             const auto& timer = ViewOf(t.Actor(UnitType::infantry, UnitFlag::none)).GetActivateTimer();
             ASSERT_NE(timer, nullptr);
             EXPECT_EQ(timer->Time(), 2.0f);
         }},
        {"a report after the destruction reaches nobody",
         [](ActorCallbacksTest& t) {
             ActorComp& a = t.Actor(UnitType::infantry, UnitFlag::none);
             t.renderer->OnActorDestroyed(&a, nullptr);
             // The actor itself lives on in its container; only its view is gone. The two reports
             // that follow therefore arrive with a valid actor and null RenderData.
             EXPECT_EQ(a.RenderData(), nullptr);
             t.renderer->OnActorRebuild(&a, nullptr, fixfloat(3));
             t.renderer->OnActorHpChanged(&a, 100, 50, nullptr, nullptr, true);
             EXPECT_FALSE(t.renderer->ExceptionOccurred());
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure inside it, as the lambdas' checks do not name their
        // case.
        SCOPED_TRACE(c.name);
        c.run(*this);
    }
    EXPECT_FALSE(renderer->ExceptionOccurred());
}

// Uses both skills through the same renderer and counts the Deselect calls on the recording HUD.
TEST_F(ActorCallbacksTest, ADeployAllSkillMakesOnlyTheMainHudDropItsSelection)
{
    ASSERT_NE(hud, nullptr);
    auto row = [](const char* id, CmdrSkillType type) {
        auto data = std::make_shared<CmdrSkillData>();
        data->id = id;
        data->skillType = type;
        return data;
    };
    BattlePlayer* player = bm.GetPlayer(0);
    const auto all = CmdrSkillInst::Create(&player->Skill(), row("DeployAll", CmdrSkillType::deployUnitAll));
    const auto one = CmdrSkillInst::Create(&player->Skill(), row("DeployOne", CmdrSkillType::deployUnit));
    // The single deployment goes first, while the count is still 0. The second report must then
    // add exactly one call, so repeated deselection would fail too.
    renderer->OnCmdrSkillUsed(player, one.get(), {}, {});
    EXPECT_EQ(hud->Calls.Count("Deselect"), 0);
    renderer->OnCmdrSkillUsed(player, all.get(), {}, {});
    EXPECT_EQ(hud->Calls.Count("Deselect"), 1);
    // The replay HUD has no touch control.
    RecordingBattleHud replay(RecordingBattleHud::Kind::replay);
    EXPECT_EQ(replay.TouchControl(), nullptr);
    EXPECT_FALSE(renderer->ExceptionOccurred());
}

}  // namespace
}  // namespace Torka::Test
