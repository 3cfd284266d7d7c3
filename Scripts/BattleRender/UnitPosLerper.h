// The displayed field position and direction of one unit view. The simulation reports a unit's position
// once per tick; the view moves toward the last report so that it arrives exactly when the next one is
// due, in a straight line at constant speed, and a new report restarts the move from where the view is.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Share/GameDataRender.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Host {
class Transform;
}

namespace Torka {

class UnitInstance;

class UnitPosLerper
{
public:
    using fixangle = OstrelLib::fixangle;
    using LVector2 = OstrelLib::LVector2;

    // The tick time 0.1 s of the simulation as its fixed-point value reads in float (6553 / 65536).
    static constexpr float TickDuration = 6553.0f / 65536.0f;
    static constexpr float MinDuration = 0.00001f;

    explicit UnitPosLerper(UnitInstance* inst) : mInst(inst) {}

    // Current and target = the actor's position and direction, then a main base's model offset.
    void Init();
    void Init(LVector2 pos, fixangle dir);
    // Binds the owner's new model: its scale from the render row, placed at once; a mine gets a random
    // yaw from the presentation generator.
    void UpdateModel();
    void Bind(Host::Transform* tm, float scale, bool mine);
    // A new move toward (pos, dir); ignored for a mine or a main base, which never move.
    void MoveTo(LVector2 pos, fixangle dir, float duration, std::function<void()> onArrive = {});
    void Stop() { mRemain = 0; }
    void FrameStep(float deltaTime);
    // Writes the displayed position and direction to the model.
    void SetPos();

    // Adds a main base's model offset: the first `base` row for `ally` (own team) or `enemy`, negated
    // when the field is seen from the top side. No row, no change.
    void CheckMapItemOffset(const std::vector<std::shared_ptr<ModelPositionData>>& rows, bool myTeam,
                            bool topSide);

    LVector2 CurrPos() const { return mCurrPos; }
    fixangle CurrDir() const { return mCurrDir; }
    LVector2 DestPos() const { return mDestPos; }
    float Remain() const { return mRemain; }
    // A mine or a main base: placed once, never moved.
    void SetFixed(bool fixed) { mFixed = fixed; }

private:
    UnitInstance* mInst = nullptr;
    Host::Transform* mTm = nullptr;
    LVector2 mCurrPos;
    fixangle mCurrDir;
    LVector2 mDestPos;
    fixangle mDestDir;
    float mRemain = 0;
    float mDuration = 0;
    std::function<void()> mOnArrive;
    bool mFixed = false;
};

}  // namespace Torka
