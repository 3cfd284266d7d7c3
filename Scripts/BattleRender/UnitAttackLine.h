// The red aiming line of a squad whose main weapon prepares a direct projectile shot, in tank-ace battles:
// from the leader toward its target, as long as the weapon's maximum range. It is placed once when shown
// and stays until the preparation ends.
#pragma once

#include <cstdint>

namespace Host {
class SceneObject;
class Transform;
}  // namespace Host

namespace Torka {

class ActorComp;
class AttackComp;
class WeaponInst;

class UnitAttackLine
{
public:
    enum class AttackLineType : int32_t
    {
        None = 0,
        Attack = 1,
    };

    static constexpr const char* TemplateName = "UI/AimLine_Red";

    explicit UnitAttackLine(AttackComp* attackComp);
    ~UnitAttackLine();
    UnitAttackLine(const UnitAttackLine&) = delete;
    UnitAttackLine& operator=(const UnitAttackLine&) = delete;

    // Attack while a main weapon of direct projectiles prepares its shot, None once no shot is prepared.
    void Update(float deltaTime);
    // A new type returns the shown line to the scene-object pool; Attack takes and places a new one.
    void SetLineType(AttackLineType type);
    void ShowAttackLine() { SetLineType(AttackLineType::Attack); }
    void HideAttackLine() { SetLineType(AttackLineType::None); }
    void Release() { SetLineType(AttackLineType::None); }
    // At the actor, turned toward the target, its "Line" scaled (10, 1, 2 x range); zero for no range.
    void SetLinePos();
    // The weapon data's maximum range; 1 without weapon data.
    float GetAtkRange() const;

    AttackLineType Type() const { return mType; }
    Host::SceneObject* AimObj() const { return mAimObj; }
    Host::Transform* LineTm() const { return mLineTm; }

private:
    AttackComp* mAttackComp = nullptr;
    ActorComp* mActor = nullptr;
    WeaponInst* mWeapon = nullptr;
    Host::SceneObject* mAimObj = nullptr;
    Host::Transform* mAimTm = nullptr;
    Host::Transform* mLineTm = nullptr;
    AttackLineType mType = AttackLineType::None;
};

}  // namespace Torka
