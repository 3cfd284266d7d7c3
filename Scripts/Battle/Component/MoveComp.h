// The movement component of an actor: once per tick it decides where the actor should go. It holds the
// goals others give it (assault target, deploy marking, drive-out point, assembly point, patrol point),
// asks the attack component, the squad and the field for targets when it has none, hands the winning goal
// to its steering and checks arrival. Without a main attack component it never steers.
//
// Goal priority (GetTargetPos): move logic, drive-out, assembly, assault, rebuild target, own attack
// target, squad attack target, view target (units preferring it), deploy marking, squad leader's target;
// then every third tick a seen enemy, patrol, the enemy base, a healer's or supplier's retreat, or Stop.
// Between those fallback ticks the goal is Empty and the steering keeps its previous destination.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/AIPathFinder.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/MovingPos.h"
#include "Scripts/Battle/QueryActorParam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class AttackComp;
class BattleField;
class MoveSteer;
struct WeaponData;

class MoveComp : public BattleComponent
{
public:
    using Event = OstrelLib::LEvent<>;

    // An overriding goal source (the dog's).
    class IMoveLogic
    {
    public:
        virtual ~IMoveLogic() = default;
        virtual MovingPos GetTargetPos() = 0;
    };

    // Arrival range of a spawn-on-arrive deploy marking (0.2, raw 13107).
    static constexpr OstrelLib::fixfloat SpawnOnArriveRange = OstrelLib::fixfloat::FromValue(13107);
    // Weapon range share of an actor assault's arrival range (0.95, raw 62259).
    static constexpr OstrelLib::fixfloat AssaultRangeRatio = OstrelLib::fixfloat::FromValue(62259);
    // Ticks a healer or supplier idles before it walks back towards its own half.
    static constexpr int32_t ReturnToBaseTicks = 20;

    MoveComp();
    ~MoveComp() override;

    // The field, the steering, the 3-tick fallback cool-down (fires on its first tick), the main attack
    // component, then the squad's deploy marking.
    void Init() override;
    // Goal choice, steering and arrival; the argument is not used.
    void Tick(float deltaTime) override;

    // --- Goals ---

    // A tick's length in seconds as the move timers count it (0.1 in 16-bit fixed point).
    static constexpr float TickSeconds = 6553.0f / 65536.0f;
    // The longest an assault goal lasts: 10000 s.
    static constexpr OstrelLib::fixfloat MaxAssaultDuration = OstrelLib::fixfloat(10000);

    // The full form with the longest duration, no arrive effect and no stop-until-timeout.
    void AssaultTo(const MovingPos& assaultPos, const std::string& effectId, bool extendAtkRangeByEffect);
    void AssaultTo(MovingPos assaultPos, const std::string& effectId, OstrelLib::fixfloat maxDuration,
                   const std::string& arriveEffectId, bool stopUntilTimeout, bool extendAtkRangeByEffect);
    void SetAssualtPos(const MovingPos& pos) { AssaultTo(pos, std::string(), false); }
    // Ends the running assault (effects, curve, timed stay); the aim line is shown again in every case.
    void CancelAssault();
    // Bends the assault point on a curve round its current point.
    void CurvedAssault();
    void SetDeployMarking(const OstrelLib::DVector2& pos);
    void CancelDeployMarking() { mDeployMarking = MovingPos::Empty; }
    // A valid deploy marking becomes Empty and ArriveDeployMarking is raised.
    void SetDeployMarkArrived();
    void SetPatrolPos(const OstrelLib::DVector2& pos);
    // A non-empty assembly cancels the running assault and the deploy marking.
    void SetAssemblePos(const MovingPos& pos);
    // Unless already Stop: the assembly stops once the last committed move is shorter than 0.1; a unit
    // that cannot rotate then faces its team's direction.
    void UpdateAssemblePos();
    // With move, the unit drives out to 8 ahead of where it stands; without, the drive-out ends. The
    // steering drives straight ahead meanwhile.
    void SetAppearMove(bool move);
    // Assault and deploy marking become Empty; the steering drives in death-blow mode.
    void SetDeathBlow();
    // While a spawn-on-arrive assault runs: its point moves to pos.
    void ChangeSpawnOnArrivePos(const OstrelLib::DVector2& pos);
    void MoveDozadiRid(const MovingPos& markingPos);
    void MoveDozadiRid(MovingPos markingPos, OstrelLib::fixfloat maxDuration);
    void SetDozadiRidMovePos(const MovingPos& pos) { MoveDozadiRid(pos); }
    void MoveToPos(const MovingPos& /*pos*/) {}
    void SetMoveLogic(IMoveLogic* logic) { mMoveLogic = logic; }
    // Stops the steering at once (moving false, speed 0) without telling the renderer.
    void ResetMoving();

    // --- Queries ---

    // Move to the attack target when it must close in; otherwise Stop for a locked target, else turn to it.
    // Without a target: Stop while the weapon is locked, else Empty.
    MovingPos GetAttackTargetPos();
    // Move to the nearest actor in view (healers and suppliers keep their approach distance), or Empty.
    MovingPos GetVisibleTargetPos();
    // The actor is within range of pos, allowing for the blocking box nearest the goal.
    bool CheckPointArrival(const OstrelLib::DVector2& pos, OstrelLib::fixfloat withinRange);

    Torka::AttackComp* AttackComp() const { return mAttackComp; }
    MoveSteer* Steer() const { return mSteer.get(); }
    OstrelLib::fixfloat Speed() const;
    bool IsMoving() const;
    // The steering's destination.
    const MovingPos& TargetPos() const;
    const QueryActorParam* QueryParam() const { return mQueryParam ? &*mQueryParam : nullptr; }
    const MovingPos& AssaultingPos() const { return mAssaultPos; }
    bool IsAssaulting() const { return mAssaultPos.IsValid(); }
    // The assault approaches on a curve (CurvedAssault).
    bool AssaultUseCurve() const { return mAssaultUseCurve; }
    const MovingPos& DeployMarking() const { return mDeployMarking; }
    const MovingPos& AppearMove() const { return mAppearMove; }
    const MovingPos& AssemblePos() const { return mAssemblePos; }
    const MovingPos& PatrolPos() const { return mPatrolPos; }
    const std::optional<OstrelLib::DVector2>& AssaultAimLinePos() const { return mAssaultAimLinePos; }
    bool ShowAimLine() const { return mShowAimLine; }
    bool SpawnOnEngage() const { return mSpawnOnEngage; }
    void SetSpawnOnEngage(bool value) { mSpawnOnEngage = value; }
    OstrelLib::fixfloat AssaultRange() const { return mAssaultRange; }
    OstrelLib::fixfloat AssaultTime() const { return mAssaultTime; }
    int32_t LastStoppedTick() const { return mLastStoppedTick; }

    // One-shot: raising runs the subscribers, then drops them all.
    Event ArriveDeployMarking;
    // Keeps its subscribers.
    Event DozadiRidArrive;

private:
    void InitSpawnMarking();
    void UpdateAssaultStatus();
    MovingPos GetTargetPos();
    QueryActorParam GetViewQueryParam() const;
    MovingPos GetEnemyBase();
    MovingPos GetReturnToBase() const;
    void CheckArrival();
    void CheckAssaultPosArrival();
    void CheckDeployMarkArrival();
    void StopDozadiRid();
    void RaiseArriveDeployMarking();
    // The record of the unit's main weapon, or none.
    const WeaponData* MainWeaponData() const;
    bool ArriveStop() const;

    // What every tick's goal choice reads comes first, so that it shares the object's first cache lines.
    BattleField* mField = nullptr;
    Torka::AttackComp* mAttackComp = nullptr;
    std::unique_ptr<MoveSteer> mSteer;
    IMoveLogic* mMoveLogic = nullptr;
    int32_t mLastStoppedTick = 0;
    TickCooltime mUpdateTargetCool{3, true, false};
    std::optional<AIPathFinder::NearestBounds> mArriveCheckBounds;
    MovingPos mAssaultPos;
    MovingPos mDeployMarking;
    MovingPos mAppearMove;
    MovingPos mAssemblePos;
    MovingPos mPatrolPos;
    OstrelLib::fixfloat mAssaultRange;
    OstrelLib::fixfloat mAssaultTime;
    bool mAssaultUseCurve = false;
    bool mAssaultRangeByEffect = false;
    bool mSpawnOnArrive = false;
    bool mSpawnOnEngage = false;
    bool mStopUntilAssaultTime = false;
    bool mAssaultTimeWaiting = false;
    bool mShowAimLine = false;
    float mMoveTime = 0;
    std::optional<QueryActorParam> mQueryParam;
    std::string mAssaultEffectId;
    std::string mAssaultArriveEffectId;
    OstrelLib::DVector2 mAssaultCurvePos;
    std::optional<OstrelLib::DVector2> mAssaultAimLinePos;
};

}  // namespace Torka
