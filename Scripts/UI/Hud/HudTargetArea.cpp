/*
 * Turns the selected hand item into a TargetQuery, draws its reach as pooled pieces under one area
 * object, and pulses an overlay on the units inside it. OnSelect builds and shows the query,
 * OnTouchMove places and reveals the area, Tick gathers the units under the current drag point,
 * and Update drives the pulse. Init has to run before a selection, since without the area's
 * transform no pieces are drawn. The stored query, the pieces and the gathered units are shared by
 * these steps until Reset drops them together.
 */
#include "Scripts/UI/Hud/HudTargetArea.h"

#include "Externals/OstrelLib/Engine/IntColor.h"
#include "Externals/OstrelLib/Engine/LFixAngleRotation.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtilData.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/UnitStat.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Hud/HudHands.h"
#include "Scripts/UI/Hud/HudSkill.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

namespace {

// The half turn a distance query's area faces.
constexpr fixangle HalfTurn = fixangle::FromValue(0x7FFF);
// The spacing of a distance query's pieces: a tenth of the drag's raw distance, at most 5.
constexpr float MaxPieceSpacing = 5;
// The offsets of a ground_and_range spell: one piece per projectile, 5 apart.
constexpr float RangeOffsetStep = 5;

constexpr TargetFilter FilterOf(BattleTeam team)
{
    // The team selectors blue, red and all carry the values of the teams blue, red and both.
    return static_cast<TargetFilter>(static_cast<int32_t>(team));
}

// The area of a spell's card-skill row or a commander skill's row (both carry the same fields).
template <class Row>
TargetQuery SkillQuery(const BattleMachine* bm, const BattlePlayer* player, const Row& row, bool spellCard)
{
    if (player == nullptr || bm == nullptr)
        return TargetQuery::Empty;
    switch (row.skillType) {
    // An effect aimed at the ground shares the retreat case below: a plain circle of radius value2
    // that looks for the opponent's units. An effect with another action type has no area.
    case CmdrSkillType::applyEffect:
        if (row.actionType != CmdrActionType::ground)
            return TargetQuery::Empty;
        [[fallthrough]];
    case CmdrSkillType::retreat:
        return TargetQuery(FilterOf(player->OpponentTeam()), row.target, fixfloat::FromFloat(row.value2),
                           false);
    case CmdrSkillType::weaponAttack:
        break;
    default:
        return TargetQuery::Empty;
    }
    // For a weapon attack value3 is the weapon's key, while value2 stays the radius.
    const WeaponData* weapon = BattleUtil::GetWeaponData(bm->Datasheet(), row.value3);
    if (weapon == nullptr)
        return TargetQuery::Empty;
    TargetQuery query(BattleExtension::Target(player->Team(), weapon->targetTeam), weapon->targetTypes,
                      fixfloat::FromFloat(row.value2), true);
    const bool direction = row.actionType == CmdrActionType::ground_and_direction;
    // Only a spell card spreads its pieces by distance; a commander skill with the same action
    // type keeps the single piece at offset 0.
    const bool range = row.actionType == CmdrActionType::ground_and_range && spellCard;
    if ((direction || range) && !weapon->splashRange.empty()) {
        const int32_t count = weapon->projectileCount;
        query.Offset.clear();
        // With 4 projectiles and a spread of 8, a direction skill gets offsets 0, 2, 4 and 6, so
        // the full spread is not reached; a range spell gets 0, 5, 10 and 15.
        for (int32_t i = 0; i < count; ++i)
            query.Offset.push_back(direction ? static_cast<float>(i) * weapon->projectileSpreadRadius /
                                                   static_cast<float>(count)
                                             : static_cast<float>(i) * RangeOffsetStep);
        // A projectile count of zero leaves no offsets, and with none neither a piece would be
        // drawn nor a unit gathered.
        if (query.Offset.empty())
            query.Offset = TargetQuery::DefaultOffset;
        // Replaces the radius taken from value2: each piece now covers the weapon's own range.
        query.QueryParam->RangeMax = BattleExtension::GetWeaponRange(*weapon);
        query.IsDirAsDist = range;
    }
    // A row with its own area art makes ShowQuery draw one stretched piece in place of one per
    // offset; the offsets still count for gathering units.
    if (const auto& gameData = GetGameData()) {
        const auto it = gameData->CommandVFXData.find(CommandVFXData::Key("skill", row.id));
        if (it != gameData->CommandVFXData.end() && it->second && !it->second->targetArea.empty())
            query.AreaUI = it->second->targetArea;
    }
    return query;
}

}  // namespace

TargetQuery TargetQuery::OfSkill(const BattleMachine* bm, const BattlePlayer* player,
                                 const CmdrSkillData& row)
{
    return SkillQuery(bm, player, row, false);
}

TargetQuery TargetQuery::OfUnit(const BattleMachine* bm, BattlePlayer* player, const HudDeckItem& item,
                                const UnitData& unit)
{
    if (player == nullptr || bm == nullptr)
        return TargetQuery::Empty;
    // Buildings show their range whenever they have a primary weapon; other units must also be
    // listed in UnitDeployRangeData.
    bool shown = unit.type == UnitType::building;
    if (!shown)
        if (const auto& gameData = GetGameData())
            shown = std::ranges::find(gameData->UnitDeployRangeData, unit.id) !=
                    gameData->UnitDeployRangeData.end();
    const WeaponData* weapon = item.PrimaryWeaponData(bm->Datasheet());
    if (!shown || weapon == nullptr)
        return TargetQuery::Empty;
    QueryActorParam param =
        AttackComp::GetAtkQueryParam(player, fixfloat::FromFloat(unit.hitRadius), *weapon);
    // The attack query supplies the filters, but its range is overwritten with the attack range
    // the unit's stats give for this player.
    param.RangeMax = UnitStat(player, nullptr, &unit, 1).AtkRange;
    return TargetQuery(param);
}

const TargetQuery TargetQuery::Empty{};
const std::vector<float> TargetQuery::DefaultOffset{0};

TargetQuery::TargetQuery(const QueryActorParam& param) : QueryParam(param), Offset(DefaultOffset) {}

TargetQuery::TargetQuery(TargetFilter team, UnitTypeBits typeBits, fixfloat radius, bool exactBound)
    : Offset(DefaultOffset)
{
    QueryActorParam param;
    param.TargetFilter = team;
    param.TypeBits = typeBits;
    param.RangeMax = radius;
    // The hit radius counts in both cases; exactBound only adds the exact bounding test. The
    // position stays unset here because GatherTargets fills it in for each offset.
    param.Condition = exactBound ? QueryCondition::IncludeHitRadius | QueryCondition::ExactBounding
                                 : QueryCondition::IncludeHitRadius;
    QueryParam = param;
}

HudTargetArea::HudTargetArea(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}

void HudTargetArea::Init()
{
    Create(mHudUI != nullptr ? mHudUI->HudObjContainer() : nullptr);
}

void TargetAreaView::Create(Host::Transform* parent)
{
    mAreaObj = &Host::World::Current().GetScene().CreateObject(
        "TargetArea", parent != nullptr ? &parent->Owner() : nullptr);
    mAreaTm = &mAreaObj->GetTransform();
    // The object and mActive are set together, because SetActive returns early when the flag
    // already matches and would leave the object as it was.
    mAreaObj->SetActive(false);
    mActive = false;
    if (const auto& gameData = GetGameData()) {
        const auto it = gameData->UnitFlickeringData.find(FlickeringType::attackRange);
        if (it != gameData->UnitFlickeringData.end() && it->second) {
            mFlickerColor = OstrelLib::Engine::IntColor(it->second->color);
            // Converts cycles into radians for the sine: a speed of 2 becomes 4 pi, two full
            // pulses per unit of mTime. Without a row the colour and speed keep their initial
            // values.
            mFlickerSpeed = it->second->speed * 2 * std::numbers::pi_v<float>;
        }
    }
}

void TargetAreaView::Clear()
{
    // Must come before the destruction, since it still uses the area object and its transform and
    // hands the pieces below it back to the pool.
    Reset();
    if (mAreaObj != nullptr)
        mAreaObj->GetScene().Destroy(*mAreaObj);
    mAreaObj = nullptr;
    mAreaTm = nullptr;
}

TargetQuery HudTargetArea::QueryOf(HudUI& hudUI, HudDeckItem& item)
{
    if (const auto* card = dynamic_cast<const HudCardItem*>(&item)) {
        const UnitData* unit = card->DeployUnit();
        const CardData* data = card->ShownData();
        // A spell card must have a deploy unit as well, although its area comes from the skill row
        // alone.
        if (unit == nullptr || data == nullptr)
            return TargetQuery::Empty;
        // A mirror card shows its copy: a copied spell aims as that spell.
        if (data->cardType2 == CardType2::spell) {
            const BattleMachine* bm = hudUI.BM();
            if (bm == nullptr)
                return TargetQuery::Empty;
            const auto& table = bm->Datasheet().CardSkillData;
            const auto it = table.find(data->cardSkillId);
            return it != table.end() && it->second ? SkillQuery(bm, hudUI.Player(), *it->second, true)
                                                   : TargetQuery::Empty;
        }
        return TargetQuery::OfUnit(hudUI.BM(), hudUI.Player(), item, *unit);
    }
    if (const auto* skill = dynamic_cast<const HudSkillItem*>(&item))
        return skill->SkillData() != nullptr
                   ? TargetQuery::OfSkill(hudUI.BM(), hudUI.Player(), *skill->SkillData())
                   : TargetQuery::Empty;
    return TargetQuery::Empty;
}

void HudTargetArea::OnSelect(HudDeckItem& item)
{
    // Returns the previous item's pieces first, so selecting again does not stack areas.
    Reset();
    if (mHudUI != nullptr)
        ShowQuery(QueryOf(*mHudUI, item));
}

void TargetAreaView::ShowQuery(const TargetQuery& query)
{
    // Stored before the early returns, so units can still be gathered when no piece could be
    // drawn.
    mTargetQuery = query;
    if (mTargetQuery.IsEmpty() || mAreaTm == nullptr)
        return;
    const float radius =
        static_cast<float>(mTargetQuery.QueryParam->RangeMax + mTargetQuery.QueryParam->ExtraRange);
    ObjectPool* pool = RenderServices::Pool();
    if (pool == nullptr)
        return;
    if (mTargetQuery.AreaUI) {
        const float last = mTargetQuery.Offset.empty() ? 0.0f : mTargetQuery.Offset.back();
        if (Host::SceneObject* piece = pool->AcquireObject("UI/" + *mTargetQuery.AreaUI, mAreaTm)) {
            Host::Transform& tm = piece->GetTransform();
            // The piece sits one radius behind the touch point and stretches from the back of the
            // first circle to the front of the last. With radius 3 and a last offset of 4, it lies
            // at -3 in field units and its length scale is (6 + 4) / 5 = 2.
            tm.SetLocalPosition({0, 0, -radius * MapConvert::FieldToWorldScale});
            tm.SetLocalRotation(Host::Quaternion::Identity());
            tm.SetLocalScale({radius, 1, (2 * radius + last) / 5});
            mAreaList.push_back(piece);
        }
        return;
    }
    for (const float offset : mTargetQuery.Offset) {
        Host::SceneObject* piece = pool->AcquireObject("UI/TargetArea", mAreaTm);
        if (piece == nullptr)
            continue;
        Host::Transform& tm = piece->GetTransform();
        // Offsets run along the area's local z axis, so turning the area object swings the whole
        // row around the touch point.
        tm.SetLocalPosition({0, 0, offset * MapConvert::FieldToWorldScale});
        tm.SetLocalRotation(Host::Quaternion::Identity());
        tm.SetLocalScale({radius, radius, radius});
        mAreaList.push_back(piece);
    }
}

void HudTargetArea::OnTouchMove()
{
    if (mControl == nullptr || mAreaTm == nullptr)
        return;
    DVector2 pos;
    fixangle dir;
    mControl->GetTouchDragPos(pos, dir);
    // For a distance query the angle's raw value carries the drag distance, so it cannot serve as
    // a heading and the area faces a fixed way.
    Place(pos, mTargetQuery.IsDirAsDist ? HalfTurn : dir);
    if (mTargetQuery.IsDirAsDist) {
        // Pieces k = 0, -1, +1, -2, +2, ... along the line, in piece order.
        const float spacing = std::min(static_cast<float>(dir.RawValue()) / 10, MaxPieceSpacing);
        for (std::size_t i = 0; i < mAreaList.size(); ++i) {
            const auto half = static_cast<float>((i + 1) / 2);
            const float k = i % 2 == 1 ? -half : half;
            mAreaList[i]->GetTransform().SetLocalPosition(
                {0, 0, spacing * k * MapConvert::FieldToWorldScale});
        }
    }
    // Selecting an item leaves the area hidden; it appears with the first move inside the field
    // and hides again when the touch leaves it.
    SetActive(!mTargetQuery.IsEmpty() && mControl->PosIsWithinField());
}

void HudTargetArea::OnTouchFinish()
{
    const HudDeckItem* item = mControl != nullptr ? mControl->SelectedItem() : nullptr;
    const TouchType type = item != nullptr ? item->GetTouchType() : TouchType::Button;
    // Drag types take two points. After the first one the area stays visible so the player can
    // still choose the direction or distance. With no selected item the type falls back to Button,
    // and the area is hidden.
    const bool waitsForSecond =
        (type == TouchType::Drag || type == TouchType::DragDist) && mControl->FedPoints() == 1;
    if (!waitsForSecond)
        SetActive(false);
}

void TargetAreaView::Reset()
{
    // Hiding an active area also restores the overlay of the units in mTargetInsts, so this has to
    // precede the clear.
    SetActive(false);
    mTargetInsts.clear();
    if (mAreaTm != nullptr) {
        mAreaTm->SetLocalPosition({0, 0, 0});
        mAreaTm->SetLocalRotation(Host::Quaternion::Identity());
    }
    ObjectPool* pool = RenderServices::Pool();
    for (Host::SceneObject* piece : mAreaList)
        if (pool != nullptr)
            pool->ReleaseObject(piece);
    mAreaList.clear();
    mTargetQuery = TargetQuery::Empty;
}

void TargetAreaView::Place(const DVector2& pos, fixangle dir)
{
    if (mAreaTm == nullptr)
        return;
    mAreaTm->SetPosition(RenderUtil::FieldToWorld(pos));
    mAreaTm->SetRotation(OstrelLib::Engine::Quaternion(dir));
}

void TargetAreaView::Update(float deltaTime)
{
    mTime += deltaTime;
    FlickerTargetActors(false);
}

void TargetAreaView::FlickerTargetActors(bool reset)
{
    // Maps the sine from -1..1 to 0..1: at sine 0 the units show half the flicker colour, at 1 all
    // of it, at -1 none.
    const float f = (std::sin(mTime * mFlickerSpeed) + 1) / 2;
    const Host::Color c = reset ? Host::Color{0, 0, 0, 1}
                                : Host::Color{mFlickerColor.r * f, mFlickerColor.g * f, mFlickerColor.b * f,
                                              mFlickerColor.a * f};
    for (UnitInstance* inst : mTargetInsts)
        if (UnitMaterial* material = inst->Material())
            material->SetOverlayColor(c);
}

void HudTargetArea::Tick()
{
    BattleMachine* bm = mHudUI != nullptr ? mHudUI->BM() : nullptr;
    // A distance query highlights no units, as its direction holds a distance. The overlays are
    // restored before the set is emptied, while the units are still known.
    if (mControl == nullptr || bm == nullptr || mTargetQuery.IsDirAsDist) {
        FlickerTargetActors(true);
        mTargetInsts.clear();
        return;
    }
    DVector2 pos;
    fixangle dir;
    // Read anew on each tick, so units walking in or out are noticed even while the finger rests.
    mControl->GetTouchDragPos(pos, dir);
    GatherTargets(*bm, pos, dir);
}

void TargetAreaView::GatherTargets(BattleMachine& bm, const DVector2& pos, fixangle dir)
{
    // Without this, a unit that has left the area would keep the last pulse colour, since only
    // units in the set are repainted.
    FlickerTargetActors(true);
    mTargetInsts.clear();
    if (mTargetQuery.IsEmpty())
        return;
    const DVector2 unit = dir.Vector();
    for (const float offset : mTargetQuery.Offset) {
        QueryActorParam param = *mTargetQuery.QueryParam;
        // With the touch at (10, 4), a direction of (0, 1) and offsets 0 and 2, the queries are
        // centred on (10, 4) and (10, 6). The parameters are a copy, so the stored query stays
        // unchanged.
        param.Pos = pos + unit * fixfloat::FromFloat(offset);
        BattleField::ActorList found;
        bm.Field().QueryActors(param, found);
        for (const ActorComp* actor : found)
            if (UnitInstance* inst = ClientBattleRenderer::ViewOf(actor))
                mTargetInsts.insert(inst);
    }
}

void TargetAreaView::SetActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    if (mAreaObj != nullptr)
        mAreaObj->SetActive(active);
    // Update keeps pulsing whatever is in the set, so hiding only repaints the overlay and leaves
    // the gathered units in place.
    if (!active)
        FlickerTargetActors(true);
}

}  // namespace Torka
