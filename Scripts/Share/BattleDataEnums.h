// The enumerations of the battle data tables. Their values are shared with the server's data, so
// each is listed once here with its explicit values.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off

#define TORKA_BATTLE_TEAM_LIST(X) X(none, 0) X(blue, 1) X(red, 2) X(both, 3)
// OSTREL_ENUM takes the (name, value) pairs of the list above it, and the enumerations below
// follow the same pattern, so a new member goes into its list with an explicit value. Here `both`
// is blue and red as bits, 1 | 2 = 3. TargetTeam is no such mask: its `both` is 4, next to enemy 1
// and ally 2. The data checks look up members of some of these enumerations by name, so renaming a
// member can change which texts in the data files pass.
OSTREL_ENUM(BattleTeam, int32_t, TORKA_BATTLE_TEAM_LIST)

#define TORKA_TARGET_TEAM_LIST(X) X(none, 0) X(enemy, 1) X(ally, 2) X(allyAndMiddle, 3) X(both, 4)
OSTREL_ENUM(TargetTeam, int32_t, TORKA_TARGET_TEAM_LIST)

#define TORKA_TARGET_PLAYER_LIST(X) X(me, 0) X(myTeam, 1) X(randomEnemy, 2) X(enemyTeam, 3) X(all, 4)
OSTREL_ENUM(TargetPlayer, int32_t, TORKA_TARGET_PLAYER_LIST)

#define TORKA_FACTION_LIST(X) X(none, 0) X(US, 1) X(GE, 2) X(SU, 3) X(GO, 4)
OSTREL_ENUM(Faction, int32_t, TORKA_FACTION_LIST)

// The factions whose units a deck may field; the first four equal the Faction values.
#define TORKA_UNIT_FACTION_LIST(X) X(none, 0) X(US, 1) X(GE, 2) X(SU, 3) X(GO, 4) X(UK, 5) X(JP, 6) X(IT, 7) X(GD, 8)
OSTREL_ENUM(UnitFaction, int32_t, TORKA_UNIT_FACTION_LIST)

#define TORKA_ALLIANCE_LIST(X) X(none, 0) X(AN, 1) X(AP, 2)
OSTREL_ENUM(Alliance, int32_t, TORKA_ALLIANCE_LIST)

#define TORKA_ARENA_TYPE_LIST(X)                                                                      \
    X(arena_0, 0) X(arena_1, 1) X(arena_2, 2) X(arena_3, 3) X(arena_4, 4) X(arena_5, 5) X(arena_6, 6) \
    X(arena_7, 7) X(arena_8, 8) X(arena_9, 9) X(arena_10, 10) X(arena_11, 11) X(arena_12, 12)         \
    X(arena_13, 13) X(arena_14, 14) X(arena_15, 15) X(arena_16, 16) X(now, 100) X(none, 101)
OSTREL_ENUM(ArenaType, int32_t, TORKA_ARENA_TYPE_LIST)

#define TORKA_UNIT_TYPE_LIST(X) X(infantry, 0) X(light, 1) X(heavy, 2) X(building, 3) X(object, 4)
OSTREL_ENUM(UnitType, int32_t, TORKA_UNIT_TYPE_LIST)

// Bit i stands for UnitType i; `all` leaves out object.
#define TORKA_UNIT_TYPE_BITS_LIST(X)                                                           \
    X(none, 0) X(infantry, 1) X(light, 2) X(heavy, 4) X(building, 8) X(object, 16) X(armor, 6) \
    X(all, 15)
OSTREL_ENUM(UnitTypeBits, int32_t, TORKA_UNIT_TYPE_BITS_LIST)

#define TORKA_DEPLOY_AREA_LIST(X)                                                                 \
    X(none, 0) X(normal, 1) X(anywhere, 2) X(center, 3) X(road, 4) X(allyArea, 5) X(multiRoad, 6) \
    X(multiNormal, 7)
OSTREL_ENUM(DeployArea, int32_t, TORKA_DEPLOY_AREA_LIST)

#define TORKA_CAMERA_SHAKE_TYPE_LIST(X)                                                            \
    X(NONE, 0) X(smallShort, 1) X(smallLong, 2) X(normalShort, 3) X(bigShort, 4) X(destroySide, 5) \
    X(rewardBoxDrop, 6)
OSTREL_ENUM(CameraShakeType, int32_t, TORKA_CAMERA_SHAKE_TYPE_LIST)

#define TORKA_STEER_TYPE_LIST(X) X(none, 0) X(human, 1) X(vehicle, 2) X(building, 3)
OSTREL_ENUM(SteerType, int32_t, TORKA_STEER_TYPE_LIST)

#define TORKA_STEER_WEIGHT_LIST(X)                                                                \
    X(none, 0) X(human, 10) X(light, 20) X(middle, 30) X(heavy, 40) X(building, 50) X(action, 40)
OSTREL_ENUM(SteerWeight, int32_t, TORKA_STEER_WEIGHT_LIST)

#define TORKA_WEAPON_KIND_LIST(X) X(none, 0) X(SMG, 1) X(LMG, 2) X(Rifle, 3) X(Sniper, 4) X(Trench, 5)
OSTREL_ENUM(WeaponKind, int32_t, TORKA_WEAPON_KIND_LIST)

#define TORKA_WEAPON_ALLY_DAMAGE_LIST(X) X(none, 0) X(all, 1) X(notBaseSide, 2)
OSTREL_ENUM(WeaponAllyDamage, int32_t, TORKA_WEAPON_ALLY_DAMAGE_LIST)

#define TORKA_SPLASH_CENTER_LIST(X) X(normal, 0) X(me, 1)
OSTREL_ENUM(SplashCenter, int32_t, TORKA_SPLASH_CENTER_LIST)

#define TORKA_PROJECTILE_START_TYPE_LIST(X) X(None, 0) X(Normal, 1) X(NearSide, 2) X(FarSide, 3)
OSTREL_ENUM(ProjectileStartType, int32_t, TORKA_PROJECTILE_START_TYPE_LIST)

#define TORKA_ATK_TYPE_LIST(X)                                                                         \
    X(none, 0) X(normal, 1) X(highAngle, 2) X(animalAtk, 3) X(instance, 4) X(projectile_Direct, 5)     \
    X(projectile_HighAngle, 6) X(direct, 7) X(missile, 8) X(bullet, 9) X(machineGun, 10) X(vulcan, 11) \
    X(bomb, 12) X(unitSpawn, 13) X(dozer, 14) X(flameThrower, 15)
OSTREL_ENUM(AtkType, int32_t, TORKA_ATK_TYPE_LIST)

#define TORKA_TURRET_PIVOT_LIST(X) X(none, 0) X(body, 1) X(main, 2)
OSTREL_ENUM(TurretPivot, int32_t, TORKA_TURRET_PIVOT_LIST)

#define TORKA_CARD_TYPE_LIST(X) X(special, 0) X(infantry, 1) X(light, 2) X(heavy, 3) X(building, 4)
OSTREL_ENUM(CardType, int32_t, TORKA_CARD_TYPE_LIST)

#define TORKA_CARD_TYPE2_LIST(X) X(normal, 0) X(mirror, 1) X(spell, 2)
OSTREL_ENUM(CardType2, int32_t, TORKA_CARD_TYPE2_LIST)

#define TORKA_CARD_RARITY_LIST(X) X(none, 0) X(common, 1) X(rare, 2) X(elite, 3) X(epic, 4)
OSTREL_ENUM(CardRarity, int32_t, TORKA_CARD_RARITY_LIST)

#define TORKA_CMDR_SKILL_TYPE_LIST(X)                                                               \
    X(none, 0) X(weaponAttack, 1) X(weaponAttackRnd, 2) X(weaponAttackTarget, 3) X(deployUnit, 4)   \
    X(deployUnitAuto, 5) X(deployUnitAdd, 6) X(deployUnitDeath, 7) X(deployUnitRnd, 8)              \
    X(deployUnitAll, 9) X(deployUnitMp, 10) X(identifySkill, 11) X(blockSkill, 12) X(copySkill, 13) \
    X(retreat, 14) X(respawn, 15) X(delayedRespawn, 16) X(changeCard, 17) X(applyEffect, 18)        \
    X(spawnEffect, 19) X(moveImmediate, 20) X(spawnUnitByTarget, 21) X(enemySkillCostUp, 22)        \
    X(cpToMp, 23) X(moveBackward, 24) X(disableRoad, 25) X(effectRoad, 26) X(effectLane, 27)
OSTREL_ENUM(CmdrSkillType, int32_t, TORKA_CMDR_SKILL_TYPE_LIST)

#define TORKA_CMDR_ACTION_TYPE_LIST(X)                                                   \
    X(NONE, 0) X(button, 1) X(ground, 2) X(ground_or_unit, 3) X(ground_and_direction, 4) \
    X(ground_and_range, 5) X(special, 6) X(toggle, 7) X(road, 8) X(base, 9) X(lane, 10)  \
    X(ground_or_allUnit, 11)
OSTREL_ENUM(CmdrActionType, int32_t, TORKA_CMDR_ACTION_TYPE_LIST)

#define TORKA_CMDR_SKILL_KIND_LIST(X) X(basic, 0) X(passive, 1) X(active, 2)
OSTREL_ENUM(CmdrSkillKind, int32_t, TORKA_CMDR_SKILL_KIND_LIST)

#define TORKA_AI_SKILL_TYPE_LIST(X)                                                                  \
    X(none, 0) X(enemyBuilding, 1) X(allyRoad, 2) X(heavy, 3) X(damageHeavy, 4) X(damageBuilding, 5) \
    X(allyArea, 6) X(special, 7) X(allyUnit, 8)
OSTREL_ENUM(AISkillType, int32_t, TORKA_AI_SKILL_TYPE_LIST)

#define TORKA_EFFECT_CONDITION_TYPE_LIST(X)                                                         \
    X(none, 0) X(withFriendly, 1) X(moving, 2) X(backMoving, 3) X(unitTarget, 4) X(deployArea, 5)   \
    X(hpRate, 6) X(dice, 7) X(area, 8) X(targetInAtkRng, 9) X(unitType, 10) X(haveEffect, 11)       \
    X(haveNotEffect, 12) X(enemyDeployUnit, 13) X(destroy, 14) X(attackDestroy, 15) X(timer, 16)    \
    X(cloak, 17) X(hpChange, 18) X(cloakAttack, 19) X(cloakDetected, 20) X(death, 21) X(arrive, 22) \
    X(moveArrive, 23) X(partyHpRate, 24) X(cmdrSkillUse, 25) X(whileAppear, 26) X(during, 27)       \
    X(firstAttack, 28) X(weaponUsage, 29) X(afterAppear, 30) X(onAttack, 31) X(onDamageTaken, 32)   \
    X(targetChange, 33) X(arriveSpawnFinish, 34) X(attackedAngle, 35) X(engageSpawnFinish, 36)
OSTREL_ENUM(EffectConditionType, int32_t, TORKA_EFFECT_CONDITION_TYPE_LIST)

// The numeric value orders the ticking and gathering of effects.
#define TORKA_EFFECT_TYPE_LIST(X)                                                                      \
    X(none, 0) X(hp, 1) X(maxHp, 2) X(increaseMaxHp, 3) X(shieldHp, 4) X(mp, 5) X(recoveryMp, 6)       \
    X(maxMp, 7) X(costMp, 8) X(              cp, 9) X(recoveryCp, 10) X(maxCp, 11) X(atk, 12)          \
    X(atkSpeed, 13) X(atkRange, 14) X(atkSplashRange, 15) X(reduceDamage, 16) X(reduceDamage2, 17)     \
    X(moveSpeed, 18) X(lifeDuration, 19) X(deployTime, 20) X(appearTime, 21) X(atkDisable, 22)         \
    X(atkSpeedBsk, 23) X(atkPrepareSec, 24) X(atkHold, 25) X(arriveStop, 26) X(cloakDetect, 27)        \
    X(cloak, 28) X(applyEffect, 29) X(assignEffect, 30) X(immuneEffect, 31) X(immuneTarget, 32)        \
    X(rotateSpeed, 33) X(                                 turretSpeed, 34) X(movingShotDisable, 35)    \
    X(useWeapon, 36) X(clearEffect, 37) X(coma, 38) X(deathBlow, 39) X(slowStart, 40) X(assemble, 41)  \
    X(noBaseMove, 42) X(patrol, 43) X(decelerationDisable, 44) X(moveRush, 45) X(retreat, 46)          \
    X(healUp, 47) X(atkTogether, 48) X(coolReset, 49)                                                  \
    X(                                               changePrimaryWeapon, 50) X(makeDeath, 51)         \
    X(spawnReplica, 52) X(rebuild, 53) X(noop, 54) X(activateBase, 55) X(determination, 56)            \
    X(disableExtraRange, 57) X(instantDeath, 58) X(changeWeapon, 59) X(secondRangeCheck, 60)           \
    X(redirectTarget, 61) X(spawnCard, 62) X(captureWeapon, 63) X(occupyTile, 64)                      \
    X(weaponUsageLimit, 65) X(provocation, 66) X(overHeat, 67) X(demolition, 68) X(coolTimeWeapon, 69) \
    X(syncSpeed, 70) X(trainingSpeed, 71) X(ignoreWeaponTarget, 72) X(vordalAce, 73) X(vordalAce2, 74) \
    X(holdRotateTurret, 75) X(delayedDamage, 76)
OSTREL_ENUM(EffectType, int32_t, TORKA_EFFECT_TYPE_LIST)

#define TORKA_EFFECT_METHOD_LIST(X) X(NONE, 0) X(ratio, 1) X(add, 2) X(absolute, 3)
OSTREL_ENUM(EffectMethod, int32_t, TORKA_EFFECT_METHOD_LIST)

#define TORKA_GAUGE_FLASH_TYPE_LIST(X) X(none, 0) X(buff, 1) X(debuff, 2)
OSTREL_ENUM(GaugeFlashType, int32_t, TORKA_GAUGE_FLASH_TYPE_LIST)

#define TORKA_PLAY_STYLE_FLAGS_LIST(X) X(none, 0) X(defense, 1)
OSTREL_ENUM(PlayStyleFlags, int32_t, TORKA_PLAY_STYLE_FLAGS_LIST)

#define TORKA_CONTENT_STATUS_LIST(X) X(hide, 0) X(show, 1) X(beta, 2)
OSTREL_ENUM(ContentStatus, int32_t, TORKA_CONTENT_STATUS_LIST)

#define TORKA_MAP_ITEM_TYPE_LIST(X)                                                                \
    X(none, 0) X(base, 1) X(side, 2) X(center, 3) X(road, 4) X(back, 5) X(launcher, 6) X(block, 7) \
    X(roadSize, 8) X(bldMargin, 9) X(roadAdjust, 10) X(retreat, 11) X(middleArea, 12)
OSTREL_ENUM(MapItemType, int32_t, TORKA_MAP_ITEM_TYPE_LIST)

#define TORKA_SEQUENCE_ACTION_TYPE_LIST(X) X(none, 0) X(wait, 1) X(card, 2) X(skill, 3) X(chat, 4) X(text, 5)
OSTREL_ENUM(SequenceActionType, int32_t, TORKA_SEQUENCE_ACTION_TYPE_LIST)

#define TORKA_SEQUENCE_ENTRANCE_TYPE_LIST(X)                                                        \
    X(none, 0) X(left_back, 1) X(right_back, 2) X(left_side, 3) X(right_side, 4) X(center_front, 5) \
    X(left_front, 6) X(right_front, 7)
OSTREL_ENUM(SequenceEntranceType, int32_t, TORKA_SEQUENCE_ENTRANCE_TYPE_LIST)

// clang-format on

}  // namespace Torka
