/*
 * Builds and repairs one faction's part of an account and answers questions about its cards, decks
 * and passes. Create fills a new part and ends in Normalize, which brings an existing part up to
 * the current layout: it moves old special-deal lists, fills in records that are null and tops up
 * short decks. Card entries are stored packed as integers, so a change is made on a CardInvenInfo
 * copy that has to be written back. Cards of shared unit factions live outside this object, which
 * is why several methods take those inventories as a span.
 */
#include "Scripts/Share/AccountModel.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

std::vector<std::shared_ptr<SpecialDealInfo>> NewDeals(std::size_t n)
{
    std::vector<std::shared_ptr<SpecialDealInfo>> deals;
    // One object per slot: filling the vector from a single make_shared value would make all slots
    // point at the same deal.
    for (std::size_t i = 0; i < n; ++i)
        deals.push_back(std::make_shared<SpecialDealInfo>());
    return deals;
}

template <class T> void CreateWhereNull(std::shared_ptr<T>& field)
{
    if (!field)
        field = std::make_shared<T>();
}

}  // namespace

std::shared_ptr<AccountFaction> AccountFaction::Create(Torka::Faction faction, int32_t timeZone)
{
    auto part = std::make_shared<AccountFaction>();
    part->Faction = faction;
    part->FreeBoxInfo = std::make_shared<Torka::FreeBoxInfo>();
    part->FreeBoxInfo->FreeBoxPivotTime = OstrelLib::LDateTime::Now();
    part->RewardBoxInfo = std::make_shared<Torka::RewardBoxInfo>();
    part->CardShopInfo = std::make_shared<Torka::CardShopInfo>();
    part->MedalBoxInfo = std::make_shared<Torka::MedalBoxInfo>(timeZone);
    part->SpecialDealInfo4 = NewDeals(5);
    part->SpecialDealSkin = std::make_shared<Torka::SpecialDealSkin>();
    part->ShopCounter = ShopCounter::New();
    part->ChallengeInfo = std::make_shared<Torka::ChallengeInfo>();
    part->ChallengeRotationInfo = std::make_shared<Torka::ChallengeRotationInfo>();
    part->BoxEventInfo = std::make_shared<Torka::BoxEventInfo>();
    part->ActiveSkillSlotCount = 1;
    part->TutorialPhaseStep = 101;
    part->SkinInven = std::make_shared<Torka::SkinInven>();
    // Runs last because it builds the daily quest from Faction and ArenaNum and extends the
    // ChangeToChargedBox list of the CardShopInfo created above.
    part->Normalize(timeZone);
    return part;
}

// Apart from the deal migration, records that exist are kept and only gaps are filled. The time
// zone is used just for a missing daily quest.
AccountFaction& AccountFaction::Normalize(int32_t timeZone)
{
    // Old slots 0 and 1 keep their places and, for the three-slot list, slot 2 moves to slot 4: A,
    // B, C becomes A, B, new, new, C. Null or missing old slots get a fresh deal. The result
    // replaces whatever SpecialDealInfo4 held.
    const auto migrate = [&](std::vector<std::shared_ptr<Torka::SpecialDealInfo>>& old, bool keepThird) {
        std::vector<std::shared_ptr<Torka::SpecialDealInfo>> slots = NewDeals(5);
        for (std::size_t i = 0; i < 2 && i < old.size(); ++i)
            if (old[i])
                slots[i] = old[i];
        if (keepThird && old.size() > 2 && old[2])
            slots[4] = old[2];
        SpecialDealInfo4 = std::move(slots);
    };
    if (SpecialDealInfo3) {
        migrate(*SpecialDealInfo3, true);
        // Dropping the old list ends its migration; if it stayed, the next Normalize would
        // overwrite the current deals with it again.
        SpecialDealInfo3.reset();
    } else if (SpecialDealInfo2) {
        migrate(*SpecialDealInfo2, false);
        SpecialDealInfo2.reset();
    } else if (!SpecialDealInfo4) {
        SpecialDealInfo4 = NewDeals(5);
    }
    CreateWhereNull(SpecialDealSkin);
    CreateWhereNull(ChallengeInfo);
    CreateWhereNull(BoxEventInfo);
    // An empty list is refilled with ten true values, the same start as in a new BattleStat.
    if (BattleStat && BattleStat->RecentWinRate.empty())
        BattleStat->RecentWinRate.assign(10, true);
    if (!ShopCounter)
        ShopCounter = ShopCounter::New();
    CreateWhereNull(SkinInven);
    CreateWhereNull(ChallengeRotationInfo);
    CorrectDeckCards();
    // Entries already there keep their values; resize only appends zeros up to three.
    if (CardShopInfo && CardShopInfo->ChangeToChargedBox.size() < 3)
        CardShopInfo->ChangeToChargedBox.resize(3, 0);
    if (!DailyQuest)
        DailyQuest = Torka::DailyQuest::New(timeZone, ArenaNum, Faction);
    CreateWhereNull(BoxEventInfo);
    return *this;
}

std::shared_ptr<Torka::CmdrData> AccountFaction::GetCmdr(std::string_view cmdr) const
{
    const auto found = CmdrData.find(std::string(cmdr));
    return found == CmdrData.end() ? nullptr : found->second;
}

std::shared_ptr<DeckData> AccountFaction::GetDeck(std::string_view cmdr, int32_t presetIndex) const
{
    const auto found = GetCmdr(cmdr);
    return found ? found->GetDeckData(presetIndex) : nullptr;
}

// Expects a category that is not in CmdrData yet: emplace keeps an existing entry, and the
// returned record would then not be the stored one.
std::shared_ptr<Torka::CmdrData> AccountFaction::CreateCmdrData(const std::string& cmdrCategory)
{
    auto cmdr = BattleUtil::CreateDefaultCmdrData(Faction, cmdrCategory);
    CmdrData.emplace(cmdrCategory, cmdr);
    return cmdr;
}

void AccountFaction::SetCardInvenInfo(const std::string& cardId, const CardInvenInfo& info)
{
    CardInven[cardId] = info.ToUInt();
}

bool AccountFaction::HaveCard(std::string_view cardId,
                              std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const
{
    for (const SharedCardUnitFaction& shared : sharedCardUnitFactions)
        if (shared.HaveCard(cardId))
            return true;
    // The empty span limits this lookup to the faction's own CardInven, since the shared
    // inventories were tried above.
    return GetCardInvenInfo(cardId, {}).IsValid();
}

// Positive means too many cards, negative means room is left. With 30 cards held, 20 added and
// RemainCardForMaxLevel returning 45, the result is 20 + 30 - 45 = 5.
int32_t AccountFaction::CalcOverCardCount(const CardData& cardData, const CardInvenInfo& cardInfo,
                                          const CardMaxLevelData& maxLevelData, int32_t addCount)
{
    return addCount + cardInfo.CardCount -
           BattleUtil::RemainCardForMaxLevel(cardData, cardInfo, maxLevelData);
}

// Turns surplus cards into gold and stores the rest. With count 20, a surplus of 5 and overToGold
// 10, overGold becomes 50, TotalGold rises by 50 and 15 cards go into the entry. If the battle
// sheet, the card's row or the limit for its rarity is missing, the surplus stays 0 and the full
// count goes in.
void AccountFaction::AddInvenCard(Account& account, const std::string& cardId, int32_t count,
                                  int32_t& overGold, bool forceNotNew)
{
    overGold = 0;
    const UnitFaction unitFaction = BattleUtil::GetUnitFactionPrefix(cardId);
    CardInvenInfo entry = account.GetCardInfo(cardId);
    const BattleDatasheet* battle = LoadedBattleDatasheet();
    const auto& data = GetGameData();
    int32_t surplus = 0;
    if (battle && data) {
        const auto card = battle->CardData.find(cardId);
        if (card != battle->CardData.end() && card->second) {
            const auto limit = data->CardMaxLevelData.find(card->second->rarity);
            if (limit != data->CardMaxLevelData.end() && limit->second) {
                // Clamped at 0, as a card with room left gives a negative value, which would add
                // extra cards below and report negative gold.
                surplus = std::max(0, CalcOverCardCount(*card->second, entry, *limit->second, count));
                overGold = surplus * limit->second->overToGold;
            }
        }
    }
    if (overGold > 0)
        account.TotalGold += overGold;
    entry.AddCardCount(count - surplus, cardId);
    // Has to follow AddCardCount, because that call marks a first card as new.
    if (forceNotNew)
        entry.IsNewCard = false;
    // The entry is a copy, so nothing is kept until it is packed back into the inventory that owns
    // the card: this faction's or the shared unit faction's.
    if (BattleUtil::IsPlayableUnitFaction(unitFaction)) {
        SetCardInvenInfo(cardId, entry);
    } else if (SharedCardUnitFaction* shared = account.GetSharedCardUnitFactionOrNull(unitFaction)) {
        shared->CardInven[cardId] = entry.ToUInt();
    }
}

bool AccountFaction::IsValidCard(std::string_view cardId,
                                 std::span<const SharedCardUnitFaction> sharedCardUnitFactions,
                                 const AccountFaction* allyFaction) const
{
    std::string id(cardId);
    // Removes the marker wherever it stands and however often, as the inventories are searched by
    // the base id: "Tank_Ace" is looked up as "Tank".
    for (std::size_t at; (at = id.find("_Ace")) != std::string::npos;)
        id.erase(at, 4);
    if (HaveCard(id, sharedCardUnitFactions))
        return true;
    // A card in the ally faction's own inventory is accepted too; null means there is no ally to
    // ask.
    if (allyFaction && allyFaction->GetCardInvenInfo(id, {}).IsValid())
        return true;
    return std::ranges::any_of(sharedCardUnitFactions, [&](const SharedCardUnitFaction& s) {
        return s.GetCardInvenInfo(id).IsValid();
    });
}

// The first failed check refuses the deck: preset, commander, card list, then skills. The
// commander record comes from this faction, so a deck whose Category has no record here is
// refused. A deck without skills can pass while no battle sheet is loaded.
bool AccountFaction::IsValidDeckData(const DeckData& deckData, int32_t preset,
                                     const AccountFaction* allyfaction,
                                     std::span<const SharedCardUnitFaction> sharedCardUnitFactions) const
{
    if (preset < 0 || preset > 2)
        return false;
    // Preset 0 needs no unlocking; 1 and 2 do.
    if (preset != 0 && !BattleUtil::IsCmdrPresetOpened(this))
        return false;
    const auto cmdr = GetCmdr(deckData.Category);
    if (!cmdr)
        return false;
    if (!deckData.Cards || deckData.Cards->size() != 8)
        return false;
    std::vector<std::string> seen;
    for (const std::string& card : *deckData.Cards) {
        if (!IsValidCard(card, sharedCardUnitFactions, allyfaction))
            return false;
        if (std::ranges::find(seen, card) != seen.end())
            return false;
        seen.push_back(card);
    }
    const BattleDatasheet* battle = LoadedBattleDatasheet();
    int32_t actives = 0;
    if (deckData.Skills) {
        for (const std::string& id : *deckData.Skills) {
            if (!battle)
                return false;
            const auto found = battle->CmdrSkillData.find(id);
            if (found == battle->CmdrSkillData.end() || !found->second ||
                found->second->category != deckData.Category)
                return false;
            const CmdrSkillData& skill = *found->second;
            if (skill.kind == CmdrSkillKind::active) {
                if (!cmdr->IsOpenedSkill(skill.line - 1, true))
                    return false;
                ++actives;
            } else if (skill.kind == CmdrSkillKind::passive) {
                if (!cmdr->IsOpenedSkill(skill.depth - 1, false))
                    return false;
            }
        }
    }
    if (actives > 2)
        return false;
    // The count picks the row: two active skills need the level given in the "activeSlot" row for
    // 2, and a deck without active skills has no level to meet.
    if (actives > 0) {
        // Without the row the level cannot be compared: the deck is refused.
        const auto row = BattleUtil::GetCmdrOpenData("activeSlot", actives);
        if (!row || FactionLevel.Level < row->openLevel)
            return false;
    }
    return true;
}

// Fills decks of one to seven cards toward eight with random cards from this faction's own
// inventory. Missing and empty decks stay as they are, and nothing is touched while ArenaNum is
// arena_0.
void AccountFaction::CorrectDeckCards()
{
    if (ArenaNum == ArenaType::arena_0)
        return;
    for (auto& [category, cmdr] : CmdrData) {
        if (!cmdr)
            continue;
        for (auto& deck : cmdr->DeckData) {
            if (!deck || !deck->Cards || deck->Cards->empty() || deck->Cards->size() >= 8)
                continue;
            std::vector<std::string>& cards = *deck->Cards;
            std::vector<std::string> candidates;
            // Leaving out cards already in the deck keeps the fill free of duplicates; map keys
            // are unique, so the candidates do not repeat each other either.
            for (const auto& [id, value] : CardInven)
                if (std::ranges::find(cards, id) == cards.end())
                    candidates.push_back(id);
            if (candidates.empty())
                continue;
            // Cannot wrap below zero, since decks of eight or more were skipped above. With six
            // cards and ten candidates two are added; with one candidate the deck ends at seven.
            const std::size_t missing = 8 - cards.size();
            OstrelLib::LRandom::Shuffle(candidates,
                                        static_cast<int32_t>(std::min(missing, candidates.size())));
            for (std::size_t i = 0; i < missing && i < candidates.size(); ++i)
                cards.push_back(candidates[i]);
        }
    }
}

bool AccountFaction::HaveTorkaPass() const
{
    return TorkaPass && !TorkaPass->IsExpired();
}

bool AccountFaction::HasCommanderPass() const
{
    return CommanderPass && !CommanderPass->IsExpired();
}

// Picks the commander pass cards that this box could give and returns their ids joined by commas,
// keeping the same list in mRewardPickupCards. A card stays if its rarity has a slot not taken by
// the box's fixed set, or if the foreseen list for the box's nominee holds it. The result is empty
// without a pass or without loaded data.
std::string AccountFaction::GetPickupCard(const Account& account, const RewardBoxData& rewardBox)
{
    // Cleared before the early returns, so that picks made for an earlier box do not remain.
    mRewardPickupCards.clear();
    if (!CommanderPass)
        return {};
    const BattleDatasheet* battle = LoadedBattleDatasheet();
    const auto& data = GetGameData();
    if (!battle || !data)
        return {};
    for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(CommanderPass->PickupCardIds)) {
        const auto card = battle->CardData.find(id);
        if (card == battle->CardData.end() || !card->second)
            continue;
        const CardRarity rarity = card->second->rarity;
        if (rarity == CardRarity::none || rarity == CardRarity::epic)
            continue;
        const UnitFaction prefix = BattleUtil::GetUnitFactionPrefix(id);
        // A playable-faction card has to be of this faction. The two enums are compared by number,
        // so their matching members must keep equal values. Other cards need a shared unit faction
        // record that the account finds for this faction.
        if (BattleUtil::IsPlayableUnitFaction(prefix)
                ? static_cast<int32_t>(prefix) != static_cast<int32_t>(Faction)
                : account.GetSharedCardUnitFaction(Faction, prefix) == nullptr)
            continue;
        // Stays 0 when the box's set is not in FixCardSetData, which leaves the slots unreduced.
        int32_t fixed = 0;
        if (const auto set = data->FixCardSetData.find(rewardBox.fixCardSet);
            set != data->FixCardSetData.end() && set->second)
            fixed = set->second->count.GetCount(rarity);
        int32_t slots = 0;
        const auto fixAt = [&](std::size_t i) {
            return i < rewardBox.fixCount.size() ? rewardBox.fixCount[i] : 0;
        };
        // Common cards get what the fixed counts leave over. With totalCardCount 10 and fixCount 3
        // and 1, that is 6 common, 3 rare and 1 elite. If the fixed set already holds one elite, 1
        // - 1 = 0 and an elite card can stay only through the foreseen list.
        if (rarity == CardRarity::common) {
            slots = rewardBox.totalCardCount;
            for (const int32_t n : rewardBox.fixCount)
                slots -= n;
        } else if (rarity == CardRarity::rare) {
            slots = fixAt(0);
        } else if (rarity == CardRarity::elite) {
            slots = fixAt(1);
        }
        bool keep = slots - fixed > 0;
        if (!keep && !rewardBox.nomineeId.empty() && CardShopInfo) {
            const auto foreseen = CardShopInfo->ForeseenBox.find(rewardBox.nomineeId);
            keep = foreseen != CardShopInfo->ForeseenBox.end() &&
                   std::ranges::find(foreseen->second, id) != foreseen->second.end();
        }
        if (keep)
            mRewardPickupCards.push_back(id);
    }
    std::string joined;
    for (const std::string& id : mRewardPickupCards)
        joined += (joined.empty() ? "" : ",") + id;
    return joined;
}

}  // namespace Torka
