/*
 * Computes the counts behind the UI's highlight marks and publishes them as bindings. Refresh
 * points the object at the current faction, account, local and game data, then runs through the
 * UIHighlightData rows. CountConditionValue picks the counter for a row's condition, AddCount
 * merges the result into mCollectedCounts by tab path, and ApplyCountToUI writes the map out under
 * "UIHL.". The counters read pointers that are set only for the length of that pass and yield 0
 * when mFact is null, so they are of use only while Refresh is running.
 */
#include "Scripts/UI/UIHighlight.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Achievement.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <algorithm>
#include <bit>

namespace Torka {

namespace {

// Bingo slots 1..25.
constexpr int32_t UIHighlightBingoSlots = 25;
// The commander skill lines and depths 1..4.
constexpr int32_t UIHighlightSkillLines = 4;
// Limits how many box shop rows of the current arena CountBuyToAds looks at.
constexpr size_t UIHighlightBuyToAdsRows = 3;

// Linear search, used on the short lists of attendance rewards already received.
bool UIHighlightContains(const std::vector<int32_t>& values, int32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Caches the commander category names per faction, in the order of the faction's category list.
// CmdrCategory later indexes these lists. A faction without categories still gets an entry, an
// empty one, and then every index into it is out of range.
UIHighlight::UIHighlight(Nimbra::NimbraDatayard* datayard) : mDatayard(datayard)
{
    for (Faction faction : BattleUtil::AllFactions) {
        std::vector<std::string>& names = mCmdrCategories[faction];
        if (const auto* categories = BattleUtil::GetFactionCategories(faction))
            for (const auto& category : *categories)
                if (category != nullptr)
                    names.push_back(category->category);
    }
}

// Rebuilds all counts from scratch and pushes them to the UI. Without a current faction nothing
// changes: the earlier counts stay both in the map and in the bindings.
void UIHighlight::Refresh()
{
    // This shared pointer keeps the faction data alive for the whole pass, while mFact is only a
    // raw pointer to it.
    std::shared_ptr<AccountFaction> fact = mSources.CurrentFactData ? mSources.CurrentFactData() : nullptr;
    if (fact == nullptr)
        return;
    ++mRefreshCount;
    // Entries are reset in place and not erased. A path that gets no count this time is still in
    // the map, so ApplyCountToUI overwrites its old binding with 0. Clearing the map would leave
    // the old mark showing.
    for (auto it = mCollectedCounts.begin(); it != mCollectedCounts.end(); ++it)
        it.value() = CountItem{};
    // During a tutorial phase no counts are collected, but the zeroed entries are still applied
    // below, which turns the existing marks off.
    if (fact->TutorialPhaseStep == 0) {
        mFact = fact.get();
        mAccount = GetAccount().get();
        mLocal = GetLocalData().get();
        mGameData = GetGameData().get();
        if (mGameData != nullptr)
            for (const auto& row : mGameData->UIHighlightData)
                if (row != nullptr)
                    AddCount(*row, CountConditionValue(*row));
        // The raw pointers must not outlast the pass, as the data behind them can be replaced
        // before the next one.
        mFact = nullptr;
        mAccount = nullptr;
        mLocal = nullptr;
        mGameData = nullptr;
    }
    ApplyCountToUI();
}

// Maps a row's condition to its counter. Numbered conditions become zero-based commander indexes,
// so getCmdrActiveSlot1 asks for index 0 and unlockCmdr3 for index 2. The switch has no default
// label, which lets a compiler warn when a new enumerator is not handled.
int32_t UIHighlight::CountConditionValue(const UIHighlightData& data)
{
    if (mFact == nullptr)
        return 0;
    switch (data.condition) {
    case UIHighlightCondition::cardShopRefresh:
        return CountCardShopRefresh();
    case UIHighlightCondition::specialDeal:
        return CountSpecialDeal();
    case UIHighlightCondition::freeSundayCard:
        return CountFreeSundayCard();
    case UIHighlightCondition::freeProductExceptSundayCard:
        return CountFreeProductExceptSundayCard();
    case UIHighlightCondition::buyToAds:
        return CountBuyToAds();
    case UIHighlightCondition::newCard:
        return CountNewCards();
    case UIHighlightCondition::upgradeCard:
        return CountUpgradeCards();
    case UIHighlightCondition::getCmdrActiveSlot1:
        return CountCmdrActiveSlot(0);
    case UIHighlightCondition::getCmdrActiveSlot2:
        return CountCmdrActiveSlot(1);
    case UIHighlightCondition::getCmdrActiveSlot3:
        return CountCmdrActiveSlot(2);
    case UIHighlightCondition::unlockCmdr1:
        return CountUnlockCmdr(0);
    case UIHighlightCondition::unlockCmdr2:
        return CountUnlockCmdr(1);
    case UIHighlightCondition::unlockCmdr3:
        return CountUnlockCmdr(2);
    case UIHighlightCondition::epicLendLease_tab:
        return CountEpicLendLeaseTab();
    case UIHighlightCondition::anotherFactionReward:
        return CountAnotherFactionReward();
    // A sum over other counters, computed anew here and independent of the order of the rows.
    case UIHighlightCondition::totalHighlight:
        return CountTotalInBattleUI();
    case UIHighlightCondition::newMail:
        return CountNewMail();
    case UIHighlightCondition::boxEvent:
        return IsNewBoxEvent();
    case UIHighlightCondition::chatCount:
        return CountChatMessage();
    case UIHighlightCondition::requestAvailable:
        return CountCardRequest();
    case UIHighlightCondition::inviteBattle:
        return CountInviteBattle();
    case UIHighlightCondition::achievementClear:
        return CountAchieveReward();
    case UIHighlightCondition::newsUpdate:
        return CountUnshownNews();
    case UIHighlightCondition::openedChallengeMode:
        return CountChallengeMode();
    case UIHighlightCondition::challengeModeReward:
        return CountChallengeReward();
    case UIHighlightCondition::rankChange:
        return IsRankChanged();
    case UIHighlightCondition::newAttendance:
        return IsNewAttendacne();
    case UIHighlightCondition::newcommanderPickup:
        return IsNewcommanderPickup();
    case UIHighlightCondition::featuredReplayClicked:
        return IsFeaturedReplayClicked();
    case UIHighlightCondition::attendanceUICheck:
        return CountAttendance();
    case UIHighlightCondition::dailyQuestUICheck:
        return CountDailyQuest();
    case UIHighlightCondition::newRibbon:
        return CountNewRibbon();
    case UIHighlightCondition::enableOpenCorpsBox:
        return CountEnableOpenCorpsBox();
    // These conditions have no counter, so rows that use them never add a mark.
    case UIHighlightCondition::none:
    case UIHighlightCondition::refreshedChallengeMode:
    case UIHighlightCondition::buyToAd:
        return 0;
    }
    return 0;
}

// Adds a positive count to the row's tab and, separately, to its sub path. With tab "Shop" and sub
// "Box" the count goes to "Shop" and to "Shop.Box"; with an empty tab it goes to "Box" alone. This
// is how a parent tab lights up together with its child.
void UIHighlight::AddCount(const UIHighlightData& data, int32_t count)
{
    // Dropping zero here keeps a row with nothing to show from replacing the entry of a less
    // urgent row that has a count.
    if (count <= 0)
        return;
    if (!data.tab.empty())
        AddSubCount(data.tab, data.priority, count, data.effect, data.desc);
    if (!data.sub.empty())
        AddSubCount(data.tab.empty() ? data.sub : data.tab + "." + data.sub, data.priority, count,
                    data.effect, data.desc);
}

// Merges a count into one path, where the smaller priority number wins and 0 marks an unused
// entry. Say a path gets priority 2 with count 3, then priority 1 with count 1: the entry is
// replaced and holds 1. Another priority 1 row with count 2 raises it to 3, and a later priority 2
// row is ignored. On equal priority the later row's effect and description are kept.
void UIHighlight::AddSubCount(const std::string& path, int32_t priority, int32_t count,
                              const std::string& effect, const std::string& desc)
{
    // operator[] creates a missing entry, whose priority of 0 lets the first row fill it.
    CountItem& entry = mCollectedCounts[path];
    if (entry.Priority == 0 || entry.Priority > priority)
        entry = CountItem{priority, count, effect, desc};
    else if (entry.Priority == priority)
        entry = CountItem{priority, entry.Count + count, effect, desc};
}

// Writes four values per path, for example "UIHL.Shop.Count" for the path "Shop". Entries with a
// count of 0 are written too, since that is what clears a mark.
void UIHighlight::ApplyCountToUI()
{
    if (mDatayard == nullptr)
        return;
    const TorkaString* strings = String();
    for (const auto& [path, item] : mCollectedCounts) {
        const std::string prefix = "UIHL." + path;
        mDatayard->Set(prefix + ".Priority", item.Priority);
        mDatayard->Set(prefix + ".Count", item.Count);
        mDatayard->Set(prefix + ".Effect", item.Effect);
        // Item.Desc is a string id that is translated here; without a string table the id itself
        // is written.
        mDatayard->Set(prefix + ".Desc", strings != nullptr ? strings->Get(item.Desc) : item.Desc);
    }
}

// Saved per-faction state for the current faction. Callers must handle null, which is returned
// when either the local data or the faction is missing.
PerFactionData* UIHighlight::Local() const
{
    return mLocal != nullptr && mFact != nullptr ? mLocal->CurrFactData(mFact->Faction) : nullptr;
}

// Name of the commander category at a zero-based index, or null if the faction has no such entry.
// The caller must have checked mFact, which is dereferenced here. The pointer refers into
// mCmdrCategories and is valid only while that list is unchanged.
const std::string* UIHighlight::CmdrCategory(int32_t cmdrIndex) const
{
    const auto it = mCmdrCategories.find(mFact->Faction);
    if (it == mCmdrCategories.end() || cmdrIndex < 0 || cmdrIndex >= static_cast<int32_t>(it->second.size()))
        return nullptr;
    return &it->second[static_cast<size_t>(cmdrIndex)];
}

// 1 while the shop's DateNum differs from the one saved locally, that is, while the local record
// does not match the present stock. An empty shop gives 0.
int32_t UIHighlight::CountCardShopRefresh() const
{
    if (mFact == nullptr)
        return 0;
    const PerFactionData* local = Local();
    const CardShopInfo* shop = mFact->CardShopInfo.get();
    return shop != nullptr && !shop->Slots.empty() && local != nullptr &&
                   shop->DateNum != local->ShopTabDateTime
               ? 1
               : 0;
}

// Compares the deals slot by slot with the ids saved locally and counts those that differ. A deal
// that moves to another slot therefore counts again.
int32_t UIHighlight::CountSpecialDeal() const
{
    if (mFact == nullptr)
        return 0;
    const PerFactionData* local = Local();
    if (local == nullptr || !mFact->SpecialDealInfo4)
        return 0;
    int32_t count = 0;
    const auto& deals = *mFact->SpecialDealInfo4;
    for (size_t i = 0; i < deals.size() && i < PerFactionData::SpecialDealSlots; ++i) {
        if (deals[i] == nullptr || deals[i]->DisplayDeal.empty())
            continue;
        // A slot beyond the end of the saved list has no known id, so its deal counts as new. The
        // size test must come first to keep the index in range.
        if (i >= local->SpecialDealId2.size() || local->SpecialDealId2[i] != deals[i]->DisplayDeal)
            ++count;
    }
    return count;
}

int32_t UIHighlight::CountFreeSundayCard() const
{
    if (mFact == nullptr)
        return 0;
    int32_t count = 0;
    if (mFact->CardShopInfo != nullptr)
        for (const CardShopInfo::Slot& slot : mFact->CardShopInfo->Slots)
            if (slot.Type == CardShopType::freeSundayCard && !slot.IsSold())
                ++count;
    return count;
}

// Counts unsold free boxes, gold and gems. The free Sunday card is left out because
// CountFreeSundayCard handles it under its own condition.
int32_t UIHighlight::CountFreeProductExceptSundayCard() const
{
    if (mFact == nullptr)
        return 0;
    int32_t count = 0;
    if (mFact->CardShopInfo != nullptr)
        for (const CardShopInfo::Slot& slot : mFact->CardShopInfo->Slots)
            if ((slot.Type == CardShopType::freeBox || slot.Type == CardShopType::freeGold ||
                 slot.Type == CardShopType::freeGem) &&
                !slot.IsSold())
                ++count;
    return count;
}

// Counts the box shop rows whose ad wait has passed, unless the local CheckShopBuyToAds flag is
// set. All rows are measured against the same last view time.
int32_t UIHighlight::CountBuyToAds() const
{
    if (mFact == nullptr)
        return 0;
    const PerFactionData* local = Local();
    if (local == nullptr || local->CheckShopBuyToAds || mGameData == nullptr)
        return 0;
    // Widened to 64 bits, as is the product below, so that neither can overflow 32-bit arithmetic.
    const int64_t elapsed = int64_t{OstrelLib::LDateTime::Now()} - mFact->ShopBoxAdsViewTime;
    int32_t count = 0;
    size_t rows = 0;
    for (const auto& [key, row] : mGameData->BoxShopData) {
        if (row == nullptr || row->arena != mFact->ArenaNum)
            continue;
        // Every non-null row of the arena uses up one of the three places, even one without an ad
        // wait. The fourth such row ends the loop, so the result is at most 3 and depends on the
        // order of BoxShopData.
        if (rows++ >= UIHighlightBuyToAdsRows)
            break;
        // The wait is scaled by 3600: a value of 4 needs at least 14400 elapsed. Rows with 0 or
        // less offer nothing to count.
        if (row->buyToAdCoolTime > 0 && elapsed >= int64_t{row->buyToAdCoolTime} * 3600)
            ++count;
    }
    return count;
}

// The inventory stores each card as a packed integer, which has to be unpacked to read its new
// mark.
int32_t UIHighlight::CountNewCards() const
{
    if (mFact == nullptr)
        return 0;
    int32_t count = 0;
    for (const auto& [id, packed] : mFact->CardInven)
        if (CardInvenInfo::FromUInt(packed).IsNewCard)
            ++count;
    return count;
}

// Counts the cards held in sufficient number for their next level. A card that is not in the
// datasheet is skipped.
int32_t UIHighlight::CountUpgradeCards() const
{
    if (mFact == nullptr)
        return 0;
    if (mGameData == nullptr || mGameData->BattleDatasheet == nullptr)
        return 0;
    const auto& cards = mGameData->BattleDatasheet->CardData;
    int32_t count = 0;
    for (const auto& [id, packed] : mFact->CardInven) {
        const auto card = cards.find(id);
        if (card == cards.end() || card->second == nullptr)
            continue;
        const CardInvenInfo info = CardInvenInfo::FromUInt(packed);
        // Looks up the level after the current one, so a level 3 card is checked against needCard
        // of level 4. If there is no such row, the card cannot be counted.
        const auto level = BattleUtil::GetCardLevelData(card->second->rarity, info.Level + 1);
        if (level != nullptr && info.CardCount >= level->needCard)
            ++count;
    }
    return count;
}

// Number of active skill slots still empty in the commander's deck. With ActiveSkillSlotCount 3
// and one active skill in the deck, the result is 2.
int32_t UIHighlight::CountCmdrActiveSlot(int32_t cmdrIndex) const
{
    if (mFact == nullptr)
        return 0;
    const std::string* category = CmdrCategory(cmdrIndex);
    if (category == nullptr)
        return 0;
    const auto cmdr = mFact->GetCmdr(*category);
    if (cmdr == nullptr)
        return 0;
    // Preset 0 is used unless presets are opened for this faction and one is saved for the
    // category.
    int32_t preset = 0;
    if (mLocal != nullptr && BattleUtil::IsCmdrPresetOpened(mFact)) {
        const auto saved = mLocal->CategoryPreset.find(*category);
        if (saved != mLocal->CategoryPreset.end())
            preset = saved->second;
    }
    // Only skills of kind active take up these slots; other kinds and unknown ids are passed over.
    // If the deck or the datasheet is missing, actives stays 0 and every slot counts as empty.
    int32_t actives = 0;
    const auto deck = cmdr->GetDeckData(preset);
    if (deck != nullptr && deck->Skills && mGameData != nullptr && mGameData->BattleDatasheet != nullptr) {
        const auto& skills = mGameData->BattleDatasheet->CmdrSkillData;
        for (const std::string& skillId : *deck->Skills) {
            const auto skill = skills.find(skillId);
            if (skill != skills.end() && skill->second != nullptr &&
                skill->second->kind == CmdrSkillKind::active)
                ++actives;
        }
    }
    // Clamped so that a deck with more active skills than slots gives 0 and not a negative count.
    return std::max(mFact->ActiveSkillSlotCount - actives, 0);
}

// Counts the skill lines the commander could open at the present faction level but has not opened
// yet. Active lines and passive depths are checked separately, so one commander can give up to 8.
int32_t UIHighlight::CountUnlockCmdr(int32_t cmdrIndex) const
{
    if (mFact == nullptr)
        return 0;
    const std::string* category = CmdrCategory(cmdrIndex);
    if (category == nullptr)
        return 0;
    const auto cmdr = mFact->GetCmdr(*category);
    if (cmdr == nullptr)
        return 0;
    const int32_t level = mFact->FactionLevel.Level;
    int32_t count = 0;
    // The open-level table counts from 1 while IsOpenedSkill counts from 0, hence n for the row
    // and n - 1 for the skill.
    for (int32_t n = 1; n <= UIHighlightSkillLines; ++n) {
        if (!cmdr->IsOpenedSkill(n - 1, true))
            if (const auto row = BattleUtil::GetCmdrOpenData("activeLine", n);
                row != nullptr && level >= row->openLevel)
                ++count;
        if (!cmdr->IsOpenedSkill(n - 1, false))
            if (const auto row = BattleUtil::GetCmdrOpenData("passiveDepth", n);
                row != nullptr && level >= row->openLevel)
                ++count;
    }
    return count;
}

// 1 while an epic lend-lease event is found for the account's time zone and its tab flag is still
// off. Lend-lease must be opened both for this faction and for its ally.
int32_t UIHighlight::CountEpicLendLeaseTab() const
{
    if (mFact == nullptr)
        return 0;
    if (mAccount == nullptr || mLocal == nullptr || !BattleUtil::IsLendLeaseOpened(mFact))
        return 0;
    const AccountFaction* ally = mAccount->GetFactionData(BattleUtil::GetAllyFaction(mFact->Faction));
    if (ally == nullptr || !BattleUtil::IsLendLeaseOpened(ally))
        return 0;
    if (BattleUtil::QueryLendLeaseEpicEvent(mAccount->TimeZone) == nullptr)
        return 0;
    return LocalBitFlagsExt::IsOff(*mLocal, LocalBitFlags::Complete_EpicLendLease_Tab) ? 1 : 0;
}

// Sums the boxes waiting in the account's other factions. As a side effect it records a separate
// entry per faction, which is why it is not const and why it must run before ApplyCountToUI.
int32_t UIHighlight::CountAnotherFactionReward()
{
    if (mFact == nullptr)
        return 0;
    if (mAccount == nullptr)
        return 0;
    int32_t total = 0;
    for (Faction faction : BattleUtil::AllFactions) {
        if (faction == mFact->Faction)
            continue;
        const AccountFaction* other = mAccount->GetFactionData(faction);
        // Factions without data or still at arena_0 are skipped and get no entry in this pass.
        if (other == nullptr || other->ArenaNum <= ArenaType::arena_0)
            continue;
        int32_t count = 0;
        if (other->MedalBoxInfo != nullptr)
            count += other->MedalBoxInfo->GetBoxCount();
        if (other->FreeBoxInfo != nullptr)
            count += other->FreeBoxInfo->GetBoxCount();
        if (other->RewardBoxInfo != nullptr)
            count += other->RewardBoxInfo->CountOpenCompletedBoxes();
        // Written directly, bypassing AddCount, so a count of 0 is stored as well. Priority 0
        // means that a data row using the same path would replace this entry.
        mCollectedCounts["Noti" + OstrelLib::LEnum<Faction>::ToString(faction)] =
            CountItem{0, count, std::string(), std::string()};
        total += count;
    }
    return total;
}

// Adds up six counters directly from the data. It does not read mCollectedCounts, so priorities
// and row order have no effect on the total.
int32_t UIHighlight::CountTotalInBattleUI() const
{
    return IsRankChanged() + CountAchieveReward() + CountUnshownNews() + CountNewMail() + CountAttendance() +
           CountDailyQuest();
}

// Counts mail with an id above the last one checked for this faction. Mail marked Faction::none
// applies to every faction; mail for another faction is left out.
int32_t UIHighlight::CountNewMail() const
{
    if (mFact == nullptr)
        return 0;
    const PerFactionData* local = Local();
    if (mAccount == nullptr || mAccount->MailBox == nullptr || local == nullptr)
        return 0;
    int32_t count = 0;
    for (const auto& [id, mail] : mAccount->MailBox->Items)
        if (mail.Id > local->LastCheckMailId &&
            (mail.Faction == Faction::none || mail.Faction == mFact->Faction))
            ++count;
    return count;
}

// 1 while a box event is on, the faction is past arena_0 and the click flag is still off.
int32_t UIHighlight::IsNewBoxEvent() const
{
    if (mFact == nullptr)
        return 0;
    return mLocal != nullptr && mFact->ArenaNum != ArenaType::arena_0 && mFact->BoxEventInfo != nullptr &&
                   mFact->BoxEventInfo->IsEventOn() &&
                   LocalBitFlagsExt::IsOff(*mLocal, LocalBitFlags::Complete_BoxEventClick)
               ? 1
               : 0;
}

// Chat state comes through a callback in mSources. A callback that is not set gives 0, and the
// same holds for the other mSources counters.
int32_t UIHighlight::CountChatMessage() const
{
    if (mFact == nullptr)
        return 0;
    return mSources.ChatNewMessageCount ? mSources.ChatNewMessageCount() : 0;
}

int32_t UIHighlight::CountCardRequest() const
{
    if (mFact == nullptr)
        return 0;
    return mSources.CanRequestCard && mSources.CanRequestCard() ? 1 : 0;
}

int32_t UIHighlight::CountInviteBattle() const
{
    if (mFact == nullptr)
        return 0;
    return mSources.ValidInvitationCount ? mSources.ValidInvitationCount() : 0;
}

// Counts achievements with at least one completed step whose reward has not been taken.
int32_t UIHighlight::CountAchieveReward() const
{
    if (mFact == nullptr)
        return 0;
    if (mAccount == nullptr || mGameData == nullptr)
        return 0;
    int32_t count = 0;
    for (const auto& row : mGameData->AchievementData) {
        // Only the row of step 1 is considered, so an achievement with several steps is counted
        // once, however many rewards are waiting.
        if (row == nullptr || !row->showInUI || row->step != 1)
            continue;
        const AchievementStepInfo info = mAccount->GetAchievementStepInfo(row->id);
        if (info.RewardReceivedStep < info.CompletedStep)
            ++count;
    }
    return count;
}

// Counts news in the player's language with a show time after NewsShownTS and not later than now.
// With NewsShownTS 100 and now 200, times 101 to 200 count, while 100 and 201 do not.
int32_t UIHighlight::CountUnshownNews() const
{
    if (mFact == nullptr)
        return 0;
    const TorkaString* strings = String();
    if (mLocal == nullptr || mGameData == nullptr || strings == nullptr)
        return 0;
    const std::string lang = strings->NewsLangCode();
    const int32_t now = OstrelLib::LDateTime::Now();
    int32_t count = 0;
    for (const auto& row : mGameData->NewsData)
        if (row != nullptr && row->lang == lang && row->showTS > mLocal->NewsShownTS && row->showTS <= now)
            ++count;
    return count;
}

// 1 once challenge mode is opened for the faction and until its local flag is set.
int32_t UIHighlight::CountChallengeMode() const
{
    if (mFact == nullptr)
        return 0;
    return mLocal != nullptr &&
                   LocalBitFlagsExt::IsOff(*mLocal, LocalBitFlags::Complete_ChallengeModeHighlight) &&
                   BattleUtil::IsChallengeOpened(mFact)
               ? 1
               : 0;
}

// A completed mode counts only while RewardValue is not empty.
int32_t UIHighlight::CountChallengeReward() const
{
    if (mFact == nullptr)
        return 0;
    int32_t count = 0;
    if (mFact->ChallengeInfo != nullptr)
        for (const auto& [id, mode] : mFact->ChallengeInfo->ActiveMode)
            if (mode.Completed() && !mode.RewardValue.empty())
                ++count;
    return count;
}

int32_t UIHighlight::IsRankChanged() const
{
    if (mFact == nullptr)
        return 0;
    const PerFactionData* local = Local();
    return local != nullptr && local->IsShowMyRankHighlight ? 1 : 0;
}

int32_t UIHighlight::IsNewAttendacne() const
{
    if (mFact == nullptr)
        return 0;
    return mLocal != nullptr && LocalBitFlagsExt::IsOff(*mLocal, LocalBitFlags::Complete_AttendanceClick) ? 1
                                                                                                          : 0;
}

// Each faction has its own flag, so setting it for one leaves the mark of the others in place. A
// faction outside these four gives 0.
int32_t UIHighlight::IsNewcommanderPickup() const
{
    if (mFact == nullptr)
        return 0;
    if (mLocal == nullptr)
        return 0;
    LocalBitFlags flag{};
    switch (mFact->Faction) {
    case Faction::US:
        flag = LocalBitFlags::Complete_CommanderPickup_US;
        break;
    case Faction::GE:
        flag = LocalBitFlags::Complete_CommanderPickup_GE;
        break;
    case Faction::SU:
        flag = LocalBitFlags::Complete_CommanderPickup_SU;
        break;
    case Faction::GO:
        flag = LocalBitFlags::Complete_CommanderPickup_GO;
        break;
    default:
        return 0;
    }
    return LocalBitFlagsExt::IsOff(*mLocal, flag) ? 1 : 0;
}

// Yields 1 while the click flag is off, so the mark goes away once the flag is set.
int32_t UIHighlight::IsFeaturedReplayClicked() const
{
    if (mFact == nullptr)
        return 0;
    return mLocal != nullptr && LocalBitFlagsExt::IsOff(*mLocal, LocalBitFlags::Complete_FeaturedReplayClick)
               ? 1
               : 0;
}

// Adds three kinds of attendance reward: days reached, bingo slots that can be opened and
// completed bingo lines. A reward on the matching received list is not counted.
int32_t UIHighlight::CountAttendance() const
{
    if (mFact == nullptr)
        return 0;
    if (mAccount == nullptr || mAccount->Attendance == nullptr || mGameData == nullptr)
        return 0;
    const Attendance& attendance = *mAccount->Attendance;
    int32_t count = 0;
    if (!attendance.IdDay.empty())
        for (const auto& row : mGameData->AttendanceDayRewardData)
            if (row != nullptr && row->attendanceId == attendance.IdDay &&
                !UIHighlightContains(attendance.RewardReceivedDays, row->day) &&
                row->day <= attendance.AttendCount)
                ++count;
    if (!attendance.IdBingo.empty()) {
        int32_t open = 0;
        for (int32_t slot = 1; slot <= UIHighlightBingoSlots; ++slot)
            if (!UIHighlightContains(attendance.RewardReceivedBingoSlots, slot))
                ++open;
        // Each opening is limited both by the free slots and by the tokens held. With 20 of 25
        // slots received and 3 tokens, 5 are open and 3 are counted.
        count += std::min(open, attendance.BingoToken);
    }
    for (const auto& row : mGameData->AttendanceLineRewardData)
        if (row != nullptr && row->attendanceId == attendance.IdBingo &&
            !UIHighlightContains(attendance.RewardReceivedLineCount, row->lineCount) &&
            row->lineCount <= attendance.CompletedLineCount)
            ++count;
    return count;
}

// The commander pass is handed to the quest data, which works out the number of receivable
// rewards.
int32_t UIHighlight::CountDailyQuest() const
{
    if (mFact == nullptr)
        return 0;
    return mFact->DailyQuest != nullptr
               ? mFact->DailyQuest->GetReceivableRewardCount(mFact->HasCommanderPass())
               : 0;
}

// Ribbons are bit flags. Masking out those already animated leaves the new ones, and popcount
// counts them: held 1011 and shown 0011 in binary leave 1000, so the result is 1.
int32_t UIHighlight::CountNewRibbon() const
{
    if (mFact == nullptr)
        return 0;
    if (mAccount == nullptr || mLocal == nullptr)
        return 0;
    const auto held = static_cast<uint32_t>(mAccount->Ribbons);
    return std::popcount(held & ~static_cast<uint32_t>(mLocal->AnimShowedRibbons));
}

int32_t UIHighlight::CountEnableOpenCorpsBox() const
{
    if (mFact == nullptr)
        return 0;
    // The source returns an optional grade, and only its presence matters here, not its value.
    return mSources.CorpsBoxRewardGrade && mSources.CorpsBoxRewardGrade().has_value() ? 1 : 0;
}

}  // namespace Torka
