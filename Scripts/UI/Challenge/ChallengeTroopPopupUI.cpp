/*
 * Shows a deck's commander, cards and skills in a popup and opens their details or copies the deck
 * on a press. One Init receives the finished deck; the other lets ChallengeTroop find the deck for
 * the challenge's next step. Both call Install first, because the values and actions live on the
 * node it stores, and both end in RefreshDeckData, which publishes the numbered keys the template
 * reads. The actions hold a reference to the popup and do nothing once it is gone or closing.
 */
#include "Scripts/UI/Challenge/ChallengeTroopPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// A value that holds no text, such as an unset key, reads as an empty string, so callers need no
// null check.
std::string TextOf(const NimbraValue& value)
{
    const std::string* text = value.Text();
    return text != nullptr ? *text : std::string();
}

}  // namespace

ChallengeTroopPopupUI::ChallengeTroopPopupUI() = default;

// Copies the base part alone; the members of this class keep their initial values. A copy
// therefore has no node or deck until Init is called on it.
ChallengeTroopPopupUI::ChallengeTroopPopupUI(const ChallengeTroopPopupUI& other) : Cloneable(other) {}

ChallengeTroopPopupUI::~ChallengeTroopPopupUI() = default;

// Without a parent the node hangs under the Nimbra root. The node is stored before "Close" is
// bound, because Bind silently does nothing without one.
Nimbra::NimbraDatayard& ChallengeTroopPopupUI::Install(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    Bind("Close", [](ChallengeTroopPopupUI& popup) { popup.OnBackButton(); });
    return node;
}

// Wraps an action so that it runs only on a living popup that is not closing, which also drops a
// press during the closing. Setting a key again replaces its action, so RefreshDeckData can bind
// anew for another deck.
void ChallengeTroopPopupUI::Bind(const std::string& key, std::function<void(ChallengeTroopPopupUI&)> action)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    Host::Ref<ChallengeTroopPopupUI> self = this;
    node->Set(key, NimbraValue::Function([self, action = std::move(action)] {
                  if (ChallengeTroopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                      action(*popup);
              }));
}

void ChallengeTroopPopupUI::Init(Nimbra::NimbraDatayard* parent,
                                 const std::shared_ptr<RunningDeckData>& runningDeckData,
                                 int32_t factionLevel, bool isShowDeckCopy)
{
    // Stored before RefreshDeckData runs, which publishes the level and does not receive it as a
    // parameter.
    mFactionLevel = factionLevel;
    Nimbra::NimbraDatayard& node = Install(parent);
    node.Set("IsShowDeckCopy", isShowDeckCopy);
    // The node and its "Close" action exist already, so a popup without a deck can still be
    // closed.
    if (runningDeckData == nullptr) {
        OstrelLib::LDebug::Warn("ChallengeTroopPopupUI: opened without a deck: nothing is shown");
        return;
    }
    RefreshDeckData(*runningDeckData);
}

// "Apply" is bound before the lookups, so the battle can be started even when no status or deck is
// found and the popup stays without deck data.
void ChallengeTroopPopupUI::Init(Nimbra::NimbraDatayard* parent,
                                 const std::shared_ptr<ChallengeData>& challengeData,
                                 std::function<void()> onBattle)
{
    Nimbra::NimbraDatayard& node = Install(parent);
    // The popup closes first and then the battle callback runs; with an empty callback the press
    // just closes the popup.
    Bind("Apply", [onBattle = std::move(onBattle)](ChallengeTroopPopupUI& popup) {
        popup.Close(false);
        if (onBattle)
            onBattle();
    });
    if (challengeData == nullptr)
        return;
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* faction =
        account != nullptr ? account->GetFactionData(LobbyUtil::LobbyFaction()) : nullptr;
    if (faction == nullptr || faction->ChallengeInfo == nullptr)
        return;
    const auto& modes = faction->ChallengeInfo->ActiveMode;
    const auto status = modes.find(challengeData->id);
    if (status == modes.end())
        return;
    // The stage shown is the next one to play: after two wins WinCount() + 1 is 3 and the icon is
    // "Challenge_Stage_03".
    node.Set("StageIcon", fmt::format("Challenge_Stage_0{0}", status->second.WinCount() + 1));
    node.Set("IsShowDeckCopy", false);
    // ChallengeTroop also sets mFactionLevel, so it has to run before RefreshDeckData, which
    // publishes that level.
    if (const std::shared_ptr<RunningDeckData> troop = ChallengeTroop(*challengeData))
        RefreshDeckData(*troop);
}

// Finds the deck in a chain: the wins give the step, the status options and the step give a mode
// row, the row gives a deck kind for the player's faction, and the first deck of that kind is
// converted. A gap in the chain returns null. On success it also changes mFactionLevel.
std::shared_ptr<RunningDeckData> ChallengeTroopPopupUI::ChallengeTroop(const ChallengeData& challenge)
{
    const auto& data = GetGameData();
    const std::shared_ptr<Account>& account = GetAccount();
    const Faction current = LobbyUtil::LobbyFaction();
    const AccountFaction* faction = account != nullptr ? account->GetFactionData(current) : nullptr;
    if (data == nullptr || data->BattleDatasheet == nullptr || faction == nullptr ||
        faction->ChallengeInfo == nullptr)
        return nullptr;
    // at() throws for an unknown id. Init has looked the same id up before it calls this method;
    // another caller has to make sure of that as well.
    const ChallengeInfo::ModeStatus& status = faction->ChallengeInfo->ActiveMode.at(challenge.id);

    // 1.
    const int32_t step = status.WinCount() + 1;
    // The step counts from 1, so a challenge without wins asks for step 1. A step without a row
    // yields no deck.
    const auto row = data->ChallengeDeckModeData.find(ChallengeDeckModeData::Key(status.Options, step));
    if (row == data->ChallengeDeckModeData.end() || row->second == nullptr)
        return nullptr;

    // 2.
    const auto kind = row->second->userKind.find(current);
    if (kind == row->second->userKind.end() || kind->second.empty())
        return nullptr;

    // 3.
    for (const auto& [name, deck] : data->ChallengeDeckList)
        if (deck != nullptr && deck->kind == kind->second) {
            // 4.
            mFactionLevel = deck->factionLevel;
            // By now mFactionLevel holds the level of the deck found, not the player's own; the
            // popup and the active skill details show that one.
            return BattleUtil::RunningDeckFromAIData(*deck, *data->BattleDatasheet);
        }
    OstrelLib::LDebug::Warn(
        "ChallengeTroopPopupUI: ChallengeDeckList has no deck of kind \"{}\" (ChallengeDeckModeData "
        "\"{}\", userKind {})",
        kind->second, row->first, OstrelLib::LEnum<Faction>::ToString(current));
    return nullptr;
}

// Can run on incomplete data: parts that the battle data sheet does not know are logged and left
// out, and the rest is shown. All keys count from 1, while the lists behind them count from 0.
void ChallengeTroopPopupUI::RefreshDeckData(const RunningDeckData& runningDeckData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;

    // 1.
    const std::shared_ptr<CmdrCategoryData>& cmdr = runningDeckData.CmdrData;
    // A missing commander does not stop the display: the faction becomes none, the category is
    // empty and the copy is disabled further down.
    if (cmdr == nullptr)
        OstrelLib::LDebug::Warn("ChallengeTroopPopupUI: the deck has no commander in the battle data sheet");
    node->Set("FactionLevel", mFactionLevel);
    node->Set("Faction", std::string(OstrelLib::LEnum<Faction>::ToString(cmdr != nullptr ? cmdr->faction
                                                                                         : Faction::none)));
    node->Set("Category", cmdr != nullptr ? cmdr->category : std::string());

    // 2. Only what the battle data sheet knows goes into the copy; the basic skill never does.
    std::vector<std::shared_ptr<CmdrSkillData>> skills;
    // Unknown skills are dropped here, so the loops below can use each entry without a null check.
    // The log counts from 1, like the slots.
    for (size_t i = 0; i < runningDeckData.Skills.size(); ++i) {
        if (runningDeckData.Skills[i] != nullptr)
            skills.push_back(runningDeckData.Skills[i]);
        else
            OstrelLib::LDebug::Warn(
                "ChallengeTroopPopupUI: the deck's skill {} is not in the battle data sheet", i + 1);
    }
    auto deck = std::make_shared<DeckData>();
    deck->Category = cmdr != nullptr ? cmdr->category : std::string();
    // The list has to be created before push_back can be used, and it also makes a deck without
    // known cards carry an empty list rather than none. The same holds for Skills below.
    deck->Cards.emplace();
    for (const auto& card : runningDeckData.Cards)
        if (card != nullptr)
            deck->Cards->push_back(card->id);
    deck->Skills.emplace();
    for (const auto& skill : skills)
        if (skill->kind != CmdrSkillKind::basic)
            deck->Skills->push_back(skill->id);
    const std::shared_ptr<Account>& account = GetAccount();
    const Faction current = LobbyUtil::LobbyFaction();
    const AccountFaction* own = account != nullptr ? account->GetFactionData(current) : nullptr;
    // The order of the tests matters: own is set only when there is an account, so the account is
    // not touched without one. The deck must be valid for the player's own faction, with the
    // ally's faction data and shared units taken into account.
    const bool enable = cmdr != nullptr && own != nullptr &&
                        own->IsValidDeckData(*deck, 0, account->GetAllyFactionData(current),
                                             account->GetSharedCardUnitFactions(current));
    node->Set("EnableDeckCopy", enable);
    // The action is bound even when copying is not possible and passes the result on, so
    // DeckHandler learns of the refused press too. The result is the one from this refresh and is
    // not computed again on the press.
    Bind("DeckCopy", [enable, deck](ChallengeTroopPopupUI& popup) { popup.OnDeckCopyButton(enable, deck); });

    // 3.
    int32_t mpTotal = 0;
    int32_t mpCount = 0;
    // Stops at the deck size even if the data holds more cards. A missing card keeps its place: if
    // the second is unknown, the third still goes to "Card_3".
    for (size_t i = 0; i < runningDeckData.Cards.size() && i < static_cast<size_t>(Const::DeckCardCount);
         ++i) {
        const std::shared_ptr<CardData>& card = runningDeckData.Cards[i];
        if (card == nullptr) {
            OstrelLib::LDebug::Warn(
                "ChallengeTroopPopupUI: the deck's card {} is not in the battle data sheet", i + 1);
            continue;
        }
        if (i >= runningDeckData.CardLevels.size())
            OstrelLib::LDebug::Warn("ChallengeTroopPopupUI: the deck's card {} (\"{}\") has no level", i + 1,
                                    card->id);
        // Levels come in a separate list that may be shorter than the cards; a card beyond its end
        // is shown with level 0.
        const int32_t level = i < runningDeckData.CardLevels.size() ? runningDeckData.CardLevels[i] : 0;
        // Cost and count grow together and just for known cards, so a missing card does not pull
        // the average down.
        mpTotal += card->mpCost;
        ++mpCount;
        const std::string n = std::to_string(i + 1);
        node->Set("Card_" + n, card->id);
        node->Set("CardImage_" + n, card->image);
        node->Set("CardRarity_" + n, std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
        node->Set("CardRarityColor_" + n, LobbyUtil::RarityColor(card->rarity));
        node->Set("Level_" + n, level);
        // A card is at its maximum when its rarity has no row for the next level: at level 9 the
        // flag is true if there is no row for 10.
        node->Set("IsMaxLevel_" + n, BattleUtil::GetCardLevelData(card->rarity, level + 1) == nullptr);
        Bind("ShowDetailUnitInfo_" + n,
             [id = card->id, level](ChallengeTroopPopupUI& popup) { popup.OnShowDetailUnitInfo(id, level); });
    }

    // 4. One decimal, halves away from zero, in the language's decimal separator.
    const double average = mpCount > 0 ? static_cast<double>(mpTotal) / mpCount : 0.0;
    char text[32];
    // Costs of 3, 4, 4 and 6 average 4.25; times ten that is 42.5, which std::round takes to 43,
    // and the text is "4.3". Formatting 4.25 directly could give "4.2". A deck without known cards
    // shows "0.0".
    std::snprintf(text, sizeof(text), "%.1f", std::round(average * 10.0) / 10.0);
    const TorkaString* strings = String();
    node->Set("AverageMp", strings != nullptr ? strings->ApplyDecimalSeparator(text) : std::string(text));

    // 5.
    std::vector<std::shared_ptr<CmdrSkillData>> actives, passives;
    // Sorted into two lists in deck order, because active and passive slots are numbered
    // separately. Other kinds, such as basic, get no slot.
    for (const auto& skill : skills) {
        if (skill->kind == CmdrSkillKind::active)
            actives.push_back(skill);
        else if (skill->kind == CmdrSkillKind::passive)
            passives.push_back(skill);
    }

    // 6.
    mCardChange = CmdrCardChange::CreateFromSkills(skills);

    // 7. The template passes the slot number; the skill is bound here.
    Host::Ref<ChallengeTroopPopupUI> self = this;
    // Runs over the fixed number of slots, not over the skills, so that unused slots are written
    // as empty and disabled and keep nothing from an earlier deck.
    for (int32_t slot = 1; slot <= Const::ActiveSkills; ++slot) {
        const std::string n = std::to_string(slot);
        const std::shared_ptr<CmdrSkillData> skill =
            slot <= static_cast<int32_t>(actives.size()) ? actives[static_cast<size_t>(slot - 1)] : nullptr;
        node->Set("ActiveSkill_" + n, skill != nullptr ? skill->id : std::string());
        node->Set("ActiveSkillIcon_" + n, skill != nullptr ? skill->icon : std::string());
        node->Set("EnableActiveSlot_" + n, skill != nullptr);
        // The handler must accept the slot number but ignores it, as the skill is captured. The
        // faction level is read at the press and so is the popup's current one.
        node->Set("ShowDetailActiveSkillInfo_" + n, NimbraValue::Function([self, skill](int32_t) {
                      if (ChallengeTroopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                          popup->OnShowDetailActiveSkillInfo(skill, popup->mFactionLevel);
                  }));
    }

    // 8. One action serves every line: the template passes the line number.
    const NimbraValue togglePassive = NimbraValue::Function([self](int32_t line) {
        if (ChallengeTroopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
            popup->OnShowDetailPassiveSkillInfo(line);
    });
    for (int32_t slot = 1; slot <= Const::PassiveSkills; ++slot) {
        const std::string n = std::to_string(slot);
        const std::shared_ptr<CmdrSkillData> skill =
            slot <= static_cast<int32_t>(passives.size()) ? passives[static_cast<size_t>(slot - 1)] : nullptr;
        node->Set("PassiveSkill_" + n, skill != nullptr ? skill->id : std::string());
        node->Set("PassiveSkillIcon_" + n, skill != nullptr ? skill->icon : std::string());
        // Each description starts folded, also after a refresh; OnShowDetailPassiveSkillInfo flips
        // this key.
        node->Set("PassiveSkillInfo_" + n, false);
        node->Set("ShowDetailPassiveSkillInfo_" + n, togglePassive);
    }
    // Requested once after all keys are set, so that the widgets are updated for the whole deck
    // and not key by key.
    node->ReservePropagate(false);
}

// The commander's category is read back from the node, where RefreshDeckData put it. The card
// changes of the deck's skills go along, so that the details can reflect them.
void ChallengeTroopPopupUI::OnShowDetailUnitInfo(const std::string& cardId, int32_t level)
{
    LobbyUtil::PlayButtonSound(true);
    const Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::string category = node != nullptr ? TextOf(node->Get("Category")) : std::string();
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::ChallengeTroop, cardId, level);
    DetailInfoUnitUI::Open(param.InitChallengeTroop(category), &mCardChange);
}

void ChallengeTroopPopupUI::OnShowDetailActiveSkillInfo(const std::shared_ptr<CmdrSkillData>& skill,
                                                        int32_t factionLevel)
{
    // The sound comes before the test, so a press on an empty slot is heard although nothing
    // opens.
    LobbyUtil::PlayButtonSound(true);
    if (skill == nullptr)
        return;
    DetailInfoSkillUI* detail = DetailInfoSkillUI::Open();
    if (detail == nullptr)
        return;
    // Handed over before Init, so that the card changes are in place when the detail panel is
    // filled.
    detail->BeforehandSetCardChange(mCardChange);
    auto* lobby = dynamic_cast<LobbyUI*>(Lobby());
    DeckUI* deckTab = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    // The action button appears only while the deck tab's commander screen is open, since
    // selecting a skill acts on that screen. With another kind of lobby the cast gives null and
    // the button stays hidden.
    const bool showActionBtn =
        deckTab != nullptr && deckTab->CmdrUI() != nullptr && deckTab->CmdrUI()->Opened();
    Host::Ref<DeckUI> deckRef = deckTab;
    detail->Init(
        skill, factionLevel,
        [deckRef, skill] {
            // The tab and its commander screen are looked up again at the press, because either
            // may have gone while the details were open.
            if (DeckUI* tab = deckRef.Get())
                if (DeckCmdrUI* cmdrUI = tab->CmdrUI())
                    cmdrUI->SelectActiveSkill(skill);
        },
        true, showActionBtn, true, false);
}

void ChallengeTroopPopupUI::OnShowDetailPassiveSkillInfo(int32_t line)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node != nullptr) {
        const std::string key = "PassiveSkillInfo_" + std::to_string(line);
        const NimbraValue shown = node->Get(key);
        const bool* value = shown.Get<bool>();
        // A missing or non-boolean value counts as folded, so the first press on such a line shows
        // the text.
        node->Set(key, !(value != nullptr && *value));
        node->ReservePropagate(false);
    }
    LobbyUtil::PlayButtonSound(false);
}

void ChallengeTroopPopupUI::OnDeckCopyButton(bool enable, const std::shared_ptr<DeckData>& deck)
{
    // A copy not pressed on a widget (a script's) anchors the tooltip at the popup.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    Nimbra::NimbraWidget* widget =
        root != nullptr && root->Context() ? root->Context()->ActiveWidget() : nullptr;
    // The tooltip is anchored at the pressed widget's object if there is one. The enable flag goes
    // along unchanged, so the handler decides what a refused copy shows.
    DeckHandler::OnDeckCopyButton(mDatayard.Get(), widget != nullptr ? &widget->Owner() : &Owner(), enable,
                                  deck);
}

}  // namespace Torka
