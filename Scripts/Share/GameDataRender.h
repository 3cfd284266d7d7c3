// Rows of the presentation and sound tables: models, animations, sounds, gauges, visuals of weapons,
// units, effects and deaths, battle interface timings, box grades, card colours and skins. Fields are on the
// wire under their own names, in declaration order; fields marked derived are filled by the processing after
// every update.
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

// Team colours of units (own, ally, enemy, as colour texts) and the alpha of the player's own cloaked units.
struct RenderCommonData
{
    std::string allyColor;
    std::string myColor;
    std::string enemyColor;
    float myUnitCloakAlpha = 0;

    OSTREL_RECORD(RenderCommonData, (allyColor)(myColor)(enemyColor)(myUnitCloakAlpha))
};

// Render settings of one unit: model asset, additional asset, asset of the unit it spawns, three scales, mine
// flag, soldier scale.
struct UnitRenderData
{
    std::string id;
    std::string asset;
    std::string additionalAsset;
    std::string spawnUnitAsset;
    float scale = 0;
    float scale2 = 0;
    float scale3 = 0;
    bool mine = false;
    float soldierScale = 0;

    OSTREL_RECORD(UnitRenderData,
                  (id)(asset)(additionalAsset)(spawnUnitAsset)(scale)(scale2)(scale3)(mine)(soldierScale))
};

// Animation names of one model: standard animation name → the model's own clip name; entries with an empty
// clip name are removed by the processing.
struct AnimationMapping
{
    std::string id;
    tsl::ordered_map<std::string, std::string> anim;

    OSTREL_RECORD(AnimationMapping, (id)(anim))
};

// Music: the lobby playlist, normal and bonus battle music, the default music of the faction choice.
struct BGMSoundData
{
    std::vector<std::string> lobby;
    std::string battleNormal;
    std::string battleBonus;
    std::string factionChoiceDefault;

    OSTREL_RECORD(BGMSoundData, (lobby)(battleNormal)(battleBonus)(factionChoiceDefault))
};

// Sound cues of one unit: appearance (ally, enemy), death, each weapon slot and its hit (main, second, squad
// weapon), stun, movement, shield broken.
struct UnitSoundData
{
    std::string id;
    std::string appearAlly;
    std::string appearEnemy;
    std::string death;
    std::string weapon;
    std::string weaponHit;
    std::string secondWeapon;
    std::string secondWeaponHit;
    std::string squadWeapon;
    std::string squadWeaponHit;
    std::string coma;
    std::string move;
    std::string shieldHpDestroy;

    OSTREL_RECORD(
        UnitSoundData,
        (id)(appearAlly)(appearEnemy)(death)(weapon)(weaponHit)(secondWeapon)(secondWeaponHit)(squadWeapon)(squadWeaponHit)(coma)(move)(shieldHpDestroy))
};

// Sound cue of one art asset.
struct ArtAssetSoundData
{
    std::string id;
    std::string sound;

    OSTREL_RECORD(ArtAssetSoundData, (id)(sound))
};

// Sound cues of one battle chat message (the ids are those of ChatMessageData.index).
struct ChatSoundData
{
    std::string chatId;
    std::vector<std::string> sound;

    OSTREL_RECORD(ChatSoundData, (chatId)(sound))
};

// Sound cue of one interface event.
struct UISoundData
{
    std::string id;
    std::string sound;

    OSTREL_RECORD(UISoundData, (id)(sound))
};

// For one gauge kind (UnitGaugeShowType: base, side or unit, ally or enemy), when the level, gauge, HP and
// symbol parts show (UnitGaugeShowValue: none 0, on hit 1, always 2).
struct UnitGaugeShowData
{
    UnitGaugeShowType type{};
    UnitGaugeShowValue level{};
    UnitGaugeShowValue gauge{};
    UnitGaugeShowValue hp{};
    UnitGaugeShowValue symbol{};

    OSTREL_RECORD(UnitGaugeShowData, (type)(level)(gauge)(hp)(symbol))
};

// One display step of splash ranges: the value and the text id shown for it (read by the localisation
// helpers).
struct ConvertSplashRangeData
{
    float splashRangeValueMin = 0;
    std::string stingId;

    OSTREL_RECORD(ConvertSplashRangeData, (splashRangeValueMin)(stingId))
};

// One display step of move speeds: the value and the text id shown for it.
struct ConvertMoveSpeedData
{
    float moveSpeedValueMin = 0;
    std::string stingId;

    OSTREL_RECORD(ConvertMoveSpeedData, (moveSpeedValueMin)(stingId))
};

// One display step of deploy times: the value and the text id shown for it.
struct ConvertDeployTimeData
{
    float deployTimeValue = 0;
    std::string stingId;

    OSTREL_RECORD(ConvertDeployTimeData, (deployTimeValue)(stingId))
};

// Colour (text) and speed of one unit flicker kind.
struct UnitFlickeringData
{
    FlickeringType type{};
    std::string color;
    float speed = 0;

    OSTREL_RECORD(UnitFlickeringData, (type)(color)(speed))
};

// One camera shake kind: duration, power, vibrato, and the team (TargetTeam) whose events cause it.
struct CameraShakeData
{
    CameraShakeType cameraShakeId{};
    float duration = 0;
    float power = 0;
    int32_t vibrato = 0;
    TargetTeam targetTeam{};

    OSTREL_RECORD(CameraShakeData, (cameraShakeId)(duration)(power)(vibrato)(targetTeam))
};

// Battle interface timings and scales: durations of skill, system and notice messages, icons, score, chat and
// enemy info; system message scale; notice offset; mail-box refresh interval; arena info interval; full-gauge
// direction rotation and duration.
struct ShowUiData
{
    float showSkillMsgDuration = 0;
    float showSystemMsgDuration = 0;
    float showNoticeMsgDuration = 0;
    float showIconDuration = 0;
    float showScoreDuration = 0;
    float showChatDuration = 0;
    float showSystemMsgScale = 0;
    float showNoticeMsgOffsetPosY = 0;
    float showEnemyInfoDuration = 0;
    int32_t mailBoxInterval = 0;
    float arenaInfoInterval = 0;
    float fullGaugeDirectionRotateValue = 0;
    float fullGaugeDirectionDurationValue = 0;

    OSTREL_RECORD(
        ShowUiData,
        (showSkillMsgDuration)(showSystemMsgDuration)(showNoticeMsgDuration)(showIconDuration)(showScoreDuration)(showChatDuration)(showSystemMsgScale)(showNoticeMsgOffsetPosY)(showEnemyInfoDuration)(mailBoxInterval)(arenaInfoInterval)(fullGaugeDirectionRotateValue)(fullGaugeDirectionDurationValue))
};

// Position (x, y) of one map item kind (MapItemType) for one team.
struct ModelPositionData
{
    MapItemType type{};
    TargetTeam target{};
    float x = 0;
    float y = 0;

    OSTREL_RECORD(ModelPositionData, (type)(target)(x)(y))
};

// The number of visual variations of one map.
struct MapVariationData
{
    int32_t mapIndex = 0;
    int32_t variations = 0;

    OSTREL_RECORD(MapVariationData, (mapIndex)(variations))
};

// One crater kind: first image and image count, radius, lifetime, fade-out.
struct CraterRenderData
{
    std::string type;
    int32_t imageStart = 0;
    int32_t imageCount = 0;
    float radius = 0;
    float lifetime = 0;
    float fadeout = 0;

    OSTREL_RECORD(CraterRenderData, (type)(imageStart)(imageCount)(radius)(lifetime)(fadeout))
};

// Visuals of one weapon: muzzle and prepare effects (comma lists, split into muzzles and prepares by the
// processing), splash effect, projectile asset and count, kill type, death-flying id, vehicle shake, infantry
// push, hit effects.
struct WeaponFXData
{
    std::string id;
    std::string muzzle;
    std::string prepare;
    std::string splash;
    std::string projectileAsset;
    int32_t projectileCount = 0;
    KillType killType{};
    std::string deathFlyingId;
    bool shakeVehicle = false;
    bool pushInfantry = false;
    std::vector<std::string> hit;
    std::vector<std::string> muzzles;   // derived
    std::vector<std::string> prepares;  // derived

    OSTREL_RECORD(
        WeaponFXData,
        (id)(muzzle)(prepare)(splash)(projectileAsset)(projectileCount)(killType)(deathFlyingId)(shakeVehicle)(pushInfantry)(hit))
};

// Visuals of one unit: landing, moving, death effect id, spawn.
struct UnitFXData
{
    std::string id;
    std::string landing;
    std::string moving;
    std::string deathFxId;
    std::string spawn;

    OSTREL_RECORD(UnitFXData, (id)(landing)(moving)(deathFxId)(spawn))
};

// Visuals of one battle effect: effect asset, animation (optionally synchronised), move animation, colour
// with fade and loop, mesh.
struct EffectFXData
{
    std::string id;
    std::string effect;
    std::string anim;
    bool syncAnim = false;
    std::string moveAnim;
    std::string color;
    float colorFade = 0;
    bool colorLoop = false;
    std::string mesh;

    OSTREL_RECORD(EffectFXData, (id)(effect)(anim)(syncAnim)(moveAnim)(color)(colorFade)(colorLoop)(mesh))
};

// Death visuals of one unit: debris pieces, their scale, their flying id, assets.
struct DeathFXData
{
    std::string id;
    std::string deathParts;
    float partsScale = 0;
    std::string partsFlyingId;
    std::vector<std::string> asset;

    OSTREL_RECORD(DeathFXData, (id)(deathParts)(partsScale)(partsFlyingId)(asset))
};

// Flying debris: power and angle ranges, gravity, height scale, rotation count range.
struct DeathFlyingData
{
    std::string id;
    float powerMin = 0;
    float powerMax = 0;
    float angleMin = 0;
    float angleMax = 0;
    float gravity = 0;
    float heightScale = 0;
    int32_t rotateCountMin = 0;
    int32_t rotateCountMax = 0;

    OSTREL_RECORD(
        DeathFlyingData,
        (id)(powerMin)(powerMax)(angleMin)(angleMax)(gravity)(heightScale)(rotateCountMin)(rotateCountMax))
};

// Corpse remain times, fade-out time and the shield death effect.
struct DeathCommonData
{
    std::vector<float> remainTime;
    float fadeOut = 0;
    std::string shieldDeathEffect;

    OSTREL_RECORD(DeathCommonData, (remainTime)(fadeOut)(shieldDeathEffect))
};

// One HP bar kind: bar length and the HP value of one bar unit.
struct HpBarData
{
    std::string hpBarId;
    int32_t hpBarLength = 0;
    int32_t unitValue = 0;

    OSTREL_RECORD(HpBarData, (hpBarId)(hpBarLength)(unitValue))
};

// Shared unit gauge settings: tick time of the fixed gauge, heal and repair icons with duration and scale,
// effect and target icon scale and offsets.
struct UnitGaugeCommonData
{
    float fixGaugeTickTime = 0;
    std::string hpIconHeal;
    std::string hpIconRepair;
    float hpIconDuration = 0;
    float hpIconScale = 0;
    float effectIconScale = 0;
    float effectIconOffset = 0;
    float targetIconOffset = 0;

    OSTREL_RECORD(
        UnitGaugeCommonData,
        (fixGaugeTickTime)(hpIconHeal)(hpIconRepair)(hpIconDuration)(hpIconScale)(effectIconScale)(effectIconOffset)(targetIconOffset))
};

// Visuals of one commander command (key of type and sourceId): airplane asset, delay, direction and
// centring, weapon sign with duration and radius flag, effect, target area.
struct CommandVFXData
{
    std::string type;
    std::string sourceId;
    std::string airplaneAsset;
    float airplaneDelay = 0;
    int32_t airplaneDir = 0;
    bool airplaneCenter = false;
    std::string weaponSign;
    float weaponSignDuration = 0;
    bool weaponRadius = false;
    std::string effect;
    std::string targetArea;
    static std::string Key(std::string_view type, std::string_view id);
    std::string KeySelect() const { return Key(type, sourceId); }

    OSTREL_RECORD(
        CommandVFXData,
        (type)(sourceId)(airplaneAsset)(airplaneDelay)(airplaneDir)(airplaneCenter)(weaponSign)(weaponSignDuration)(weaponRadius)(effect)(targetArea))
};

// How the battle warns of the splash of one weapon (SplashAlarmType: individual 0, aggregate 1).
struct SplashAlarmData
{
    std::string weaponId;
    SplashAlarmType type{};

    OSTREL_RECORD(SplashAlarmData, (weaponId)(type))
};

// The ids of the battle chat messages in emoticon order.
struct ChatMessageData
{
    std::vector<std::string> index;

    OSTREL_RECORD(ChatMessageData, (index))
};

// Display colour (text) of one card rarity.
struct CardRarityColorData
{
    CardRarity cardRarity{};
    std::string color;

    OSTREL_RECORD(CardRarityColorData, (cardRarity)(color))
};

// One reward-box grade: name text id, whether its rewards are shown, box asset, card assets.
struct BoxGradeData
{
    std::string grade;
    std::string nameString;
    bool showRewardInfo = false;
    std::string boxAsset;
    std::vector<std::string> cardAsset;

    OSTREL_RECORD(BoxGradeData, (grade)(nameString)(showRewardInfo)(boxAsset)(cardAsset))
};

// The event time of one named reward-box effect (the lobby reads the row "FX_DropDust_Lobby").
struct RewardBoxFxData
{
    std::string fxName;
    float eventTime = 0;

    OSTREL_RECORD(RewardBoxFxData, (fxName)(eventTime))
};

// Sound cue of one commander skill.
struct CmdrSkillSoundData
{
    std::string id;
    std::string sound;

    OSTREL_RECORD(CmdrSkillSoundData, (id)(sound))
};

// Sound cue of one card skill.
struct CardSkillSoundData
{
    std::string id;
    std::string sound;

    OSTREL_RECORD(CardSkillSoundData, (id)(sound))
};

// A named set of skin ids (reward boxes name sets in skinSet).
struct SkinSetData
{
    std::string id;
    std::vector<std::string> skin;

    OSTREL_RECORD(SkinSetData, (id)(skin))
};

}  // namespace Torka
