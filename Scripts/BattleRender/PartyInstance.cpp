/*
 * Turns the simulation's reports about one squad into changes of its gauge, bars and lines. Init
 * has to come before the appearance calls, because InitGaugeView uses mGauge without a test.
 * AppearStart or AppearFinish then sets up the HP gauge, whose root object, once there, decides
 * where the production and heat bars go. Those bars are made on demand, and FrameStep moves the
 * heat bar along. Release gives up what is drawn but keeps the C++ objects, so the accessors still
 * return them.
 */
#include "Scripts/BattleRender/PartyInstance.h"

#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

PartyInstance::PartyInstance(ActorParty* party, ClientBattleRenderer* parent) : mParty(party), mParent(parent)
{
    // Both flags are worked out once, here, and stay false without a parent, a viewer or a party.
    // Being the viewer's own party needs the very same player object in the spawn data, not just
    // the same team.
    const BattlePlayer* viewer = parent != nullptr ? parent->Player() : nullptr;
    mIsMyTeam = viewer != nullptr && party != nullptr && viewer->Team() == party->Team();
    mIsMyParty = viewer != nullptr && party != nullptr && party->Spawn() != nullptr &&
                 party->Spawn()->Player == viewer;
}

PartyInstance::~PartyInstance() = default;

void PartyInstance::Init()
{
    mGauge = std::make_unique<UnitGaugeUI>(this);
    ActorComp* leader = mParty != nullptr ? mParty->Leader() : nullptr;
    if (leader != nullptr && leader->BM().IsDozadiRidMode())
        if (AttackComp* attack = leader->Get<AttackComp>())
            mAttackLine = std::make_unique<UnitAttackLine>(attack);
    // The first match wins, so a leader that is both a main base and a building gets MainBase.
    // Without a leader the kind stays Unit.
    UnitGaugeUI::Kind kind = UnitGaugeUI::Kind::Unit;
    if (leader != nullptr && leader->IsMainBase())
        kind = UnitGaugeUI::Kind::MainBase;
    else if (leader != nullptr && leader->IsBaseBuilding())
        kind = UnitGaugeUI::Kind::Bunker;
    else if (leader != nullptr && leader->IsBuilding())
        kind = UnitGaugeUI::Kind::Building;
    // The bits keep their default value when there is no game data or no row for this kind and
    // side.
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
    // Every member can finish appearing, but only the leader's call may set up the gauge and the
    // aim line.
    if (actor == nullptr || mParty == nullptr || actor != mParty->Leader())
        return;
    // A building had its view set up in AppearStart, so it is not done a second time.
    if (!actor->IsBuilding())
        InitGaugeView();
    mAimLine.Init();
}

// The result is an empty string and never null, because OnPartyCaptureWeapon builds a std::string
// from it.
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
    // The kind is kept even when it has no symbol or there is no gauge; only the drawing is
    // skipped then.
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
    // A non-null data implies a non-null leader, so data must be tested before leader->UnitType()
    // is reached.
    if (data == nullptr || data->hpBarId.empty() || leader->UnitType() == UnitType::object || !gameData)
        return;
    const auto row = gameData->HpGaugeSizeData.find(data->hpBarId);
    if (row == gameData->HpGaugeSizeData.end() || !row->second)
        return;
    IHud* hud = mParent != nullptr ? mParent->Hud() : nullptr;
    mGauge->InitView(hud != nullptr ? hud->Icon() : nullptr, row->second->hpBarLength,
                     row->second->unitValue);
}

void PartyInstance::FrameStep(float dt)
{
    if (mGauge)
        mGauge->FrameStep(dt);
    mAimLine.FrameStep(dt);
    if (mAttackLine)
        mAttackLine->Update(dt);
    // A bar that has released itself has no object any more, and there is nothing left to move.
    Host::SceneObject* heat = mHeatGauge ? mHeatGauge->GaugeObj() : nullptr;
    if (heat == nullptr)
        return;
    // The heat bar rides on the HP gauge, or on the leader while no HP gauge is drawn.
    const ActorComp* leader = mParty != nullptr ? mParty->Leader() : nullptr;
    if (Host::SceneObject* hp = mGauge ? mGauge->GaugeRoot() : nullptr)
        heat->GetTransform().SetLocalPosition(hp->GetTransform().LocalPosition());
    else if (const HudIcon* icon = Icon(); icon != nullptr && leader != nullptr) {
        const OstrelLib::LVector3 w = MapConvert::ToWorld(leader->Pos());
        icon->AlignToUI(heat->GetTransform(), Host::Vector3(w.X, w.Y, w.Z), Host::Vector3());
    }
}

const HudIcon* PartyInstance::Icon() const
{
    IHud* hud = mParent != nullptr ? mParent->Hud() : nullptr;
    return hud != nullptr ? hud->Icon() : nullptr;
}

std::unique_ptr<ProgressBarGauge> PartyInstance::MakeGaugeUnderHp(ProgressBarGauge::Type type) const
{
    // The icon may be null: the position then comes from the leader, and the new bar draws nothing
    // because its constructor finds no container.
    const HudIcon* icon = Icon();
    OstrelLib::LVector2 pos;
    // A party without a drawn HP gauge (no HP bar in its data) shows the bar at its leader.
    if (Host::SceneObject* hp = mGauge ? mGauge->GaugeRoot() : nullptr; hp != nullptr && icon != nullptr)
        pos = HudCoord::FieldUnder(*icon, hp->GetTransform());
    else if (const ActorComp* leader = mParty != nullptr ? mParty->Leader() : nullptr)
        pos = OstrelLib::LVector2(leader->Pos());
    return std::make_unique<ProgressBarGauge>(pos, type, icon);
}

void PartyInstance::UpdateOnProduceGauge(float elapsed, float total)
{
    // The object is missing after the bar has released itself, but also when none could be
    // acquired; in that case each report tries again with a new bar. During the closing clip the
    // object is still there, so reports keep going to the old bar.
    if (!mOnProduceGauge || mOnProduceGauge->GaugeObj() == nullptr)
        mOnProduceGauge = MakeGaugeUnderHp(ProgressBarGauge::Type::Bar);
    mOnProduceGauge->SetProgress(elapsed, total);
}

void PartyInstance::UpdateHeatGauge(float elapsed, float total, bool isHeat)
{
    if (!mHeatGauge || mHeatGauge->GaugeObj() == nullptr)
        mHeatGauge = MakeGaugeUnderHp(ProgressBarGauge::Type::Heat);
    // Progress goes first: if both values are negative, the bar releases itself here, and SetHeat
    // then finds no sprite and starts no pulse.
    mHeatGauge->SetProgress(elapsed, total);
    mHeatGauge->SetHeat(isHeat);
}

void PartyInstance::UpdateSpawnOnArriveGauge(float elapsed, float total)
{
    const ActorComp* leader = mParty != nullptr ? mParty->Leader() : nullptr;
    // This test stands before everything else, so while the leader is cloaked an existing bar is
    // not advanced either.
    const BattlePlayer* viewer = mParent != nullptr ? mParent->Player() : nullptr;
    if (leader != nullptr && viewer != nullptr && leader->IsCloakedTo(viewer->Team()))
        return;
    // Only the pointer is tested, not the bar's object. After the bar has released itself, later
    // reports just store their numbers in it.
    if (!mSpawnOnArriveGauge) {
        const OstrelLib::LVector2 pos =
            leader != nullptr ? OstrelLib::LVector2(leader->Pos()) : OstrelLib::LVector2();
        mSpawnOnArriveGauge = std::make_unique<ProgressBarGauge>(pos, ProgressBarGauge::Type::Bar, Icon());
    }
    mSpawnOnArriveGauge->SetProgress(elapsed, total);
}

void PartyInstance::Release()
{
    ReleaseGauge();
    mAimLine.Release();
    if (mAttackLine)
        mAttackLine->Release();
    // The loop goes over the addresses of the unique_ptrs, because an initializer list would have
    // to copy them.
    for (const auto* gauge : {&mSpawnOnArriveGauge, &mOnProduceGauge, &mHeatGauge})
        if (*gauge)
            (*gauge)->Release();
    mReleased = true;
}

}  // namespace Torka
