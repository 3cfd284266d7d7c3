// The enums of the game-data rows (sent as numbers).
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off

// The ribbons an account holds, as bits.
#define TORKA_RIBBON_LIST(X) \
    X(None, 0) X(BronzeStar, 1) X(SilverStar, 2) X(GoldStar, 4) X(WarService, 8) X(DefenseService, 16) \
    X(LegionOfMerit, 32) X(Spearhead, 64) X(CombatService, 128) X(Anniversary1st, 256)
// Each list macro pairs names with explicit numbers and is handed to OSTREL_ENUM with a type name
// and int32_t, so an entry is written in one place only. Since the numbers travel in the rows,
// changing one alters what existing data means, while reordering entries leaves their values
// alone. Ribbon and BattleModeBits use powers of two so that values combine: BronzeStar 1 with
// GoldStar 4 gives 5, and a further ribbon after 256 would need 512. Zero is not an empty value
// everywhere: in FlickeringType, KillType and TutorialType it is a real entry, so a zeroed field
// there reads as allyDamage, normal or showDialog.
OSTREL_ENUM(Ribbon, int32_t, TORKA_RIBBON_LIST)

#define TORKA_UNIT_GAUGE_SHOW_TYPE_LIST(X) \
    X(none, 0) X(ally_base, 1) X(enemy_base, 2) X(ally_side, 3) X(enemy_side, 4) X(ally_unit, 5) \
    X(enemy_unit, 6) X(ally_building, 7) X(enemy_building, 8)
OSTREL_ENUM(UnitGaugeShowType, int32_t, TORKA_UNIT_GAUGE_SHOW_TYPE_LIST)

#define TORKA_UNIT_GAUGE_SHOW_VALUE_LIST(X) X(none, 0) X(hit, 1) X(always, 2)
OSTREL_ENUM(UnitGaugeShowValue, int32_t, TORKA_UNIT_GAUGE_SHOW_VALUE_LIST)

#define TORKA_FLICKERING_TYPE_LIST(X) X(allyDamage, 0) X(enemyDamage, 1) X(attackRange, 2) X(ui, 3)
OSTREL_ENUM(FlickeringType, int32_t, TORKA_FLICKERING_TYPE_LIST)

#define TORKA_KILL_TYPE_LIST(X) X(normal, 0) X(bomb, 1) X(fire, 2) X(dog, 3)
OSTREL_ENUM(KillType, int32_t, TORKA_KILL_TYPE_LIST)

#define TORKA_SPLASH_ALARM_TYPE_LIST(X) X(individual, 0) X(aggregate, 1)
OSTREL_ENUM(SplashAlarmType, int32_t, TORKA_SPLASH_ALARM_TYPE_LIST)

#define TORKA_CARD_SHOP_TYPE_LIST(X) \
    X(locked, 0) X(chargedCard, 1) X(chargedBox, 2) X(freeBox, 3) X(freeGold, 4) X(freeGem, 5) \
    X(freeSundayCard, 6)
OSTREL_ENUM(CardShopType, int32_t, TORKA_CARD_SHOP_TYPE_LIST)

#define TORKA_SPECIAL_DEAL_CONDITION_LIST(X) X(none, 0) X(achieveArena, 1) X(limitedTime, 2) X(isPayUser, 3) X(spentGold, 4) X(newAccount, 5)
OSTREL_ENUM(SpecialDealCondition, int32_t, TORKA_SPECIAL_DEAL_CONDITION_LIST)

#define TORKA_COLLECT_TOKEN_TYPE_LIST(X) X(None, 0) X(WinterToken, 1)
OSTREL_ENUM(CollectTokenType, int32_t, TORKA_COLLECT_TOKEN_TYPE_LIST)

#define TORKA_CORPS_MEMBER_ROLE_LIST(X) X(member, 0) X(elder, 1) X(coLeader, 2) X(leader, 3)
OSTREL_ENUM(CorpsMemberRole, int32_t, TORKA_CORPS_MEMBER_ROLE_LIST)

#define TORKA_ATTENDANCE_MAINTAIN_CONDITION_LIST(X) X(none, 0) X(once, 1) X(battleArena, 2)
OSTREL_ENUM(AttendanceMaintainCondition, int32_t, TORKA_ATTENDANCE_MAINTAIN_CONDITION_LIST)

#define TORKA_DAILY_QUEST_TYPE_LIST(X) X(none, 0) X(normal, 1) X(commandPass, 2)
OSTREL_ENUM(DailyQuestType, int32_t, TORKA_DAILY_QUEST_TYPE_LIST)

#define TORKA_DAILY_QUEST_CONDITION_LIST(X) \
    X(none, 0) X(allNormalQuestComplete, 1) X(connect, 2) X(playContent, 3) X(useCommandSkillCount, 4) \
    X(getRewardCount, 5) X(winContent, 6) X(winFaction, 7) X(useCardType, 8) X(useCardGrade, 9) \
    X(unitKillCount, 10) X(destroyTower, 11) X(playAd, 12) X(featuredReplayViewCount, 13)
OSTREL_ENUM(DailyQuestCondition, int32_t, TORKA_DAILY_QUEST_CONDITION_LIST)

#define TORKA_ENTRY_BATTLE_MODE_LIST(X) X(none, 0) X(normalBattle, 1) X(challengeBattle, 2) X(battle2vs2, 3) X(friendlyBattle, 4)
OSTREL_ENUM(EntryBattleMode, int32_t, TORKA_ENTRY_BATTLE_MODE_LIST)

#define TORKA_QUEST_MOVE_TAB_TYPE_LIST(X) X(none, 0) X(hq, 1) X(troops, 2) X(shop, 3) X(corps, 4) X(challenge, 5)
OSTREL_ENUM(QuestMoveTabType, int32_t, TORKA_QUEST_MOVE_TAB_TYPE_LIST)

#define TORKA_RESOURCE_TYPE_LIST(X) X(none, 0) X(gem, 1) X(gold, 2) X(ticket, 3) X(token, 4)
OSTREL_ENUM(ResourceType, int32_t, TORKA_RESOURCE_TYPE_LIST)

#define TORKA_REWARD_TYPE_LIST(X) X(None, 0) X(Gold, 1) X(Gem, 2) X(Box, 3) X(Card, 4) X(Pass, 5) X(AceTicket, 6)
OSTREL_ENUM(RewardType, int32_t, TORKA_REWARD_TYPE_LIST)

#define TORKA_ACHIEVEMENT_TYPE_LIST(X) \
    X(none, 0) X(cmdrPlay, 1) X(cardCollection, 2) X(viewAD, 3) X(arenaUp, 4) X(otherFaction, 5) \
    X(corpsJoin, 6) X(cardGive, 7) X(reachLeague, 8) X(challengeVictory, 9) X(achievementComplete, 10) \
    X(anniversary, 11)
OSTREL_ENUM(AchievementType, int32_t, TORKA_ACHIEVEMENT_TYPE_LIST)

#define TORKA_INTRODUCE_TYPE_LIST(X) X(always, 0) X(once, 1) X(dayOne, 2)
OSTREL_ENUM(IntroduceType, int32_t, TORKA_INTRODUCE_TYPE_LIST)

#define TORKA_INTRODUCE_TARGET_CONDITION_LIST(X) X(none, 0) X(rankPoint, 1) X(currentFaction, 2) X(country, 3)
OSTREL_ENUM(IntroduceTargetCondition, int32_t, TORKA_INTRODUCE_TARGET_CONDITION_LIST)

#define TORKA_INTRODUCE_WHEN_LIST(X) X(none, 0) X(login, 1) X(faction, 2) X(tutorial, 4)
OSTREL_ENUM(IntroduceWhen, int32_t, TORKA_INTRODUCE_WHEN_LIST)

#define TORKA_U_I_HIGHLIGHT_CONDITION_LIST(X) \
    X(none, 0) X(cardShopRefresh, 1) X(specialDeal, 2) X(freeSundayCard, 3) \
    X(freeProductExceptSundayCard, 4) X(buyToAds, 5) X(newCard, 6) X(upgradeCard, 7) \
    X(getCmdrActiveSlot1, 8) X(getCmdrActiveSlot2, 9) X(getCmdrActiveSlot3, 10) X(unlockCmdr1, 11) \
    X(unlockCmdr2, 12) X(unlockCmdr3, 13) X(epicLendLease_tab, 14) X(anotherFactionReward, 15) \
    X(totalHighlight, 16) X(newMail, 17) X(boxEvent, 18) X(chatCount, 19) X(requestAvailable, 20) \
    X(inviteBattle, 21) X(achievementClear, 22) X(newsUpdate, 23) X(openedChallengeMode, 24) \
    X(challengeModeReward, 25) X(refreshedChallengeMode, 26) X(rankChange, 27) X(newAttendance, 28) \
    X(newcommanderPickup, 29) X(featuredReplayClicked, 30) X(attendanceUICheck, 31) X(dailyQuestUICheck, \
    32) X(newRibbon, 33) X(enableOpenCorpsBox, 34) X(buyToAd, 35)
OSTREL_ENUM(UIHighlightCondition, int32_t, TORKA_U_I_HIGHLIGHT_CONDITION_LIST)

#define TORKA_TUTORIAL_PHASE_TYPE_LIST(X) X(none, 0) X(battle, 1) X(lobby, 2)
OSTREL_ENUM(TutorialPhaseType, int32_t, TORKA_TUTORIAL_PHASE_TYPE_LIST)

#define TORKA_TUTORIAL_TYPE_LIST(X) \
    X(showDialog, 0) X(unitDeployAI, 1) X(unitDeployGuide, 2) X(wait, 3) X(waitDeath, 4) X(waitAI, 5) \
    X(battleLastMission, 6) X(battleFieldText, 7) X(highlightText, 8) X(skillUseGuide, 9) \
    X(renameDialog, 10) X(freeBattleStart, 11)
OSTREL_ENUM(TutorialType, int32_t, TORKA_TUTORIAL_TYPE_LIST)

#define TORKA_TUTORIAL_SYNC_TYPE_LIST(X) X(none, 0) X(openBox, 1) X(cardUpgrade, 2) X(useSkill, 3)
OSTREL_ENUM(TutorialSyncType, int32_t, TORKA_TUTORIAL_SYNC_TYPE_LIST)

#define TORKA_ADVERTISE_ZONE_LIST(X) \
    X(none, 0) X(torkaads_box, 1) X(torkaads_shop_box, 2) X(torkaads_challenge_mode, 3) X(torkaads_win, \
    4) X(torkaads_ace_reselect, 5)
OSTREL_ENUM(AdvertiseZone, int32_t, TORKA_ADVERTISE_ZONE_LIST)

// The kind of battle a deck is chosen for, as bits: a friendly match, every card and the faction at the
// fixed level, a total war, a 2v2 team battle.
#define TORKA_BATTLE_MODE_BITS_LIST(X) X(none, 0) X(friendly, 1) X(fixedLevel, 2) X(totalWar, 4) X(teamPlay, 8)
OSTREL_ENUM(BattleModeBits, int32_t, TORKA_BATTLE_MODE_BITS_LIST)

// clang-format on

}  // namespace Torka
