// The target-area aid of the touch controller: draws the selected item's area of effect at the finger and
// makes the units inside it flicker. TargetQuery describes that area.
#pragma once

#include "Host/HostMath.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class BattleMachine;
class BattlePlayer;
class HudUI;
class UnitInstance;
struct CmdrSkillData;
struct UnitData;

struct TargetQuery
{
    // The actor query; none: the empty query.
    std::optional<QueryActorParam> QueryParam;
    // Distances along the aiming direction at which the query is repeated and an area piece drawn.
    std::vector<float> Offset;
    // An area template under "UI/" replacing the circular pieces, or none.
    std::optional<std::string> AreaUI;
    // The command's direction value is a distance (DragDist items).
    bool IsDirAsDist = false;

    static const TargetQuery Empty;
    static const std::vector<float> DefaultOffset;

    TargetQuery() = default;
    explicit TargetQuery(const QueryActorParam& param);
    TargetQuery(TargetFilter team, UnitTypeBits typeBits, OstrelLib::fixfloat radius, bool exactBound);

    bool IsEmpty() const { return !QueryParam.has_value(); }

    // A deploy unit's area: a building's, or a listed unit's, attack reach at level 1; empty without
    // its weapon.
    static TargetQuery OfUnit(const BattleMachine* bm, BattlePlayer* player, const HudDeckItem& item,
                              const UnitData& unit);
    // A commander skill's area.
    static TargetQuery OfSkill(const BattleMachine* bm, const BattlePlayer* player, const CmdrSkillData& row);
};

// The area pieces under "TargetArea", the unit views inside the area and their flicker: shared by the
// target-area aids of every HUD.
class TargetAreaView
{
public:
    TargetAreaView() = default;
    ~TargetAreaView() = default;
    TargetAreaView(const TargetAreaView&) = delete;
    TargetAreaView& operator=(const TargetAreaView&) = delete;

    // Makes "TargetArea", inactive, under parent and reads the attack-range flicker; Clear resets and
    // destroys it.
    void Create(Host::Transform* parent);
    void Clear();
    // Hidden, no targets, "TargetArea" back at its origin, every piece back to the pool, the query empty.
    void Reset();
    void SetActive(bool active);
    // After a reset: query's pieces under "TargetArea" ("UI/" + its area template, else one
    // "UI/TargetArea" per offset).
    void ShowQuery(const TargetQuery& query);
    // "TargetArea" at pos turned to dir.
    void Place(const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);
    // Per frame while shown: the flicker of the targets.
    void Update(float deltaTime);
    // The targets' overlay: the flicker colour pulsing, or none with reset.
    void FlickerTargetActors(bool reset);
    // The targets again: the unit views of the actors matching the query around each offset from pos
    // along dir.
    void GatherTargets(BattleMachine& bm, const OstrelLib::DVector2& pos, OstrelLib::fixangle dir);

    bool Active() const { return mActive; }
    const TargetQuery& Query() const { return mTargetQuery; }
    const std::set<UnitInstance*>& Targets() const { return mTargetInsts; }
    Host::Transform* AreaTm() const { return mAreaTm; }
    const std::vector<Host::SceneObject*>& Pieces() const { return mAreaList; }
    Host::Color FlickerColor() const { return mFlickerColor; }
    float FlickerSpeed() const { return mFlickerSpeed; }

protected:
    Host::SceneObject* mAreaObj = nullptr;
    Host::Transform* mAreaTm = nullptr;
    std::vector<Host::SceneObject*> mAreaList;
    TargetQuery mTargetQuery;
    bool mActive = false;
    std::set<UnitInstance*> mTargetInsts;
    Host::Color mFlickerColor;
    float mFlickerSpeed = 0;
    // The flicker's clock: the frames' time summed.
    float mTime = 0;
};

// The main HUD's target area.
class HudTargetArea : public TargetAreaView
{
public:
    HudTargetArea(HudUI* hudUI, HudControl* control);

    // Makes "TargetArea" under the HUD's object.
    void Init();

    void OnSelect(HudDeckItem& item);
    void OnDeselect() { Reset(); }
    void OnTouchStart() { OnTouchMove(); }
    void OnTouchMove();
    void OnTouchFinish();
    // Per tick while shown: the targets again.
    void Tick();

    // The item's target query (empty for items that target nothing).
    static TargetQuery QueryOf(HudUI& hudUI, HudDeckItem& item);

private:
    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
};

}  // namespace Torka
