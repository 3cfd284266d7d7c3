// Timed gauges over a unit view: the progress bar of a supply, rebuild, coma or object lifetime, and the
// activation timer of a unit in production. Each keeps its kind, time and state; drawing them comes with
// the gauge issue.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Battle/BattleEnums.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <memory>

namespace Torka {

class ActorComp;
class ClientBattleRenderer;
class UnitInstance;

class ProgressBarGauge
{
public:
    enum class Type
    {
        Bar,
        Bomb,
    };

    // A gauge over inst that fills over duration seconds; the unit view keeps it (AddProgressBarGague).
    static ProgressBarGauge* Show(UnitInstance* inst, Type type, float duration,
                                  OstrelLib::LVector2 position);

    // (-1, -1) hides the gauge.
    void SetProgress(float elapsed, float total)
    {
        mElapsed = elapsed;
        mTotal = total;
    }
    bool Hidden() const { return mTotal < 0; }
    Type GetType() const { return mType; }
    float Duration() const { return mDuration; }

private:
    Type mType = Type::Bar;
    float mDuration = 0;
    float mElapsed = 0;
    float mTotal = 0;
};

class ActivateTimer
{
public:
    // The timer of a unit in production at the entrance position and direction of its spawn; none when
    // it does not show.
    static std::shared_ptr<ActivateTimer> Show(ClientBattleRenderer* renderer, ActorComp* actor,
                                               BattleTeam team, OstrelLib::LVector2 position,
                                               OstrelLib::fixangle dir, float time);

    void Release() { mReleased = true; }
    bool Released() const { return mReleased; }
    float Time() const { return mTime; }
    OstrelLib::LVector2 Position() const { return mPosition; }

private:
    float mTime = 0;
    OstrelLib::LVector2 mPosition;
    bool mReleased = false;
};

}  // namespace Torka
