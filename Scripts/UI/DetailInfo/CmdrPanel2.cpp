/*
 * Publishes one cmdr's deck to a data node and answers the clicks on it. UpdateData is the centre:
 * it clears the node, picks the deck preset, writes card, skill and level values under numbered
 * keys and binds an action to each slot it fills. The actions reach the panel through a weak token
 * and open the unit or skill details, lead to the skill editor, or toggle a passive skill's info.
 * The skill effects gathered in mCardChange during the update are handed to the detail pop-ups, so
 * a click relies on the latest update.
 */
#include "Scripts/UI/DetailInfo/CmdrPanel2.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Gives an empty pointer for an unknown id; a found row is shared with the table, not copied.
template <class Row> std::shared_ptr<Row> Find(const DataTable<Row>& table, const std::string& id)
{
    const auto it = table.find(id);
    return it != table.end() ? it->second : nullptr;
}

bool IsSharedCard(const std::string& cardId)
{
    return BattleUtil::IsSharedFaction(BattleUtil::GetUnitFactionPrefix(cardId));
}

}  // namespace

CmdrPanel2::CmdrPanel2(std::shared_ptr<AccountFaction> factionData,
                       std::vector<SharedCardUnitFaction> sharedCardUnitFactions,
                       Nimbra::NimbraDatayard* datayard, BattleModeBits battleModeBits)
    : mDatayard(datayard), mFactionData(std::move(factionData)), mBattleModeBits(battleModeBits),
      mSharedCardUnitFactions(std::move(sharedCardUnitFactions)), mSelf(std::make_shared<CmdrPanel2*>(this))
{
}

CmdrPanel2::~CmdrPanel2() = default;

bool CmdrPanel2::HasMode(BattleModeBits bit) const
{
    return OstrelLib::LUtil::ContainsBit(mBattleModeBits, bit);
}

int32_t CmdrPanel2::FactionLevel() const
{
    return mFactionData != nullptr ? mFactionData->FactionLevel.Level : 0;
}

// The skill slots are judged by this level, so a fixed-level mode opens them regardless of the
// account's progress.
int32_t CmdrPanel2::FactionLevelForSkills() const
{
    return HasMode(BattleModeBits::fixedLevel) ? Const::FixedLevel : FactionLevel();
}

// The stored function holds the token weakly and does nothing once the panel is destroyed or
// UpdateData has replaced mSelf. The raw pointer inside the token is therefore used only while the
// lock succeeds.
void CmdrPanel2::SetAction(const std::string& key, std::function<void(CmdrPanel2&)> action)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        std::weak_ptr<CmdrPanel2*> self = mSelf;
        node->Set(key, NimbraValue::Function([self, action] {
                      if (const std::shared_ptr<CmdrPanel2*> panel = self.lock())
                          action(**panel);
                  }));
    }
}

// Like SetAction, but the line number comes from whoever calls the function, not from the key it
// was bound to.
void CmdrPanel2::SetSlotAction(const std::string& key, std::function<void(CmdrPanel2&, int32_t)> action)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        std::weak_ptr<CmdrPanel2*> self = mSelf;
        node->Set(key, NimbraValue::Function([self, action](int32_t lineNum) {
                      if (const std::shared_ptr<CmdrPanel2*> panel = self.lock())
                          action(**panel, lineNum);
                  }));
    }
}

// The level printed on a card; the first matching case wins. A fixed-level mode overrides
// everything. A lent card is held to the faction level but not below its start level: with faction
// level 5 and start level 3, a lend level of 7 shows 5 and one of 4 shows 4. A shared card is
// limited in the same way by its own level, while the faction's own card shows its inventory level
// unchanged.
int32_t CmdrPanel2::GetShowLevel(const CardData& card) const
{
    if (HasMode(BattleModeBits::fixedLevel))
        return Const::FixedLevel;
    const int32_t factionLevel = FactionLevel();
    const int32_t start = CardInvenInfo::GetCardStartLevel(card.id);
    if (mFactionData != nullptr && mFactionData->LendLeaseInfo.IsLendCard(card.id)) {
        const int32_t lend = mFactionData->LendLeaseInfo.GetLendCardLevel(card.id);
        return lend > factionLevel ? std::max(factionLevel, start) : lend;
    }
    const int32_t level =
        mFactionData != nullptr ? mFactionData->GetCardInvenInfo(card.id, mSharedCardUnitFactions).Level : 0;
    return IsSharedCard(card.id) ? std::max(start, std::min(factionLevel, level)) : level;
}

// Both conditions must hold: the rarity has no data for the next level, and the level equals
// Const::MaxLevel.
bool CmdrPanel2::IsMaxLevel(CardRarity rarity, int32_t level)
{
    return BattleUtil::GetCardLevelData(rarity, level + 1) == nullptr && level == Const::MaxLevel;
}

// The level handed to the unit details as adjustLevel. It caps the lend level by the faction level
// with the start level as floor: faction level 5, lend level 7 and start level 6 give 6. Unlike
// GetShowLevel it takes no account of the fixed-level mode.
int32_t CmdrPanel2::GetAdjustLevel(const CardData& card) const
{
    if (mFactionData == nullptr)
        return 0;
    const int32_t lend = mFactionData->LendLeaseInfo.GetLendCardLevel(card.id);
    const int32_t factionLevel = FactionLevel();
    return factionLevel >= lend ? lend : std::max(CardInvenInfo::GetCardStartLevel(card.id), factionLevel);
}

void CmdrPanel2::UpdateData(std::shared_ptr<AccountFaction> factionData, const std::string& category,
                            int32_t presetIndex, bool showActiveAce, bool showAceMark)
{
    // 1. Actions published before are dropped with the values.
    mFactionData = std::move(factionData);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->ClearData();
    // A new token also disables old actions that someone still holds a copy of, because their weak
    // pointers expire with the old one.
    mSelf = std::make_shared<CmdrPanel2*>(this);
    const BattleDatasheet* sheet = LobbyUtil::BattleSheet();

    // 2.
    std::shared_ptr<DeckData> deck;
    if (mFactionData != nullptr)
        if (const std::shared_ptr<CmdrData> cmdr = mFactionData->GetCmdr(category); cmdr != nullptr) {
            const auto count = static_cast<int32_t>(cmdr->DeckData.size());
            // An index outside the presets falls back to the first: with three presets, both -1
            // and 3 select preset 0.
            deck = cmdr->GetDeckData(presetIndex >= 0 && presetIndex < count ? presetIndex : 0);
        }

    // 3.
    node->Set("Category", category);
    if (sheet != nullptr)
        if (const auto basic = BattleUtil::GetBasicSkill(*sheet, category))
            node->Set("BasicSkill", basic->id);

    // 4.
    if (deck != nullptr && deck->Cards.has_value()) {
        std::vector<std::shared_ptr<CardData>> cards;
        // An unknown card stays in the list as null so that the later cards keep their slot
        // numbers: if the second id is not found, the third card is still published as Card_3.
        for (const std::string& id : *deck->Cards)
            cards.push_back(sheet != nullptr ? Find(sheet->CardData, id) : nullptr);
        // Skills work differently from cards: unknown ids are dropped and the rest are numbered
        // within their kind. With an active, a passive and another active skill, the last one
        // lands in active slot 2. The full list keeps skills of either kind for the card change.
        std::vector<std::shared_ptr<CmdrSkillData>> skills, actives, passives;
        if (deck->Skills.has_value() && sheet != nullptr)
            for (const std::string& id : *deck->Skills)
                if (const auto skill = Find(sheet->CmdrSkillData, id)) {
                    skills.push_back(skill);
                    if (skill->kind == CmdrSkillKind::active)
                        actives.push_back(skill);
                    else if (skill->kind == CmdrSkillKind::passive)
                        passives.push_back(skill);
                }
        mCardChange = CmdrCardChange::CreateFromSkills(skills);

        // 5.
        bool slot1ActiveAce = false;
        int32_t mpTotal = 0;
        int32_t mpCount = 0;
        // Cards beyond DeckCardCount are ignored, and a null card adds neither to the cost nor to
        // the count, so the average covers only the cards that were found.
        for (size_t i = 0; i < cards.size() && i < static_cast<size_t>(Const::DeckCardCount); ++i) {
            const std::shared_ptr<CardData>& card = cards[i];
            if (card == nullptr)
                continue;
            mpTotal += card->mpCost;
            ++mpCount;
            const std::string n = std::to_string(i + 1);
            node->Set("Card_" + n, card->id);
            node->Set("CardImage_" + n, card->image);
            node->Set("CardRarity_" + n, std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
            node->Set("CardRarityColor_" + n, LobbyUtil::RarityColor(card->rarity));
            bool isActiveAce = false;
            // Only the first slot can hold the active ace, and IsActiveAce is published only when
            // the caller asks for it and that slot has a card.
            if (i == 0 && showActiveAce) {
                isActiveAce = mFactionData != nullptr && mFactionData->AceInfo.CheckAceCard(card->id);
                slot1ActiveAce = isActiveAce;
                node->Set("IsActiveAce", isActiveAce);
            }
            if (mFactionData != nullptr) {
                const int32_t level = GetShowLevel(*card);
                node->Set("Level_" + n, level);
                node->Set("IsMaxLevel_" + n, IsMaxLevel(card->rarity, level));
            }
            const bool aceOfSlot = i == 0 && slot1ActiveAce;
            // The row and the ace flag are fixed at the time of the update, whereas the adjusted
            // level is worked out at the click from the panel's current faction data.
            SetAction("ShowDetailUnitInfo_" + n, [card, aceOfSlot, showAceMark](CmdrPanel2& panel) {
                panel.OnShowDetailUnitInfo(card->id, panel.GetAdjustLevel(*card), aceOfSlot, showAceMark);
            });
        }

        // 6. One decimal, halves away from zero.
        const double average = mpCount > 0 ? static_cast<double>(mpTotal) / mpCount : 0.0;
        char text[32];
        // Rounding first matters for exact halves: a total of 18 over 8 cards is 2.25, which
        // becomes 22.5, then 23, then "2.3". Formatting 2.25 directly would usually give "2.2".
        std::snprintf(text, sizeof(text), "%.1f", std::round(average * 10.0) / 10.0);
        const TorkaString* strings = String();
        node->Set("AverageMp", strings != nullptr ? strings->ApplyDecimalSeparator(text) : std::string(text));

        // 7. The phase step is phase x 100 + step: no active slot during tutorial phases 1 to 3.
        for (int32_t slot = 1; slot <= Const::ActiveSkills; ++slot) {
            const std::string n = std::to_string(slot);
            // Slots count from 1 and the list from 0. A slot without a skill still gets its keys,
            // with empty strings.
            const std::shared_ptr<CmdrSkillData> skill = slot <= static_cast<int32_t>(actives.size())
                                                             ? actives[static_cast<size_t>(slot - 1)]
                                                             : nullptr;
            node->Set("ActiveSkill_" + n, skill != nullptr ? skill->id : std::string());
            node->Set("ActiveSkillIcon_" + n, skill != nullptr ? skill->icon : std::string());
            // The empty skill pointer is bound too: the handler uses it to tell an empty slot,
            // which may lead to the editor, from a filled one.
            SetSlotAction("ShowDetailActiveSkillInfo_" + n, [skill](CmdrPanel2& panel, int32_t lineNum) {
                if (panel.mFactionData != nullptr)
                    panel.OnShowDetailActiveSkillInfo(lineNum, skill, panel.FactionLevelForSkills());
            });
            if (mFactionData != nullptr) {
                const auto open = BattleUtil::GetCmdrOpenData("activeSlot", slot);
                const int32_t step = mFactionData->TutorialPhaseStep;
                // Step 250 lies in phase 2 and keeps the slot closed; from 400 on only the open
                // level decides. A slot without open data stays disabled.
                const bool inTutorial = step >= 100 && step <= 399;
                node->Set("EnableActiveSlot_" + n,
                          open != nullptr && FactionLevelForSkills() >= open->openLevel && !inTutorial);
            }
        }

        // 8.
        for (int32_t slot = 1; slot <= Const::PassiveSkills; ++slot) {
            const std::string n = std::to_string(slot);
            const std::shared_ptr<CmdrSkillData> skill = slot <= static_cast<int32_t>(passives.size())
                                                             ? passives[static_cast<size_t>(slot - 1)]
                                                             : nullptr;
            node->Set("PassiveSkill_" + n, skill != nullptr ? skill->id : std::string());
            node->Set("PassiveSkillIcon_" + n, skill != nullptr ? skill->icon : std::string());
            // The info starts closed on each update; OnShowDetailPassiveSkillInfo flips this same
            // key, so the two names must stay in step.
            node->Set("PassiveSkillInfo_" + n, false);
            const bool empty = skill == nullptr;
            // Whether the slot is empty is passed on as the handler's isLocked argument, which
            // makes a click on an empty slot do nothing but play the sound.
            SetSlotAction("ShowDetailPassiveSkillInfo_" + n, [empty](CmdrPanel2& panel, int32_t lineNum) {
                if (panel.mFactionData != nullptr)
                    panel.OnShowDetailPassiveSkillInfo(lineNum, empty);
            });
        }
    } else {
        // Without a deck the effects of the previously shown skills must not reach the next detail
        // pop-up.
        mCardChange = CmdrCardChange();
    }

    // 9.
    node->Set("IsLocked", false);
}

// Searches from the nearest owner outwards and returns the first hit: the panel's faction, its
// ally, the listed shared factions, then all shared factions of the account. An empty result means
// that nobody has the card, so callers must test IsValid.
CardInvenInfo CmdrPanel2::FindCardInven(const std::string& cardId)
{
    if (mFactionData == nullptr)
        return {};
    if (const CardInvenInfo own = mFactionData->GetCardInvenInfo(cardId, {}); own.IsValid())
        return own;
    const std::shared_ptr<Account>& account = GetAccount();
    if (account != nullptr)
        if (const AccountFaction* ally = account->GetAllyFactionData(mFactionData->Faction))
            if (const CardInvenInfo info = ally->GetCardInvenInfo(cardId, {}); info.IsValid())
                return info;
    // Filled on first need and kept. GetShowLevel passes the same list to its inventory lookup, so
    // a change here also affects the levels shown by a later update.
    if (mSharedCardUnitFactions.empty() && account != nullptr)
        mSharedCardUnitFactions = account->GetSharedCardUnitFactions(mFactionData->Faction);
    for (const SharedCardUnitFaction& shared : mSharedCardUnitFactions)
        if (shared.HaveCard(cardId))
            return shared.GetCardInvenInfo(cardId);
    // The last resort also covers shared factions that the list above does not contain.
    if (account != nullptr)
        for (const auto& [unitFaction, shared] : account->SharedUnitFactions)
            if (shared != nullptr)
                if (const CardInvenInfo info = shared->GetCardInvenInfo(cardId); info.IsValid())
                    return info;
    return {};
}

// Opens the unit details at a level derived from the inventory entry; a card without a valid entry
// only plays the button sound.
void CmdrPanel2::OnShowDetailUnitInfo(const std::string& cardId, int32_t adjustLevel, bool isActiveAce,
                                      bool showAceMark)
{
    LobbyUtil::PlayButtonSound(true);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // The category is read back from the node, where UpdateData published it, because the panel
    // keeps no copy. A value that is not text counts as empty.
    const NimbraValue categoryValue = node != nullptr ? node->Get("Category") : NimbraValue();
    const std::string category = categoryValue.Text() != nullptr ? *categoryValue.Text() : std::string();
    const CardInvenInfo inven = FindCardInven(cardId);
    if (!inven.IsValid())
        return;
    int32_t level = inven.Level;
    const BattleDatasheet* sheet = LobbyUtil::BattleSheet();
    // The same limits as in GetShowLevel for a shared card: inventory level 9, faction level 6 and
    // start level 4 give 6. The fixed level comes last because it must override this result.
    if (IsSharedCard(cardId) && sheet != nullptr && Find(sheet->CardData, cardId) != nullptr)
        level = std::max(CardInvenInfo::GetCardStartLevel(cardId), std::min(FactionLevel(), level));
    if (HasMode(BattleModeBits::fixedLevel))
        level = Const::FixedLevel;
    const std::shared_ptr<Account>& account = GetAccount();
    // A card counts as lend-lease when its prefix differs from the panel's faction and the account
    // has no shared faction for it. Without an account, the prefix alone decides.
    const bool isLendLeaseUnit =
        mFactionData != nullptr && BattleUtil::GetFactionPrefix(cardId) != mFactionData->Faction &&
        (account == nullptr || account->GetSharedCardUnitFactionOrNull(cardId) == nullptr);
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::CmdrPanel, cardId, level);
    DetailInfoUnitUI::Open(
        param.InitCmdrPanel(isLendLeaseUnit, isActiveAce, category, adjustLevel, showAceMark), &mCardChange);
}

// A filled slot opens the skill details in any mode. An empty slot is a shortcut to the skill
// editor, provided the mode is not friendly and the slot's open level has been reached.
void CmdrPanel2::OnShowDetailActiveSkillInfo(int32_t lineNum, const std::shared_ptr<CmdrSkillData>& skillData,
                                             int32_t factionLevel)
{
    LobbyUtil::PlayButtonSound(true);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    DeckUI* deck = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    if (skillData != nullptr) {
        if (manager == nullptr)
            return;
        DetailInfoSkillUI* detail = DetailInfoSkillUI::Open();
        if (detail == nullptr)
            return;
        detail->BeforehandSetCardChange(mCardChange);
        // The callback may run after the deck tab has gone, so it holds a reference that it tests
        // again instead of the raw pointer.
        Host::Ref<DeckUI> deckRef = deck;
        std::shared_ptr<CmdrSkillData> skill = skillData;
        // The action button needs an open cmdr view in the deck, because the callback selects the
        // skill there.
        const bool showActionBtn = deck != nullptr && deck->CmdrUI() != nullptr && deck->CmdrUI()->Opened();
        detail->Init(
            skillData, factionLevel,
            [deckRef, skill] {
                if (DeckUI* tab = deckRef.Get())
                    if (DeckCmdrUI* cmdrUI = tab->CmdrUI())
                        cmdrUI->SelectActiveSkill(skill);
            },
            true, showActionBtn, true, false);
        return;
    }
    if (HasMode(BattleModeBits::friendly))
        return;
    const auto open = BattleUtil::GetCmdrOpenData("activeSlot", lineNum);
    if (open == nullptr)
        return;
    // Reaching the open level is enough: with an open level of 5, level 4 gets the notice and
    // level 5 goes on to the editor.
    if (factionLevel < open->openLevel) {
        LobbyUtil::ShowNotify(
            TextOrShellText("System.Message.CmdrSkillSlotOpenCondition", "CmdrSkillSlotOpenCondition"), true);
        return;
    }
    if (lobby == nullptr)
        return;
    lobby->ChangeTab(LobbyTab::Deck);
    // The editor opens only if the lobby is the top normal layer after the tab change; otherwise
    // the click ends with the deck tab selected.
    if (manager != nullptr && manager->TopLayerInNormal() == lobby)
        if (DeckUI* tab = lobby->GetTab<DeckUI>())
            tab->OpenCmdrSkillEdit();
}

// Flips the visibility flag of one passive slot. lineNum has to be the number used in the slot's
// key, counted from 1.
void CmdrPanel2::OnShowDetailPassiveSkillInfo(int32_t lineNum, bool isLocked)
{
    LobbyUtil::PlayButtonSound(false);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (isLocked || node == nullptr)
        return;
    const std::string key = "PassiveSkillInfo_" + std::to_string(lineNum);
    const NimbraValue shown = node->Get(key);
    const bool* value = shown.Get<bool>();
    // A missing or non-boolean value counts as hidden, so the first click shows the info.
    node->Set(key, !(value != nullptr && *value));
    node->ReservePropagate(false);
}

}  // namespace Torka
