// The rule data of every battle: units, weapons, cards, skills, effects, play styles, costs, groups and
// the map layout. Rows are plain records filled by name from the data sheets (their listings are their
// JSON members); after loading, ProcessDerivedFields fills the fields that are not sheet columns. The
// processed datasheet is shared, read-only, by every battle and by the lobby.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class DatasheetIndices;

// A set of ids in the order they were first listed.
using IdSet = tsl::ordered_set<std::string>;

// One unit type.
struct UnitData
{
    std::string id;
    int32_t _index = 0;
    std::string unitSymbol;
    UnitType type = UnitType::infantry;
    float hpGaugeOffsetY = 0;
    std::string deployIconOffsetY;
    std::vector<int32_t> hp;  // per level; level L reads entry L - 1
    bool preferViewTarget = false;
    float viewRange = 0;
    float moveSpeed = 0;
    float rotateSpeed = 0;
    float slowStart = 0;
    float moveWidth = 0;
    float moveHeight = 0;
    float hitRadius = 0;  // derived: half the smaller of moveWidth and moveHeight
    std::string weapon;
    std::string secondWeapon;
    std::string squadWeapon;
    std::vector<float> movingShot;
    std::string weaponIdOnDeath;
    bool secondWeaponUseAction = false;
    float deployTime = 0;
    float appearTime = 0;
    DeployArea deployArea = DeployArea::none;
    bool appearNoTarget = false;
    float deployInterval = 0;
    float deployDistance = 0;
    bool nonTarget = false;
    float lifeDuration = 0;
    float lifeDurationAdd = 0;
    std::string spawnOnDeathUnit;
    int32_t spawnOnDeathCount = 0;
    int32_t spawnOnDeathUnitLevel = 0;
    float spawnOnDeathTime = 0;
    float spawnOnDeathProb = 0;
    std::string trainingUnit;
    int32_t trainingUnitCount = 0;
    int32_t trainingUnitLevel = 0;
    float trainingSeconds = 0;
    std::string spawnOnArriveUnit;
    float spawnOnArriveTime = 0;
    std::string spawnOnEngageUnit;
    float spawnOnEngageTime = 0;
    std::string spawnOnSpawnUnit;
    std::string effectIds;
    CameraShakeType deathCameraShakeId = CameraShakeType::NONE;
    std::string hpBarId;
    bool showGauge = false;
    std::string fxId;
    float appearBehind = 0;
    std::vector<float> shieldHp;
    SteerType steerType = SteerType::none;
    int32_t steerWeight = 0;
    SteerWeight steerWeight2 = SteerWeight::none;
    bool isSquad = false;

    OSTREL_RECORD(
        UnitData,
        (
            id)(_index)(unitSymbol)(type)(hpGaugeOffsetY)(deployIconOffsetY)(hp)(preferViewTarget)(viewRange)(moveSpeed)(rotateSpeed)(slowStart)(moveWidth)(moveHeight)(hitRadius)(weapon)(secondWeapon)(squadWeapon)(movingShot)(weaponIdOnDeath)(secondWeaponUseAction)(deployTime)(appearTime)(deployArea)(appearNoTarget)(deployInterval)(deployDistance)(nonTarget)(lifeDuration)(lifeDurationAdd)(spawnOnDeathUnit)(spawnOnDeathCount)(spawnOnDeathUnitLevel)(spawnOnDeathTime)(spawnOnDeathProb)(trainingUnit)(trainingUnitCount)(trainingUnitLevel)(trainingSeconds)(spawnOnArriveUnit)(spawnOnArriveTime)(spawnOnEngageUnit)(spawnOnEngageTime)(spawnOnSpawnUnit)(effectIds)(deathCameraShakeId)(hpBarId)(showGauge)(fxId)(appearBehind)(shieldHp)(steerType)(steerWeight)(steerWeight2)(isSquad))
};

// One weapon.
struct WeaponData
{
    // Reads one attack cell: empty 0; a 32-bit integer as it stands; else a float truncated toward
    // zero, where a value outside the 32-bit range, an infinity or NaN gives -2147483648; other text 0.
    struct Int32Parser
    {
        static int32_t Parse(std::string_view cell);
    };

    std::string id;
    WeaponKind weaponKind = WeaponKind::none;
    TargetTeam targetTeam = TargetTeam::none;
    WeaponAllyDamage allyDamage = WeaponAllyDamage::none;
    std::vector<int32_t> infantry;  // attack per level; a negative value heals
    std::vector<int32_t> light;
    std::vector<int32_t> heavy;
    std::vector<int32_t> building;
    std::vector<int32_t> object;
    UnitTypeBits ignore = UnitTypeBits::none;
    float atkSpeed = 0;
    float atkRangeMin = 0;
    float atkRangeMax = 0;
    float extraAtkRange = 0;
    int32_t atkAngle = 0;
    int32_t atkAngleCenter = 0;
    SplashCenter splashCenter = SplashCenter::normal;
    float splashAngle = 0;
    std::vector<float> splashRange;  // processed: empty means no splash
    std::vector<float> splashAtkRate;
    int32_t projectileCount = 0;
    float projectileFireRate = 0;
    float projectileSpeed = 0;
    float projectileTime = 0;
    float projectileSpreadRadius = 0;
    int32_t projectileSpreadGuarantee = 0;
    ProjectileStartType projectileStartType = ProjectileStartType::None;
    float prepareSec = 0;
    float mountSec = 0;
    float keepAtkSec = 0;
    bool prepareGauge = false;
    std::vector<std::string> effectId;
    std::vector<float> effectProb;
    std::vector<UnitTypeBits> effectTarget;
    std::vector<std::string> beforeEffectId;
    std::vector<float> beforeEffectProb;
    std::vector<UnitTypeBits> beforeEffectTarget;
    std::string selfEffectId;
    float selfEffectProb = 0;
    AtkType atkType = AtkType::none;
    bool suicideEndAtk = false;
    bool autoAttack = false;
    bool sameTimeAtk = false;
    TurretPivot turretPivot = TurretPivot::none;
    float rotateSpeed = 0;
    std::string spawnUnit;
    int32_t spawnUnitCount = 0;
    int32_t spawnUnitLevel = 0;
    CameraShakeType hitCameraShakeId = CameraShakeType::NONE;
    std::string craterType;
    std::string fxId;
    bool shotTargetLocation = false;
    float amplifySec = 0;
    float amplifyRate = 0;
    float amplifyMax = 0;
    float targetHp = 0;
    std::string supplySquad;
    float supplySquadDeployTime = 0;
    UnitTypeBits damageTypes = UnitTypeBits::none;  // derived
    UnitTypeBits targetTypes = UnitTypeBits::none;  // derived
    std::optional<IdSet> supplySquadIds;            // derived; none: not a supply weapon

    OSTREL_RECORD(WeaponData,
                  (
                      id)(weaponKind)(targetTeam)(allyDamage)(infantry)(light)(heavy)(building)(object)(ignore)(atkSpeed)(atkRangeMin)(atkRangeMax)(extraAtkRange)(atkAngle)(atkAngleCenter)(splashCenter)(splashAngle)(splashRange)(splashAtkRate)(projectileCount)(projectileFireRate)(projectileSpeed)(projectileTime)(projectileSpreadRadius)(projectileSpreadGuarantee)(projectileStartType)(prepareSec)(mountSec)(keepAtkSec)(prepareGauge)(effectId)(effectProb)(effectTarget)(beforeEffectId)(beforeEffectProb)(beforeEffectTarget)(selfEffectId)(selfEffectProb)(atkType)(suicideEndAtk)(autoAttack)(sameTimeAtk)(turretPivot)(rotateSpeed)(spawnUnit)(spawnUnitCount)(spawnUnitLevel)(hitCameraShakeId)(craterType)(fxId)(shotTargetLocation)(amplifySec)(amplifyRate)(amplifyMax)(targetHp)(supplySquad)(supplySquadDeployTime))
};

// One card.
struct CardData
{
    int32_t _index = 0;
    CardType cardType = CardType::special;
    CardType2 cardType2 = CardType2::normal;
    std::string id;
    bool showInDeck = false;
    ArenaType arena = ArenaType::arena_0;
    CardRarity rarity = CardRarity::none;
    std::string cardSkillId;
    int32_t mpCost = 0;
    std::string image;
    std::string keyPoint;
    std::string unit;  // normal card: spawn expression; mirror or spell card: a unit id
    float aiUseWeight = 0;
    int32_t waitMpCount = 0;
    int32_t bldSpawnLimit = 0;
    std::optional<std::string> unitId;   // derived; none for an unknown card behaviour
    std::shared_ptr<UnitData> unitData;  // derived; none when unitId names no unit

    OSTREL_RECORD(
        CardData,
        (_index)(cardType)(cardType2)(id)(showInDeck)(arena)(rarity)(cardSkillId)(mpCost)(image)(keyPoint)(unit)(aiUseWeight)(waitMpCount)(bldSpawnLimit))
};

// The skill cast by a spell card.
struct CardSkillData
{
    std::string id;
    CmdrSkillType skillType = CmdrSkillType::none;
    CmdrActionType actionType = CmdrActionType::NONE;
    TargetTeam areaLimit = TargetTeam::none;
    TargetPlayer targetPlayer = TargetPlayer::me;
    UnitTypeBits target = UnitTypeBits::none;
    float value1 = 0;
    float value2 = 0;
    std::string value3;
    std::string effectId;

    OSTREL_RECORD(
        CardSkillData,
        (id)(skillType)(actionType)(areaLimit)(targetPlayer)(target)(value1)(value2)(value3)(effectId))
};

// One commander, keyed by its category.
struct CmdrCategoryData
{
    int32_t _index = 0;
    std::string category;
    Faction faction = Faction::none;

    OSTREL_RECORD(CmdrCategoryData, (_index)(category)(faction))
};

// One commander skill.
struct CmdrSkillData
{
    int32_t _index = 0;
    std::string id;
    std::string icon;
    bool detailInfoException = false;
    std::string keyPoint;
    std::string category;
    CmdrSkillKind kind = CmdrSkillKind::basic;
    int32_t line = 0;
    int32_t depth = 0;
    int32_t cpCost = 0;
    float coolTime = 0;
    int32_t stackCount = 0;
    CmdrSkillType skillType = CmdrSkillType::none;
    CmdrActionType actionType = CmdrActionType::NONE;
    TargetTeam areaLimit = TargetTeam::none;
    TargetPlayer targetPlayer = TargetPlayer::me;
    UnitTypeBits target = UnitTypeBits::none;
    float value1 = 0;
    float value2 = 0;
    std::string value3;
    std::string showMarkForUnitId;
    std::string effectId;
    AISkillType aiType = AISkillType::none;
    float aiUseWeight = 0;
    float aiLimitUseYPos = 0;

    OSTREL_RECORD(
        CmdrSkillData,
        (_index)(id)(icon)(detailInfoException)(keyPoint)(category)(kind)(line)(depth)(cpCost)(coolTime)(stackCount)(skillType)(actionType)(areaLimit)(targetPlayer)(target)(value1)(value2)(value3)(showMarkForUnitId)(effectId)(aiType)(aiUseWeight)(aiLimitUseYPos))
};

// One effect.
struct EffectData
{
    // Reads the duration cell: exactly "ONCE" gives -1 (a one-shot effect); otherwise a float, and text
    // that does not parse gives 0.
    struct EffectDurationParser
    {
        static float Parse(std::string_view cell);
    };

    std::string id;
    float duration = 0;
    EffectConditionType condition = EffectConditionType::none;
    std::string conditionValue;
    EffectType type = EffectType::none;
    EffectMethod method = EffectMethod::NONE;
    std::vector<float> value;                        // per level; processed: trailing zeros cut
    std::vector<std::optional<std::string>> value2;  // per level; processed: trailing nulls cut
    std::string value3;
    UnitTypeBits target = UnitTypeBits::none;
    TargetPlayer targetPlayer = TargetPlayer::me;
    std::string icon;
    std::string chainEffect;
    std::string fxId;
    std::string textId;
    std::string applyTextId;
    GaugeFlashType flashType = GaugeFlashType::none;

    OSTREL_RECORD(
        EffectData,
        (id)(duration)(condition)(conditionValue)(type)(method)(value)(value2)(value3)(target)(targetPlayer)(icon)(chainEffect)(fxId)(textId)(applyTextId)(flashType))
};

using MappingDic = tsl::ordered_map<std::string, std::string>;

// One play style.
struct BattlePlayStyle
{
    std::string type;
    int32_t playTime = 0;  // seconds; 0 or less: no time limit
    int32_t doubleTime = 0;
    float doubleSpeed = 0;
    int32_t overTime = 0;  // seconds of sudden death; 0 or less: a tie at the end is final
    float cmdrSkillCooltime = 0;
    std::string costId;
    std::vector<std::string> spawnEffect;  // per team: entry 0 blue, entry 1 red
    std::string mainBaseEffect;
    std::string bunkerEffect;
    std::vector<float> baseOffset;  // per team
    std::string effectMapping;
    std::string skillMapping;
    std::string cardSkillMapping;
    PlayStyleFlags flags = PlayStyleFlags::none;
    std::optional<MappingDic> effectMappingDic;     // derived
    std::optional<MappingDic> skillMappingDic;      // derived
    std::optional<MappingDic> cardSkillMappingDic;  // derived

    OSTREL_RECORD(
        BattlePlayStyle,
        (type)(playTime)(doubleTime)(doubleSpeed)(overTime)(cmdrSkillCooltime)(costId)(spawnEffect)(mainBaseEffect)(bunkerEffect)(baseOffset)(effectMapping)(skillMapping)(cardSkillMapping)(flags))
};

// The MP and CP pools of a style.
struct CostData
{
    std::string id;
    int32_t mpStartPoint = 0;
    int32_t mpMaxPoint = 0;
    float mpRecoverySpeed = 0;  // seconds per MP point
    int32_t cpStartPoint = 0;
    int32_t cpMaxPoint = 0;
    float cpRecoverySpeed = 0;

    OSTREL_RECORD(CostData,
                  (id)(mpStartPoint)(mpMaxPoint)(mpRecoverySpeed)(cpStartPoint)(cpMaxPoint)(cpRecoverySpeed))
};

// A named group of unit ids.
struct UnitGroupData
{
    std::string id;
    std::string unitId;              // comma-separated unit ids
    std::optional<IdSet> unitIdSet;  // derived

    OSTREL_RECORD(UnitGroupData, (id)(unitId))
};

// The 2-vs-2 settings.
struct TeamPlayData
{
    std::string playStyle;
    ContentStatus contentStatus = ContentStatus::hide;
    int32_t teamLevelLimit = 0;
    float matchLevelRange = 0;
    int32_t maxWaitSec = 0;

    OSTREL_RECORD(TeamPlayData, (playStyle)(contentStatus)(teamLevelLimit)(matchLevelRange)(maxWaitSec))
};

// Common tuning values.
struct BattleCommonData
{
    float assualtMovingShotThreshold = 0;
    float battleWinAdsProb = 0;
    int32_t battleWinAdsMedalRatio = 0;

    OSTREL_RECORD(BattleCommonData, (assualtMovingShotThreshold)(battleWinAdsProb)(battleWinAdsMedalRatio))
};

// One item of the battlefield layout.
struct MapDesignData
{
    MapItemType type = MapItemType::none;
    MapItemType linkTo = MapItemType::none;
    float x = 0;
    float y = 0;

    OSTREL_RECORD(MapDesignData, (type)(linkTo)(x)(y))
};

// One step of a scripted battle.
struct BattleSequence
{
    int32_t step = 0;
    int32_t playerIndex = 0;
    SequenceActionType action = SequenceActionType::none;
    std::string value;
    int32_t adjustLevel = 0;
    float duration = 0;
    std::string position;
    SequenceEntranceType entrance = SequenceEntranceType::none;
    std::shared_ptr<const void> contextData;  // the challenge row holding the step, set on load

    OSTREL_RECORD(BattleSequence,
                  (step)(playerIndex)(action)(value)(adjustLevel)(duration)(position)(entrance))
};

template <class Row> using DataTable = tsl::ordered_map<std::string, std::shared_ptr<Row>>;

// The battle tables. Members named after their row types are qualified where the row type is meant.
struct BattleDatasheet
{
    // Out of line: the hundreds of tables make the implicit members costly to compile everywhere.
    BattleDatasheet();
    ~BattleDatasheet();
    BattleDatasheet(const BattleDatasheet&);
    BattleDatasheet(BattleDatasheet&&) noexcept;
    BattleDatasheet& operator=(const BattleDatasheet&);
    BattleDatasheet& operator=(BattleDatasheet&&) noexcept;

    DataTable<Torka::UnitData> UnitData;
    DataTable<Torka::WeaponData> WeaponData;
    DataTable<Torka::CardData> CardData;
    DataTable<Torka::CardSkillData> CardSkillData;
    DataTable<Torka::CmdrCategoryData> CmdrCategoryData;  // keyed by category
    DataTable<Torka::CmdrSkillData> CmdrSkillData;
    DataTable<Torka::EffectData> EffectData;
    DataTable<Torka::BattlePlayStyle> BattlePlayStyle;  // by style name; "normal" is the default style
    DataTable<Torka::CostData> CostData;
    std::shared_ptr<Torka::TeamPlayData> TeamPlayData;
    std::shared_ptr<Torka::BattleCommonData> BattleCommonData;
    std::vector<std::shared_ptr<Torka::MapDesignData>> MapDesignData;  // in sheet order
    DataTable<Torka::UnitGroupData> UnitGroupData;
    int64_t Hash = 0;
    std::shared_ptr<DatasheetIndices> Indices;  // built by the data processing

    OSTREL_RECORD(
        BattleDatasheet,
        (UnitData)(WeaponData)(CardData)(CardSkillData)(CmdrCategoryData)(CmdrSkillData)(EffectData)(BattlePlayStyle)(CostData)(TeamPlayData)(BattleCommonData)(MapDesignData)(UnitGroupData)(Hash))

    // Reads the tables from their JSON form, fills the derived fields and builds the indices.
    static std::shared_ptr<BattleDatasheet> Load(std::string_view json);

    // Builds `Indices` from the filled tables; a duplicate index fails (DuplicateKeyError) and leaves the
    // previous indices in place.
    void BuildIndices();

    // Fills the derived fields of every unit group, card, unit, weapon, effect and play style, in that
    // order. Idempotent: running it again after a change of the tables gives the same result.
    void ProcessDerivedFields();
};

// The derived-field rules of single rows, used by ProcessDerivedFields.
namespace BattleDataProcess {
// Splits at ',' dropping empty items; none when the text is empty.
std::optional<IdSet> SplitIdSet(const std::string& text);
void ProcessUnitGroup(UnitGroupData& group);
void ProcessCard(CardData& card, const DataTable<UnitData>& units);
void ProcessUnit(UnitData& unit);
void ProcessWeapon(WeaponData& weapon);
void ProcessEffect(EffectData& effect);
void ProcessPlayStyle(BattlePlayStyle& style);
}  // namespace BattleDataProcess

}  // namespace Torka
