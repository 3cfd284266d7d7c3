// The device-local document: settings, one-time flags, the commander choice and interface state per
// faction. One document per run (the locator's LocalData slot), saved whole by LocalDataSerializer.
// Members travel under their symbols (the symbol map); members at their default are not written.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Torka {

// clang-format off
#define TORKA_LOCAL_DATA_VERSION_LIST(X) X(Init, 1) X(PerFactionData, 2)
OSTREL_ENUM(LocalDataVersion, int32_t, TORKA_LOCAL_DATA_VERSION_LIST)

#define TORKA_DECK_SORT_CRITERIA_LIST(X) X(MP, 0) X(Category, 1) X(Grade, 2) X(Level, 3) X(Count, 4)
OSTREL_ENUM(DeckSortCriteria, int32_t, TORKA_DECK_SORT_CRITERIA_LIST)

// Bit numbers of LocalData::BitFlags.
#define TORKA_LOCAL_BIT_FLAGS_LIST(X)                                                                    \
    X(NotEmptyMark, 0) X(NoPush, 1) X(NoSound, 2) X(NoBgm, 3) X(Guide_Start, 32)                         \
    X(Complete_CmdrChoice, 33) X(Complete_FactionChoice, 34) X(Complete_CmdrPassiveChoice, 35)           \
    X(Complete_BattleFieldUp, 36) X(Complete_CorpsRequest, 37) X(Complete_CmdrPresetOpen, 38)            \
    X(Complete_ShowLeagueInfo, 39) X(Complete_ChallengeModeHighlight, 40)                                \
    X(Complete_CorpsBoxSystemGuide, 41) X(Complete_EnoughHaveChallengeMedal, 42)                         \
    X(Complete_AttendanceClick, 43) X(Complete_UnlockLendLease, 44) X(Complete_EpicLendLease_Button, 45) \
    X(Complete_EpicLendLease_Tab, 46) X(Complete_CommanderPickup_US, 47)                                 \
    X(Complete_CommanderPickup_GE, 48) X(Complete_CommanderPickup_SU, 49)                                \
    X(Complete_CommanderPickup_GO, 50) X(Complete_FeaturedReplayClick, 51) X(Complete_UnlockAce, 52)     \
    X(Complete_BoxEventClick, 53) X(Count, 54)
OSTREL_ENUM(LocalBitFlags, int32_t, TORKA_LOCAL_BIT_FLAGS_LIST)
// clang-format on

// When battle invitations were sent to one friend (two stamps).
struct InvitationTime
{
    int32_t Item1 = 0;
    int32_t Item2 = 0;

    OSTREL_RECORD(InvitationTime, (Item1)(Item2))
};

// Interface state of one faction.
struct PerFactionData
{
    static constexpr std::size_t SpecialDealSlots = 5;

    std::string SeasonReward;
    std::string LastEnteredModeId;
    double ReadCorpsChatTime = 0;
    double ProcessChatTime = 0;
    int32_t ShopTabDateTime = 0;
    std::vector<std::string> SpecialDealId2 = std::vector<std::string>(SpecialDealSlots);
    int32_t KickedCorpsNotifiedTime = 0;
    int32_t MyRank = 0;
    int32_t LastCheckMyRankDateNum = 0;
    bool IsShowMyRankHighlight = false;
    int32_t LastCheckMailId = 0;
    bool CheckShopBuyToAds = false;

    OSTREL_RECORD(
        PerFactionData,
        (SeasonReward)(LastEnteredModeId)(ReadCorpsChatTime)(ProcessChatTime)(ShopTabDateTime)(SpecialDealId2)(KickedCorpsNotifiedTime)(MyRank)(LastCheckMyRankDateNum)(IsShowMyRankHighlight)(LastCheckMailId)(CheckShopBuyToAds))
};

using FactionDataMap = tsl::ordered_map<Faction, PerFactionData>;

// One empty entry for each of the four factions.
FactionDataMap NewFactionData();

struct LocalData
{
    int32_t Version = static_cast<int32_t>(LocalDataVersion::PerFactionData);
    std::string AccountId;
    Torka::AccountVersion AccountVersion{};
    bool LastPlatformLoginFailed = false;
    std::string Language;  // empty: follow the device
    uint64_t BitFlags = 0;
    std::string CurrentCategory;
    tsl::ordered_map<std::string, int32_t> CategoryPreset;
    tsl::ordered_map<std::string, std::string> FactionCategory;
    tsl::ordered_map<std::string, int32_t> SubscribeInfo;
    int32_t MaxFactionLevel = 0;
    DeckSortCriteria CurrentSort = DeckSortCriteria::MP;
    std::string DevAccountId2;
    bool TermsAgreed = false;
    int32_t RateUsValue = 0;
    int32_t CacheFeaturedReplayLoadDateNum = 0;
    int32_t FeaturedReplayRefreshDateNum = 0;
    tsl::ordered_map<int64_t, bool> CacheFeaturedReplayViewed;
    tsl::ordered_map<std::string, InvitationTime> InvitationSendTime;
    int32_t LastSocialTabIndex = 0;
    bool IsChoiceTabSelectedOnAcePopup = false;
    bool EnteredWinterEventPopup = false;
    int32_t AttendanceSeenDate = 0;
    FactionDataMap FactionData = NewFactionData();
    int32_t NewsShownTS = 0;
    int32_t NotifiedRibbons = 0;    // Ribbon bit set
    int32_t AnimShowedRibbons = 0;  // Ribbon bit set
    int32_t CheckRushModeTime = 0;
    tsl::ordered_map<int32_t, int32_t> ContentIntroduceDate;

    OSTREL_RECORD(
        LocalData,
        (Version)(AccountId)(AccountVersion)(LastPlatformLoginFailed)(Language)(BitFlags)(CurrentCategory)(CategoryPreset)(FactionCategory)(SubscribeInfo)(MaxFactionLevel)(CurrentSort)(DevAccountId2)(TermsAgreed)(RateUsValue)(CacheFeaturedReplayLoadDateNum)(FeaturedReplayRefreshDateNum)(CacheFeaturedReplayViewed)(InvitationSendTime)(LastSocialTabIndex)(IsChoiceTabSelectedOnAcePopup)(EnteredWinterEventPopup)(AttendanceSeenDate)(FactionData)(NewsShownTS)(NotifiedRibbons)(AnimShowedRibbons)(CheckRushModeTime)(ContentIntroduceDate))

    // LocalDataSerializer::Save(*this); false when the store could not be written.
    bool Save() const;
    // Adds an empty entry for every faction that has none. (Filling single missing entries, not only a
    // missing map, keeps CurrFactData from answering none for a document that lost its entries.)
    void EnsurePerFactionData();
    // The entry of the lobby's current faction (after EnsurePerFactionData), or nullptr for a faction
    // that is not one of the four.
    PerFactionData* CurrFactData(Faction currentFaction);
};

// Single flags of LocalData::BitFlags. The bit number is the flag's value modulo 64. Set and Toggle save
// the document at once.
namespace LocalBitFlagsExt {

bool Get(const LocalData& data, LocalBitFlags flag);
inline bool IsOn(const LocalData& data, LocalBitFlags flag)
{
    return Get(data, flag);
}
inline bool IsOff(const LocalData& data, LocalBitFlags flag)
{
    return !Get(data, flag);
}
// Sets or clears the bit and saves; false when the save failed (the bit is changed in memory).
bool Set(LocalData& data, LocalBitFlags flag, bool value);
bool Toggle(LocalData& data, LocalBitFlags flag);

}  // namespace LocalBitFlagsExt

}  // namespace Torka
