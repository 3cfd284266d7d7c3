// Rows of the progression and economy tables: faction levels, boxes and their card pools, shop offers and
// prices, match-making, ranking and featured-replay scoring. Fields are on the wire under their own names, in
// declaration order; fields marked derived are filled by the processing after every update.
#pragma once

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/ShopInfo.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// Experience needed to reach one faction level.
struct FactionLevelData
{
    int32_t level = 0;
    int32_t needExp = 0;

    OSTREL_RECORD(FactionLevelData, (level)(needExp))
};

// Gem prices of time and gold: minutes per gem and gold per gem.
struct GemExchangeData
{
    int32_t minutePerGem = 0;
    int32_t goldPerGem = 0;

    OSTREL_RECORD(GemExchangeData, (minutePerGem)(goldPerGem))
};

// The medal box: medals needed, boxes kept, box grade.
struct MedalRewardData
{
    int32_t needMedalCount = 0;
    int32_t keepCount = 0;
    std::string boxGrade;

    OSTREL_RECORD(MedalRewardData, (needMedalCount)(keepCount)(boxGrade))
};

// The free box: cool time in minutes, boxes kept, box grade.
struct BasicRewardData
{
    int32_t cooltimeMin = 0;
    int32_t keepCount = 0;
    std::string boxGrade;

    OSTREL_RECORD(BasicRewardData, (cooltimeMin)(keepCount)(boxGrade))
};

// A bonus-box cycle: active arena, target, cycle length, grades with counts and an expression (gradeParam
// derived by the server).
struct BonusBoxCycleData
{
    std::string id;
    ArenaType activeArena{};
    std::string target;
    int32_t cycleCount = 0;
    std::vector<std::string> grade;
    std::vector<int32_t> gradeCount;
    std::string gradeExpr;
    ShopItemParam gradeParam{std::nullopt};  // derived: gradeExpr parsed by the processing

    OSTREL_RECORD(BonusBoxCycleData, (id)(activeArena)(target)(cycleCount)(grade)(gradeCount)(gradeExpr))
};

// Per rarity: carry and random adjustment rates of card drops.
struct AdjustCardData
{
    CardRarity rarity{};
    float carryAdjust = 0;
    float randomAdjust = 0;

    OSTREL_RECORD(AdjustCardData, (rarity)(carryAdjust)(randomAdjust))
};

// One entry of the free reward cycle of the card shop: CardShopType, value, interval.
struct FreeRewardCycle
{
    CardShopType type{};
    std::string value;
    int32_t interval = 0;

    OSTREL_RECORD(FreeRewardCycle, (type)(value)(interval))
};

// Shop rules: hours until the advertisement offer unlocks, its cool hours and daily count, special-deal cool
// hours.
struct ShopCommonData
{
    int32_t adsUnlockHour = 0;
    int32_t adsCoolHour = 0;
    int32_t adsCountDaily = 0;
    int32_t specialDealCoolHour = 0;

    OSTREL_RECORD(ShopCommonData, (adsUnlockHour)(adsCoolHour)(adsCountDaily)(specialDealCoolHour))
};

// Card shop of one arena: free gold, free gems, free Sunday card rarity, chance of gem pricing, card counts
// per rarity, conversions to boxes.
struct CardShopData
{
    ArenaType arena{};
    int32_t freeGold = 0;
    int32_t freeGem = 0;
    CardRarity freeSundayCard{};
    float probSellInGem = 0;
    tsl::ordered_map<CardRarity, std::vector<int32_t>> count;
    int32_t eliteToBox = 0;
    int32_t epicToBox = 0;
    int32_t eliteToSkinBox = 0;

    OSTREL_RECORD(
        CardShopData,
        (arena)(freeGold)(freeGem)(freeSundayCard)(probSellInGem)(count)(eliteToBox)(epicToBox)(eliteToSkinBox))
};

// A price (key of kind and grade): gold, and gems as a real number.
struct PriceData
{
    std::string kind;
    std::string grade;
    int32_t gold = 0;
    float gem = 0;
    static std::string Key(std::string_view kind, std::string_view grade);
    std::string KeySelect() const { return Key(kind, grade); }

    OSTREL_RECORD(PriceData, (kind)(grade)(gold)(gem))
};

// One box offered in the shop (key of arena and grade): gem price, cool time of the advertisement offer, its
// push text id.
struct BoxShopData
{
    ArenaType arena{};
    std::string grade;
    int32_t needGem = 0;
    int32_t buyToAdCoolTime = 0;
    std::string buyToAdPushAlarmString;
    // "{0}_{1}" of the arena's name and the grade.
    static std::string Key(ArenaType arena, std::string_view grade);
    std::string KeySelect() const { return Key(arena, grade); }

    OSTREL_RECORD(BoxShopData, (arena)(grade)(needGem)(buyToAdCoolTime)(buyToAdPushAlarmString))
};

// One gold pack: image, gem price, gold.
struct GoldShopData
{
    std::string id;
    std::string image;
    int32_t needGem = 0;
    int32_t gold = 0;

    OSTREL_RECORD(GoldShopData, (id)(image)(needGem)(gold))
};

// One gem pack: the store's product id, gems, bonus gems, image.
struct GemShopData
{
    std::string id;
    std::string storeProductId;
    int32_t gem = 0;
    int32_t gemBonus = 0;
    std::string image;

    OSTREL_RECORD(GemShopData, (id)(storeProductId)(gem)(gemBonus)(image))
};

// One special deal: slot, buy limits, show condition (SpecialDealCondition) with its value, duration, arena
// range, show count, factions (comma list, split into showFactions by the processing), chain deal, slot cool-
// down, layout, the goods it gives with their images (gold, gems, tickets, keys, pass, commander pass,
// tokens, box), texts, and the store's product id (the store catalogue knows the deal's price by it).
struct SpecialDealData
{
    std::string id;
    int32_t dealSlot = 0;
    int32_t buyableCount = 0;
    bool buyableOnce = false;
    SpecialDealCondition condition{};
    std::string conditionValue;
    int32_t duration = 0;
    MinMaxRange showArena;
    int32_t showCount = 0;
    std::string showFaction;
    std::vector<Torka::Faction> showFactions;
    bool firstShowImmediately = false;
    bool isChainDeal = false;
    std::string chainDealId;
    bool ignoreSlotCoolDown = false;
    std::string layoutType;
    std::string layoutValue;
    int32_t gainGold = 0;
    std::string goldImg;
    std::string goldPnImg;
    int32_t gainGem = 0;
    std::string gemImg;
    std::string gemPnImg;
    int32_t gainTicket = 0;
    std::string ticketImg;
    std::string ticketPnImg;
    int32_t gainKey = 0;
    std::string keyImg;
    std::string keyPnImg;
    std::string gainTorkaPass;
    std::string torkaPassImg;
    std::string torkaPassPnImg;
    std::string gainCommanderPass;
    std::string commanderPassImg;
    std::string commanderPassPnImg;
    int32_t gainToken = 0;
    CollectTokenType tokenType{};
    std::string tokenImg;
    std::string tokenPnImg;
    std::string boxGrade;
    ArenaType boxArena{};
    std::string boxAmount;
    std::string boxPnImg;
    std::string bgImg;
    std::string dealValue;
    std::string titleString;
    std::string subTitleString;
    std::string infoString;
    std::string lowArenaString;
    std::string storeProductId;

    OSTREL_RECORD(SpecialDealData, (id)(dealSlot)(buyableCount)(buyableOnce)(condition)(conditionValue)(duration)(showArena)(showCount)(showFaction)(showFactions)(firstShowImmediately)(isChainDeal)(chainDealId)(ignoreSlotCoolDown)(layoutType)(layoutValue)(gainGold)(goldImg)(goldPnImg)(gainGem)(gemImg)(gemPnImg)(gainTicket)(ticketImg)(ticketPnImg)(gainKey)(keyImg)(keyPnImg)(gainTorkaPass)(torkaPassImg)(torkaPassPnImg)(gainCommanderPass)(commanderPassImg)(commanderPassPnImg)(gainToken)(tokenType)(tokenImg)(tokenPnImg)(boxGrade)(boxArena)(boxAmount)(boxPnImg)(bgImg)(dealValue)(titleString)(subTitleString)(infoString)(lowArenaString)(storeProductId))
};

// A nominee card pool of a box: arena, open count, counts per rarity, random picks, card list, banned card
// list.
struct NomineeData
{
    std::string id;
    ArenaType arena{};
    int32_t open = 0;
    CardCountPerRarity count;
    int32_t randomSelect = 0;
    std::string cardList;
    std::string banCardDataIds;

    OSTREL_RECORD(NomineeData, (id)(arena)(open)(count)(randomSelect)(cardList)(banCardDataIds))
};

// A fixed card set of a box: open count, counts per rarity, whether the cards are shown, faction, card list.
struct FixCardSetData
{
    std::string id;
    int32_t open = 0;
    CardCountPerRarity count;
    bool isShowCard = false;
    std::string faction;
    std::string cardList;

    OSTREL_RECORD(FixCardSetData, (id)(open)(count)(isShowCard)(faction)(cardList))
};

// Ranking rules: refresh and reset intervals, ranking size, anonymous user and corps ranking sizes (all but
// rankingCount server only).
struct RankingCommonData
{
    int32_t refreshIntervalMin = 0;
    int32_t rankingCount = 0;
    int32_t anonymousUserRankingCount = 0;
    int32_t anonymousCorpsRankingCount = 0;
    int32_t resetIntervalMin = 0;

    OSTREL_RECORD(
        RankingCommonData,
        (refreshIntervalMin)(rankingCount)(anonymousUserRankingCount)(anonymousCorpsRankingCount)(resetIntervalMin))
};

// Scoring of featured replays: ranker count, view limits, rank base, score per final result (1-0 to 3-0),
// overwhelming and hard-fight bonuses, time base, overtime penalty.
struct FeaturedReplayData
{
    int32_t maxRanker = 0;
    int32_t maxViewCount = 0;
    bool showViews = false;
    int32_t rankBase = 0;
    int32_t score_1_0 = 0;
    int32_t score_2_1 = 0;
    int32_t score_2_0 = 0;
    int32_t score_3_2 = 0;
    int32_t score_3_1 = 0;
    int32_t score_3_0 = 0;
    int32_t overwhelming = 0;
    int32_t timeBase = 0;
    int32_t hardFight = 0;
    int32_t overtimePenalty = 0;

    OSTREL_RECORD(
        FeaturedReplayData,
        (maxRanker)(maxViewCount)(showViews)(rankBase)(score_1_0)(score_2_1)(score_2_0)(score_3_2)(score_3_1)(score_3_0)(overwhelming)(timeBase)(hardFight)(overtimePenalty))
};

// One match pool step of the server: rank point, match point limit, AI matching flags.
struct MatchPoolData
{
    int32_t rankPoint = 0;
    int32_t matchPointLimit = 0;
    bool aiMatch = false;
    bool useAiMode = false;
    bool topLevelMatch = false;
    bool irregularMatchApply = false;

    OSTREL_RECORD(MatchPoolData,
                  (rankPoint)(matchPointLimit)(aiMatch)(useAiMode)(topLevelMatch)(irregularMatchApply))
};

// Rank points lost over a range of points (server).
struct RankPointReduceData
{
    MinMaxRange pointRange;
    int32_t reducePoint = 0;

    OSTREL_RECORD(RankPointReduceData, (pointRange)(reducePoint))
};

// Match-making and rank-point rules: win points, default match point and its widening per second, streak
// count, alliance union matching, repeat opponents, AI profile win and perfect rates, match time limit, rank
// point limits, AI mode adjustment, watch limit, chance of meeting the AI, irregular match start, top-level
// pole, point limit, faction-level range widening.
struct MatchCommonData
{
    int32_t winPoint = 0;
    int32_t defaultMatchPoint = 0;
    int32_t extendMatchPointPerSec = 0;
    int32_t streakChkCount = 0;
    bool allianceUnionMatch = false;
    bool allowMetOpponent = false;
    MinMaxRange aiProfileWinRate;
    MinMaxRange aiProfilePerfectRate;
    int32_t maxMatchTime = 0;
    int32_t maxLoseRankPoint = 0;
    int32_t minWinRankPoint = 0;
    float aiModeRankPointAdjustRate = 0;
    bool friendlyTotalWarShowUI = false;
    int32_t maxWatchCount = 0;
    float meetAiWinRate = 0;
    float irregularMatchStartTime = 0;
    int32_t topLevelMatchPoleFixPoint = 0;
    int32_t maxLimitpoint = 0;
    int32_t factionLevelChangeInterval = 0;
    int32_t factionLevelPerInterval = 0;
    int32_t factionLevelMatchRange = 0;

    OSTREL_RECORD(
        MatchCommonData,
        (
            winPoint)(defaultMatchPoint)(extendMatchPointPerSec)(streakChkCount)(allianceUnionMatch)(allowMetOpponent)(aiProfileWinRate)(aiProfilePerfectRate)(maxMatchTime)(maxLoseRankPoint)(minWinRankPoint)(aiModeRankPointAdjustRate)(friendlyTotalWarShowUI)(maxWatchCount)(meetAiWinRate)(irregularMatchStartTime)(topLevelMatchPoleFixPoint)(maxLimitpoint)(factionLevelChangeInterval)(factionLevelPerInterval)(factionLevelMatchRange))
};

// Per arena: the card level cap and the faction level cap.
struct LevelCapData
{
    ArenaType arena{};
    int32_t cardLevelCap = 0;
    int32_t factionLevelCap = 0;

    OSTREL_RECORD(LevelCapData, (arena)(cardLevelCap)(factionLevelCap))
};

// Gold and gems of a new account.
struct DefaultAccountSetData
{
    int32_t getGold = 0;
    int32_t getGem = 0;

    OSTREL_RECORD(DefaultAccountSetData, (getGold)(getGem))
};

// One reward-box kind of one arena (key of arena and grade): unlock time, gold and gem ranges and chance,
// corps medals, challenge medal range and chance, card counts (total, opened, choice), draft flag, nominee
// pool, fixed card set, fixed open ranges and counts per rarity, random rarity chances and counts, skin sets
// with chances, sprite id, banned card list id.
struct RewardBoxData
{
    ArenaType arena{};
    std::string grade;
    int32_t unlockTime = 0;
    MinMaxRange gold;
    float gemRate = 0;
    MinMaxRange gem;
    int32_t corpsMedal = 0;
    float challengeMedalRate = 0;
    MinMaxRange challengeMedal;
    int32_t totalCardCount = 0;
    int32_t cardOpenCount = 0;
    int32_t choiceCount = 0;
    bool isDraft = false;
    std::string nomineeId;
    std::string fixCardSet;
    std::vector<MinMaxRange> fixOpen;
    std::vector<int32_t> fixCount;
    std::vector<int32_t> fixCountInUI;
    std::vector<float> randProb;
    std::vector<MinMaxRange> randCount;
    std::vector<std::string> skinSet;
    std::vector<float> skinProb;
    std::string boxSpriteId;
    std::string banCardDataIds;
    // "{0}_{1}" of the arena's name and the grade: arena_3_normal.
    static std::string Key(ArenaType arena, std::string_view grade);
    std::string KeySelect() const { return Key(arena, grade); }

    OSTREL_RECORD(
        RewardBoxData,
        (arena)(grade)(unlockTime)(gold)(gemRate)(gem)(corpsMedal)(challengeMedalRate)(challengeMedal)(totalCardCount)(cardOpenCount)(choiceCount)(isDraft)(nomineeId)(fixCardSet)(fixOpen)(fixCount)(fixCountInUI)(randProb)(randCount)(skinSet)(skinProb)(boxSpriteId)(banCardDataIds))
};

// A time-limited list of cards banned from reward boxes: card list (split into cards, every id checked
// against the battle tables), start and end dates (yyyymmdd, turned into seconds by the processing).
struct BanCardData
{
    std::string id;
    std::string cardList;
    int32_t startDate = 0;
    int32_t endDate = 0;
    std::vector<std::string> cards;  // derived
    int32_t startDateToSec = 0;      // derived
    int32_t endDateToSec = 0;        // derived

    OSTREL_RECORD(BanCardData, (id)(cardList)(startDate)(endDate))
};

// An empty record; no table holds it.
struct LeagueCommonData
{
    OSTREL_RECORD_EMPTY(LeagueCommonData)
};

}  // namespace Torka
