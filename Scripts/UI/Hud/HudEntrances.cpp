/*
 * Lets the player choose by touch where a hand item enters the field: HudEntrances offers the
 * map's entrances and draws arrows from them, HudLane offers a left and a right lane. Both follow
 * the same course: OnSelect fills the list and the markers, OnTouchMove tracks the nearest and the
 * selected entry, OnTouchFinish turns them into the chosen one, and Hide drops everything. An
 * optional list without a value means nothing is on offer, and the touch handlers then return at
 * once. Init must come first, as it makes the markers that are reused from one item to the next.
 */
#include "Scripts/UI/Hud/HudEntrances.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/BattleUtil.h"
#include "Scripts/BattleRender/EntranceState.h"
#include "Scripts/Render/RenderUtil.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/UI/Hud/HudUI.h"
#include "Scripts/UI/Hud/HudUtil.h"

#include <algorithm>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;
using OstrelLib::LVector2;

namespace {

bool HasEntrance(const std::vector<MapEntrance*>& list, const MapEntrance* entrance)
{
    return std::find(list.begin(), list.end(), entrance) != list.end();
}

// The marker templates made inactive under the HUD's object.
template <std::size_t N>
void MakeMarkers(std::array<Host::Ref<EntranceState>, N>& markers, const char* asset, Host::Transform* parent)
{
    // A marker that cannot be made leaves its slot empty, which is why the loops over markers test
    // each reference.
    for (auto& marker : markers) {
        Host::SceneObject* object = OstrelLib::LUtil::Instantiate(asset, parent);
        if (object == nullptr)
            continue;
        marker = object->GetComponent<EntranceState>();
        object->SetActive(false);
    }
}

template <std::size_t N> void DestroyMarkers(std::array<Host::Ref<EntranceState>, N>& markers)
{
    for (auto& marker : markers) {
        // The marker may already have gone with its parent, so only a live one is destroyed; the
        // slot is emptied either way.
        if (EntranceState* state = marker.Get())
            state->Owner().GetScene().Destroy(state->Owner());
        marker = nullptr;
    }
}

BattleTeam TeamOf(HudUI* hudUI)
{
    const BattlePlayer* player = hudUI != nullptr ? hudUI->Player() : nullptr;
    return player != nullptr ? player->Team() : BattleTeam::none;
}

}  // namespace

// ---- HudEntrances ----

HudEntrances::HudEntrances(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}
HudEntrances::~HudEntrances() = default;

void HudEntrances::Init()
{
    mBM = mHudUI != nullptr ? mHudUI->BM() : nullptr;
    // Stays null without a battle machine. RefreshList and OnTouchMove test it and do nothing
    // then.
    mMapDesign = mBM != nullptr ? &mBM->MapDesign() : nullptr;
    Host::Transform* parent = mHudUI != nullptr ? mHudUI->HudObjContainer() : nullptr;
    MakeMarkers(mEnterObj, "UI/Entrance", parent);
    for (auto& pathway : mPathwayObj) {
        pathway = OstrelLib::LUtil::Instantiate("UI/EnterPathway", parent);
        if (Host::SceneObject* object = pathway.Get())
            object->SetActive(false);
    }
    using OstrelLib::Engine::LAssetBundle;
    mOrgMaterial = LAssetBundle::Load<Host::Material>("UI/Materials/AimLine5");
    mMarkEnemyActorMaterial = LAssetBundle::Load<Host::Material>("UI/Materials/AimLineRed");
    mMarkAllyActorMaterial = LAssetBundle::Load<Host::Material>("UI/Materials/AimLineBlue");
}

void HudEntrances::Clear()
{
    DestroyMarkers(mEnterObj);
    for (auto& pathway : mPathwayObj) {
        if (Host::SceneObject* object = pathway.Get())
            object->GetScene().Destroy(*object);
        pathway = nullptr;
    }
    mEntrances.reset();
    mSelected = mNearest = mChosenEntrance = mPathwayEntrance = nullptr;
    mEntranceInfo = {};
}

BattleTeam HudEntrances::PlayerTeam() const
{
    return TeamOf(mHudUI);
}

void HudEntrances::OnSelect(HudDeckItem& item)
{
    DeckItemEntranceInfo info = item.EntranceInfo();
    // An item that names no entrance types also takes down what the previous item had on offer.
    if (info.EntTypes.has_value() && !info.EntTypes->empty())
        Show(info);
    else
        Hide();
}

void HudEntrances::Show(const DeckItemEntranceInfo& info)
{
    mChosenEntrance = mNearest = mSelected = nullptr;
    // Kept after the call, because RefreshList repeats the same query when an entrance changes.
    mEntranceInfo = info;
    RefreshList();
}

// Queries the map again and carries the current selection over if it is still on offer, so a
// change in mid-drag does not lose it.
void HudEntrances::RefreshList()
{
    // Hide resets the types, so an entrance change while nothing is shown ends here and does not
    // bring the markers back.
    if (!mEntranceInfo.EntTypes.has_value() || mMapDesign == nullptr)
        return;
    std::vector<MapEntrance*> list =
        mMapDesign->GetEntrance(mEntranceInfo.BattleTeam, *mEntranceInfo.EntTypes);
    if (mEntranceInfo.MultiDeployUnit) {
        const BattleTeam team = PlayerTeam();
        // Deploying several units keeps only the entrances whose source team is the player's own.
        std::erase_if(list, [team](const MapEntrance* e) { return e->SourceTeam != team; });
    }
    // Multi-deployment uses all its entrances at once, so it never keeps a single selection.
    if (mSelected != nullptr && (mEntranceInfo.MultiDeployUnit || !HasEntrance(list, mSelected)))
        mSelected = nullptr;
    if (mNearest != nullptr && !HasEntrance(list, mNearest))
        mNearest = nullptr;
    // With two entrances, markers 0 and 1 take them and each further marker gets null, which
    // clears an entry from a longer earlier list. Entrances beyond the last marker have no marker
    // but stay in the list.
    for (std::size_t i = 0; i < mEnterObj.size(); ++i)
        if (EntranceState* marker = mEnterObj[i].Get())
            marker->SetMapEntrance(i < list.size() ? list[i] : nullptr);
    mEntrances = std::move(list);
    UpdateSelection();
}

void HudEntrances::UpdateSelection()
{
    for (auto& ref : mEnterObj)
        if (EntranceState* marker = ref.Get())
            marker->SetSelected(mSelected);
}

void HudEntrances::OnTouchMove()
{
    if (!mEntrances.has_value() || mMapDesign == nullptr || mControl == nullptr)
        return;
    const DVector2 pos(mControl->TouchPos());
    const bool multi = mEntranceInfo.MultiDeployUnit;
    bool inArea = false;
    // In this mode the selection exists only while the touch is inside an entrance's area. Moving
    // out drops it, and mNearest is kept null so that a release outside chooses nothing. No arrow
    // is drawn.
    if (mEntranceInfo.SelectOnly) {
        mNearest = nullptr;
        MapEntrance* nearest = mMapDesign->GetNearestEntrance(*mEntrances, pos, inArea);
        MapEntrance* selection = inArea && !multi ? nearest : nullptr;
        if (selection != mSelected) {
            mSelected = selection;
            UpdateSelection();
        }
        return;
    }
    mNearest = mMapDesign->GetNearestEntrance(*mEntrances, pos, inArea);
    // Here the selection is sticky: leaving the area keeps the last selected entrance until the
    // touch enters the area of another one. mNearest still follows the touch and serves as the
    // fallback.
    if (inArea && !multi && mNearest != mSelected) {
        mSelected = mNearest;
        UpdateSelection();
    }
    if (mControl->PosIsWithinField())
        ShowPathway(mControl->AdjustedPos());
    else
        HidePathway();
}

void HudEntrances::OnTouchFinish()
{
    if (!mEntrances.has_value())
        return;
    // The choice outlives the touch, so ChosenEntranceIndex can be read after release. It lasts
    // until the next Show, Hide or Clear.
    mChosenEntrance = mSelected != nullptr ? mSelected : mNearest;
    mNearest = mSelected = nullptr;
    UpdateSelection();
    HidePathway();
}

void HudEntrances::Hide()
{
    for (auto& ref : mEnterObj)
        if (EntranceState* marker = ref.Get())
            marker->Hide();
    mEntrances.reset();
    // Hide also forgets the choice, so the index has to be read before this call.
    mChosenEntrance = mNearest = mSelected = nullptr;
    HidePathway();
    mEntranceInfo.EntTypes.reset();
}

int32_t HudEntrances::PathwayCount() const
{
    // A single deployment has one arrow slot, whether or not an entrance is selected. With several
    // units there is one per entrance, up to MaxPathwayCount.
    if (!mEntranceInfo.MultiDeployUnit)
        return 1;
    const std::size_t n = mEntrances.has_value() ? mEntrances->size() : 0;
    return static_cast<int32_t>(std::min<std::size_t>(MaxPathwayCount, n));
}

void HudEntrances::SetPathway(int32_t i, const MapEntrance& from, LVector2 to)
{
    Host::SceneObject* object = Pathway(i);
    if (object == nullptr)
        return;
    object->SetActive(true);
    Host::SceneObject* spline = object->Find("Spline");
    auto* path = spline != nullptr ? spline->GetComponent<PathwaySpline>() : nullptr;
    if (path != nullptr)
        path->Set(RenderUtil::FieldToWorld(from.Pos), RenderUtil::FieldToWorld(to),
                  static_cast<float>(from.Dir.DegreeF()));
}

void HudEntrances::ShowPathway(LVector2 touchPos)
{
    mPathwayEntrance = nullptr;
    if (!mEntrances.has_value())
        return;
    int32_t shown = 0;
    if (mEntranceInfo.MultiDeployUnit) {
        // PathwayCount is never above the list size here, so the index stays in range.
        for (; shown < PathwayCount(); ++shown)
            SetPathway(shown, *(*mEntrances)[static_cast<std::size_t>(shown)], touchPos);
    } else {
        // The same preference as in OnTouchFinish, so the arrow starts from the entrance a release
        // would choose.
        mPathwayEntrance = mSelected != nullptr ? mSelected : mNearest;
        if (mPathwayEntrance != nullptr)
            SetPathway(shown++, *mPathwayEntrance, touchPos);
    }
    // Arrows of entrances no longer offered go off.
    for (int32_t i = shown; i < MaxPathwayCount; ++i)
        if (Host::SceneObject* object = Pathway(i))
            object->SetActive(false);
}

void HudEntrances::HidePathway()
{
    for (int32_t i = 0; i < MaxPathwayCount; ++i) {
        if (Host::SceneObject* object = Pathway(i))
            object->SetActive(false);
        // The plain material goes back on as well, or a red or blue mark from this drag would
        // still show on the next one.
        SetPathwayMaterial(i, mOrgMaterial);
    }
    mPathwayEntrance = nullptr;
}

void HudEntrances::SetPathwayMaterial(int32_t i, const std::shared_ptr<const Host::Material>& material)
{
    Host::SceneObject* object = Pathway(i);
    Host::SceneObject* mesh = object != nullptr ? object->Find("Spline/Plane001") : nullptr;
    auto* drawable = mesh != nullptr ? mesh->GetComponent<Host::Drawable>() : nullptr;
    // A material that failed to load is skipped and the arrow keeps the one it has.
    if (drawable != nullptr && material != nullptr)
        drawable->SetSharedMaterial(material);
}

void HudEntrances::ChangePathWayColor(bool isSetMarkActor, bool isAlly)
{
    // Without a marked actor isAlly has no effect and the plain material is used; otherwise an
    // ally gives blue and an enemy red.
    const std::shared_ptr<const Host::Material>& material = !isSetMarkActor ? mOrgMaterial
                                                            : isAlly        ? mMarkAllyActorMaterial
                                                                            : mMarkEnemyActorMaterial;
    for (int32_t i = 0; i < PathwayCount(); ++i)
        SetPathwayMaterial(i, material);
}

void HudEntrances::OnEntranceChanged(MapEntrance* /*entrance*/)
{
    // The changed entrance itself is not looked at, since the whole list is queried again.
    RefreshList();
}

int32_t HudEntrances::ChosenEntranceIndex() const
{
    return mChosenEntrance != nullptr ? mChosenEntrance->Index : -1;
}

// ---- HudLane ----

HudLane::HudLane(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}
HudLane::~HudLane() = default;

void HudLane::Init()
{
    mBM = mHudUI != nullptr ? mHudUI->BM() : nullptr;
    mMapDesign = mBM != nullptr ? &mBM->MapDesign() : nullptr;
    MakeMarkers(mLaneObj, "UI/Lane", mHudUI != nullptr ? mHudUI->HudObjContainer() : nullptr);
}

void HudLane::Clear()
{
    DestroyMarkers(mLaneObj);
    mLanes.reset();
    mSelected = mNearest = mChosenEntrance = nullptr;
}

void HudLane::OnSelect(HudDeckItem& item)
{
    // Items of other touch types leave the lanes as they are; taking them down is up to Hide.
    if (item.GetTouchType() != TouchType::SelectLane)
        return;
    mChosenEntrance = mNearest = mSelected = nullptr;
    GenerateLanes();
    for (std::size_t i = 0; i < mLaneObj.size(); ++i)
        if (EntranceState* marker = mLaneObj[i].Get())
            marker->SetMapEntrance(mLanes.has_value() && i < mLanes->size() ? (*mLanes)[i] : nullptr);
    UpdateSelection();
}

// Builds the two lanes as entrances of their own, facing the team's direction. With the side item
// at X 8 or -8, l is 7 and the lanes lie at (-7, 0) and (7, 0). Each borrows the index of the
// team's first back entrance on its side of X 0, or gets -1 if there is none; a back entrance
// exactly at 0 counts for neither side.
void HudLane::GenerateLanes()
{
    mLanes.reset();
    if (mMapDesign == nullptr || mBM == nullptr)
        return;
    const BattleTeam team = TeamOf(mHudUI);
    const std::vector<MapEntrance*> backs =
        mMapDesign->GetEntrance(team, std::vector<MapItemType>{MapItemType::back});
    const fixfloat l = mMapDesign->GetMapDesignItemVector(MapItemType::side).X.Abs() - fixfloat(1);
    const OstrelLib::fixangle dir = BattleUtil::GetTeamDir(team);
    const auto lane = [&](fixfloat x, bool left) {
        MapEntrance* entrance = MapEntrance::Make(mBM, DVector2(x, fixfloat::Zero), dir);
        const auto back = std::find_if(backs.begin(), backs.end(), [left](const MapEntrance* e) {
            return left ? e->Pos.X < fixfloat::Zero : e->Pos.X > fixfloat::Zero;
        });
        entrance->Index = back != backs.end() ? (*back)->Index : -1;
        return entrance;
    };
    MapEntrance* left = lane(-l, true);
    MapEntrance* right = lane(l, false);
    // Left comes first, so marker 0 shows the left lane and marker 1 the right.
    mLanes = std::vector<MapEntrance*>{left, right};
}

void HudLane::UpdateSelection()
{
    for (auto& ref : mLaneObj)
        if (EntranceState* marker = ref.Get())
            marker->SetSelected(mSelected);
}

void HudLane::OnTouchMove()
{
    if (!mLanes.has_value() || mControl == nullptr)
        return;
    // There is no area test as there is for entrances: the lane nearest to the touch is selected
    // wherever the touch is.
    mNearest = BattleMapDesign::GetNearestEntrance(*mLanes, DVector2(mControl->TouchPos()));
    if (mNearest != mSelected) {
        mSelected = mNearest;
        UpdateSelection();
    }
}

void HudLane::OnTouchFinish()
{
    if (!mLanes.has_value())
        return;
    // A release with no move before it finds both null, so nothing is chosen.
    mChosenEntrance = mSelected != nullptr ? mSelected : mNearest;
    mNearest = mSelected = nullptr;
    UpdateSelection();
}

void HudLane::Hide()
{
    for (auto& ref : mLaneObj)
        if (EntranceState* marker = ref.Get())
            marker->Hide();
    mLanes.reset();
    mChosenEntrance = mNearest = mSelected = nullptr;
}

int32_t HudLane::ChosenEntranceIndex() const
{
    // The index is that of the back entrance the lane borrowed from, so -1 means either no choice
    // or a lane without a back entrance.
    return mChosenEntrance != nullptr ? mChosenEntrance->Index : -1;
}

}  // namespace Torka
