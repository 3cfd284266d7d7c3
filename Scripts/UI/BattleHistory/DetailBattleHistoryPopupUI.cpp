/*
 * Publishes the decks of a replay's players, skills and cards, to the detail popups for 1v1 and
 * 2v2. Each Init first installs the popup's node and stores it, because the filling methods use it
 * untested, and calls ReservePropagate after the keys are set. The 1v1 popup keeps both players on
 * one node under the prefixes "Player" and "Enemy", while the 2v2 popup gives each player a child
 * node. The button functions share ownership of the deck, so they work after Init has let go of
 * the replay. For deck copying, the 1v1 popup prepares a deck and its validity flag while binding
 * and reads both back at the press.
 */
#include "Scripts/UI/BattleHistory/DetailBattleHistoryPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The level from which a card is published as being at its maximum: 14 gives false, 15 and above
// give true.
constexpr int32_t DetailMaxCardLevel = 15;

void PlayDetailSound(bool first)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        first ? manager->PlayUISound1() : manager->PlayUISound2();
}

// Keeps the deck's order and leaves out empty entries, so the position in the result decides which
// active slot a skill is shown in.
std::vector<std::shared_ptr<CmdrSkillData>> DetailSkillsOfKind(const RunningDeckData& deck,
                                                               CmdrSkillKind kind)
{
    std::vector<std::shared_ptr<CmdrSkillData>> found;
    for (const auto& skill : deck.Skills)
        if (skill != nullptr && skill->kind == kind)
            found.push_back(skill);
    return found;
}

bool DetailEndsWithAce(const std::string& id)
{
    constexpr std::string_view ace = "_Ace";
    // The size test must come first: for "Ace" the start 3 - 4 would wrap around and compare would
    // throw. The match is case-sensitive and only at the end, so "Tank_Ace" passes and
    // "Tank_Ace_2" does not.
    return id.size() >= ace.size() && id.compare(id.size() - ace.size(), ace.size(), ace) == 0;
}

std::string DetailCategory(const RunningDeckData& deck)
{
    return deck.CmdrData != nullptr ? deck.CmdrData->category : std::string();
}

// The unit detail of a shown deck's card: the deck's skills applied.
void OpenDetailUnit(const RunningDeckData& deck, const std::string& cardId, int32_t cardLevel, bool teamPlay)
{
    PlayDetailSound(true);
    // A local passed by address below, so it exists only until this function returns.
    const CmdrCardChange change = CmdrCardChange::CreateFromSkills(deck.Skills);
    // The 2v2 detail takes no lend-lease flag, so the faction checks below are needed for the 1v1
    // detail only.
    if (teamPlay) {
        DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DetailBattleHistory2v2, cardId, cardLevel);
        DetailInfoUnitUI::Open(param.InitDetailBattleHistory2v2(DetailCategory(deck)), &change);
        return;
    }
    const Faction deckFaction = deck.CmdrData != nullptr ? deck.CmdrData->faction : Faction::none;
    const std::shared_ptr<Account>& account = GetAccount();
    const bool shared = account != nullptr && account->GetSharedCardUnitFactionOrNull(cardId) != nullptr;
    // A card counts as lend-lease when its id's faction differs from the commander's and the
    // viewer's own account does not list it as shared. Without an account the faction comparison
    // decides alone, and without commander data the card is compared with Faction::none.
    const bool lendLease = BattleUtil::GetFactionPrefix(cardId) != deckFaction && !shared;
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::DetailBattleHistory, cardId, cardLevel);
    DetailInfoUnitUI::Open(param.InitDetailBattleHistory(lendLease, DetailCategory(deck)), &change);
}

}  // namespace

void ShowReplaySkillDetail(const std::vector<std::shared_ptr<CmdrSkillData>>& skills,
                           const std::shared_ptr<CmdrSkillData>& skillData, int32_t factionLevel)
{
    // Empty active slots have a button function too; their null skill ends here, before any sound
    // or popup.
    if (skillData == nullptr)
        return;
    PlayDetailSound(true);
    DetailInfoSkillUI* detail = DetailInfoSkillUI::Open();
    if (detail == nullptr)
        return;
    // The effect of the whole deck's skills is handed over before Init, in the order the method's
    // name asks for.
    detail->BeforehandSetCardChange(CmdrCardChange::CreateFromSkills(skills));
    detail->Init(skillData, factionLevel, {}, true, false, true, false);
}

// ---- DetailBattleHistoryPopupUI

DetailBattleHistoryPopupUI::DetailBattleHistoryPopupUI() = default;
// Copies the base only. The node and the prepared decks keep their defaults, so a copy is unbound
// until one of its Init methods runs.
DetailBattleHistoryPopupUI::DetailBattleHistoryPopupUI(const DetailBattleHistoryPopupUI& other)
    : Cloneable(other)
{
}
DetailBattleHistoryPopupUI::~DetailBattleHistoryPopupUI() = default;

void DetailBattleHistoryPopupUI::Install(Nimbra::NimbraDatayard* parent)
{
    // Without a parent the node hangs under the root node.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    // Must be stored before SkillInfo, CardInfo and CheckDeckCopy run, since they use the node
    // without a test.
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Host::Ref<DetailBattleHistoryPopupUI> self = this;
    // Bound even when copying is not offered. In that case no deck has been prepared and
    // OnDeckCopyButton returns at once.
    node.Set("DeckCopy", NimbraValue::Function([self] {
                 if (DetailBattleHistoryPopupUI* popup = self.Get())
                     popup->OnDeckCopyButton(true);
             }));
}

void DetailBattleHistoryPopupUI::Init(Nimbra::NimbraDatayard* parent,
                                      std::shared_ptr<const ReplayData> replayData, bool isShowDeckCopy,
                                      int32_t relavantPlayerIndex)
{
    Install(parent);
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("IsShowDeckCopy", isShowDeckCopy);
    // Without a replay the popup still gets its node, its close action and the copy flag, but no
    // player keys.
    if (replayData != nullptr) {
        const auto& players = replayData->MatchInfo.Players;
        for (std::size_t i = 0; i < players.size(); ++i) {
            // The index counts in the replay's list, not in display order. With index 1, player 0
            // is published under "Enemy" and player 1 under "Player".
            const bool relevant = static_cast<int32_t>(i) == relavantPlayerIndex;
            const std::string prefix = relevant ? "Player" : "Enemy";
            SkillInfo(players[i], prefix);
            CardInfo(players[i], prefix);
            // Only the relevant player's deck can be copied here, and it is prepared only when the
            // copy button is to be shown.
            if (relevant && isShowDeckCopy)
                CheckDeckCopy(players[i], true);
        }
    }
    node.ReservePropagate(false);
}

// Shows a replay from the winner's side: the winner takes the "Player" keys and the other the
// "Enemy" keys. Unlike Init it offers both decks for copying, with a second button for the
// enemy's.
void DetailBattleHistoryPopupUI::InitFeaturedReplay(Nimbra::NimbraDatayard* parent,
                                                    std::shared_ptr<const ReplayData> replayData,
                                                    int32_t winnerIndex)
{
    Install(parent);
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    Host::Ref<DetailBattleHistoryPopupUI> self = this;
    node.Set("EnemyDeckCopy", NimbraValue::Function([self] {
                 if (DetailBattleHistoryPopupUI* popup = self.Get())
                     popup->OnDeckCopyButton(false);
             }));
    node.Set("IsShowDeckCopy", true);
    node.Set("IsShowEnemyDeckCopy", true);
    if (replayData != nullptr) {
        const auto& players = replayData->MatchInfo.Players;
        for (std::size_t i = 0; i < players.size(); ++i) {
            const bool winner = static_cast<int32_t>(i) == winnerIndex;
            const std::string prefix = winner ? "Player" : "Enemy";
            SkillInfo(players[i], prefix);
            CardInfo(players[i], prefix);
            // "Mine" means the winner here, so mDeckData holds the winner's deck and
            // mEnemyDeckData the opponent's.
            CheckDeckCopy(players[i], winner);
        }
    }
    node.ReservePropagate(false);
}

void DetailBattleHistoryPopupUI::Close(bool immediate)
{
    PlayDetailSound(false);
    LUILayerBase::Close(immediate);
}

void DetailBattleHistoryPopupUI::SkillInfo(const MatchInfoData::Player& playerInfo, const std::string& p)
{
    if (playerInfo.DeckData == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // The functions below capture this pointer. The popup does not store the replay, so this copy
    // is what keeps the deck alive for later presses.
    const std::shared_ptr<RunningDeckData> deck = playerInfo.DeckData;
    const auto actives = DetailSkillsOfKind(*deck, CmdrSkillKind::active);
    const int32_t level = playerInfo.FactionLevel;
    // Every slot is written. With one active skill, slot 0 gets its icon and each further slot an
    // empty value, so no slot is left without a key.
    for (int32_t i = 0; i < ReplayDeckKeys::ActiveSlots; ++i) {
        const std::shared_ptr<CmdrSkillData> skill =
            i < static_cast<int32_t>(actives.size()) ? actives[static_cast<std::size_t>(i)] : nullptr;
        const std::string n = std::to_string(i);
        node.Set(p + "ActiveSkillIcon_" + n, skill != nullptr ? NimbraValue(skill->icon) : NimbraValue());
        node.Set(p + "ShowDetailActiveSkillInfo_" + n, NimbraValue::Function([deck, skill, level] {
                     ShowReplaySkillDetail(deck->Skills, skill, level);
                 }));
    }
    auto passives = DetailSkillsOfKind(*deck, CmdrSkillKind::passive);
    // The cut goes by position in the deck: passive skills after the first PassiveSlots ones are
    // not shown, whatever their depth.
    if (passives.size() > static_cast<std::size_t>(ReplayDeckKeys::PassiveSlots))
        passives.resize(static_cast<std::size_t>(ReplayDeckKeys::PassiveSlots));
    // The toggle below needs only the node, so it holds a Ref to that instead of one to the popup.
    Host::Ref<Nimbra::NimbraDatayard> ref = mDatayard.Get();
    for (const auto& skill : passives) {
        // Published under its depth, not its position.
        const std::string n = std::to_string(skill->depth - 1);
        const std::string infoKey = p + "PassiveSkillInfo_" + n;
        // A skill of depth 1 goes to "PassiveSkill_0", one of depth 3 to "PassiveSkill_2". Depths
        // without a skill get no key, unlike the empty active slots above.
        node.Set(p + "PassiveSkill_" + n, skill->id);
        node.Set(p + "PassiveSkillIcon_" + n, skill->icon);
        // The info starts hidden; the function below flips this key.
        node.Set(infoKey, false);
        node.Set(p + "ShowDetailPassiveSkillInfo_" + n, NimbraValue::Function([ref, infoKey] {
                     if (Nimbra::NimbraDatayard* own = ref.Get()) {
                         const Nimbra::NimbraValue value = own->Get(infoKey);
                         const bool* shown = value.Get<bool>();
                         // A missing value or one that is not a bool counts as hidden, so the
                         // press then shows the info. From the initial false, the first press
                         // gives true and the second false again.
                         own->Set(infoKey, !(shown != nullptr && *shown));
                         own->ReservePropagate(false);
                     }
                     PlayDetailSound(false);
                 }));
    }
}

void DetailBattleHistoryPopupUI::CardInfo(const MatchInfoData::Player& playerInfo, const std::string& p)
{
    if (playerInfo.DeckData == nullptr)
        return;
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    const std::shared_ptr<RunningDeckData> deck = playerInfo.DeckData;
    Host::Ref<DetailBattleHistoryPopupUI> self = this;
    for (std::size_t i = 0; i < deck->Cards.size() && i < static_cast<std::size_t>(ReplayDeckKeys::MaxCards);
         ++i) {
        const std::shared_ptr<CardData>& card = deck->Cards[i];
        // An empty entry is skipped but keeps its number: with nothing at position 2, "Card_2" is
        // not set and the next card is still "Card_3".
        if (card == nullptr)
            continue;
        const std::string n = std::to_string(i);
        // CardLevels runs parallel to Cards. A card beyond its end is shown with level 0.
        const int32_t level = i < deck->CardLevels.size() ? deck->CardLevels[i] : 0;
        const std::string color = LobbyUtil::RarityColor(card->rarity);
        // A rarity without a colour publishes an empty value, not an empty string.
        node.Set(p + "CardRarityColor_" + n, color.empty() ? NimbraValue() : NimbraValue(color));
        node.Set(p + "Card_" + n, card->id);
        node.Set(p + "CardImage_" + n, card->image);
        node.Set(p + "CardRarity_" + n, std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
        node.Set(p + "CardLevel_" + n, level);
        node.Set(p + "IsMaxLevel_" + n, level >= DetailMaxCardLevel);
        // Id and level are copied into the function, and the shared deck is kept for the skills
        // that the unit detail applies.
        node.Set(p + "ShowDetailUnitInfo_" + n, NimbraValue::Function([self, deck, id = card->id, level] {
                     if (DetailBattleHistoryPopupUI* popup = self.Get())
                         popup->OnShowDetailUnitInfo(*deck, id, level);
                 }));
        // Only the first card decides the ace flag. The key has an underscore after the prefix, as
        // in "Enemy_IsActiveAce", unlike the other keys here.
        if (i == 0)
            node.Set(p + "_IsActiveAce", DetailEndsWithAce(card->id));
    }
}

// Turns the deck as played into one that can be copied, stores it for the button and publishes
// whether it is valid for the viewer. An invalid deck is stored as well, so a press can still
// reach DeckHandler with the flag false.
void DetailBattleHistoryPopupUI::CheckDeckCopy(const MatchInfoData::Player& player, bool isMine)
{
    if (player.DeckData == nullptr)
        return;
    const RunningDeckData& running = *player.DeckData;
    auto deck = std::make_shared<DeckData>();
    deck->Category = DetailCategory(running);
    // The list has to be created before cards can be added. Empty entries are left out and the
    // rest close up, so positions can differ from those in CardInfo.
    deck->Cards.emplace();
    for (const auto& card : running.Cards)
        if (card != nullptr)
            deck->Cards->push_back(card->id);
    deck->Skills.emplace();
    // Skills of the basic kind are not part of the copied deck; active and passive ones keep their
    // order.
    for (const auto& skill : running.Skills)
        if (skill != nullptr && skill->kind != CmdrSkillKind::basic)
            deck->Skills->push_back(skill->id);
    (isMine ? mDeckData : mEnemyDeckData) = deck;

    // Validity is judged against the viewer's current faction, with its ally data and shared
    // cards, not against the replay's player. Without a lobby, faction data or an account it stays
    // false.
    bool valid = false;
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (faction != nullptr && account != nullptr) {
        const auto shared = account->GetSharedCardUnitFactions(faction->Faction);
        valid = faction->IsValidDeckData(*deck, 0, account->GetAllyFactionData(faction->Faction), shared);
    }
    mDatayard->Set(isMine ? "EnableDeckCopy" : "EnableEnemyDeckCopy", valid);
}

void DetailBattleHistoryPopupUI::OnDeckCopyButton(bool isMine)
{
    const std::shared_ptr<DeckData>& deck = isMine ? mDeckData : mEnemyDeckData;
    // Null until CheckDeckCopy has prepared this side, which it does not do for a player without
    // deck data.
    if (deck == nullptr)
        return;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const Nimbra::NimbraValue flag = node != nullptr
                                         ? node->Get(isMine ? "EnableDeckCopy" : "EnableEnemyDeckCopy")
                                         : Nimbra::NimbraValue();
    // The flag is read back from the node; a missing or differently typed value counts as not
    // enabled. The handler is called in both cases and receives the flag.
    const bool* enabled = flag.Get<bool>();
    Host::SceneObject* widget = LobbyUtil::PressedWidgetObject();
    // The popup's own object stands in when no pressed widget is known.
    DeckHandler::OnDeckCopyButton(node, widget != nullptr ? widget : &Owner(), enabled != nullptr && *enabled,
                                  deck);
}

void DetailBattleHistoryPopupUI::OnShowDetailUnitInfo(const RunningDeckData& deck, const std::string& cardId,
                                                      int32_t cardLevel)
{
    OpenDetailUnit(deck, cardId, cardLevel, false);
}

// ---- DetailBattleHistoryPopupUI_2v2

DetailBattleHistoryPopupUI_2v2::DetailBattleHistoryPopupUI_2v2() = default;
// As with the 1v1 popup, a copy starts without a node and without players.
DetailBattleHistoryPopupUI_2v2::DetailBattleHistoryPopupUI_2v2(const DetailBattleHistoryPopupUI_2v2& other)
    : Cloneable(other)
{
}
DetailBattleHistoryPopupUI_2v2::~DetailBattleHistoryPopupUI_2v2() = default;

// The replay itself is not used: the players arrive already in display order and carry their
// decks. Their order matters, since position 0 fills "Player1", position 1 "Player2" and so on;
// entries after the fourth are not shown.
void DetailBattleHistoryPopupUI_2v2::Init(Nimbra::NimbraDatayard* parent,
                                          std::shared_ptr<const ReplayData> /*replayData*/,
                                          bool isShowDeckCopy,
                                          std::vector<MatchInfoData::Player> relavantPlayers)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    // Publishes the flag only; this popup prepares no deck for copying.
    node.Set("IsShowDeckCopy", isShowDeckCopy);
    mRelavantPlayers = std::move(relavantPlayers);
    for (std::size_t i = 0; i < 4 && i < mRelavantPlayers.size(); ++i)
        SetPlayerInfo(static_cast<int32_t>(i), mRelavantPlayers[i]);
    node.ReservePropagate(false);
}

void DetailBattleHistoryPopupUI_2v2::Close(bool immediate)
{
    PlayDetailSound(false);
    LUILayerBase::Close(immediate);
}

void DetailBattleHistoryPopupUI_2v2::SetPlayerInfo(int32_t index, const MatchInfoData::Player& player)
{
    // A missing child node leaves out this player alone, and the others are still filled.
    Nimbra::NimbraDatayard* card = mDatayard->FindDatayard("Player" + std::to_string(index + 1));
    if (card == nullptr)
        return;
    // Name, corps and commander are published before the deck is tested, so a player without deck
    // data still gets a filled card. The row's own method is used, which keeps the keys the same
    // in both places.
    BattleHistoryUnitUI::SetPlayerInfo(*card, player);
    if (player.DeckData == nullptr)
        return;
    const std::shared_ptr<RunningDeckData> deck = player.DeckData;
    for (std::size_t i = 0; i < deck->Cards.size() && i < static_cast<std::size_t>(ReplayDeckKeys::MaxCards);
         ++i) {
        const std::shared_ptr<CardData>& data = deck->Cards[i];
        if (data == nullptr)
            continue;
        // Card keys count from 1 here, so the first card is "PlayerCard_1", whereas the 1v1 popup
        // starts at 0. The active skills further down count from 0 in both popups.
        const std::string n = std::to_string(i + 1);
        const int32_t level = i < deck->CardLevels.size() ? deck->CardLevels[i] : 0;
        const std::string color = LobbyUtil::RarityColor(data->rarity);
        card->Set("CardRarityColor_" + n, color.empty() ? NimbraValue() : NimbraValue(color));
        card->Set("PlayerCard_" + n, data->id);
        card->Set("CardImage_" + n, data->image);
        card->Set("CardRarity_" + n, std::string(OstrelLib::LEnum<CardRarity>::ToString(data->rarity)));
        card->Set("CardLevel_" + n, level);
        // Needs the deck only, not the popup, so no Ref has to be checked at the press.
        card->Set("ShowDetailUnitInfo_" + n, NimbraValue::Function([deck, id = data->id, level] {
                      OpenDetailUnit(*deck, id, level, true);
                  }));
        // Each player has a node of its own, so the same key serves all four.
        if (i == 0)
            card->Set("Player_IsActiveAce", DetailEndsWithAce(data->id));
    }
    const auto actives = DetailSkillsOfKind(*deck, CmdrSkillKind::active);
    const int32_t level = player.FactionLevel;
    // Writes every slot as in the 1v1 popup; a slot without a skill gets an empty icon, and its
    // button does nothing.
    for (int32_t i = 0; i < ReplayDeckKeys::ActiveSlots; ++i) {
        const std::shared_ptr<CmdrSkillData> skill =
            i < static_cast<int32_t>(actives.size()) ? actives[static_cast<std::size_t>(i)] : nullptr;
        const std::string n = std::to_string(i);
        card->Set("ActiveSkillIcon_" + n, skill != nullptr ? NimbraValue(skill->icon) : NimbraValue());
        card->Set("ShowDetailActiveSkillInfo_" + n, NimbraValue::Function([deck, skill, level] {
                      ShowReplaySkillDetail(deck->Skills, skill, level);
                  }));
    }
}

}  // namespace Torka
