// Timed gauges in the HUD's world-anchored container: the progress bar of a supply, mount, rebuild, coma,
// production, heat or object lifetime (pooled UI "ProgressBarGauge" or "BombGauge" with "Background/Gauge"
// and "Background/Timer"), and the activation timer of a unit in production.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Object.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace Host {
class Label;
class SceneObject;
class Sprite;
}  // namespace Host

namespace Torka {

class ActorComp;
class HudIcon;
class ClientBattleRenderer;
class UnitInstance;

class ProgressBarGauge
{
public:
    enum class Type
    {
        None = 0,
        Bar = 1,
        BarReverse = 2,
        Bomb = 3,
        Heat = 4,
    };

    // A gauge of the type in the HUD container at a field position ("BombGauge" for Bomb, else
    // "ProgressBarGauge"); None, or no container or template, makes no object.
    ProgressBarGauge(OstrelLib::LVector2 fieldPos, Type type, const HudIcon* hudIcon);
    ~ProgressBarGauge();
    ProgressBarGauge(const ProgressBarGauge&) = delete;
    ProgressBarGauge& operator=(const ProgressBarGauge&) = delete;

    // A gauge over inst (at its own position when position is (0, 0)) that fills over duration seconds,
    // in steps of 0.2 s except Bomb; released when the unit dies. The unit view keeps it.
    static ProgressBarGauge* Show(UnitInstance* inst, Type type, float duration,
                                  OstrelLib::LVector2 position);

    // The fill (Bar and Heat fill, the others empty) and the remaining time "{0:F1}"; both values
    // negative release the gauge; the end releases it (0.5 s after its end animation), except Heat.
    void SetProgress(float elapsed, float total);
    // Heat: the fill pulses red for up to 100 cycles of 0.1 s; off: white.
    void SetHeat(bool isHeat);
    void Release();
    void ResetAnimation();

    Host::SceneObject* GaugeObj() const { return mGaugeObj; }
    bool Hidden() const { return mTotal < 0; }
    bool Releasing() const { return mReleasing; }
    Type GetType() const { return mType; }
    float Duration() const { return mDuration; }
    // The progress last told.
    float Elapsed() const { return mElapsed; }
    float Total() const { return mTotal; }
    float Fill() const;
    std::string TimeText() const;

private:
    Type mType = Type::None;
    Host::SceneObject* mGaugeObj = nullptr;
    Host::Ref<Host::Sprite> mGaugeSprite;
    Host::Ref<Host::Label> mTimeLabel;
    bool mReleasing = false;
    OstrelLib::Engine::LRoutine mHeatCoroutine;
    OstrelLib::Engine::LRoutine mLerp;
    OstrelLib::Engine::LRoutine mReleaseCall;
    float mDuration = 0;
    float mElapsed = 0;
    float mTotal = 0;
};

// The stacks collected towards a destroy condition: "ProgressStack" from the UI pool with one
// "Widgets/Stack" per required stack under its grid "Anchor_Stack", each filled or empty.
class ProgressStack
{
public:
    ProgressStack(OstrelLib::LVector2 fieldPos, const HudIcon* hudIcon, int32_t requiredStack);
    ~ProgressStack();
    ProgressStack(const ProgressStack&) = delete;
    ProgressStack& operator=(const ProgressStack&) = delete;

    // Slots below stacked are filled; a count above the slots keeps the last display.
    void SetProgress(int32_t stacked);
    void Release();
    Host::SceneObject* GaugeObj() const { return mStackObj; }
    // The fill of each slot.
    std::vector<float> Fills() const;

private:
    Host::SceneObject* mStackObj = nullptr;
    std::vector<Host::Ref<Host::Sprite>> mStackSprite;
};

class ActivateTimer
{
public:
    // The countdown marker ("ActivateTimer" from the UI pool in the HUD container) of a unit in
    // production at the field position, turned by dir; none when NeedToShow says no.
    static std::shared_ptr<ActivateTimer> Show(ClientBattleRenderer* renderer, ActorComp* actor,
                                               BattleTeam team, OstrelLib::LVector2 position,
                                               OstrelLib::fixangle dir, float time);
    // False for no time, an object unit, one cloaked to the viewer's team, a member other than the
    // leader, or a spawn that hides the timer or belongs to another spawn.
    static bool NeedToShow(const ActorComp* actor, BattleTeam team, float time);
    // The lift of the marker in UI units from a deploy icon offset "OWN|OTHER": the value for the viewer's
    // team or the other; 0 without a bar or for an unreadable value.
    static float UIOffset(const std::string& deployIconOffsetY, bool myTeam);
    // The marker's turn in the UI plane, degrees: -(dir), a half turn more for a red viewer.
    static float MarkerRoll(OstrelLib::fixangle dir, bool redViewer);

    ~ActivateTimer();
    // Once: the marker goes back to the UI pool.
    void Release();
    bool Released() const { return mReleased; }
    float Time() const { return mTime; }
    OstrelLib::LVector2 Position() const { return mPosition; }
    Host::SceneObject* Marker() const { return mObj; }

private:
    void Init(ClientBattleRenderer* renderer, ActorComp* actor, BattleTeam team, OstrelLib::fixangle dir);

    float mTime = 0;
    OstrelLib::LVector2 mPosition;
    bool mReleased = false;
    bool mActive = false;
    Host::SceneObject* mObj = nullptr;
    Host::Ref<Host::Sprite> mGauge;
    OstrelLib::Engine::LRoutine mCountdown;
};

}  // namespace Torka
