// The process-wide game data: every data-sheet table the server gives, and the few row types that the
// battle core and the lobby rules shared with it read.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AIData.h"
#include "Scripts/Share/ArcadePlayerData.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/GameDataTables.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// clang-format off

#define TORKA_LEAGUE_LEVEL_LIST(X)                                                             \
    X(none, 0) X(officer01, 1) X(officer02, 2) X(officer03, 3) X(general01, 4) X(general02, 5) \
    X(general03, 6) X(marshal01, 7) X(marshal02, 8) X(marshal03, 9)
OSTREL_ENUM(LeagueLevel, int32_t, TORKA_LEAGUE_LEVEL_LIST)

#define TORKA_CHALLENGE_MODE_LIST(X) X(none, 0) X(deck, 1) X(defense, 2) X(totalWar, 3) X(dozadiRid, 4)
OSTREL_ENUM(ChallengeMode, int32_t, TORKA_CHALLENGE_MODE_LIST)
// clang-format on

// One arena: the play style of its battles, rank points and rewards.
struct ArenaData
{
    ArenaType arena = ArenaType::arena_0;
    std::string battlePlayType;  // the style name of the arena's battles
    int32_t needPoint = 0;
    int32_t demotionMargin = 0;
    int32_t winGold = 0;
    int32_t limitCount = 0;
    Torka::LeagueLevel leagueLevel = Torka::LeagueLevel::none;
    int32_t leagueBasePoint = 0;
    std::string leagueRewardId;

    OSTREL_RECORD(
        ArenaData,
        (arena)(battlePlayType)(needPoint)(demotionMargin)(winGold)(limitCount)(leagueLevel)(leagueBasePoint)(leagueRewardId))
};

// The battle map of one arena.
struct ArenaMapData
{
    ArenaType arena = ArenaType::arena_0;
    int32_t mapIndex = 0;

    OSTREL_RECORD(ArenaMapData, (arena)(mapIndex))
};

// One unit skin.
struct SkinData
{
    int32_t id = 0;
    std::string cardId;
    std::string asset;
    int32_t gem = 0;

    OSTREL_RECORD(SkinData, (id)(cardId)(asset)(gem))
};

// One challenge: its mode, the sets of steps or sequences it plays, its entry cost and rewards.
struct ChallengeData
{
    std::string id;
    Torka::ChallengeMode mode = Torka::ChallengeMode::none;
    std::string setId;
    std::string viewAdSetId;
    std::string enterCostChallengeMedal;
    bool medalReward = false;
    bool boxReward = false;
    bool goldReward = false;
    std::string rewardId;
    bool enterIsBattle = false;

    OSTREL_RECORD(
        ChallengeData,
        (id)(mode)(setId)(viewAdSetId)(enterCostChallengeMedal)(medalReward)(boxReward)(goldReward)(rewardId)(enterIsBattle))
};

// One step of a total-war challenge set: play style, maps and AI kind per faction.
struct ChallengeTotalWarModeData
{
    std::string setId;
    int32_t step = 0;
    std::string playStyle;
    std::string mapIds;  // comma-separated map indices
    tsl::ordered_map<Faction, std::string> aiKind;

    OSTREL_RECORD(ChallengeTotalWarModeData, (setId)(step)(playStyle)(mapIds)(aiKind))
};

// One step of a deck challenge set, keyed "{setId}_{step}": play style, maps, AI and user deck kinds.
struct ChallengeDeckModeData
{
    std::string setId;
    int32_t step = 0;
    std::string playStyle;
    std::string mapIds;
    tsl::ordered_map<Faction, std::string> aiKind;
    tsl::ordered_map<Faction, std::string> userKind;

    // "{0}_{1}" of the set id and the step in decimal: s1_10.
    static std::string Key(std::string_view _id, int32_t _step);
    std::string KeySelect() const { return Key(setId, step); }

    OSTREL_RECORD(ChallengeDeckModeData, (setId)(step)(playStyle)(mapIds)(aiKind)(userKind))
};

// One defence challenge set: play style, maps, AI kind per faction, and the hash of its sequence rows.
struct ChallengeDefenseModeData
{
    std::string setId;
    std::string playStyle;
    std::string mapIds;
    tsl::ordered_map<Faction, std::string> aiKind;
    int32_t sequenceHash = 0;  // derived

    OSTREL_RECORD(ChallengeDefenseModeData, (setId)(playStyle)(mapIds)(aiKind)(sequenceHash))
};

// One step of a defence challenge sequence.
struct ChallengeDefenseSequenceData
{
    std::string setId;
    Torka::Faction faction = Torka::Faction::none;
    int32_t step = 0;
    std::shared_ptr<BattleSequence> sequence;

    OSTREL_RECORD(ChallengeDefenseSequenceData, (setId)(faction)(step)(sequence))
};

// Every data-sheet table the server gives, one public field per table, in the server's order; a field is
// null (or empty) until its table is applied. The fields are the keys of the data-sheet bag.
struct TorkaGameData
{
    // Out of line: the hundreds of tables make the implicit members costly to compile everywhere.
    TorkaGameData();
    ~TorkaGameData();
    TorkaGameData(const TorkaGameData&);
    TorkaGameData(TorkaGameData&&) noexcept;
    TorkaGameData& operator=(const TorkaGameData&);
    TorkaGameData& operator=(TorkaGameData&&) noexcept;

    std::shared_ptr<Torka::CommonData> CommonData;
    std::shared_ptr<Torka::ShowUiData> ShowUiData;
    std::shared_ptr<Torka::BattleDatasheet> BattleDatasheet;
    std::shared_ptr<Torka::BGMSoundData> BGMSoundData;
    DataTable<Torka::UnitSoundData> UnitSound;
    DataTable<Torka::ArtAssetSoundData> ArtAssetSoundData;
    DataTable<Torka::ChatSoundData> ChatSoundData;
    DataTable<Torka::UISoundData> UISoundData;
    DataTable<Torka::CmdrSkillSoundData> CmdrSkillSoundData;
    DataTable<Torka::CardSkillSoundData> CardSkillSoundData;
    std::shared_ptr<Torka::RenderCommonData> RenderCommonData;
    DataTable<Torka::UnitRenderData> UnitRenderData;
    DataTable<Torka::AnimationMapping> AnimationMapping;
    tsl::ordered_map<Torka::UnitGaugeShowType, std::shared_ptr<Torka::UnitGaugeShowData>> UnitGaugeShowData;
    tsl::ordered_map<Torka::FlickeringType, std::shared_ptr<Torka::UnitFlickeringData>> UnitFlickeringData;
    tsl::ordered_map<Torka::CameraShakeType, std::shared_ptr<Torka::CameraShakeData>> CameraShakeData;
    std::vector<std::shared_ptr<Torka::ConvertSplashRangeData>> ConvertSplashRangeData;
    std::vector<std::shared_ptr<Torka::ConvertMoveSpeedData>> ConvertMoveSpeedData;
    std::vector<std::shared_ptr<Torka::ConvertDeployTimeData>> ConvertDeployTimeData;
    std::vector<std::shared_ptr<Torka::ModelPositionData>> ModelPositionData;
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::ArenaMapData>> ArenaMapData;
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::MapVariationData>> MapVariationData;
    DataTable<Torka::CraterRenderData> CraterData;  // not read by the client
    DataTable<Torka::WeaponFXData> WeaponFXData;
    DataTable<Torka::UnitFXData> UnitFXData;
    DataTable<Torka::DeathFXData> DeathFXData;
    DataTable<Torka::EffectFXData> EffectFXData;
    std::shared_ptr<Torka::DeathCommonData> DeathCommonData;
    DataTable<Torka::DeathFlyingData> DeathFlyingData;
    std::shared_ptr<Torka::DefaultAccountSetData> DefaultAccountSetData;  // server only
    DataTable<Torka::TestSettingData> TestSettingData;
    DataTable<Torka::CardLevelData> CardLevelData;
    tsl::ordered_map<Torka::Faction, std::shared_ptr<Torka::DefaultCardSetData>>
        DefaultCardSetData;  // server only
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::FactionLevelData>> FactionLevelData;
    tsl::ordered_map<Torka::CardRarity, std::shared_ptr<Torka::CardMaxLevelData>> CardMaxLevelData;
    DataTable<Torka::CmdrOpenData> CmdrOpenData;
    DataTable<Torka::ContentsOpenData> ContentsOpenData;
    std::shared_ptr<Torka::GemExchangeData> GemExchangeData;
    DataTable<Torka::HpBarData> HpGaugeSizeData;
    std::string UnitInfoXml;
    std::string AceUnitInfoXml;
    std::string CmdrSkillInfoXml;
    tsl::ordered_map<Torka::Faction, std::shared_ptr<Torka::LendLeaseData>>
        LendLeaseData;  // not read by the client
    tsl::ordered_map<Torka::Faction, std::shared_ptr<Torka::SharedUnitFactionData>> SharedUnitFactionData;
    std::vector<std::shared_ptr<Torka::SharedFactionLevelUpReward>> SharedFactionLevelUpReward;
    std::shared_ptr<Torka::MedalRewardData> MedalRewardData;
    std::shared_ptr<Torka::BasicRewardData> BasicRewardData;
    std::vector<std::string> RewardBoxCycle;            // server only
    DataTable<Torka::BonusBoxCycleData> BonusBoxCycle;  // server only
    std::shared_ptr<Torka::UnitGaugeCommonData> UnitGaugeCommonData;
    DataTable<Torka::CommandVFXData> CommandVFXData;
    DataTable<Torka::SplashAlarmData> SplashAlarmData;
    std::vector<std::string> UnitDeployRangeData;
    tsl::ordered_map<Torka::CardRarity, std::shared_ptr<Torka::AdjustCardData>>
        AdjustCardData;  // server only
    std::shared_ptr<Torka::ChatMessageData> ChatMessageData;
    std::vector<std::shared_ptr<Torka::CorpsRankPointData>> CorpsRankPointData;  // server only
    tsl::ordered_map<Torka::CorpsMemberRole, std::shared_ptr<Torka::CorpsRoleData>> CorpsRoleData;
    std::shared_ptr<Torka::CorpsCommonDataT> CorpsCommonData;
    DataTable<Torka::CorpsRegionData> CorpsRegionData;
    tsl::ordered_map<Torka::CardRarity, std::shared_ptr<Torka::CardTakeRewardData>> CardTakeRewardData;
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::CardGiveAndTakeData>> CardGiveAndTakeData;
    std::shared_ptr<Torka::ShopCommonData> ShopCommonData;
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::CardShopData>> CardShopData;  // server only
    DataTable<Torka::PriceData> PriceData;
    std::vector<std::shared_ptr<Torka::FreeRewardCycle>> FreeRewardCycle;  // server only
    DataTable<Torka::BoxShopData> BoxShopData;
    DataTable<Torka::GoldShopData> GoldShopData;
    DataTable<Torka::GemShopData> GemShopData;
    DataTable<Torka::SpecialDealData> SpecialDealData;
    tsl::ordered_map<Torka::CardRarity, std::shared_ptr<Torka::CardRarityColorData>> CardRarityColorData;
    std::vector<std::shared_ptr<Torka::NomineeData>> NomineeData;
    DataTable<Torka::FixCardSetData> FixCardSetData;
    std::vector<std::shared_ptr<Torka::UIHighlightData>> UIHighlightData;
    DataTable<Torka::RewardBoxFxData> RewardBoxFxData;
    std::shared_ptr<Torka::RankingCommonData> RankingCommonData;  // not read by the client
    std::shared_ptr<Torka::FeaturedReplayData> FeaturedReplayData;
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::TutorialPhaseData>> TutorialPhaseData;
    DataTable<Torka::TutorialBattleDeck> TutorialBattleDeck;
    DataTable<Torka::TutorialBattleAiData> TutorialBattleAiData;
    std::vector<std::shared_ptr<Torka::TutorialBattleData>> TutorialBattleData;
    tsl::ordered_map<Torka::CardRarity, std::shared_ptr<Torka::CardStartLevelData>> CardStartLevelData;
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::CardShopSimulationData>>
        CardShopSimulationData;                           // server only
    DataTable<Torka::RunSimulatorData> RunSimulatorData;  // server only
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::BoxSimulationData>>
        BoxSimulationData;  // server only
    std::vector<std::shared_ptr<Torka::AchievementData>> AchievementData;
    std::shared_ptr<Torka::MatchCommonData> MatchCommonData;
    std::vector<std::shared_ptr<Torka::MatchPoolData>> MatchPoolData;              // server only
    std::vector<std::shared_ptr<Torka::RankPointReduceData>> RankPointReduceData;  // server only
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::LevelCapData>> LevelCapData;
    tsl::ordered_map<Torka::ArenaType, std::shared_ptr<Torka::ArenaData>> ArenaData;
    DataTable<Torka::RewardBoxData> RewardBoxList;
    DataTable<Torka::BanCardData> BanCardData;
    DataTable<Torka::BoxGradeData> BoxGradeData;
    tsl::ordered_map<Torka::CardRarity, std::shared_ptr<Torka::SimulationLvAdjust>>
        SimulationLvAdjust;  // not read by the client
    std::vector<std::shared_ptr<Torka::AIDeckData>> AIPredefinedDeckList;
    std::vector<std::shared_ptr<Torka::AIControlData>> AIControlData;
    DataTable<Torka::AIConditionActionData> AIConditionActionData;
    DataTable<Torka::AIConditionMappingData> AIConditionMappingData;
    std::shared_ptr<Torka::AIDeployData> AIDeployData;
    DataTable<Torka::AICmdrSkillOffsetData> AICmdrSkillOffsetData;
    std::shared_ptr<Torka::AIPoolData> AIPoolData;                             // server only
    std::vector<std::string> AINickNameData;                                   // server only
    std::vector<std::shared_ptr<Torka::AIMatchingSetting>> AIMatchingSetting;  // not read by the client
    std::vector<std::string> LanguageList;
    std::vector<std::shared_ptr<Torka::NewsData>> NewsData;
    std::vector<std::string> ForbiddenWords;
    DataTable<Torka::ChallengeData> ChallengeData;
    DataTable<Torka::ChallengeRewardData> ChallengeRewardData;
    DataTable<Torka::ChallengeDeckModeData> ChallengeDeckModeData;
    DataTable<Torka::ChallengeDefenseModeData> ChallengeDefenseModeData;
    DataTable<Torka::ChallengeTotalWarModeData> ChallengeTotalWarModeData;  // not read by the client
    std::vector<std::shared_ptr<Torka::ChallengeDefenseSequenceData>> ChallengeDefenseSequenceData;
    DataTable<Torka::AIDeckData> ChallengeDeckList;
    DataTable<Torka::AIDeckData> ChallengeTotalWarAIList;  // not read by the client
    std::vector<std::string> ChallengeAiNickData;          // server only
    std::shared_ptr<Torka::ChallengeRotationData> ChallengeRotationData;
    std::shared_ptr<Torka::CorpsRewardCommonDataT> CorpsRewardCommonData;  // not read by the client
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::CorpsRewardBoxData>> CorpsRewardBoxData;
    std::vector<std::shared_ptr<Torka::ContentIntroduceData>> ContentIntroduceData;
    DataTable<Torka::EventData> EventData;
    DataTable<Torka::RushEventSettingData> RushEventSettingData;
    DataTable<Torka::BoxEventCommonData> BoxEventCommonData;
    DataTable<Torka::BoxEventRewardData> BoxEventRewardData;
    DataTable<Torka::BoxEventPointData> BoxEventPointData;
    std::shared_ptr<Torka::WinterTokenEventData> WinterTokenEventData;
    std::vector<std::shared_ptr<Torka::WinterTokenShopData>> WinterTokenShopData;
    std::vector<std::shared_ptr<Torka::WinterTokenRewardData>> WinterTokenRewardData;
    std::shared_ptr<Torka::AdsData> AdsData;
    tsl::ordered_map<Torka::AdvertiseZone, std::shared_ptr<Torka::AdsPriorityData>> AdsPriorityData;
    std::vector<std::shared_ptr<Torka::MobileAdsUnitIdData>> MobileAdsUnitIdData;
    std::vector<std::string> MobileAdsTestDeviceIds;                  // not read by the client
    std::shared_ptr<Torka::AttributionMetaData> AttributionMetaData;  // not read by the client
    DataTable<Torka::AttributionTokenData> AttributionTokenData;      // not read by the client
    std::shared_ptr<Torka::TorkaPassData> TorkaPassData;
    std::shared_ptr<Torka::CommanderPassData> CommanderPassData;
    tsl::ordered_map<int32_t, std::shared_ptr<Torka::SkinData>> SkinData;
    DataTable<Torka::SkinSetData> SkinSetData;  // not read by the client
    DataTable<Torka::ArcadePlayerData> ArcadePlayerData;
    std::vector<std::shared_ptr<Torka::ArcadeRoundData>> ArcadeRoundData;
    std::vector<std::shared_ptr<Torka::ArcadeCardData>> ArcadeCardData;
    std::shared_ptr<Torka::ArcadeData> ArcadeData;
    DataTable<Torka::CrossPromotionData> CrossPromotionData;
    std::vector<std::shared_ptr<Torka::NoticeMail>> NoticeMail;       // server only
    std::shared_ptr<Torka::LendLeaseCommonData> LendLeaseCommonData;  // not read by the client
    std::shared_ptr<Torka::AceData> AceData;
    DataTable<Torka::AceSlotData> AceSlotData;  // not read by the client
    std::shared_ptr<Torka::AceReselectData> AceReselectData;
    tsl::ordered_map<Torka::Faction, std::shared_ptr<Torka::AceRotationData>>
        AceRotationData;  // not read by the client
    tsl::ordered_map<Torka::Faction, std::shared_ptr<Torka::AceAdditionalData>> AceAdditionalData;
    std::shared_ptr<Torka::AceChoiceData> AceChoiceData;
    std::shared_ptr<Torka::AceIgnoreData> AceIgnoreData;
    std::shared_ptr<Torka::AceTicketData> AceTicketData;
    DataTable<Torka::AttendanceCommonData> AttendanceCommonData;
    std::vector<std::shared_ptr<Torka::AttendanceDayTokenData>> AttendanceDayTokenData;
    std::vector<std::shared_ptr<Torka::AttendanceDayRewardData>> AttendanceDayRewardData;
    std::vector<std::shared_ptr<Torka::AttendanceBingoRewardData>> AttendanceBingoRewardData;
    std::vector<std::shared_ptr<Torka::AttendanceLineRewardData>> AttendanceLineRewardData;
    DataTable<Torka::DailyQuestData> DailyQuestData;
    std::shared_ptr<Torka::DailyQuestJackpotRewardData> DailyQuestJackpotRewardData;
    DataTable<Torka::DailyQuestRewardData> DailyQuestRewardData;
    std::shared_ptr<Torka::PlayContentSwitchData> PlayContentSwitchData;
    std::shared_ptr<Torka::FriendData> FriendData;
    std::shared_ptr<Torka::JointQuestData> JointQuestData;            // not read by the client
    DataTable<Torka::JointQuestListData> JointQuestListData;          // not read by the client
    DataTable<Torka::JointQuestRewardData> JointQuestRewardData;      // not read by the client
    DataTable<Torka::MailRewardScheduleData> MailRewardScheduleData;  // not read by the client
    DataTable<Torka::MailTargetGroupData> MailTargetGroupData;        // not read by the client
    DataTable<Torka::MailRewardPresetData> MailRewardPresetData;      // not read by the client

    OSTREL_RECORD(
        TorkaGameData,
        (
            CommonData)(ShowUiData)(BattleDatasheet)(BGMSoundData)(UnitSound)(ArtAssetSoundData)(ChatSoundData)(UISoundData)(CmdrSkillSoundData)(CardSkillSoundData)(RenderCommonData)(UnitRenderData)(AnimationMapping)(UnitGaugeShowData)(UnitFlickeringData)(CameraShakeData)(ConvertSplashRangeData)(ConvertMoveSpeedData)(ConvertDeployTimeData)(ModelPositionData)(ArenaMapData)(MapVariationData)(CraterData)(WeaponFXData)(UnitFXData)(DeathFXData)(EffectFXData)(DeathCommonData)(DeathFlyingData)(DefaultAccountSetData)(TestSettingData)(CardLevelData)(DefaultCardSetData)(FactionLevelData)(CardMaxLevelData)(CmdrOpenData)(ContentsOpenData)(GemExchangeData)(HpGaugeSizeData)(UnitInfoXml)(AceUnitInfoXml)(CmdrSkillInfoXml)(LendLeaseData)(SharedUnitFactionData)(SharedFactionLevelUpReward)(MedalRewardData)(BasicRewardData)(RewardBoxCycle)(BonusBoxCycle)(UnitGaugeCommonData)(CommandVFXData)(SplashAlarmData)(UnitDeployRangeData)(AdjustCardData)(ChatMessageData)(CorpsRankPointData)(CorpsRoleData)(CorpsCommonData)(CorpsRegionData)(CardTakeRewardData)(CardGiveAndTakeData)(ShopCommonData)(CardShopData)(PriceData)(FreeRewardCycle)(BoxShopData)(GoldShopData)(GemShopData)(SpecialDealData)(CardRarityColorData)(NomineeData)(FixCardSetData)(UIHighlightData)(RewardBoxFxData)(RankingCommonData)(FeaturedReplayData)(TutorialPhaseData)(TutorialBattleDeck)(TutorialBattleAiData)(TutorialBattleData)(CardStartLevelData)(CardShopSimulationData)(RunSimulatorData)(BoxSimulationData)(AchievementData)(MatchCommonData)(MatchPoolData)(RankPointReduceData)(LevelCapData)(ArenaData)(RewardBoxList)(BanCardData)(BoxGradeData)(SimulationLvAdjust)(AIPredefinedDeckList)(AIControlData)(AIConditionActionData)(AIConditionMappingData)(AIDeployData)(AICmdrSkillOffsetData)(AIPoolData)(AINickNameData)(AIMatchingSetting)(LanguageList)(NewsData)(ForbiddenWords)(ChallengeData)(ChallengeRewardData)(ChallengeDeckModeData)(ChallengeDefenseModeData)(ChallengeTotalWarModeData)(ChallengeDefenseSequenceData)(ChallengeDeckList)(ChallengeTotalWarAIList)(ChallengeAiNickData)(ChallengeRotationData)(CorpsRewardCommonData)(CorpsRewardBoxData)(ContentIntroduceData)(EventData)(RushEventSettingData)(BoxEventCommonData)(BoxEventRewardData)(BoxEventPointData)(WinterTokenEventData)(WinterTokenShopData)(WinterTokenRewardData)(AdsData)(AdsPriorityData)(MobileAdsUnitIdData)(MobileAdsTestDeviceIds)(AttributionMetaData)(AttributionTokenData)(TorkaPassData)(CommanderPassData)(SkinData)(SkinSetData)(ArcadePlayerData)(ArcadeRoundData)(ArcadeCardData)(ArcadeData)(CrossPromotionData)(NoticeMail)(LendLeaseCommonData)(AceData)(AceSlotData)(AceReselectData)(AceRotationData)(AceAdditionalData)(AceChoiceData)(AceIgnoreData)(AceTicketData)(AttendanceCommonData)(AttendanceDayTokenData)(AttendanceDayRewardData)(AttendanceBingoRewardData)(AttendanceLineRewardData)(DailyQuestData)(DailyQuestJackpotRewardData)(DailyQuestRewardData)(PlayContentSwitchData)(FriendData)(JointQuestData)(JointQuestListData)(JointQuestRewardData)(MailRewardScheduleData)(MailTargetGroupData)(MailRewardPresetData))
};

// The tables the server keeps from clients (marked HideOnClient): never sent, null on the client.
const std::vector<std::string_view>& HideOnClientTables();
bool IsHideOnClient(std::string_view table);

// The game data of the process (the service locator's slot): none until the data sheets are applied.
const std::shared_ptr<TorkaGameData>& GetGameData();
void SetGameData(std::shared_ptr<TorkaGameData> gameData);
// The battle data sheet of the process's game data; none before the data sheets are applied.
const BattleDatasheet* LoadedBattleDatasheet();

}  // namespace Torka
