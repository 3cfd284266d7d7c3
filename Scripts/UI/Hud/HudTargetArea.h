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

class HudUI;
class UnitInstance;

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
};

class HudTargetArea
{
public:
    HudTargetArea(HudUI* hudUI, HudControl* control);
    ~HudTargetArea();
    HudTargetArea(const HudTargetArea&) = delete;
    HudTargetArea& operator=(const HudTargetArea&) = delete;

    // Makes "TargetArea" under the HUD's object; Clear resets and destroys it.
    void Init();
    void Clear();

    void OnSelect(HudDeckItem& item);
    void OnDeselect() { Reset(); }
    void OnTouchStart() { OnTouchMove(); }
    void OnTouchMove();
    void OnTouchFinish();
    void Reset();
    // Per frame while shown: the flicker of the targets.
    void Update(float deltaTime);
    // Per tick while shown: the targets again.
    void Tick();
    void SetActive(bool active);

    // The item's target query (empty for items that target nothing).
    static TargetQuery QueryOf(HudUI& hudUI, HudDeckItem& item);

    bool Active() const { return mActive; }
    const TargetQuery& Query() const { return mTargetQuery; }
    const std::set<UnitInstance*>& Targets() const { return mTargetInsts; }
    Host::Transform* AreaTm() const { return mAreaTm; }
    const std::vector<Host::SceneObject*>& Pieces() const { return mAreaList; }
    Host::Color FlickerColor() const { return mFlickerColor; }
    float FlickerSpeed() const { return mFlickerSpeed; }

private:
    // The overlay of every target back to none.
    void ClearFlicker();

    HudUI* mHudUI = nullptr;
    HudControl* mControl = nullptr;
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

}  // namespace Torka
