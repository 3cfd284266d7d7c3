// One tank-ace run of "arcade_US_1" for the benchmark programs, in a world of its own: its ace deployed
// and the enemy kept at kEnemies light vehicles spread over the enemy's half (topped up once those spawned
// have arrived); undrawn, or shown through the battle camera with the recording HUD or with the tank-ace
// HUD on the UI root.
#pragma once

#include "Bench/BenchData.h"

#include "Host/World.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/BattleRender/BattleFrames.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Room/SimulatorRun.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"

#include "Externals/OstrelLib/LRandom.h"

#include <cstdint>
#include <memory>

namespace Torka::Bench {

// A US account whose commander's deck is the US recruit deck, owning the ace's card.
inline std::shared_ptr<Account> BenchAccount(const TorkaGameData& data)
{
    auto account = std::make_shared<Account>();
    auto faction = std::make_shared<AccountFaction>();
    faction->Faction = Faction::US;
    faction->SkillScore = 500;
    faction->FactionLevel.Level = 4;
    auto deck = std::make_shared<DeckData>();
    deck->Category = "US_Hartley";
    deck->Cards = SimulatorRun::FindDeck(data, "US_Recruit", nullptr)->card;
    faction->CmdrData["US_Hartley"] = std::make_shared<CmdrData>(deck);
    account->Factions[Faction::US] = faction;
    return account;
}

class DozadiRidBenchRun
{
public:
    static constexpr int32_t kEnemies = 60;
    static constexpr float kFrame = 0.1f;
    // Ticks a spawned unit takes at most to be on the field.
    static constexpr int32_t kDeployTicks = 30;

    enum class View
    {
        none,     // no battle camera, the recording HUD
        shown,    // through the battle camera, the recording HUD
        withHud,  // through the battle camera with the tank-ace HUD
    };

    explicit DozadiRidBenchRun(View view = View::none)
    {
        static const std::shared_ptr<TorkaGameData> data = SimulatorRun::LoadGameData(Bench::DataDir());
        SetGameData(data);
        HudContext::SetHooks({});
        if (view != View::none) {
            Nimbra::RegisterTemplateComponents();
            BattleFrames::Options options;
            options.Fps = 10;
            options.AssetRoot = Bench::DataDir() / "Assets";
            mFrames = std::make_unique<BattleFrames>(mWorld, options);
            if (view == View::withHud)
                HudUI::Install();
            Simulator::SetRendererFactory([this](BattleMachine& bm) { return mFrames->MakeRenderer(bm); });
        }
        MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
        auto local = std::make_shared<LocalData>();
        local->CurrentCategory = "US_Hartley";
        local->CategoryPreset["US_Hartley"] = 0;
        SetLocalData(local);
        SetAccount(BenchAccount(*data));
        mEnemyCard = data->BattleDatasheet->CardData.at("GE_Kuebel");
        Restart();
    }
    ~DozadiRidBenchRun()
    {
        if (ClientDozadiRid* host = GetClientDozadiRid())
            host->Clear();
        mWorld.Frame(0);
        if (mFrames)
            Simulator::SetRendererFactory({});
        MatchUIHandler::SetScreens(nullptr);
        SetAccount(nullptr);
        SetLocalData(nullptr);
    }
    DozadiRidBenchRun(const DozadiRidBenchRun&) = delete;
    DozadiRidBenchRun& operator=(const DozadiRidBenchRun&) = delete;

    ClientDozadiRid* Host() const { return mHost; }
    Host::World& World() { return mWorld; }
    // The frames that show the run (none undrawn).
    BattleFrames* Frames() const { return mFrames.get(); }
    // The enemy's units on the field at the last top-up.
    int32_t OnField() const { return mOnField; }

    // A fresh run, loaded, its ace on the field and the enemies arrived.
    void Restart()
    {
        if (ClientDozadiRid* host = GetClientDozadiRid())
            host->Clear();
        mWorld.Frame(0);
        mSpawned = 0;
        mLastSpawn = -1000;
        OstrelLib::LRandom::Seed(1, 1);
        mHost = ClientDozadiRid::StartDozadiRid(GameData()->ArcadePlayerData.at("arcade_US_1"), 3,
                                                Faction::US, "dozadiRid", false);
        for (int32_t i = 0; i < 2000 && mHost != nullptr && mHost->Manager()->PlayerActor() == nullptr; ++i)
            mWorld.Frame(kFrame);
        // Shown as the match screens show it at the start.
        if (IHud* hud = HudContext::Current(); mFrames && hud != nullptr)
            hud->Show(true);
        TopUp();
        // Until the enemies have arrived.
        for (int32_t i = 0; i < kDeployTicks && mHost != nullptr && mOnField < kEnemies; ++i) {
            mWorld.Frame(kFrame);
            TopUp();
        }
    }
    // Replaces the fallen enemies, or starts anew when the run has ended.
    void Keep()
    {
        if (GetClientDozadiRid() != mHost || mHost == nullptr || !mHost->GameStarted() ||
            !mHost->Manager()->PlayerLive()) {
            Restart();
            return;
        }
        TopUp();
    }

private:
    void TopUp()
    {
        if (mHost == nullptr || mHost->BM() == nullptr)
            return;
        BattleMachine& bm = *mHost->BM();
        // The enemy's units on the field (its bases aside). Units spawned arrive after their deploy
        // time, so a top-up waits until the last one's units are there.
        int32_t onField = 0;
        for (const ActorComp* actor : bm.Field().DebugAllActors())
            if (actor->Team() == BattleTeam::red && actor->IsAlive() && !actor->IsBuilding())
                ++onField;
        mOnField = onField;
        if (bm.CurrentTick() < mLastSpawn + kDeployTicks)
            return;
        BattlePlayTeam* opponents = mHost->Player()->OpponentPlayTeam();
        BattlePlayer* owner = opponents != nullptr ? opponents->PrimaryPlayer() : nullptr;
        if (owner == nullptr)
            return;
        const auto units = UnitSpawnParam(mEnemyCard->unit).GetUnits(bm);
        for (int32_t i = onField; i < kEnemies; ++i) {
            auto spawn = std::make_shared<SpawnData>(owner, units.front(), 1);
            // Spread over the enemy's half, 3 apart, as the waves' deploy points spread them.
            const int32_t slot = mSpawned++;
            const OstrelLib::DVector2 target{OstrelLib::fixfloat(-9 + 3 * (slot % 7)),
                                             OstrelLib::fixfloat(2 + 3 * ((slot / 7) % 7))};
            spawn->SetSpawnPos(target);
            bm.Command().SpawnActor(spawn);
        }
        mLastSpawn = bm.CurrentTick();
    }

    Host::World mWorld;
    std::unique_ptr<BattleFrames> mFrames;
    ClientDozadiRid* mHost = nullptr;
    std::shared_ptr<CardData> mEnemyCard;
    int32_t mSpawned = 0;
    int32_t mOnField = 0;
    int32_t mLastSpawn = -1000;  // the tick of the last top-up
};

}  // namespace Torka::Bench
