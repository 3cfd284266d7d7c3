/*
 * Implements the lookups, updates and summaries of a player account. Progress lives in two maps,
 * one part per playable faction and one entry per shared unit faction, and card or skin calls pick
 * between them by the unit faction in the card id. Lookups answer a missing part with null, an
 * empty value or false, and setters then do nothing; GetOrCreateFactionData is the one that adds a
 * faction part. Methods that need sheet data fetch it through GetGameData and cope with it being
 * absent. Normalize fills in members that may be unset, and the summary getters at the end walk
 * the faction parts afresh on each call.
 */
#include "Scripts/Share/AccountModel.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

// Each card is stored as one packed uint32_t that FromUInt unpacks. A card not in the inventory
// gives the Empty entry, so callers need no separate test.
CardInvenInfo Entry(const tsl::ordered_map<std::string, uint32_t>& inven, std::string_view cardId)
{
    const auto found = inven.find(std::string(cardId));
    return found == inven.end() ? CardInvenInfo::Empty() : CardInvenInfo::FromUInt(found->second);
}

}  // namespace

// Starts from a default Account and carries over four fields only. Factions, boxes, flags and the
// rest go back to their defaults, and Normalize is not called here.
Account Account::Renewed(const Account& prevAccount)
{
    Account account;
    account.Id = prevAccount.Id;
    account.UserName = prevAccount.UserName;
    account.TimeZone = prevAccount.TimeZone;
    account.CreateDateNum = prevAccount.CreateDateNum;
    return account;
}

void Account::Normalize()
{
    // An opening box that was left active goes to the front of the queue, so FirstPendingBox
    // returns it before older entries. Resetting it afterwards keeps a second call from queuing it
    // again.
    if (ActiveOpeningBox) {
        if (!PendingRewardBox)
            PendingRewardBox.emplace();
        PendingRewardBox->insert(PendingRewardBox->begin(), ActiveOpeningBox);
        ActiveOpeningBox.reset();
    }
    // Converts progress keyed by condition into progress keyed by achievement id. It is skipped
    // once Achievements2 exists, so newer progress is not overwritten.
    if (Achievements && !Achievements2) {
        Achievements2.emplace();
        const auto& data = GetGameData();
        for (const auto& [kind, value] : *Achievements) {
            if (!data)
                break;
            for (const auto& row : data->AchievementData)
                if (row && row->condition == kind) {
                    (*Achievements2)[row->id] = value;
                    // Only the first row with the condition receives the value: if rows 3 and 7
                    // share it, in that order, just 3 is set.
                    break;
                }
        }
    }
    if (!Achievements2)
        Achievements2.emplace();
    // An attendance without bingo ids counts as not set up and is rebuilt. CreateDateNum and
    // TimeZone must be in place before this call, because Init takes both.
    if (!Attendance || Attendance->IdBingo.empty()) {
        Attendance = Torka::Attendance::New();
        Attendance->Init(CreateDateNum, TimeZone);
    }
    if (!FriendsManager)
        FriendsManager = FriendsManager::New();
    // Inside the class the plain name means the member, so the type needs its Torka:: prefix.
    if (!AccountResource)
        AccountResource = std::make_shared<Torka::AccountResource>();
    if (!AccountEvent)
        AccountEvent.emplace();
    if (!CollectEvent)
        CollectEvent = std::make_shared<Torka::CollectEvent>();
}

// The pointer is not owned by the caller; it stays good while the map keeps that part. Though the
// method is const, the part it returns can be changed.
AccountFaction* Account::GetFactionData(Torka::Faction faction) const
{
    const auto it = Factions.find(faction);
    return it == Factions.end() ? nullptr : it->second.get();
}

AccountFaction* Account::GetFactionData(std::string_view cmdrCategory) const
{
    if (cmdrCategory.empty())
        return nullptr;
    return GetFactionData(BattleUtil::GetCmdrFaction(cmdrCategory));
}

AccountFaction* Account::GetAllyFactionData(Torka::Faction faction) const
{
    return GetFactionData(BattleUtil::GetAllyFaction(faction));
}

// A null part stored in the map counts as missing and is replaced. The map shares ownership of the
// new part, which keeps the returned reference valid after the local pointer is gone.
AccountFaction& Account::GetOrCreateFactionData(Torka::Faction faction)
{
    if (AccountFaction* part = GetFactionData(faction))
        return *part;
    auto part = AccountFaction::Create(faction, TimeZone);
    Factions[faction] = part;
    return *part;
}

SharedCardUnitFaction* Account::GetSharedCardUnitFactionOrNull(Torka::UnitFaction unitFaction) const
{
    const auto found = SharedUnitFactions.find(unitFaction);
    return found == SharedUnitFactions.end() ? nullptr : found->second.get();
}

SharedCardUnitFaction* Account::GetSharedCardUnitFactionOrNull(std::string_view id) const
{
    return GetSharedCardUnitFactionOrNull(BattleUtil::GetUnitFactionPrefix(id));
}

// Returns copies, so edits to them do not reach the account. Shared factions the account has no
// entry for are left out.
std::vector<SharedCardUnitFaction> Account::GetSharedCardUnitFactions(Torka::Faction faction) const
{
    std::vector<SharedCardUnitFaction> shared;
    const auto& data = GetGameData();
    if (!data)
        return shared;
    const auto row = data->SharedUnitFactionData.find(faction);
    if (row == data->SharedUnitFactionData.end() || !row->second)
        return shared;
    for (const std::string& name : OstrelLib::LExtenstion::ParseCSV(row->second->sharedFactions)) {
        // An unknown name in the sheet becomes none and is skipped, without an error.
        const UnitFaction unitFaction =
            OstrelLib::LEnum<UnitFaction>::TryParse(name).value_or(UnitFaction::none);
        if (unitFaction == UnitFaction::none)
            continue;
        if (const SharedCardUnitFaction* entry = GetSharedCardUnitFactionOrNull(unitFaction))
            shared.push_back(*entry);
    }
    return shared;
}

SharedCardUnitFaction* Account::GetSharedCardUnitFaction(Torka::Faction faction,
                                                         Torka::UnitFaction unitFaction) const
{
    // The copied list serves only as a membership test; the pointer returned is to the live entry
    // in the account. Null means that the faction does not share this unit faction or the account
    // has no entry for it.
    for (const SharedCardUnitFaction& entry : GetSharedCardUnitFactions(faction))
        if (entry.UnitFaction == unitFaction)
            return GetSharedCardUnitFactionOrNull(unitFaction);
    return nullptr;
}

std::shared_ptr<CmdrData> Account::GetCmdrData(std::string_view cmdrCategory) const
{
    const auto& data = GetGameData();
    if (cmdrCategory.empty() || !data || !data->BattleDatasheet)
        return nullptr;
    // The faction comes from the category's row in the datasheet, so a category without a row
    // yields null even if the account holds such a commander.
    const auto& categories = data->BattleDatasheet->CmdrCategoryData;
    const auto row = categories.find(std::string(cmdrCategory));
    if (row == categories.end() || !row->second)
        return nullptr;
    const AccountFaction* part = GetFactionData(row->second->faction);
    return part ? part->GetCmdr(cmdrCategory) : nullptr;
}

std::shared_ptr<DeckData> Account::GetDeckData(std::string_view cmdrCategory, int32_t presetIndex) const
{
    const AccountFaction* part = GetFactionData(cmdrCategory);
    return part ? part->GetDeck(cmdrCategory, presetIndex) : nullptr;
}

void Account::SetCmdrData(const std::shared_ptr<Torka::CmdrData>& cmdrData)
{
    if (!cmdrData)
        return;
    const std::string category = cmdrData->Category();
    AccountFaction* part = GetFactionData(category);
    if (!part)
        return;
    // Replaces a commander the account already has and never adds one, so an unknown category
    // leaves the map as it was.
    const auto found = part->CmdrData.find(category);
    if (found != part->CmdrData.end())
        part->CmdrData[category] = cmdrData;
}

void Account::SetDeckData(const std::shared_ptr<DeckData>& deckData, int32_t presetIndex)
{
    if (!deckData)
        return;
    // The deck is stored through its commander. GetCmdrData needs the battle datasheet, so without
    // it nothing is saved.
    if (const auto cmdr = GetCmdrData(deckData->Category))
        cmdr->SetDeckData(deckData, presetIndex);
}

void Account::SetCardShopInfo(Torka::Faction faction, std::shared_ptr<Torka::CardShopInfo> info)
{
    if (AccountFaction* part = GetFactionData(faction))
        part->CardShopInfo = std::move(info);
}

void Account::SetSpecialDealInfo(Torka::Faction faction, int32_t slot,
                                 std::shared_ptr<Torka::SpecialDealInfo> info)
{
    AccountFaction* part = GetFactionData(faction);
    // The sign is tested before the cast, since -1 as size_t would be a huge index. The slot list
    // is never grown here.
    if (!part || !part->SpecialDealInfo4 || slot < 0 ||
        static_cast<std::size_t>(slot) >= part->SpecialDealInfo4->size())
        return;
    (*part->SpecialDealInfo4)[static_cast<std::size_t>(slot)] = std::move(info);
}

CardInvenInfo Account::GetCardInfo(std::string_view cardId) const
{
    const UnitFaction unitFaction = BattleUtil::GetUnitFactionPrefix(cardId);
    if (unitFaction == UnitFaction::none)
        return CardInvenInfo::Empty();
    if (BattleUtil::IsPlayableUnitFaction(unitFaction)) {
        // The cast relies on playable unit factions having the same numeric values as their
        // Faction counterparts.
        const AccountFaction* part = GetFactionData(static_cast<Torka::Faction>(unitFaction));
        return part ? Entry(part->CardInven, cardId) : CardInvenInfo::Empty();
    }
    const SharedCardUnitFaction* shared = GetSharedCardUnitFactionOrNull(unitFaction);
    return shared ? Entry(shared->CardInven, cardId) : CardInvenInfo::Empty();
}

// Recounts from zero, so it can be repeated freely. It counts inventory entries, not copies of a
// card, and skips factions still in arena_0: 40 entries in arena_1, 25 in arena_0 and 10 shared
// give 50.
void Account::RefreshCardCollectCount()
{
    int32_t count = 0;
    for (const auto& [faction, part] : Factions)
        if (part && part->ArenaNum != ArenaType::arena_0)
            count += static_cast<int32_t>(part->CardInven.size());
    for (const auto& [unitFaction, shared] : SharedUnitFactions)
        if (shared)
            count += static_cast<int32_t>(shared->CardInven.size());
    AchieveMeasure.CardCollectCount = count;
}

Torka::SkinInven* Account::GetSkinInvenOrNull(std::string_view cardId) const
{
    const UnitFaction unitFaction = BattleUtil::GetUnitFactionPrefix(cardId);
    return unitFaction == UnitFaction::none ? nullptr : GetSkinInvenOrNull(unitFaction);
}

// A playable faction holds its skins behind a pointer that may be null, while a shared entry holds
// them by value, so there the address of the member is returned. Either way the account keeps
// ownership.
Torka::SkinInven* Account::GetSkinInvenOrNull(Torka::UnitFaction unitFaction) const
{
    if (BattleUtil::IsPlayableUnitFaction(unitFaction)) {
        const AccountFaction* part = GetFactionData(static_cast<Torka::Faction>(unitFaction));
        return part ? part->SkinInven.get() : nullptr;
    }
    SharedCardUnitFaction* shared = GetSharedCardUnitFactionOrNull(unitFaction);
    return shared ? &shared->SkinInven : nullptr;
}

std::vector<int32_t> Account::GetActiveSkins(const std::vector<std::string>& skinIds, Torka::Faction faction,
                                             std::string_view lastCardId) const
{
    // Without a skin inventory of its own the faction gets no skins at all; the shared and allied
    // ones are then not looked at.
    const AccountFaction* part = GetFactionData(faction);
    if (!part || !part->SkinInven)
        return {};
    std::vector<int32_t> skins = part->SkinInven->GetActiveSkinsForCards(skinIds);
    for (const UnitFaction shared : BattleUtil::GetFriendlySharedUnitFactions(faction))
        if (const SharedCardUnitFaction* entry = GetSharedCardUnitFactionOrNull(shared)) {
            const auto more = entry->SkinInven.GetActiveSkinsForCards(skinIds);
            skins.insert(skins.end(), more.begin(), more.end());
        }
    // The allied faction contributes at most one skin, for lastCardId alone, and 0 means none is
    // active. Results keep the order own, shared, ally, and repeats are not removed.
    if (const AccountFaction* ally = GetAllyFactionData(faction); ally && ally->SkinInven)
        if (const int32_t skin = ally->SkinInven->GetActiveSkin(lastCardId); skin != 0)
            skins.push_back(skin);
    return skins;
}

bool Account::HaveSkin(int32_t skinId, Torka::Faction faction) const
{
    const AccountFaction* part = GetFactionData(faction);
    if (!part || !part->SkinInven)
        return false;
    if (part->SkinInven->HaveSkin(skinId))
        return true;
    // Shared inventories count as owned, but the allied faction's does not, unlike in
    // GetActiveSkins.
    for (const UnitFaction shared : BattleUtil::GetFriendlySharedUnitFactions(faction))
        if (const SharedCardUnitFaction* entry = GetSharedCardUnitFactionOrNull(shared))
            if (entry->SkinInven.HaveSkin(skinId))
                return true;
    return false;
}

void Account::AddSkin(int32_t skinId)
{
    const auto& data = GetGameData();
    if (!data)
        return;
    // The sheet row supplies the card id, and that card's unit faction decides which inventory
    // receives the skin.
    const auto row = data->SkinData.find(skinId);
    if (row == data->SkinData.end() || !row->second)
        return;
    if (Torka::SkinInven* inven = GetSkinInvenOrNull(row->second->cardId))
        inven->AddSkin(skinId, false);
}

void Account::SetAccountFlag(AccountFlag flag, bool value)
{
    // The flag's value is a bit position: 3 gives the mask 8. The one has to be 64 bits wide for
    // positions above 31, and & 63 keeps the shift in range.
    const uint64_t bit = uint64_t{1} << (static_cast<uint32_t>(flag) & 63u);
    AccountFlags = value ? AccountFlags | bit : AccountFlags & ~bit;
}

AchievementStepInfo Account::GetAchievementStepInfo(int32_t achievementId) const
{
    // No table and no entry both read as a stored value of 0.
    if (!Achievements2)
        return AchievementStepInfo(0);
    const auto entry = Achievements2->find(achievementId);
    return AchievementStepInfo(entry != Achievements2->end() ? entry->second : 0);
}

bool Account::GetAccountFlag(AccountFlag flag) const
{
    // The shift binds tighter than &, so the wanted bit is moved to the bottom first and then
    // isolated.
    return (AccountFlags >> (static_cast<uint32_t>(flag) & 63u) & 1u) != 0;
}

bool Account::HaveRibbon(Ribbon r) const
{
    const auto want = static_cast<uint32_t>(r);
    // Every bit asked for must be set: asking for 6 while only 2 is held gives 2, not 6, and so
    // false. A value of zero is always held.
    return (static_cast<uint32_t>(Ribbons) & want) == want;
}

namespace PlatformId {
// The match is case-sensitive and looks at the prefix only; an empty id falls through to Invalid.
Type GetPlatformType(std::string_view platformId)
{
    if (platformId.starts_with("GG_"))
        return Type::Google;
    if (platformId.starts_with("AP_"))
        return Type::AppleLegacy;
    if (platformId.starts_with("NA_"))
        return Type::AppleNew;
    return Type::Invalid;
}
}  // namespace PlatformId

bool Account::AddPlatformId(const std::string& platformId, bool failIfAlreadyBound)
{
    const PlatformId::Type type = PlatformId::GetPlatformType(platformId);
    if (platformId.empty() || type == PlatformId::Type::Invalid)
        return false;
    // The platform type is used as the index, so the list needs its full length before the slot is
    // touched.
    if (PlatformIds.size() < 4)
        PlatformIds.resize(4);
    std::string& slot = PlatformIds[static_cast<std::size_t>(type)];
    // With failIfAlreadyBound even the same id is refused a second time; without it, the old id is
    // overwritten.
    if (failIfAlreadyBound && !slot.empty())
        return false;
    slot = platformId;
    return true;
}

int32_t Account::CountBoundPlatform() const
{
    if (PlatformIds.size() < 4)
        return 0;
    // Counts slots 1 to 3 and leaves out slot 0. The size test above keeps the end of the range
    // inside the list.
    return static_cast<int32_t>(std::count_if(PlatformIds.begin() + 1, PlatformIds.begin() + 4,
                                              [](const std::string& id) { return !id.empty(); }));
}

bool Account::IsBoundPlatformId(const std::string& platformId) const
{
    const PlatformId::Type type = PlatformId::GetPlatformType(platformId);
    const auto slot = static_cast<std::size_t>(type);
    // The bounds test matters for accounts where nothing was ever bound, as the list may still be
    // shorter than the slot.
    return !platformId.empty() && type != PlatformId::Type::Invalid && slot < PlatformIds.size() &&
           PlatformIds[slot] == platformId;
}

// Only looks at the front box; PopPendingBox is the separate step that removes it. Null means
// there is nothing waiting.
std::shared_ptr<RewardBoxTakeResult> Account::FirstPendingBox() const
{
    return PendingRewardBox && !PendingRewardBox->empty() ? PendingRewardBox->front() : nullptr;
}

void Account::PopPendingBox()
{
    if (PendingRewardBox && !PendingRewardBox->empty())
        PendingRewardBox->erase(PendingRewardBox->begin());
}

// New results join at the back, so boxes are handed out in the order they came. The null test
// keeps empty entries from being added here.
void Account::EnqueueTakeResult(std::shared_ptr<RewardBoxTakeResult> result)
{
    if (!result)
        return;
    if (!PendingRewardBox)
        PendingRewardBox.emplace();
    PendingRewardBox->push_back(std::move(result));
}

ArenaType Account::GetMaxArena() const
{
    ArenaType best = ArenaType::arena_0;
    for (const auto& [faction, part] : Factions)
        if (part && static_cast<int32_t>(part->ArenaNum) > static_cast<int32_t>(best))
            best = part->ArenaNum;
    return best;
}

ArenaType Account::GetMinArena() const
{
    // Starts from the upper bound, so an account without faction parts reports arena_16 here but
    // arena_0 from GetMaxArena.
    ArenaType least = ArenaType::arena_16;
    for (const auto& [faction, part] : Factions)
        if (part && static_cast<int32_t>(part->ArenaNum) < static_cast<int32_t>(least))
            least = part->ArenaNum;
    return least;
}

int32_t Account::GetMaxFactionLevel() const
{
    int32_t best = 1;
    for (const auto& [faction, part] : Factions)
        if (part)
            best = std::max(best, part->FactionLevel.Level);
    return best;
}

int32_t Account::GetMinFactionLevel() const
{
    // The starting value is also a ceiling: with no parts the result is 15, whereas
    // GetMaxFactionLevel then gives 1.
    int32_t least = 15;
    for (const auto& [faction, part] : Factions)
        if (part)
            least = std::min(least, part->FactionLevel.Level);
    return least;
}

int32_t Account::GetMaxScore() const
{
    int32_t best = 0;
    for (const auto& [faction, part] : Factions)
        if (part)
            best = std::max(best, part->SkillScore);
    return best;
}

// One pass that keeps the best score so far. Scores below 0 are never chosen, so the faction stays
// none if there is nothing at 0 or above.
std::pair<Torka::Faction, int32_t> Account::GetMaxScoreAndFaction() const
{
    int32_t score = 0;
    Torka::Faction best = Torka::Faction::none;
    for (const auto& [faction, part] : Factions) {
        if (!part)
            continue;
        if (part->SkillScore > score) {
            score = part->SkillScore;
            best = faction;
        } else if (part->SkillScore == score && faction != best) {
            // The first faction with score 0 is taken without a throw, because best is still none.
            // Later ties are settled by chance, so calls may differ. With three equal scores and
            // even throws, the last wins half the time and the first two a quarter each.
            if (best == Torka::Faction::none || OstrelLib::LRandom::Dice(0.5f))
                best = faction;
        }
    }
    return {best, score};
}

}  // namespace Torka
