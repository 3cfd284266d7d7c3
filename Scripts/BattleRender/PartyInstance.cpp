#include "Scripts/BattleRender/PartyInstance.h"

#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

PartyInstance::PartyInstance(ActorParty* party, ClientBattleRenderer* parent) : mParty(party), mParent(parent)
{
    const BattlePlayer* viewer = parent != nullptr ? parent->Player() : nullptr;
    mIsMyTeam = viewer != nullptr && party != nullptr && viewer->Team() == party->Team();
    mIsMyParty = viewer != nullptr && party != nullptr && party->Spawn() != nullptr &&
                 party->Spawn()->Player == viewer;
}

void PartyInstance::Init()
{
    mGauge = std::make_unique<UnitGaugeUI>(this);
    const ActorComp* leader = mParty != nullptr ? mParty->Leader() : nullptr;
    UnitGaugeUI::Kind kind = UnitGaugeUI::Kind::Unit;
    if (leader != nullptr && leader->IsMainBase())
        kind = UnitGaugeUI::Kind::MainBase;
    else if (leader != nullptr && leader->IsBaseBuilding())
        kind = UnitGaugeUI::Kind::Bunker;
    else if (leader != nullptr && leader->IsBuilding())
        kind = UnitGaugeUI::Kind::Building;
    UnitGaugeUI::ShowBits bits;
    if (const auto& gameData = GetGameData()) {
        const auto it = gameData->UnitGaugeShowData.find(UnitGaugeUI::ShowType(kind, mIsMyTeam));
        if (it != gameData->UnitGaugeShowData.end() && it->second)
            bits = UnitGaugeUI::BitsOf(*it->second);
    }
    mGauge->Setup(kind, mIsMyTeam, bits, mParty != nullptr ? mParty->TotalHP() : 0, mIsMyParty);
}

void PartyInstance::AppearStart(ActorComp* actor, float /*appearTime*/, AppearMode /*appearMode*/)
{
    if (actor != nullptr && actor->IsBuilding())
        InitGaugeView();
}

void PartyInstance::AppearFinish(ActorComp* actor)
{
    if (actor == nullptr || mParty == nullptr || actor != mParty->Leader())
        return;
    if (!actor->IsBuilding())
        InitGaugeView();
    mAimLine.Init();
}

const char* PartyInstance::CaptureSymbol(WeaponKind kind)
{
    switch (static_cast<int32_t>(kind)) {
    case 1:
        return "Icon_Symbol_GO_Smg";
    case 2:
        return "Icon_Symbol_US_MachineGunGroup";
    case 3:
        return "Icon_Symbol_GO_Rifle";
    case 4:
        return "Icon_Symbol_GE_Sniper";
    case 5:
        return "Icon_Symbol_US_TrenchGun";
    default:
        return "";
    }
}

void PartyInstance::OnPartyCaptureWeapon(WeaponKind kind)
{
    mCapturedWeapon = kind;
    const std::string symbol = CaptureSymbol(kind);
    if (mGauge && !symbol.empty())
        mGauge->OnPartyCaptureWeapon(symbol);
}

void PartyInstance::InitGaugeView()
{
    // Drawn only for units with an HP bar that are not objects.
    const ActorComp* leader = mParty != nullptr ? mParty->Leader() : nullptr;
    const UnitData* data = leader != nullptr ? leader->UnitData() : nullptr;
    const auto& gameData = GetGameData();
    if (data == nullptr || data->hpBarId.empty() || leader->UnitType() == UnitType::object || !gameData)
        return;
    const auto row = gameData->HpGaugeSizeData.find(data->hpBarId);
    if (row == gameData->HpGaugeSizeData.end() || !row->second)
        return;
    IHud* hud = mParent != nullptr ? mParent->Hud() : nullptr;
    mGauge->InitView(hud != nullptr ? hud->Icon() : nullptr, row->second->hpBarLength, row->second->unitValue);
}

void PartyInstance::Release()
{
    ReleaseGauge();
    mAimLine.Release();
    mProduce.total = mHeat.total = mSpawnOnArrive.total = -1;
    mReleased = true;
}

}  // namespace Torka
