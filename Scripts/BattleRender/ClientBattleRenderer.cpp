#include "Scripts/BattleRender/ClientBattleRenderer.h"

#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilTables.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/BattleRender/BattleRoomComponent.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/SceneData.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <typeinfo>

namespace Torka {

ClientBattleRenderer::ClientBattleRenderer(BattleMachine* bm) : mBM(bm)
{
    CreateBattleContainer();
}

ClientBattleRenderer::~ClientBattleRenderer() = default;

void ClientBattleRenderer::CreateBattleContainer()
{
    Host::SceneObject& container = Host::World::Current().GetScene().CreateObject("BattleContainer");
    mBattleContainer = &container.GetTransform();
    mBehaviour = &container.AddComponent<BattleRoomComponent>();
    mBehaviour->Init(this);
}

void ClientBattleRenderer::SetPlayer(BattlePlayer* player)
{
    mPlayer = player;
    mTopSideView = player != nullptr && player->Team() == BattleTeam::red;
    if (mBM == nullptr)
        return;
    SelectMap(mBM->Arena());
    SetupSkinData();
}

void ClientBattleRenderer::SelectMap(ArenaType arena)
{
    mMapIndex = BattleUtil::GetArenaMapIndex(arena);
    mMapVariation = GetMapVariation();
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto row = gameData->ArenaData.find(arena);
    if (row != gameData->ArenaData.end() && row->second && row->second->leagueLevel != LeagueLevel::none)
        SelectRandomMap();
}

void ClientBattleRenderer::SelectRandomMap()
{
    const int32_t seed = mBM != nullptr ? mBM->RandSeed() : 0;
    mMapIndex = (seed & 7) + 1;
    mMapVariation = GetMapVariation();
}

int32_t ClientBattleRenderer::GetMapVariation() const
{
    if (mBM != nullptr && mBM->TutorialMode()) {
        const Faction faction = mPlayer != nullptr ? mPlayer->Faction() : Faction::none;
        return faction == Faction::SU || faction == Faction::GO ? 1 : 0;
    }
    const auto& gameData = GetGameData();
    if (!gameData)
        return 0;
    const auto row = gameData->MapVariationData.find(mMapIndex);
    if (row == gameData->MapVariationData.end() || !row->second || row->second->variations == 0)
        return 0;
    const auto seed = static_cast<uint32_t>(mBM != nullptr ? mBM->RandSeed() : 0);
    return static_cast<int32_t>(seed % (static_cast<uint32_t>(row->second->variations) + 1u));
}

void ClientBattleRenderer::SetupSkinData()
{
    mCardSkin.clear();
    if (mBM == nullptr)
        return;
    const auto& gameData = GetGameData();
    mCardSkin.resize(mBM->Players().size());
    for (std::size_t i = 0; i < mBM->Players().size(); ++i) {
        const BattlePlayer* player = mBM->Players()[i].get();
        if (player == nullptr || player->SkinList().empty())
            continue;
        auto& skins = mCardSkin[i].emplace();
        if (!gameData)
            continue;
        for (int32_t skinId : player->SkinList()) {
            const auto row = gameData->SkinData.find(skinId);
            if (row != gameData->SkinData.end() && row->second)
                skins[row->second->cardId] = skinId;
        }
    }
}

int32_t ClientBattleRenderer::GetSkinIdForCard(int32_t playerIndex, std::string cardId) const
{
    constexpr std::string_view suffixAce = "_Ace";
    if (cardId.ends_with(suffixAce))
        cardId.resize(cardId.size() - suffixAce.size());
    if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= mCardSkin.size() ||
        !mCardSkin[playerIndex])
        return 0;
    const auto it = mCardSkin[playerIndex]->find(cardId);
    return it != mCardSkin[playerIndex]->end() ? it->second : 0;
}

bool ClientBattleRenderer::TeamPlayMode() const
{
    return mBM != nullptr && mBM->IsTeamPlayMode();
}

float ClientBattleRenderer::FrameDeltaTime() const
{
    return mFixedDeltaTime ? *mFixedDeltaTime : Host::World::Current().DeltaTime();
}

void ClientBattleRenderer::ProcessException(const char* where, const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        if (mBM != nullptr)
            mBM->LogNormal("ClientBattleRenderer Exception : {0} / {1}", e.what(), where);
        mExceptionOccurred = true;
    }
}

void ClientBattleRenderer::ReportMissingModel(const std::string& path)
{
    if (mMissingModels.insert(path).second)
        std::cerr << "ClientBattleRenderer: no model " << path << ", showing CH/NotFound\n";
}

UnitInstance* ClientBattleRenderer::ViewOf(const ActorComp* actor)
{
    return actor != nullptr ? static_cast<UnitInstance*>(actor->RenderData()) : nullptr;
}

void ClientBattleRenderer::FrameStep()
{
    mRemoved.clear();
    for (std::size_t i = 0; i < mUnitInstances.size(); ++i)
        mUnitInstances[i]->FrameStep();
    for (const auto& party : mPartyInstances)
        party->FrameStep();
}

void ClientBattleRenderer::LateFrameStep()
{
    for (std::size_t i = 0; i < mUnitInstances.size(); ++i)
        mUnitInstances[i]->LateFrameStep();
}

void ClientBattleRenderer::RemoveInstance(UnitInstance* inst)
{
    ProcessException("RemoveInstance", [&] {
        const auto it = std::find_if(mUnitInstances.begin(), mUnitInstances.end(),
                                     [inst](const auto& p) { return p.get() == inst; });
        if (it == mUnitInstances.end())
            return;
        mRemoved.push_back(std::move(*it));
        mUnitInstances.erase(it);
    });
}

void ClientBattleRenderer::Clear()
{
    for (const auto& inst : mUnitInstances)
        inst->Release(false);
    mUnitInstances.clear();
    if (SceneData* scene = RenderServices::Scene())
        scene->ClearBattle();
    if (ObjectPool* pool = RenderServices::Pool())
        pool->Clear();
    if (mBattleContainer != nullptr) {
        Host::SceneObject& container = mBattleContainer->Owner();
        container.GetScene().Destroy(container);
        mBattleContainer = nullptr;
        mBehaviour = nullptr;
    }
    Host::World::Current().SetTimeScale(1);
}

void ClientBattleRenderer::OnAfterTick(BattleMachine* /*machine*/, int32_t /*tick*/)
{
    ProcessException("OnAfterTick", [&] {
        for (std::size_t i = 0; i < mUnitInstances.size(); ++i)
            mUnitInstances[i]->Tick();
        for (const auto& party : mPartyInstances)
            party->GaugeTick();
    });
}

void ClientBattleRenderer::OnRenderEvent(RenderEvent evt, const std::any& data)
{
    if (evt != RenderEvent::CustomMapIndex)
        return;
    ProcessException("OnRenderEvent", [&] {
        if (!data.has_value())
            SelectRandomMap();
        else if (const auto* index = std::any_cast<int32_t>(&data))
            mMapIndex = *index;
    });
}

void ClientBattleRenderer::SetBattleRoomSetting(std::shared_ptr<const BattleRoomSetting> setting)
{
    mRoomSetting = std::move(setting);
}

void ClientBattleRenderer::OnBattleClear()
{
    Clear();
}

void ClientBattleRenderer::OnActorCreated(ActorComp* actor)
{
    ProcessException("OnActorCreated", [&] {
        auto inst = std::make_unique<UnitInstance>(actor, this);
        actor->SetRenderData(inst.get());
        mUnitInstances.push_back(std::move(inst));
    });
}

void ClientBattleRenderer::OnActorDestroyed(ActorComp* actor, const DeathInfo* deathInfo)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorDestroyed", [&] {
        inst->Destroy(deathInfo);
        inst->DestroyOnEventMode(deathInfo, mEventMode);
    });
}

void ClientBattleRenderer::OnActorMove(ActorComp* actor, const DVector2& pos, fixangle dir)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorMove", [&] { inst->MoveTo(OstrelLib::LVector2(pos), dir); });
}

void ClientBattleRenderer::OnActorHpChanged(ActorComp* actor, int32_t fromHp, int32_t toHp,
                                            ActorComp* attacker, WeaponInst* weapon, bool isPlayHitEffect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorHpChanged",
                     [&] { inst->OnHpChanged(fromHp, toHp, attacker, weapon, isPlayHitEffect, false); });
}

void ClientBattleRenderer::OnActorShieldChanged(ActorComp* actor, int32_t fromHp, int32_t toHp,
                                                ActorComp* attacker, WeaponInst* weapon, bool isPlayHitEffect)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorShieldChanged",
                     [&] { inst->OnHpChanged(fromHp, toHp, attacker, weapon, isPlayHitEffect, true); });
}

void ClientBattleRenderer::OnActorProduceStart(ActorComp* actor, fixfloat /*deployTime*/)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst != nullptr && actor->Party() != nullptr)
        if (auto* party = static_cast<PartyInstance*>(actor->Party()->RenderData()))
            inst->SetPartyInst(party);
}

void ClientBattleRenderer::OnActorAppearStart(ActorComp* actor, fixfloat appearTime, AppearMode appearMode)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorAppearStart",
                     [&] { inst->AppearStart(static_cast<float>(appearTime), appearMode); });
}

void ClientBattleRenderer::OnActorAppearFinish(ActorComp* actor)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorAppearFinish", [&] { inst->AppearFinish(); });
}

void ClientBattleRenderer::OnActorCaptureWeapon(ActorComp* actor, WeaponKind kind)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr)
        return;
    ProcessException("OnActorCaptureWeapon", [&] { inst->OnCaptureWeapon(kind); });
}

void ClientBattleRenderer::OnActorTurretRotate(ActorComp* actor, fixangle localDir, Turret* turret)
{
    UnitInstance* inst = ViewOf(actor);
    if (inst == nullptr || turret == nullptr)
        return;
    const AttackComp* attack = actor->Get<AttackComp>();
    if (attack != nullptr && inst->IsComaOrDead() && attack->IsDisabled())
        return;
    ProcessException("OnActorTurretRotate", [&] { inst->OnTurretRotate(turret->TurretIndex(), localDir); });
}

void ClientBattleRenderer::OnPartyCreated(ActorParty* squad)
{
    ProcessException("OnPartyCreated", [&] {
        auto party = std::make_unique<PartyInstance>(squad, this);
        squad->SetRenderData(party.get());
        mPartyInstances.push_back(std::move(party));
    });
}

void ClientBattleRenderer::OnPartyDestroyed(ActorParty* squad)
{
    auto* party = static_cast<PartyInstance*>(squad->RenderData());
    if (party == nullptr)
        return;
    ProcessException("OnPartyDestroyed", [&] {
        for (const auto& inst : mUnitInstances)
            if (inst->PartyInst() == party)
                inst->SetPartyInst(nullptr);
        squad->SetRenderData(nullptr);
        std::erase_if(mPartyInstances, [party](const auto& p) { return p.get() == party; });
    });
}

}  // namespace Torka
