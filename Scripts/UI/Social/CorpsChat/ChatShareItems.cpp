/*
 * Builds the chat lines for shared decks and shared replays and answers their buttons.
 * MakeShareChatItem picks the class by the line's kind; the constructor then publishes texts,
 * numbers and callbacks under string keys that the item's template reads, and UpdateContent later
 * renews what can change. The replay kinds share a base that first settles from whose side the
 * match is shown; scores, result and profile buttons depend on that choice. Starting a replay also
 * runs through the base, while each kind reports its views to the server in its own way.
 */
#include "Scripts/UI/Social/CorpsChat/ChatShareItems.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleHistory/BattleHistoryUnitUI.h"
#include "Scripts/UI/BattleHistory/DetailBattleHistoryPopupUI.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Challenge/ChallengeTroopPopupUI.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Deck/CmdrSkillPopupUI.h"
#include "Scripts/UI/Deck/DeckHandler.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemKinds.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

namespace Torka {
namespace {

using Nimbra::NimbraValue;

// How long Playing() stays true after a view press, in seconds, so that a quick second press does
// not start the replay again.
constexpr double SharePlayingSeconds = 1.0;

// For text written by members: markup in it is escaped and shows as plain characters.
std::string SharePlain(const std::string& text)
{
    return Host::Label::EscapeMarkup(text);
}

// The member's text as plain text, or the default text when it is empty.
std::string ShareTextOr(const std::string& text, const std::string& key)
{
    // Only the member's own text is escaped; the default text is published as it was looked up.
    return text.empty() ? TextOrId(key) : SharePlain(text);
}

// True plays the first UI sound, false the second; without a layer manager there is no sound.
void ShareSound(bool first)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        first ? manager->PlayUISound1() : manager->PlayUISound2();
}

// The viewer's record of the lobby's current faction.
AccountFaction* ShareFactData()
{
    return LobbyUtil::LobbyOrCurrentFactionData();
}

// The faction record decides; without one the lobby's faction is used.
Faction ShareFaction()
{
    const AccountFaction* faction = ShareFactData();
    return faction != nullptr ? faction->Faction : LobbyUtil::LobbyFaction();
}

// The open lobby's corps id comes first, then the one in the faction record, else an empty id.
std::string ShareCorpsId()
{
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* faction = ShareFactData();
    return faction != nullptr ? faction->CorpsId : std::string();
}

std::string ShareFactionName(Faction faction)
{
    return std::string(OstrelLib::LEnum<Faction>::ToString(faction));
}

bool ShareEndsWith(std::string_view text, std::string_view tail)
{
    // The length is tested first: for a shorter text the unsigned subtraction would wrap around
    // and substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The card row of an id, an "_Ace" id read as its base card; none for an id the sheet does not know.
const CardData* ShareCard(const BattleDatasheet* sheet, const std::string& id)
{
    if (sheet == nullptr)
        return nullptr;
    // The full id is tried first, so a row of its own for an "_Ace" id wins. Only when there is
    // none are the last four characters cut off, which turns X_Ace into X.
    auto row = sheet->CardData.find(id);
    if (row == sheet->CardData.end() && ShareEndsWith(id, "_Ace"))
        row = sheet->CardData.find(id.substr(0, id.size() - 4));
    return row != sheet->CardData.end() ? row->second.get() : nullptr;
}

// Returns the owning pointer, because the button callbacks keep the skill beyond this call.
std::shared_ptr<CmdrSkillData> ShareSkill(const BattleDatasheet* sheet, const std::string& id)
{
    if (sheet == nullptr)
        return nullptr;
    const auto row = sheet->CmdrSkillData.find(id);
    return row != sheet->CmdrSkillData.end() ? row->second : nullptr;
}

// The 1-based display position of a profile button's argument (1 when it does not parse).
int32_t SharePosition(const std::string& text)
{
    int32_t position = 1;
    // The whole text must be a number that fits: "3" gives 3, while "3a", an empty text or an
    // overflow gives 1. A value such as "-2" does parse, so callers have to check the range
    // themselves.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    return error == std::errc() && end == text.data() + text.size() ? position : 1;
}

// Wraps a member function as a button callback. The item is captured as a bare pointer, so the
// callback is valid only while the item lives.
template <class Item> NimbraValue ShareAction(Item* item, void (Item::*action)())
{
    return NimbraValue::Function([item, action] { (item->*action)(); });
}

}  // namespace

// A deck line without a deck makes no item, and neither does any kind not listed here. The replay
// kinds are built even without a replay; their constructors then publish only the texts.
std::shared_ptr<ChatItem> MakeShareChatItem(ChatItemView& parent, const ChatLine& line)
{
    switch (line.Kind) {
    case CorpsChatType2::DeckShare:
        return line.Deck != nullptr ? std::make_shared<ChatDeckShare>(parent, line) : nullptr;
    case CorpsChatType2::ReplayShare:
        return std::make_shared<ChatReplayShare>(parent, line);
    case CorpsChatType2::FeaturedReplayShare:
        return std::make_shared<ChatFeaturedReplayShare>(parent, line);
    case CorpsChatType2::FeaturedReplaySelectBoost:
        return std::make_shared<ChatFeaturedReplaySelectBoost>(parent, line);
    default:
        return nullptr;
    }
}

// ---- ChatDeckShare

ChatDeckShare::ChatDeckShare(ChatItemView& parent, const ChatLine& line) : mDeckData(line.Deck)
{
    // The ally's record and the shared unit factions are read once here and kept; the copy checks
    // and the unit popup use them later.
    const std::shared_ptr<Account>& account = GetAccount();
    if (const AccountFaction* current = ShareFactData(); account != nullptr && current != nullptr) {
        mSharedCardUnitFactions = account->GetSharedCardUnitFactions(current->Faction);
        if (const AccountFaction* ally = account->GetAllyFactionData(current->Faction)) {
            // Looked up again in the account's map to get the owning pointer, which keeps the
            // ally's record alive as long as this item.
            const auto held = account->Factions.find(ally->Faction);
            if (held != account->Factions.end())
                mAllyFactData = held->second;
            mAllySharedCardUnitFactions = account->GetSharedCardUnitFactions(ally->Faction);
        }
    }
    Init(parent, Template);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    // The member's text goes first, then the default named by the line's own key, then the general
    // deck text.
    Publish("DeckDesc",
            ShareTextOr(line.Text, line.TextKey.empty() ? "Corps.Text.DeckShareDefaultText" : line.TextKey));
    Publish("DeckCopy", ShareAction(this, &ChatDeckShare::OnDeckCopyButton));
    Publish("UserName", SharePlain(line.Name));
    Publish("ShowProfileButtonPopup", NimbraValue::Function([this] { ShowProfileOnClickCorpsChat({}); }));
    if (mDeckData == nullptr)
        return;
    Publish("Category", mDeckData->Category);
    Publish("Faction", ShareFactionName(BattleUtil::GetCmdrFaction(mDeckData->Category)));
    SetCards();
    SetActiveSkill();
    SetPassiveSkill();

    // Unknown cards count as 0 MP and still as cards of the deck.
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    const std::vector<std::string> cards = mDeckData->Cards.value_or(std::vector<std::string>{});
    // Four cards, three of them costing 20, 33 and 40 and one unknown, give 93 / 4 = 23.25. An
    // empty deck gives 0.0 without a division.
    int32_t total = 0;
    for (const std::string& id : cards)
        if (const CardData* card = ShareCard(sheet, id))
            total += card->mpCost;
    const double average =
        cards.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(cards.size());
    char text[32];
    // Rounded before printing, so that halves go up: 23.25 becomes 232.5, then 233, and shows as
    // 23.3. The format alone can turn such a tie into 23.2.
    std::snprintf(text, sizeof(text), "%.1f", std::round(average * 10.0) / 10.0);
    const TorkaString* strings = String();
    Publish("AverageMp", strings != nullptr ? strings->ApplyDecimalSeparator(text) : std::string(text));
    UpdateContent();
}

// The slot number is the card's place in the deck. An unknown card in place 2 leaves slot 2
// unpublished, and the next card still goes to slot 3.
void ChatDeckShare::SetCards()
{
    if (mDeckData == nullptr || !mDeckData->Cards)
        return;
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    const std::vector<std::string>& cards = *mDeckData->Cards;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardData* card = ShareCard(sheet, cards[i]);
        if (card == nullptr)
            continue;
        const std::string n = std::to_string(i + 1);
        Publish("CardImage_" + n, card->image);
        Publish("CardRarity_" + n, std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
        // The id is copied into the callback, which runs long after this loop.
        Publish("ShowDetailUnitInfo_" + n,
                NimbraValue::Function([this, id = cards[i]] { OnShowDetailUnitInfo(id); }));
        // Only the first card decides the ace mark, read from its id and not from the card row.
        if (i == 0)
            Publish("IsActiveAce", ShareEndsWith(cards[i], "_Ace"));
    }
}

// Skills whose id contains "_A_" get their own count from 1, whatever other skills stand between
// them.
void ChatDeckShare::SetActiveSkill()
{
    if (mDeckData == nullptr || !mDeckData->Skills)
        return;
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    const std::shared_ptr<Account>& account = GetAccount();
    const std::shared_ptr<CmdrData> cmdr =
        account != nullptr ? account->GetCmdrData(mDeckData->Category) : nullptr;
    int32_t number = 0;
    for (const std::string& id : *mDeckData->Skills) {
        if (id.find("_A_") == std::string::npos)
            continue;
        // Counted before the lookup, so an unknown skill leaves its slot empty and the following
        // ones keep their numbers.
        const std::string n = std::to_string(++number);
        const std::shared_ptr<CmdrSkillData> skill = ShareSkill(sheet, id);
        if (skill == nullptr)
            continue;
        // The skill's line counts from 1, the query from 0. Without the viewer's record of this
        // commander the skill counts as not opened. The answer is stored in the callback, which is
        // why UpdateContent publishes the active skills again.
        const bool opened = cmdr != nullptr && cmdr->IsOpenedSkill(skill->line - 1, true);
        Publish("ActiveSkill_" + n, skill->id);
        Publish("ActiveSkillIcon_" + n, skill->icon);
        Publish("ShowDetailActiveSkillInfo_" + n,
                NimbraValue::Function([this, skill, opened] { OnShowDetailActiveSkillInfo(skill, opened); }));
    }
}

// Counts the "_P_" skills like the active ones, but a press unfolds the text within the line
// instead of opening a popup. UpdateContent does not call this, so a refresh does not fold up what
// the viewer has opened.
void ChatDeckShare::SetPassiveSkill()
{
    if (mDeckData == nullptr || !mDeckData->Skills)
        return;
    const BattleDatasheet* sheet = LoadedBattleDatasheet();
    int32_t number = 0;
    for (const std::string& id : *mDeckData->Skills) {
        if (id.find("_P_") == std::string::npos)
            continue;
        const int32_t own = ++number;
        const std::shared_ptr<CmdrSkillData> skill = ShareSkill(sheet, id);
        if (skill == nullptr)
            continue;
        const std::string n = std::to_string(own);
        Publish("PassiveSkill_" + n, skill->id);
        Publish("PassiveSkillIcon_" + n, skill->icon);
        Publish("PassiveSkillInfo_" + n, false);
        // The template passes the slot's number; a press without one toggles this slot.
        Publish("ShowDetailPassiveSkillInfo_" + n, NimbraValue::Function([this, own](const std::string& arg) {
                    // An argument that is not a number becomes slot 1 through SharePosition; only
                    // an empty one means this button's own slot.
                    int32_t slot = own;
                    if (!arg.empty())
                        slot = SharePosition(arg);
                    const std::string key = "PassiveSkillInfo_" + std::to_string(slot);
                    if (Nimbra::NimbraDatayard* node = Datayard()) {
                        const NimbraValue value = node->Get(key);
                        // The pointer leads into the local copy of the value, so it is used before
                        // that copy goes. A missing value or one that is not a bool reads as
                        // hidden, and the press shows the text.
                        const bool* shown = value.Get<bool>();
                        Publish(key, !(shown != nullptr && *shown));
                        node->ReservePropagate(false);
                    }
                    ShareSound(false);
                }));
    }
}

// Renews what depends on the clock or on the viewer's progress: the age of the line, the cards,
// the opened skills and whether the deck can be copied.
void ChatDeckShare::UpdateContent()
{
    if (mDeckData == nullptr)
        return;
    Publish("Time", ChatTimeLabel(SendTime(), OstrelLib::LDateTime::Now()));
    SetCards();
    SetActiveSkill();
    Publish("EnableDeckCopy", EnableDeckCopy() && EnableLendCopy());
}

// Tests the whole deck against the viewer's faction, which is read afresh on each call, with the
// ally's record and the shared factions kept from the constructor.
bool ChatDeckShare::EnableDeckCopy() const
{
    const AccountFaction* current = ShareFactData();
    return mDeckData != nullptr && current != nullptr &&
           current->IsValidDeckData(*mDeckData, 0, mAllyFactData.get(), mSharedCardUnitFactions);
}

// Looks only at the deck's last card. It passes when the viewer has that card, or when the ally
// has it and lend-lease is opened for both factions. A deck without a last card fails.
bool ChatDeckShare::EnableLendCopy() const
{
    const AccountFaction* current = ShareFactData();
    const std::optional<std::string> last =
        mDeckData != nullptr ? DeckHandler::LastCardId(*mDeckData) : std::nullopt;
    if (current == nullptr || !last)
        return false;
    if (current->HaveCard(*last, mSharedCardUnitFactions))
        return true;
    return mAllyFactData != nullptr && mAllyFactData->HaveCard(*last, mAllySharedCardUnitFactions) &&
           BattleUtil::IsLendLeaseOpened(mAllyFactData.get()) && BattleUtil::IsLendLeaseOpened(current);
}

// Repeats both tests behind the button's enabled state, one after the other, so that each failure
// gets its own message.
void ChatDeckShare::OnDeckCopyButton()
{
    if (mDeckData == nullptr || !EnableDeckCopy()) {
        LobbyUtil::ShowNotify(SystemMessageOrId("CantCopyDeck"), true);
        return;
    }
    if (!EnableLendCopy()) {
        LobbyUtil::ShowNotify(SystemMessageOrId("LendLeaseError_1"), true);
        return;
    }
    // The pressed widget is handed on as the place of the action; if none is known, the whole item
    // stands in for it.
    Host::SceneObject* widget = LobbyUtil::PressedWidgetObject();
    DeckHandler::OnDeckCopyButton(mParent != nullptr ? mParent->ItemsDatayard() : nullptr,
                                  widget != nullptr ? widget : ItemObj(), true, mDeckData);
}

void ChatDeckShare::OnShowDetailUnitInfo(const std::string& cardId)
{
    const AccountFaction* current = ShareFactData();
    const Faction faction = ShareFaction();
    int32_t level = current != nullptr ? current->GetCardInvenInfo(cardId, mSharedCardUnitFactions).Level : 0;
    const Faction prefix = BattleUtil::GetFactionPrefix(cardId);
    // A card counts as lent when its id names a faction and that faction is not the viewer's.
    // Cards without a faction take the normal path.
    const bool lendLease = prefix != Faction::none && prefix != faction;
    if (lendLease) {
        // A lent unit shows at most the viewer's faction level, and never below its rarity's start.
        const std::shared_ptr<Account>& account = GetAccount();
        level = account != nullptr ? account->GetCardInfo(cardId).Level : 0;
        const int32_t factionLevel = current != nullptr ? current->FactionLevel.Level : 1;
        if (factionLevel < level)
            level = factionLevel;
        // An ally card at level 9 with faction level 6 shows 6. With faction level 2 and a start
        // level of 3 it is first cut to 2 and then raised to 3.
        level = std::max(level, CardInvenInfo::GetCardStartLevel(cardId));
    }
    DetailInfoUnitUIParam param(DetailInfoUnitUIAccess::ChatDeckShare, cardId, level);
    if (lendLease) {
        param.Category.reset();
        param.IsAffectBySkill = false;
        param.IsLendleaseUnit = true;
        param.DisableAction = true;
    }
    DetailInfoUnitUI::Open(param.InitChatDeckShare());
}

// A skill not yet opened leads to the skill popup, an opened one to the detail view at the
// viewer's faction level, or at level 1 without a faction record.
void ChatDeckShare::OnShowDetailActiveSkillInfo(const std::shared_ptr<CmdrSkillData>& skill, bool opened)
{
    if (skill == nullptr)
        return;
    if (!opened) {
        CmdrSkillPopupUI::Open(Datayard(), skill);
        return;
    }
    const AccountFaction* current = ShareFactData();
    if (DetailInfoSkillUI* detail = DetailInfoSkillUI::Open())
        detail->Init(skill, current != nullptr ? current->FactionLevel.Level : 1, {}, true, false, false,
                     false);
}

// ---- ChatReplayItem

ChatReplayItem::ChatReplayItem(const ChatLine& line) : mMessage(line.Text), mReplayData(line.Replay)
{
    // Created even without a replay, so the subclasses can query it without a null check.
    mBattleRoomSetting = std::make_shared<BattleRoomSetting>(
        mReplayData != nullptr ? std::string_view(mReplayData->MatchInfo.Setting) : std::string_view(),
        GetGameData());
    // Stays null for matches that are not challenges; IsDefense and LobbyBgTitle rely on that
    // test.
    if (mBattleRoomSetting->IsChallenge())
        mChallengeData = mBattleRoomSetting->ChallengeData();
}

// Compares against a moment in the future, so nothing has to reset it: a press at 100.0 holds
// until 101.0.
bool ChatReplayItem::Playing() const
{
    return OstrelLib::LDateTime::PreciseNow() < mPlayingUntil;
}

bool ChatReplayItem::IsPlayable() const
{
    return mReplayData != nullptr && mReplayData->Playable();
}

// Fixes the side from which the match is shown. It must run before PublishScores, StartReplay and
// the profile buttons, which read the members set here.
void ChatReplayItem::SetupRelavant(int32_t relavantIndex)
{
    if (mReplayData == nullptr)
        return;
    const ReplayResult& result = mReplayData->ReplayResult;
    const auto count = static_cast<int32_t>(mReplayData->MatchInfo.Players.size());
    mRelavantPlayerIndex = relavantIndex;
    // The first half of the players is team 1, the second half the red team. Among four players,
    // indexes 0 and 1 are team 1, 2 and 3 red; among two, index 1 is red.
    mRelavantRedTeam = relavantIndex >= count / 2;
    // Score1 belongs to the first half, so for a red viewpoint the two scores change places.
    mRelavantMyScore = mRelavantRedTeam ? result.Score2 : result.Score1;
    mRelavantYourScore = mRelavantRedTeam ? result.Score1 : result.Score2;
    mRelavantPlayers = BattleHistoryUnitUI::SetupRelavantPlayer(*mReplayData, relavantIndex);
}

// Needs a replay and a preceding SetupRelavant; it does not check for either.
void ChatReplayItem::PublishScores(bool defenseRule)
{
    const ReplayResult& result = mReplayData->ReplayResult;
    Publish("PlayerScore", mRelavantMyScore);
    Publish("EnemyScore", mRelavantYourScore);
    std::string word;
    // Under the defense rule ModeValue alone decides and there is no draw. Otherwise the two
    // scores are compared: 2 to 1 is a win, 1 to 1 a draw.
    if (defenseRule)
        word = result.ModeValue == 5 ? "Win" : "Defeat";
    else
        word = mRelavantMyScore > mRelavantYourScore   ? "Win"
               : mRelavantMyScore < mRelavantYourScore ? "Defeat"
                                                       : "Draw";
    Publish("Result", word);
    Publish("ChangeScore",
            OstrelLib::LExtenstion::ToSignString(mRelavantRedTeam ? result.MatchPoint2 : result.MatchPoint1));
}

// Tries the challenge title if asked to, then the league title of the arena, and last the plain
// arena number. It reads mReplayData unchecked, so a replay must be present.
std::string ChatReplayItem::LobbyBgTitle(bool withChallenge) const
{
    if (withChallenge && mBattleRoomSetting != nullptr && mBattleRoomSetting->IsChallenge())
        return ChallengeUtil::GetChallengeModeTitle(mChallengeData != nullptr ? mChallengeData->mode
                                                                              : ChallengeMode::none);
    const ArenaType arena = mReplayData->MatchInfo.ArenaNum;
    if (const auto& data = GetGameData()) {
        const auto row = data->ArenaData.find(arena);
        if (row != data->ArenaData.end() && row->second != nullptr &&
            row->second->leagueLevel != LeagueLevel::none)
            return TextOrId("SeasonRank." +
                            std::string(OstrelLib::LEnum<LeagueLevel>::ToString(row->second->leagueLevel)) +
                            ".Title");
    }
    return SystemTextOrId("Arena") + " " + std::to_string(static_cast<int32_t>(arena));
}

// Returns true only when a simulator is running. An exception shows the generic error, a null
// simulator shows nothing; in both cases the caller has to undo its own preparations.
bool ChatReplayItem::StartReplay(std::function<void()> onLoadComplete, bool withChallengeTitle)
{
    Simulator* simulator = nullptr;
    try {
        simulator = Simulator::StartReplay(mReplayData, mRelavantPlayerIndex,
                                           ReplayViewType::CorpsFeaturedReplay, std::move(onLoadComplete));
    } catch (const std::exception&) {
        LobbyUtil::ShowGenericError();
        return false;
    }
    if (simulator == nullptr)
        return false;
    // The battle tab takes over map and title of the replay only after a successful start, because
    // the map index comes from the running simulator.
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (BattleUI* tab = lobby->GetTab<BattleUI>())
            tab->TemporarilyOverrideLobbyBgMap(simulator->Renderer().MapIndex,
                                               LobbyBgTitle(withChallengeTitle));
    return true;
}

void ChatReplayItem::OnShowProfileButton(const std::string& position)
{
    if (mReplayData == nullptr)
        return;
    // The template counts positions from 1, the list from 0. The list is in display order as
    // SetupRelavant arranged it, not in the order of the match. Without a replay or with a
    // position outside the list the press does nothing.
    const int32_t index = SharePosition(position) - 1;
    if (index < 0 || index >= static_cast<int32_t>(mRelavantPlayers.size()))
        return;
    const MatchInfoData::Player player = mRelavantPlayers[static_cast<std::size_t>(index)];
    // The computer opponent of a challenge has no profile to show.
    if (player.AccountId == SharedConst::ChallengeAIId)
        return;
    ShareSound(true);
    Nimbra::NimbraDatayard* node = Datayard();
    ProfileUI::ShowProfileTooltip(mParent != nullptr ? mParent->ItemsDatayard() : node, node,
                                  player.AccountId, player.UserName, player.CmdrFaction(), "", false);
}

// ---- ChatReplayShare

ChatReplayShare::ChatReplayShare(ChatItemView& parent, const ChatLine& line)
    : ChatReplayItem(line), mViewCount(line.ViewCount)
{
    // The template is chosen by team size before anything is published, since the published values
    // belong to the item that Init creates.
    Init(parent, mBattleRoomSetting->IsTeamPlay() ? Template2v2 : Template);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("ReplayDesc", ShareTextOr(mMessage, "Replay.CorpsShare.Desc"));
    Publish("UserName", SharePlain(line.Name));
    Publish("ViewCount", mViewCount);
    // Without a replay the line still shows name, text and view count, and UpdateContent hides the
    // view button.
    if (mReplayData == nullptr) {
        UpdateContent();
        return;
    }
    const auto& players = mReplayData->MatchInfo.Players;
    // The match is shown from the side of a player chosen by the viewer's faction, so two viewers
    // can see the same replay from opposite sides.
    SetupRelavant(BattleHistoryUnitUI::FindRelavantPlayerIndex(players, ShareFaction()));

    if (mBattleRoomSetting->IsTeamPlay()) {
        // The template holds one card per display position.
        if (Nimbra::NimbraDatayard* node = Datayard())
            for (std::size_t i = 0; i < 4 && i < mRelavantPlayers.size(); ++i)
                if (Nimbra::NimbraDatayard* card = node->FindDatayard("Player" + std::to_string(i + 1)))
                    BattleHistoryUnitUI::SetPlayerInfo(*card, mRelavantPlayers[i]);
    } else {
        const ReplayResult& result = mReplayData->ReplayResult;
        for (std::size_t i = 0; i < players.size(); ++i) {
            const MatchInfoData::Player& player = players[i];
            // The loop runs in match order while the keys follow the viewpoint. With viewpoint
            // index 1, players[0] fills the Enemy keys with Score1 and players[1] the Player keys
            // with Score2, which agrees with what PublishScores sets later.
            const std::string p = static_cast<int32_t>(i) == mRelavantPlayerIndex ? "Player" : "Enemy";
            // Both signs are required, the missing name and the AI account id; a named player
            // keeps the name.
            const bool challengeAI =
                player.UserName.empty() && player.AccountId == SharedConst::ChallengeAIId;
            Publish(p + "Name",
                    challengeAI ? TextOrId("Challenge.Defense.EnemyName") : SharePlain(player.UserName));
            Publish(p + "FactionLevel", player.FactionLevel);
            Publish(p + "CorpsName",
                    player.CorpsName.empty() ? TextOrId("Corps.Text.NoCorps") : SharePlain(player.CorpsName));
            Publish(p + "CorpsBadge", CorpsUtil::GetBadgeImage(player.CorpsBadge));
            Publish(p + "Category", player.CmdrCategory());
            Publish(p + "Faction", ShareFactionName(player.CmdrFaction()));
            Publish(p + "SkillScore", player.SkillScore);
            Publish(p + "Score", i == 0 ? result.Score1 : result.Score2);
        }
    }

    Publish("IsReplayMode", true);
    Publish("ViewButton", ShareAction(this, &ChatReplayShare::OnViewButton));
    Publish("ShowProfileButtonPopup",
            NimbraValue::Function([this](const std::string& arg) { OnShowProfileButton(arg); }));
    Publish("ChallengeStageStep", mReplayData->ReplayResult.ModeValue);
    Publish("IsChallenge", mBattleRoomSetting->IsChallenge());
    Publish("IsFriendly", mBattleRoomSetting->IsFriendlyBattle());
    Publish("IsTeamPlay", mBattleRoomSetting->IsTeamPlay());
    Publish("IsDefenseMode", IsDefense());
    if (mChallengeData != nullptr) {
        std::string mode(OstrelLib::LEnum<ChallengeMode>::ToString(mChallengeData->mode));
        // Only the first letter is raised. The cast is needed because toupper is undefined for
        // negative char values.
        if (!mode.empty())
            mode[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mode[0])));
        Publish("ChallengeMode", mode);
    }
    Publish("ShowDetailInfoPopup", ShareAction(this, &ChatReplayShare::OnShowDetailInfoPopup));
    PublishScores(IsDefense());
    UpdateContent();
}

// True only for a challenge in defense mode; without challenge data the score comparison applies.
bool ChatReplayShare::IsDefense() const
{
    return mChallengeData != nullptr && mChallengeData->mode == ChallengeMode::defense;
}

void ChatReplayShare::UpdateContent()
{
    Publish("BattleFinishedTime", ChatTimeLabel(SendTime(), OstrelLib::LDateTime::Now()));
    Publish("IsShowButton", IsPlayable());
}

// Sets the count instead of adding to it, so a later number from the server simply replaces the
// one raised locally.
void ChatReplayShare::UpdateViewCount(int32_t count)
{
    mViewCount = count;
    Publish("ViewCount", mViewCount);
    if (Nimbra::NimbraDatayard* node = Datayard())
        node->ReservePropagate(false);
}

void ChatReplayShare::OnViewButton()
{
    if (mReplayData == nullptr || Playing())
        return;
    // Set before the start, so a second press during a slow start is already refused.
    mPlayingUntil = OstrelLib::LDateTime::PreciseNow() + SharePlayingSeconds;
    ShareSound(true);
    // A replay that did not start is neither reported nor counted.
    if (!StartReplay({}, true))
        return;
    if (ServerComm* comm = GetServerComm()) {
        C_ReplayView request;
        // Corps id and send time together tell the server which chat line was viewed.
        request.CorpsId = ShareCorpsId();
        request.ChatTime = SendTime();
        comm->Send<S_ReplayView>("ReplayView", request, {});
    }
    // Shown before the server's push confirms it.
    UpdateViewCount(mViewCount + 1);
}

// Three popups for three kinds of match: team play is tested first, then defense, which shows the
// troops of the viewpoint player, and everything else gets the normal battle details.
void ChatReplayShare::OnShowDetailInfoPopup()
{
    if (mReplayData == nullptr)
        return;
    ShareSound(true);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    if (mBattleRoomSetting->IsTeamPlay()) {
        if (auto* popup = manager->AddLayer<DetailBattleHistoryPopupUI_2v2>(
                DetailBattleHistoryPopupUI_2v2::TemplateName))
            popup->Init(Datayard(), mReplayData, false, mRelavantPlayers);
        return;
    }
    if (IsDefense()) {
        const auto& players = mReplayData->MatchInfo.Players;
        // The cast turns a negative index into a very large one, so this single test covers both
        // ends.
        if (static_cast<std::size_t>(mRelavantPlayerIndex) >= players.size())
            return;
        const MatchInfoData::Player& player = players[static_cast<std::size_t>(mRelavantPlayerIndex)];
        if (auto* popup = manager->AddLayer<ChallengeTroopPopupUI>("Challenge_Troop_Popup"))
            popup->Init(Datayard(), player.DeckData, player.FactionLevel, true);
        return;
    }
    if (auto* popup = manager->AddLayer<DetailBattleHistoryPopupUI>(DetailBattleHistoryPopupUI::TemplateName))
        popup->Init(Datayard(), mReplayData, true, mRelavantPlayerIndex);
}

// ---- ChatFeaturedReplayShare

ChatFeaturedReplayShare::ChatFeaturedReplayShare(ChatItemView& parent, const ChatLine& line,
                                                 const char* templateName)
    : ChatReplayItem(line), mWinnerIndex(line.Winner == 1 ? 1 : 0)
{
    // The part shared with the select-boost line, which has a template of its own. The match is
    // shown from the winner's side, and any Winner other than 1 means index 0.
    Init(parent, templateName);
    SetBasicInfo(line.AccountId, line.Name, line.SendTime, line.Kind);
    Publish("UserName", SharePlain(line.Name));
    SetupRelavant(mWinnerIndex);
}

// The buttons common to both featured kinds; called only when there is a replay.
void ChatFeaturedReplayShare::PublishActions()
{
    Publish("IsReplayMode", true);
    Publish("ViewButton", ShareAction(this, &ChatFeaturedReplayShare::OnViewButton));
    Publish("ShowProfileButtonPopup",
            NimbraValue::Function([this](const std::string& arg) { OnShowProfileButton(arg); }));
    Publish("ShowDetailInfoPopup", ShareAction(this, &ChatFeaturedReplayShare::OnShowDetailInfoPopup));
}

ChatFeaturedReplayShare::ChatFeaturedReplayShare(ChatItemView& parent, const ChatLine& line)
    : ChatFeaturedReplayShare(parent, line, Template)
{
    Publish("ReplayDesc", ShareTextOr(mMessage, "Replay.CorpsShare.Desc"));
    if (mReplayData == nullptr) {
        UpdateContent();
        return;
    }
    const auto& players = mReplayData->MatchInfo.Players;
    const ReplayResult& result = mReplayData->ReplayResult;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const MatchInfoData::Player& player = players[i];
        // The winner fills the Player keys and the opponent the Enemy keys, while each score still
        // follows the match order.
        const std::string p = static_cast<int32_t>(i) == mRelavantPlayerIndex ? "Player" : "Enemy";
        Publish(p + "Name", SharePlain(player.UserName));
        Publish(p + "FactionLevel", player.FactionLevel);
        Publish(p + "CorpsName",
                player.CorpsName.empty() ? TextOrId("Corps.Text.NoCorps") : SharePlain(player.CorpsName));
        Publish(p + "CorpsBadge", CorpsUtil::GetBadgeImage(player.CorpsBadge));
        Publish(p + "Category", player.CmdrCategory());
        Publish(p + "Faction", ShareFactionName(player.CmdrFaction()));
        Publish(p + "SkillScore", player.SkillScore);
        Publish(p + "Score", i == 0 ? result.Score1 : result.Score2);
    }
    PublishActions();
    // These flags are fixed here and not read from the room setting, and the result below is
    // decided by comparing the scores.
    Publish("IsChallenge", false);
    Publish("IsFriendly", false);
    Publish("IsTeamPlay", false);
    Publish("IsDefenseMode", false);
    PublishScores(false);
    UpdateContent();
}

// The finish time is published empty, so a featured line shows no age.
void ChatFeaturedReplayShare::UpdateContent()
{
    Publish("BattleFinishedTime", std::string());
    Publish("IsShowButton", IsPlayable());
}

void ChatFeaturedReplayShare::OnViewButton()
{
    if (mReplayData == nullptr)
        return;
    // Unlike the normal replay line, a press on a replay that cannot be played is answered with a
    // message.
    if (!IsPlayable()) {
        LobbyUtil::ShowNotify(TextOrId("Replay.Play.CantShow"), true);
        return;
    }
    if (Playing())
        return;
    mPlayingUntil = OstrelLib::LDateTime::PreciseNow() + SharePlayingSeconds;
    LobbyFunc::BlockUI(3.0f);  // the wait label after 3 s
    ShareSound(true);
    // The view is reported before the start, so it counts even if the replay then fails to start.
    if (ServerComm* comm = GetServerComm()) {
        C_FeaturedReplayViewCount request;
        request.ViewsFieldHash = FeaturedReplayUtil::GetViewsFieldHash(mReplayData->OriginalData);
        request.IsTeam = false;
        request.Faction = ShareFaction();
        comm->Send<S_FeaturedReplayViewCount>("ReplayFeaturedIncrementViews", request, {});
    }
    // The block set above is lifted exactly where the attempt ends: by the load callback after a
    // successful start, or here after a failed one.
    if (!StartReplay([] { LobbyFunc::UnblockUI(); }, false))
        LobbyFunc::UnblockUI();
}

// Stays shut for the second after a view press, so that no popup opens over a replay that is just
// starting.
void ChatFeaturedReplayShare::OnShowDetailInfoPopup()
{
    if (mReplayData == nullptr || Playing())
        return;
    ShareSound(true);
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (auto* popup =
                manager->AddLayer<DetailBattleHistoryPopupUI>(DetailBattleHistoryPopupUI::TemplateName))
            popup->InitFeaturedReplay(Datayard(), mReplayData, mWinnerIndex);
}

// ---- ChatFeaturedReplaySelectBoost

ChatFeaturedReplaySelectBoost::ChatFeaturedReplaySelectBoost(ChatItemView& parent, const ChatLine& line)
    : ChatFeaturedReplayShare(parent, line, Template)
{
    // This kind shows its text under another key and publishes no player data or scores, since it
    // goes through the shared constructor only.
    Publish("ChatMessage", ShareTextOr(mMessage, "Replay.CorpsShare.Desc"));
    if (mReplayData != nullptr)
        PublishActions();
    // Inside a constructor a virtual call reaches only the class being built, so this class calls
    // its own version itself.
    UpdateContent();
}

// Only the view button can change here; the line has no finish time to publish.
void ChatFeaturedReplaySelectBoost::UpdateContent()
{
    Publish("IsShowButton", IsPlayable());
}

}  // namespace Torka
