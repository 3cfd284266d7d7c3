// One unit actor of a battle: the first component of its container. It holds the unit's identity and
// vital state (squad, position, facing, level, HP, flags, team, player, unit data).
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Battle/UnitBounds.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Torka {

class ActorParty;
class BattleMachine;
class BattlePlayer;
class EffectComp;
class MapEntrance;
class MoveComp;
class MoveSteer;

class ActorComp : public BattleComponent
{
public:
    // Stores the squad and the member's offset, then attaches the other components of the unit.
    void Setup(ActorParty* party, const OstrelLib::DVector2& squadOffset);
    // Level, unit data, player and team from the squad's spawn request; hit points at the level (the
    // request's OverrideHP when above 0); position at the spawn point plus the squad offset.
    // OutOfRangeError when the unit data has no hit points for the level.
    void Init() override;

    // Stores the field key and names the actor "{team}_{unit id}_{spawn index}".
    void SetFieldKey(int32_t fieldKey, int32_t spawnIndex);

    // Ends production: the actor enters the battle field.
    void StartAppear();
    // Moves a unit still deploying to another entrance and queues it there with its deploy time.
    void RestartDeploy(MapEntrance* entrance);
    // Called once by the battle field when it removes the dead actor: the squad, the machine and the
    // renderer learn of the death.
    void OnDeath();

    bool HasFlag(Torka::UnitFlag flag) const
    {
        return (static_cast<int32_t>(mUnitFlag) & static_cast<int32_t>(flag)) != 0;
    }
    bool IsDead() const { return mHP <= 0; }
    bool IsAlive() const { return mHP > 0; }
    bool IsFullHP() const { return mHP == mMaxHP; }
    bool IsBaseBuilding() const { return HasFlag(UnitFlag::baseBuilding); }
    bool IsHealer() const { return HasFlag(UnitFlag::healer); }
    bool IsBuilding() const { return UnitType() == Torka::UnitType::building; }
    bool NotTargetable() const { return mNotTargetable > 0; }
    Torka::UnitType UnitType() const;
    // The unit data's hitRadius truncated to fixfloat; 0 without unit data.
    OstrelLib::fixfloat HitRadius() const;
    // The steering's current weight; none without steering.
    Torka::SteerWeight Weight() const;
    // The cloak-detect bits that the actor's effects give contain the target's unit type.
    bool CanDetectCloak(const ActorComp* target) const;
    // HP / maximum HP: raw HP x 65536 / maximum, truncated; a zero maximum gives 0.
    OstrelLib::fixfloat HPRatio() const;
    BattleMachine& BM() const;

    std::string DebugName;
    ActorParty* mParty = nullptr;
    OstrelLib::DVector2 mSquadOffset;
    OstrelLib::DVector2 mPos;
    OstrelLib::fixangle mDir;
    int32_t mLevel = 0;
    int32_t mHP = 0;
    int32_t mPreHP = 0;
    int32_t mMaxHP = 0;
    Torka::UnitFlag mUnitFlag = Torka::UnitFlag::none;
    BattleTeam mTeam = BattleTeam::none;
    const Torka::UnitData* mUnitData = nullptr;
    BattlePlayer* mPlayer = nullptr;
    Torka::EffectComp* mEffectComp = nullptr;
    Torka::MoveComp* mMoveComp = nullptr;
    Torka::MoveSteer* mMoveSteer = nullptr;  // the movement component's steering; none without one
    std::unique_ptr<UnitBounds> mBounds;
    int32_t mNotTargetable = 0;
    int32_t FieldKey = 0;
};

}  // namespace Torka
