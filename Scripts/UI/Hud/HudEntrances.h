// Two aiming aids of the touch controller. HudEntrances marks the map entrances the selected item may come
// out of, draws the arrow from an entrance to the finger and fixes the entrance the command carries;
// HudLane offers the two lanes of a lane skill and fixes the lane the command carries.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Host/Object.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Host {
class Material;
class SceneObject;
}  // namespace Host

namespace Torka {

class BattleMachine;
class BattleMapDesign;
class EntranceState;
class HudUI;
class MapEntrance;

class HudEntrances
{
public:
    static constexpr int32_t MaxEntranceCount = 10;
    static constexpr int32_t MaxPathwayCount = 4;

    HudEntrances(HudUI* hudUI, HudControl* control);
    ~HudEntrances();
    HudEntrances(const HudEntrances&) = delete;
    HudEntrances& operator=(const HudEntrances&) = delete;

    // Makes the markers and arrows under the HUD's object; Clear destroys them.
    void Init();
    void Clear();

    void OnSelect(HudDeckItem& item);
    void OnDeselect() { Hide(); }
    void OnTouchStart() { OnTouchMove(); }
    void OnTouchMove();
    void OnTouchFinish();

    void Show(const DeckItemEntranceInfo& info);
    void Hide();
    void ShowPathway(OstrelLib::LVector2 touchPos);
    void HidePathway();
    void ChangePathWayColor(bool isSetMarkActor, bool isAlly);
    // An entrance changed owner or was blocked or freed: the offered list is made again.
    void OnEntranceChanged(MapEntrance* entrance);

    // The chosen entrance's index; -1: none.
    int32_t ChosenEntranceIndex() const;
    // The entrance the single arrow starts from, or none.
    const MapEntrance* PathwayEntrance() const { return mPathwayEntrance; }

    // The entrances offered now, or none.
    const std::optional<std::vector<MapEntrance*>>& Offered() const { return mEntrances; }
    const MapEntrance* Selected() const { return mSelected; }
    const MapEntrance* Nearest() const { return mNearest; }
    const MapEntrance* Chosen() const { return mChosenEntrance; }
    EntranceState* Marker(int32_t i) const { return mEnterObj[static_cast<std::size_t>(i)].Get(); }
    Host::SceneObject* Pathway(int32_t i) const { return mPathwayObj[static_cast<std::size_t>(i)].Get(); }

private:
    void RefreshList();
    void UpdateSelection();
    // The arrows in use: the first four of the list when several at once, else one.
    int32_t PathwayCount() const;
    void SetPathway(int32_t i, const MapEntrance& from, OstrelLib::LVector2 to);
    void SetPathwayMaterial(int32_t i, const std::shared_ptr<const Host::Material>& material);
    BattleTeam PlayerTeam() const;

    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
    BattleMachine* mBM = nullptr;
    BattleMapDesign* mMapDesign = nullptr;
    // References: the HUD's object (their parent) may be destroyed before Clear.
    std::array<Host::Ref<EntranceState>, MaxEntranceCount> mEnterObj{};
    std::array<Host::Ref<Host::SceneObject>, MaxPathwayCount> mPathwayObj{};
    std::shared_ptr<const Host::Material> mOrgMaterial;
    std::shared_ptr<const Host::Material> mMarkEnemyActorMaterial;
    std::shared_ptr<const Host::Material> mMarkAllyActorMaterial;
    std::optional<std::vector<MapEntrance*>> mEntrances;
    MapEntrance* mSelected = nullptr;
    MapEntrance* mNearest = nullptr;
    MapEntrance* mChosenEntrance = nullptr;
    MapEntrance* mPathwayEntrance = nullptr;
    DeckItemEntranceInfo mEntranceInfo;
};

class HudLane
{
public:
    static constexpr int32_t MaxLaneCount = 2;

    HudLane(HudUI* hudUI, HudControl* control);
    ~HudLane();
    HudLane(const HudLane&) = delete;
    HudLane& operator=(const HudLane&) = delete;

    void Init();
    void Clear();

    void OnSelect(HudDeckItem& item);
    void OnDeselect() { Hide(); }
    void OnTouchStart() { OnTouchMove(); }
    void OnTouchMove();
    void OnTouchFinish();
    void Hide();

    // The chosen lane's index (that of the back entrance on its side); -1: none.
    int32_t ChosenEntranceIndex() const;

    // The lanes offered now (left, right), or none.
    const std::optional<std::vector<MapEntrance*>>& Lanes() const { return mLanes; }
    const MapEntrance* Selected() const { return mSelected; }
    const MapEntrance* Chosen() const { return mChosenEntrance; }
    EntranceState* Marker(int32_t i) const { return mLaneObj[static_cast<std::size_t>(i)].Get(); }

private:
    void GenerateLanes();
    void UpdateSelection();

    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
    BattleMachine* mBM = nullptr;
    BattleMapDesign* mMapDesign = nullptr;
    std::array<Host::Ref<EntranceState>, MaxLaneCount> mLaneObj{};
    std::optional<std::vector<MapEntrance*>> mLanes;
    MapEntrance* mSelected = nullptr;
    MapEntrance* mNearest = nullptr;
    MapEntrance* mChosenEntrance = nullptr;
};

}  // namespace Torka
