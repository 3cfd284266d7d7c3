// The sounds of one unit view from its UnitSound row: appearance, weapon fire and hits, death, coma,
// shield loss, and the engine or marching loop while it moves. One-shots are silent in skip mode; the
// loop is not, and no loop starts for an enemy the viewer cannot see.
#pragma once

#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/SoundGroup.h"
#include "Scripts/Share/GameDataRender.h"

#include <memory>
#include <string>

namespace Torka {

class UnitInstance;

class UnitSound
{
public:
    // The row shared by every unit without one: all names empty.
    static const UnitSoundData EmptySoundData;

    explicit UnitSound(UnitInstance* inst);

    void UpdateModel();
    void SetSoundData(const std::string& soundDataId);
    void Appear();
    void FireWeapon(WeaponType type);
    void HitWeapon(WeaponType type);
    void Death();
    void Coma();
    void ShieldDestroy();
    void SetMoving(bool moving);
    void UpdateCloak(bool cloaked);
    void Release();
    // Nothing for an empty clip or in skip mode.
    void PlaySound(const std::string& clip) const;

    UnitInstance* Inst() const { return mInst; }
    const UnitSoundData& SoundData() const { return *mSoundData; }
    LoopingSoundGroup* MoveSound() const { return mMoveSound.get(); }
    bool Cloaked() const { return mCloaked; }
    bool Moving() const { return mMoving; }

private:
    void UpdateMovingSound();

    UnitInstance* mInst = nullptr;
    const UnitSoundData* mSoundData = &EmptySoundData;
    std::shared_ptr<const UnitSoundData> mRow;  // keeps mSoundData's row
    std::unique_ptr<LoopingSoundGroup> mMoveSound;
    bool mCloaked = false;
    bool mMoving = false;
};

}  // namespace Torka
