// Small records of the account: the skin inventory, the battle counters, the tank mode's run, the
// account-wide resources and achievement counters, and the account's flag bits.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Scripts/Share/AccountRecords.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct SkinData;

// clang-format off
// Bit numbers in Account::AccountFlags.
#define TORKA_ACCOUNT_FLAG_LIST(X) \
    X(Renamed, 0) X(NotUsed_DeviceLinked, 1) X(TermsAgreed, 2) X(_Deprecated_AbuseBanned, 3) X(Service_Gem, 4) \
    X(Service_Gem_dummy, 5) X(Service_Rank, 6) X(Service_Gem2, 7) X(Service_Gem3, 8) X(DeleteAccount, 9) \
    X(DeckVerified_1, 10) X(Count, 11)
OSTREL_ENUM(AccountFlag, int32_t, TORKA_ACCOUNT_FLAG_LIST)
// clang-format on

// The skins of a faction's (or shared unit faction's) cards: skin id -> 1 active, 0 owned; and which are
// new. Skin 0 is every card's default look, which every player has.
struct SkinInven
{
    static constexpr int32_t Active = 1;
    static constexpr int32_t NotActive = 0;
    static constexpr int32_t New = 1;
    static constexpr int32_t Old = 0;

    tsl::ordered_map<int32_t, int32_t> Skins;
    tsl::ordered_map<int32_t, int32_t> IsNewSkins;

    // Nothing for a skin without a SkinData row; else owned (inactive), activated when asked, and new.
    void AddSkin(int32_t skinId, bool activate);
    // False without the skin; else the card's skins off, this one on (skin 0: the default look), not new.
    bool ActivateSkin(std::string_view cardId, int32_t skinId);
    bool HaveSkin(int32_t skinId) const { return skinId == 0 || Skins.contains(skinId); }
    void DeactivateAllSkin(std::string_view cardId);
    // The SkinData ids of the card, in table order.
    static std::vector<int32_t> GetCardSkins(std::string_view cardId);
    static bool HasCardSkinData(std::string_view cardId);
    bool IsActiveSkin(int32_t skinId) const;
    // The rows of the active skins, in map order (skins without a row skipped).
    std::vector<std::shared_ptr<SkinData>> ActiveSkins() const;
    // The first active skin of the card; 0 when none.
    int32_t GetActiveSkin(std::string_view cardId) const;
    // The active skins whose card is listed (a trailing "_Ace" dropped from each listed id), in map order.
    std::vector<int32_t> GetActiveSkinsForCards(const std::vector<std::string>& cardIds) const;
    bool HaveNewSkin(std::string_view cardId) const;
    bool IsNewSkin(int32_t skinId) const;
    // Skin 0 is marked old always; another only when present.
    void SetOldSkin(int32_t skinId);

    OSTREL_RECORD(SkinInven, (Skins)(IsNewSkins))
};

// The state of one run of the tank mode (memory only).
struct DozadiRidSaveData
{
    std::string playerUnitId;
    std::vector<std::string> Upgrades;
    int32_t HP = 0;
    int32_t CP = 0;
    int32_t MP = 0;
    int32_t Round = 0;

    void AddUpgrade(const std::string& id);
    bool HaveUpgrade(std::string_view id) const;
    void ResetSave();
    void Save(int32_t hp, int32_t cp, int32_t mp, int32_t round);
};

// Battle counters and recent history of a faction.
struct BattleStat
{
    int32_t BattleCount = 0;
    int32_t WinCount = 0;
    int32_t PerfectCount = 0;
    std::vector<std::string> RecentOpponents = std::vector<std::string>(3);
    std::vector<std::string> RecentCmdrCategory = std::vector<std::string>(5);
    int32_t StreakCount = 0;
    std::shared_ptr<Torka::BoxCycle> BoxCycle = std::make_shared<Torka::BoxCycle>();  // server only
    std::vector<bool> RecentWinRate = std::vector<bool>(10, true);

    OSTREL_RECORD(
        BattleStat,
        (BattleCount)(WinCount)(PerfectCount)(RecentOpponents)(RecentCmdrCategory)(StreakCount)(BoxCycle)(RecentWinRate))
};

// Account-wide resources.
struct AccountResource
{
    int32_t AceTicket = 0;
    OSTREL_RECORD(AccountResource, (AceTicket))
};

// The counters the achievement conditions measure.
struct AchieveMeasure
{
    int32_t GiveCardCount = 0;
    int32_t JoinCorpsCount = 0;
    int32_t ArenaNum = 0;
    int32_t CardCollectCount = 0;
    int32_t OtherCmdrPlayCount = 0;
    int32_t OtherFactionPlayCount = 0;
    int32_t GainGold = 0;
    int32_t AdsCount = 0;
    int32_t LoginDateCount = 0;
    int32_t FBShare = 0;
    int32_t Flags = 0;
    int32_t SpentGold = 0;
    tsl::ordered_map<std::string, int32_t> ChallengeVictories;
    OSTREL_RECORD(
        AchieveMeasure,
        (GiveCardCount)(JoinCorpsCount)(ArenaNum)(CardCollectCount)(OtherCmdrPlayCount)(OtherFactionPlayCount)(GainGold)(AdsCount)(LoginDateCount)(FBShare)(Flags)(SpentGold)(ChallengeVictories))
};

}  // namespace Torka
