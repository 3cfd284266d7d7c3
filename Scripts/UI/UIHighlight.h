// The lobby's badge counters: every UIHighlightData row counts its condition for the lobby's current
// faction, the counts merge per badge path by priority, and four "UIHL." values per path are published
// on the lobby's binding node for the templates. Recounted only on events (account update, tab change,
// the screens that change what a badge counts), never per frame.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct Account;
struct AccountFaction;
struct LocalData;
struct PerFactionData;
struct TorkaGameData;
struct UIHighlightData;

class UIHighlight
{
public:
    // The merged badge of one path.
    struct CountItem
    {
        int32_t Priority = 0;
        int32_t Count = 0;
        std::string Effect;
        std::string Desc;  // a text key
        friend bool operator==(const CountItem&, const CountItem&) = default;
    };

    // What the badges read from the lobby's screens; each is optional (a missing one counts 0).
    struct LobbySources
    {
        // The lobby's current faction data (null: nothing is recounted).
        std::function<std::shared_ptr<AccountFaction>()> CurrentFactData;
        // The corps chat view's new-message count.
        std::function<int32_t()> ChatNewMessageCount;
        // The corps box panel's reward crate grade for its last known medal totals; none without the panel
        // or a crate.
        std::function<std::optional<std::string>()> CorpsBoxRewardGrade;
        // Still valid battle invitations of the lobby room.
        std::function<int32_t()> ValidInvitationCount;
        // A card request may be sent now.
        std::function<bool()> CanRequestCard;
    };

    explicit UIHighlight(Nimbra::NimbraDatayard* datayard);

    void SetSources(LobbySources sources) { mSources = std::move(sources); }

    // Recounts and republishes every badge; nothing without current faction data. While the current
    // faction's tutorial runs every known path publishes 0.
    void Refresh();
    // Recounts made (refreshes that had faction data).
    int32_t RefreshCount() const { return mRefreshCount; }
    const tsl::ordered_map<std::string, CountItem>& CollectedCounts() const { return mCollectedCounts; }

    int32_t CountConditionValue(const UIHighlightData& data);
    void AddCount(const UIHighlightData& data, int32_t count);
    void AddSubCount(const std::string& path, int32_t priority, int32_t count, const std::string& effect,
                     const std::string& desc);
    void ApplyCountToUI();

    // One count per condition kind, for the current faction.
    int32_t CountCardShopRefresh() const;
    int32_t CountSpecialDeal() const;
    int32_t CountFreeSundayCard() const;
    int32_t CountFreeProductExceptSundayCard() const;
    int32_t CountBuyToAds() const;
    int32_t CountNewCards() const;
    int32_t CountUpgradeCards() const;
    int32_t CountCmdrActiveSlot(int32_t cmdrIndex) const;
    int32_t CountUnlockCmdr(int32_t cmdrIndex) const;
    int32_t CountEpicLendLeaseTab() const;
    int32_t CountAnotherFactionReward();
    int32_t CountTotalInBattleUI() const;
    int32_t CountNewMail() const;
    int32_t IsNewBoxEvent() const;
    int32_t CountChatMessage() const;
    int32_t CountCardRequest() const;
    int32_t CountInviteBattle() const;
    int32_t CountAchieveReward() const;
    int32_t CountUnshownNews() const;
    int32_t CountChallengeMode() const;
    int32_t CountChallengeReward() const;
    int32_t IsRankChanged() const;
    int32_t IsNewAttendacne() const;
    int32_t IsNewcommanderPickup() const;
    int32_t IsFeaturedReplayClicked() const;
    int32_t CountAttendance() const;
    int32_t CountDailyQuest() const;
    int32_t CountNewRibbon() const;
    int32_t CountEnableOpenCorpsBox() const;

private:
    // The commander category of the current faction at cmdrIndex (0-based), or empty.
    const std::string* CmdrCategory(int32_t cmdrIndex) const;
    PerFactionData* Local() const;

    Nimbra::NimbraDatayard* mDatayard = nullptr;
    tsl::ordered_map<std::string, CountItem> mCollectedCounts;
    std::map<Faction, std::vector<std::string>> mCmdrCategories;
    LobbySources mSources;
    int32_t mRefreshCount = 0;

    // Valid during a recount only.
    AccountFaction* mFact = nullptr;
    const Account* mAccount = nullptr;
    LocalData* mLocal = nullptr;
    const TorkaGameData* mGameData = nullptr;
};

}  // namespace Torka
