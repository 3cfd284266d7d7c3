/*
 * Turns the battle events of one unit view into sounds named by its data row. The constructor
 * picks the row by the actor's unit id, and the shared empty row stands in when there is none, so
 * the handlers read mSoundData without a null check. One-shots pass through PlaySound, which drops
 * empty names. The movement loop instead follows two stored flags, moving and cloaked: a handler
 * changes a flag, then UpdateMovingSound creates or fades the loop to match.
 */
#include "Scripts/BattleRender/UnitSound.h"

#include "Host/SceneObject.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/UnitInstance.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka {

const UnitSoundData UnitSound::EmptySoundData{};

UnitSound::UnitSound(UnitInstance* inst) : mInst(inst)
{
    if (mInst != nullptr && mInst->Actor() != nullptr && mInst->Actor()->UnitData() != nullptr)
        SetSoundData(mInst->Actor()->UnitData()->id);
}

void UnitSound::SetSoundData(const std::string& soundDataId)
{
    // Falls back to the empty row before the lookup, so missing game data, an unknown id or a null
    // entry cannot leave mSoundData pointing into a row that was just released.
    mRow.reset();
    mSoundData = &EmptySoundData;
    const auto& gameData = GetGameData();
    if (!gameData)
        return;
    const auto it = gameData->UnitSound.find(soundDataId);
    if (it != gameData->UnitSound.end() && it->second) {
        mRow = it->second;
        mSoundData = mRow.get();
    }
}

void UnitSound::UpdateModel()
{
    if (mInst == nullptr || mInst->Go() == nullptr)
        return;
    SoundGroup* group = mInst->Go()->GetComponent<SoundGroup>();
    if (group == nullptr)
        return;
    const std::string& loaded = group->Load();
    if (!loaded.empty() && mInst->Parent() != nullptr)
        mInst->Parent()->AddSoundGroup(loaded);
}

void UnitSound::PlaySound(const std::string& clip) const
{
    if (clip.empty() || (mInst != nullptr && mInst->Parent() != nullptr && mInst->Parent()->SkipMode()))
        return;
    SoundGroup::PlaySound(clip);
}

void UnitSound::Appear()
{
    if (mInst == nullptr || mInst->Actor() == nullptr)
        return;
    ActorComp* actor = mInst->Actor();
    // The other members return here, so a squad is announced once and not once per soldier.
    if (!actor->IsPrimaryMember())
        return;
    if (!mInst->IsMyTeam()) {
        if (const CloakComp* cloak = actor->Get<CloakComp>(); cloak != nullptr && cloak->IsCloaked())
            return;
        PlaySound(mSoundData->appearEnemy);
        return;
    }
    PlaySound(mSoundData->appearAlly);
}

void UnitSound::FireWeapon(WeaponType type)
{
    // Any type other than main and sub takes the squad weapon's clip.
    PlaySound(type == WeaponType::main  ? mSoundData->weapon
              : type == WeaponType::sub ? mSoundData->secondWeapon
                                        : mSoundData->squadWeapon);
}

void UnitSound::HitWeapon(WeaponType type)
{
    PlaySound(type == WeaponType::main  ? mSoundData->weaponHit
              : type == WeaponType::sub ? mSoundData->secondWeaponHit
                                        : mSoundData->squadWeaponHit);
}

void UnitSound::Death()
{
    PlaySound(mSoundData->death);
    mMoving = false;
    UpdateMovingSound();
}

void UnitSound::Coma()
{
    PlaySound(mSoundData->coma);
}

void UnitSound::ShieldDestroy()
{
    PlaySound(mSoundData->shieldHpDestroy);
}

void UnitSound::SetMoving(bool moving)
{
    mMoving = moving;
    UpdateMovingSound();
}

void UnitSound::UpdateCloak(bool cloaked)
{
    // The flag is not stored for the viewer's own team, so a cloaked unit of that team keeps its
    // audible loop.
    if (mInst != nullptr && mInst->IsMyTeam())
        return;
    mCloaked = cloaked;
    UpdateMovingSound();
}

void UnitSound::UpdateMovingSound()
{
    if (mSoundData->move.empty())
        return;
    if (mMoving) {
        const bool audible = !mCloaked;
        if (!mMoveSound) {
            // A unit that starts moving while cloaked gets no loop yet; the later
            // UpdateCloak(false) comes back here and creates it. A loop that already exists is
            // faded and kept, so it can fade in again.
            if (!audible)
                return;
            mMoveSound = std::make_unique<LoopingSoundGroup>(mSoundData->move);
            mMoveSound->Fade(true);
            return;
        }
        mMoveSound->Fade(audible);
        return;
    }
    if (mMoveSound)
        mMoveSound->Fade(false);
}

void UnitSound::Release()
{
    // A repeated call does nothing, and moving again afterwards creates a new loop.
    if (!mMoveSound)
        return;
    mMoveSound->Close();
    mMoveSound.reset();
}

}  // namespace Torka
