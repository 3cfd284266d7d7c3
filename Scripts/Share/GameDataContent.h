// Rows of the content tables: client settings, highlights, the tutorial, simulations, achievements, news,
// challenges, events, advertisements, the tank mode and cross-promotion. Fields are on the wire under their
// own names, in declaration order; fields marked derived are filled by the processing after every update.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// Client-wide settings: minimum client versions (Android, iOS), the web addresses of the fan page, privacy
// policy, terms of service, translation report and service mail (all given as data), rate-us triggers after a
// battle win and a win streak, match alarm start time, gem price of a rename, item probability page address
// with its language codes and regions.
struct CommonData
{
    int32_t minClientVersion = 0;
    int32_t minClientVersion_iOS = 0;
    std::string fanPage;
    std::string privacyPolicyURL;
    std::string termOfServiceURL;
    std::string translationReportURL;
    std::string serviceMailURL;
    int32_t rateUsOnBattleWin = 0;
    int32_t rateUsOnStreakWin = 0;
    int32_t matchAlarmStartTime = 0;
    int32_t changeNameGem = 0;
    std::string itemProbURL;
    std::vector<std::string> itemProbLangCode;
    std::vector<std::string> itemProbRegion;

    OSTREL_RECORD(
        CommonData,
        (minClientVersion)(minClientVersion_iOS)(fanPage)(privacyPolicyURL)(termOfServiceURL)(translationReportURL)(serviceMailURL)(rateUsOnBattleWin)(rateUsOnStreakWin)(matchAlarmStartTime)(changeNameGem)(itemProbURL)(itemProbLangCode)(itemProbRegion))
};

// One lobby highlight rule: tab, sub tab, UIHighlightCondition, priority, effect, description.
struct UIHighlightData
{
    std::string tab;
    std::string sub;
    UIHighlightCondition condition{};
    int32_t priority = 0;
    std::string effect;
    std::string desc;

    OSTREL_RECORD(UIHighlightData, (tab)(sub)(condition)(priority)(effect)(desc))
};

// One tutorial phase: TutorialPhaseType, phase number and step count, commander skill lock, reward box, name,
// play style, base building effect.
struct TutorialPhaseData
{
    TutorialPhaseType type{};
    int32_t phase = 0;
    int32_t phaseCount = 0;
    bool cmdrSkillLock = false;
    std::string rewardBox;
    std::string phaseName;
    std::string playStyle;
    std::string baseBuildingEffect;

    OSTREL_RECORD(
        TutorialPhaseData,
        (type)(phase)(phaseCount)(cmdrSkillLock)(rewardBox)(phaseName)(playStyle)(baseBuildingEffect))
};

// One scripted step of a tutorial battle: faction, phase step, TutorialType, value, duration, position,
// target, text id, tooltip and hand offsets, TutorialSyncType.
struct TutorialBattleData
{
    Torka::Faction faction{};
    int32_t phaseStep = 0;
    TutorialType type{};
    std::string value;
    float duration = 0;
    std::string position;
    std::string target;
    std::string string;
    OstrelLib::LVector3 tooltipOffset;
    OstrelLib::LVector3 handOffset;
    TutorialSyncType syncType{};

    OSTREL_RECORD(
        TutorialBattleData,
        (faction)(phaseStep)(type)(value)(duration)(position)(target)(string)(tooltipOffset)(handOffset)(syncType))
};

// The tutorial deck of one phase and faction.
struct TutorialBattleDeck
{
    std::string phaseFaction;
    std::vector<std::string> card;

    OSTREL_RECORD(TutorialBattleDeck, (phaseFaction)(card))
};

// Days of card-shop simulation per arena (server).
struct CardShopSimulationData
{
    ArenaType arena{};
    int32_t days = 0;

    OSTREL_RECORD(CardShopSimulationData, (arena)(days))
};

// A simulation run between two arenas (server).
struct RunSimulatorData
{
    std::string id;
    ArenaType start{};
    ArenaType end{};
    int32_t count = 0;

    OSTREL_RECORD(RunSimulatorData, (id)(start)(end)(count))
};

// Boxes simulated per arena (server).
struct BoxSimulationData
{
    ArenaType arena{};
    std::vector<std::string> box;

    OSTREL_RECORD(BoxSimulationData, (arena)(box))
};

// One achievement step: condition (AchievementType) with two values, gold, gem and ribbon rewards, whether it
// rewards on completion, whether it shows, the platform achievement id.
struct AchievementData
{
    int32_t id = 0;
    AchievementType condition{};
    int32_t step = 0;
    int32_t conditionValue1 = 0;
    std::string conditionValue2;
    int32_t getGold = 0;
    int32_t getGem = 0;
    Ribbon getRibbon{};
    bool rewardOnComplete = false;
    bool showInUI = false;
    std::string storeAchievementId;

    OSTREL_RECORD(
        AchievementData,
        (id)(condition)(step)(conditionValue1)(conditionValue2)(getGold)(getGem)(getRibbon)(rewardOnComplete)(showInUI)(storeAchievementId))
};

// A developer test account preset: card levels, faction level, rank point, gold, gems, cards, all commanders
// open.
struct TestSettingData
{
    std::string name;
    std::vector<int32_t> level;
    int32_t factionLevel = 0;
    int32_t rankPoint = 0;
    int32_t getGold = 0;
    int32_t getGem = 0;
    int32_t getCard = 0;
    bool cmdrAllOpen = false;

    OSTREL_RECORD(TestSettingData,
                  (name)(level)(factionLevel)(rankPoint)(getGold)(getGem)(getCard)(cmdrAllOpen))
};

// Level adjustment per rarity for simulations.
struct SimulationLvAdjust
{
    CardRarity rarity{};
    int32_t adjustLv = 0;

    OSTREL_RECORD(SimulationLvAdjust, (rarity)(adjustLv))
};

// AI deck pool settings of the server: granularity, history, rank point variation.
struct AIPoolData
{
    int32_t deckGranularity = 0;
    int32_t deckHistory = 0;
    int32_t rankPointVariation = 0;

    OSTREL_RECORD(AIPoolData, (deckGranularity)(deckHistory)(rankPointVariation))
};

// AI matching per rank point range: user AI rate, faction level, card levels.
struct AIMatchingSetting
{
    MinMaxRange rankPoint;
    float userAIRate = 0;
    int32_t factionLevel = 0;
    std::vector<int32_t> level;

    OSTREL_RECORD(AIMatchingSetting, (rankPoint)(userAIRate)(factionLevel)(level))
};

// One news entry: index, date text, title, image number, body, link, show-from text, language; showTS derived
// by the processing.
struct NewsData
{
    int32_t idx = 0;
    std::string date;
    std::string title;
    int32_t imgNum = 0;
    std::string body;
    std::string link;
    std::string showFrom;
    int32_t showTS = 0;  // derived
    std::string lang;

    OSTREL_RECORD(NewsData, (idx)(date)(title)(imgNum)(body)(link)(showFrom)(lang))
};

// One challenge reward: type and values (trailing empty values removed by the processing).
struct ChallengeRewardData
{
    std::string rewardId;
    std::string rewardType;
    std::vector<std::string> rewardValue;

    OSTREL_RECORD(ChallengeRewardData, (rewardId)(rewardType)(rewardValue))
};

// The weekly challenge rotation: rotation id, refresh weekday, open duration.
struct ChallengeRotationData
{
    std::string id;
    OstrelLib::DayOfWeek refreshDay{};
    double openDuration = 0;

    OSTREL_RECORD(ChallengeRotationData, (id)(refreshDay)(openDuration))
};

// One content introduction banner: shown, IntroduceType, start date, period, target conditions
// (IntroduceTargetCondition) with values, text id, image, click action, when (IntroduceWhen, bits).
struct ContentIntroduceData
{
    int32_t id = 0;
    bool isShow = false;
    IntroduceType type{};
    std::string startDate;
    int32_t period = 0;
    std::vector<IntroduceTargetCondition> condition;
    std::vector<std::string> conditionValue;
    std::string stringId;
    std::string image;
    std::string click;
    IntroduceWhen when{};

    OSTREL_RECORD(
        ContentIntroduceData,
        (id)(isShow)(type)(startDate)(period)(condition)(conditionValue)(stringId)(image)(click)(when))
};

// Dates of one box event (yyyymmdd): start, end, end of rewards.
struct BoxEventCommonData
{
    std::string eventId;
    int32_t startDate = 0;
    int32_t endDate = 0;
    int32_t rewardEndDate = 0;

    OSTREL_RECORD(BoxEventCommonData, (eventId)(startDate)(endDate)(rewardEndDate))
};

// One reward step of a box event for an arena range (key of event, step and range): points needed, box, gold,
// gems, keys, icon, box scale.
struct BoxEventRewardData
{
    std::string eventId;
    MinMaxRange arena;
    int32_t rewardStep = 0;
    int32_t eventPoint = 0;
    std::string box;
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t key = 0;
    std::string icon;
    float boxScale = 0;
    // "{0}_{1}_{2}_{3}" with the three numbers in decimal: e1_2_0_5.
    static std::string Key(std::string_view id, int32_t rewardStep, int32_t minArena, int32_t maxArena);
    std::string KeySelect() const { return Key(eventId, rewardStep, arena.min, arena.max); }

    OSTREL_RECORD(BoxEventRewardData,
                  (eventId)(arena)(rewardStep)(eventPoint)(box)(gold)(gem)(key)(icon)(boxScale))
};

// Event points given by opening a box of one grade (the row "medal" is the medal box).
struct BoxEventPointData
{
    std::string boxGrade;
    int32_t getEventPoint = 0;

    OSTREL_RECORD(BoxEventPointData, (boxGrade)(getEventPoint))
};

// The token-collect event: most tokens, tokens per destruction.
struct WinterTokenEventData
{
    int32_t maxToken = 0;
    int32_t takeTokenOnDestruction = 0;

    OSTREL_RECORD(WinterTokenEventData, (maxToken)(takeTokenOnDestruction))
};

// One slot of the token shop: buy limit, token price, gold, gems, box, ace tickets, icon, purchase grade.
struct WinterTokenShopData
{
    int32_t slot = 0;
    int32_t buyableCount = 0;
    int32_t price = 0;
    int32_t gold = 0;
    int32_t gem = 0;
    std::string box;
    int32_t aceTicket = 0;
    std::string icon;
    CardRarity purchaseGrade{};

    OSTREL_RECORD(WinterTokenShopData,
                  (slot)(buyableCount)(price)(gold)(gem)(box)(aceTicket)(icon)(purchaseGrade))
};

// One reward step of the token-collect event: tokens needed, reward types (RewardType), values and icons.
struct WinterTokenRewardData
{
    int32_t step = 0;
    int32_t takeTokenCount = 0;
    std::vector<RewardType> type;
    std::vector<std::string> value;
    std::vector<std::string> icon;

    OSTREL_RECORD(WinterTokenRewardData, (step)(takeTokenCount)(type)(value)(icon))
};

// Application ids of the mobile-ads service (Android, iOS).
struct AdsData
{
    std::string mobileAdsAppIdAndroid;
    std::string mobileAdsAppIdiOS;

    OSTREL_RECORD(AdsData, (mobileAdsAppIdAndroid)(mobileAdsAppIdiOS))
};

// The order of ad providers for one AdvertiseZone.
struct AdsPriorityData
{
    AdvertiseZone zone{};
    std::vector<std::string> provider;

    OSTREL_RECORD(AdsPriorityData, (zone)(provider))
};

// The mobile-ads unit id of one zone and operating system.
struct MobileAdsUnitIdData
{
    AdvertiseZone zone{};
    std::string os;
    std::string unitId;

    OSTREL_RECORD(MobileAdsUnitIdData, (zone)(os)(unitId))
};

// One attribution event token: id, value, enabled.
struct AttributionTokenData
{
    std::string TokenId;
    std::string TokenValue;
    bool SetEnabled = false;

    OSTREL_RECORD(AttributionTokenData, (TokenId)(TokenValue)(SetEnabled))
};

// Attribution service settings: application token, currency.
struct AttributionMetaData
{
    std::string AppToken;
    std::string Currency;

    OSTREL_RECORD(AttributionMetaData, (AppToken)(Currency))
};

// The single-player tank mode: MP and CP for clearing a round, backward touch, player and enemy effects, MP
// at an advertisement start, minimum player level.
struct ArcadeData
{
    int32_t roundClearMp = 0;
    int32_t roundClearCp = 0;
    float backwardTouch = 0;
    std::string playerEffectId;
    std::string enemyEffectId;
    int32_t adStartMp = 0;
    int32_t playerMinLv = 0;

    OSTREL_RECORD(
        ArcadeData,
        (roundClearMp)(roundClearCp)(backwardTouch)(playerEffectId)(enemyEffectId)(adStartMp)(playerMinLv))
};

// One spawn of a tank-mode round: faction, phase start, spawn effect, unit count, unit and level, deploy
// locations (a comma list of an even number of entries, checked by the processing).
struct ArcadeRoundData
{
    std::string id;
    int32_t round = 0;
    std::string userFaction;
    float phaseStart = 0;
    std::string spawnEffectId;
    int32_t unitCount = 0;
    std::string unitId;
    int32_t unitLv = 0;
    std::string deployLoc;

    OSTREL_RECORD(ArcadeRoundData,
                  (id)(round)(userFaction)(phaseStart)(spawnEffectId)(unitCount)(unitId)(unitLv)(deployLoc))
};

// One upgrade card of the tank mode: effect, icon, name, MP cost, weight, and the upgrade ids whose presence
// forbids or requires it.
struct ArcadeCardData
{
    std::string id;
    std::string effectId;
    std::string iconAsset;
    std::string name;
    int32_t MP = 0;
    int32_t weight = 0;
    std::string notAppearEffectId;
    std::string appearEffectId;

    OSTREL_RECORD(ArcadeCardData,
                  (id)(effectId)(iconAsset)(name)(MP)(weight)(notAppearEffectId)(appearEffectId))
};

// One cross-promotion entry: base link, enabled, promotion code, phase to complete, reward.
struct CrossPromotionData
{
    std::string id;
    std::string baseLink;
    bool enable = false;
    std::string promotionCode;
    int32_t completePhase = 0;
    std::string reward;

    OSTREL_RECORD(CrossPromotionData, (id)(baseLink)(enable)(promotionCode)(completePhase)(reward))
};

}  // namespace Torka
