// The corps chat's share items: a deck's slots, average MP and lend-lease copy rule; a replay's result
// from its relevant side; the view button's one-second guard and the view count shown at once; a
// featured replay that cannot play; a replay that did not decode.
#include "UI/Hud/ShellHudFixture.h"
#include "UI/Social/ChatItemFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Social/CorpsChat/ChatShareItems.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChatLine;
using Torka::CorpsChatType2;
using Torka::Faction;
using Torka::MatchInfoData;

// A missing key or a value of another type gives a marker text, so a comparison fails with
// something readable instead of reading through null.
std::string ShareText(const Torka::ChatItem& item, const std::string& key)
{
    const Nimbra::NimbraValue value = item.Datayard()->Get(key);
    return value.Text() != nullptr ? *value.Text() : "<not text>";
}

// A key that is missing and one that holds false read the same here.
bool ShareFlag(const Torka::ChatItem& item, const std::string& key)
{
    const Nimbra::NimbraValue value = item.Datayard()->Get(key);
    return value.Get<bool>() != nullptr && *value.Get<bool>();
}

// The fallback of -999 is a number that no test expects, so a missing count cannot pass for a real
// one.
int32_t ShareNumber(const Torka::ChatItem& item, const std::string& key)
{
    const Nimbra::NimbraValue value = item.Datayard()->Get(key);
    return value.Get<int32_t>() != nullptr ? *value.Get<int32_t>() : -999;
}

bool ShareHasAction(const Torka::ChatItem& item, const std::string& key)
{
    return item.Datayard()->Get(key).AsCallable() != nullptr;
}

// The item's own node holds the key (not one up its chain).
bool ShareOwns(const Torka::ChatItem& item, const std::string& key)
{
    // Asks the node's own items, because Get also answers with a value found further up the chain.
    return item.Datayard()->Data()->GetItems().contains(key);
}

void SharePress(const Torka::ChatItem& item, const std::string& key)
{
    const Nimbra::NimbraCallable* call = item.Datayard()->Get(key).AsCallable();
    // The assertion leaves only this helper, not the test that called it; the failure is still
    // recorded, with the key.
    ASSERT_NE(call, nullptr) << key;
    std::vector<Nimbra::NimbraValue> args;
    call->Invoke(args);
}

// The requests the client sends while the recorder lives.
class ShareSentRecorder
{
public:
    ShareSentRecorder()
    {
        mHandle =
            Torka::ServerComm::OnSending().Add([this](const std::string& path, const std::any& request) {
                paths.push_back(path);
                // SentRecord gives null for a request of another type. Every request thus adds its
                // path, but only view requests add a record.
                if (const auto* view = Torka::ServerComm::SentRecord<Torka::C_ReplayView>(request))
                    views.push_back(*view);
            });
    }
    // The handler writes into this object through the captured pointer, so it has to be taken out
    // before the object is gone.
    ~ShareSentRecorder() { Torka::ServerComm::OnSending().Remove(mHandle); }
    // A copy would hold the same token and remove the handler of the original, while the handler
    // still wrote to the original.
    ShareSentRecorder(const ShareSentRecorder&) = delete;
    ShareSentRecorder& operator=(const ShareSentRecorder&) = delete;

    std::vector<std::string> paths;
    std::vector<Torka::C_ReplayView> views;

private:
    // Names the handler in the sending event; the destructor needs it to remove that one and no
    // other.
    OstrelLib::LEvent<const std::string&, const std::any&>::Token mHandle{};
};

// ---- the deck share, over battle tables of its own: cards "US_C1".."US_C8" of 1..8 MP and an allied card

class ChatDeckShareTest : public ChatItemFixture
{
protected:
    void SetUp() override
    {
        ChatItemFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        SetCmdrCategories({std::pair{"US_Cmdr", Faction::US}});
        auto& data = *Torka::GetGameData();
        // The ally is asked from the game rules and the card id is built from its name, so the
        // card carries the prefix of that faction whichever it is.
        ally = Torka::BattleUtil::GetAllyFaction(Faction::US);
        allyCard = std::string(OstrelLib::LEnum<Faction>::ToString(ally)) + "_Lent";
        for (int i = 1; i <= 8; ++i)
            AddCard("US_C" + std::to_string(i), i);
        AddCard(allyCard, 4);
        // Lend-lease opens at arena 2 of a faction. The copy test sets the arenas to 1 or 2 to
        // stand on either side of this.
        auto row = std::make_shared<Torka::ContentsOpenData>();
        row->category = Torka::ContentsOpenCategory::lendLease;
        row->openCondition = Torka::ContentsOpenCondition::factionArena;
        row->openConditionValue = 2;
        data.ContentsOpenData[row->KeySelect()] = row;

        account = std::make_shared<Torka::Account>();
        account->Id = "ME00000000";
        // The account has both factions, each starting without the ally's card, so a test can
        // decide which side holds it.
        us = Torka::AccountFaction::Create(Faction::US, 0);
        us->CreateCmdrData("US_Cmdr");
        account->Factions[Faction::US] = us;
        allied = Torka::AccountFaction::Create(ally, 0);
        account->Factions[ally] = allied;
        Torka::SetAccount(account);
        // A US commander is the current choice, which makes US the side the deck is copied for and
        // the other faction the lender.
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
    }
    void AddCard(const std::string& id, int32_t mp)
    {
        auto card = std::make_shared<Torka::CardData>();
        card->id = id;
        card->mpCost = mp;
        // The image is named after the card, so a test can tell from a slot's image which card
        // filled it.
        card->image = "img_" + id;
        Torka::GetGameData()->BattleDatasheet->CardData[id] = card;
    }
    // A share line whose own text is left empty. TextKey is set instead, and the shown description
    // comes from it.
    static ChatLine DeckLine(std::vector<std::string> cards)
    {
        ChatLine line;
        line.Kind = CorpsChatType2::DeckShare;
        line.SendTime = OstrelLib::LDateTime::Now();
        line.AccountId = "A000000001";
        line.Name = "Ann";
        line.TextKey = "Corps.Text.DeckShareDefaultText";
        line.Deck = std::make_shared<Torka::DeckData>();
        line.Deck->Category = "US_Cmdr";
        line.Deck->Cards = std::move(cards);
        // The skills are present but empty, which is not the same as a deck without them.
        line.Deck->Skills.emplace();
        return line;
    }

    Faction ally = Faction::none;
    std::string allyCard;
    std::shared_ptr<Torka::Account> account;
    std::shared_ptr<Torka::AccountFaction> us;
    std::shared_ptr<Torka::AccountFaction> allied;
};

TEST_F(ChatDeckShareTest, AnUnknownCardLeavesItsSlotEmptyAndCountsAsZeroMpOfEight)
{
    // 2 + 3 + 5 + 6 + 7 + 8 + 1 = 32 MP over eight cards: 4.0 (over the seven known ones it would be 4.6).
    auto item = Torka::MakeShareChatItem(
        view, DeckLine({"US_C2", "US_C3", "US_Gone", "US_C5", "US_C6", "US_C7", "US_C8", "US_C1"}));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ShareText(*item, "AverageMp"), "4.0");
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(ShareHasAction(*item, "ShowDetailUnitInfo_" + std::to_string(i)), i != 3) << i;
    // The slots count from 1 and keep the order of the deck: the second card given is US_C3. The
    // unknown third card does not move the others up.
    EXPECT_EQ(ShareText(*item, "CardImage_2"), "img_US_C3");
    EXPECT_EQ(ShareText(*item, "DeckDesc"), "Check out my deck!");
    EXPECT_EQ(ShareText(*item, "Category"), "US_Cmdr");
    // Neither the line nor the deck names a faction; it comes from the deck's commander category.
    EXPECT_EQ(ShareText(*item, "Faction"), "US");
}

TEST_F(ChatDeckShareTest, ALendLeaseCopyNeedsTheAlliedCardAndLendLeaseOpenForBothFactions)
{
    // Who holds the allied card, the arena of each faction, and whether the deck may then be
    // copied.
    struct Case
    {
        bool ownHas, allyHas;
        int32_t ownArena, allyArena;
        bool copies;
    };
    const Case cases[] = {
        {true, false, 0, 0, true},   // the viewer's own card
        {false, true, 2, 2, true},   // lent: both factions have lend-lease open
        {false, true, 1, 2, false},  // not open for the current faction
        {false, true, 2, 1, false},  // not open for the allied faction
        {false, false, 2, 2, false},
    };
    const Torka::CardInvenInfo held{1, 1};
    for (const Case& c : cases) {
        // The cases share one account, so the cards of the case before must go first, or a held
        // card would allow every later copy.
        us->CardInven.clear();
        allied->CardInven.clear();
        if (c.ownHas)
            us->SetCardInvenInfo(allyCard, held);
        if (c.allyHas)
            allied->SetCardInvenInfo(allyCard, held);
        us->ArenaNum = static_cast<Torka::ArenaType>(c.ownArena);
        allied->ArenaNum = static_cast<Torka::ArenaType>(c.allyArena);
        // A new item for each case, made after the account has been set up for it. Seven cards are
        // neutral to the rule, so the eighth decides.
        Torka::ChatDeckShare item(
            view, DeckLine({"US_C1", "US_C2", "US_C3", "US_C4", "US_C5", "US_C6", "US_C7", allyCard}));
        EXPECT_EQ(item.EnableLendCopy(), c.copies)
            << c.ownHas << c.allyHas << " arenas " << c.ownArena << "/" << c.allyArena;
    }
}

TEST_F(ChatDeckShareTest, ADeckThatDoesNotCopyIsRefusedWithItsNotice)
{
    // Two cards do not make a full deck of eight.
    Torka::ChatDeckShare item(view, DeckLine({"US_C1", "US_C2"}));
    EXPECT_FALSE(ShareFlag(item, "EnableDeckCopy"));
    ShareSentRecorder sent;
    // The action stays bound although the flag is off, so a press can answer with the reason.
    SharePress(item, "DeckCopy");
    ASSERT_FALSE(Torka::LobbyShell::Calls().empty());
    EXPECT_EQ(Torka::LobbyShell::Calls().back(),
              "ShowNotify: " + Torka::SystemMessageOrId("CantCopyDeck") + " [fail]");
    // The refusal happens on the client; no request goes out.
    EXPECT_TRUE(sent.paths.empty());
}

// ---- the replay items, over the project's game data and one recorded AI battle

class ChatReplayShareTest : public ShellHudFixture
{
protected:
    void SetUp() override
    {
        ShellHudFixture::SetUp();
        // A copy, because a test adds a challenge to the game data and the other tests must not
        // see it.
        Torka::SetGameData(Torka::Test::GameDataCopy());
        ASSERT_TRUE(UseProjectStrings());
        // A fixed clock moves only when Wait advances it, so the one second guard of the view
        // button can be tested exactly.
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 5, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        // The view request carries the corps of the account, and the test compares it with this
        // id.
        Torka::GetAccount()->Factions[Faction::US]->CorpsId = "1000001";
        Host::SceneObject& scrollObject = world->GetScene().CreateObject("ChatScroll");
        // The items get a node and a container inside a scroll area with a clip region, as they
        // would have in the chat.
        scrollObject.AddComponent<Host::ScrollArea>().ClipRegion = {0, 0, 400, 200};
        Host::SceneObject& anchor = world->GetScene().CreateObject("Anchor", &scrollObject);
        Host::SceneObject& nodeObject = world->GetScene().CreateObject("ChatNode", &scrollObject);
        chat.node = &Nimbra::NimbraDatayard::Install(nodeObject, Torka::NimbraRoot());
        chat.container = &anchor.GetTransform();
    }
    void TearDown() override
    {
        ShellHudFixture::TearDown();
        // The clock source is global, so it is given back for the tests that follow. This comes
        // after the base teardown, which thus still runs on the fixed clock.
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }
    static ChatLine Line(CorpsChatType2 kind, std::shared_ptr<Torka::ReplayData> replay)
    {
        ChatLine line;
        line.Kind = kind;
        line.SendTime = 1234.5;
        line.AccountId = "A000000001";
        line.Name = "Ann";
        line.Text = "Great game";
        line.ViewCount = 3;
        line.Replay = std::move(replay);
        return line;
    }
    static std::shared_ptr<Torka::ReplayData> Recorded()
    {
        // A copy for each caller, because one test changes the hash of its replay and the shared
        // recording must stay whole.
        return std::make_shared<Torka::ReplayData>(*Replay());
    }
    // The commander's category and faction are set as well as the name, since the relevant side is
    // found by faction.
    static MatchInfoData::Player Player(const std::string& id, const char* category, Faction faction)
    {
        MatchInfoData::Player player;
        player.AccountId = id;
        player.UserName = "Name " + id;
        player.DeckData = std::make_shared<Torka::RunningDeckData>();
        player.DeckData->CmdrData = std::make_shared<Torka::CmdrCategoryData>();
        player.DeckData->CmdrData->category = category;
        player.DeckData->CmdrData->faction = faction;
        return player;
    }
    void Wait(double seconds)
    {
        // The clock counts in ticks: 0.5 seconds are half of TicksPerSecond.
        time->Advance(
            static_cast<int64_t>(seconds * static_cast<double>(OstrelLib::DateTime::TicksPerSecond)));
    }

    ChatTestView chat;
    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
};

TEST_F(ChatReplayShareTest, TheResultAndScoreChangeAreThoseOfTheRelevantSide)
{
    // The challenge is found through the id in the match setting. Its defense mode is what changes
    // the way the result is judged in the last two cases.
    auto challenge = std::make_shared<Torka::ChallengeData>();
    challenge->id = "ch_share_defense";
    challenge->mode = Torka::ChallengeMode::defense;
    Torka::GetGameData()->ChallengeData[challenge->id] = challenge;
    const auto us = Player("P000000001", "US_Hartley", Faction::US);
    const auto ge = Player("P000000002", "GE_Cmdr", Faction::GE);
    struct Case
    {
        std::vector<MatchInfoData::Player> players;
        std::string setting;
        int32_t score1, score2, modeValue;
        std::string result, change;
    };
    // The relevant player is the one of the lobby's faction (US); MatchPoint1 +12, MatchPoint2 -9.
    const Case cases[] = {
        {{us, ge}, "", 2, 1, 0, "Win", "+12"},
        {{ge, us}, "", 2, 1, 0, "Defeat", "-9"},
        {{us, ge}, "", 1, 1, 0, "Draw", "+12"},
        {{us, ge}, "type|challenge|id|ch_share_defense", 0, 3, 5, "Win", "+12"},
        {{us, ge}, "type|challenge|id|ch_share_defense", 3, 0, 4, "Defeat", "+12"},
    };
    for (const Case& c : cases) {
        auto replay = std::make_shared<Torka::ReplayData>();
        replay->MatchInfo.Players = c.players;
        replay->MatchInfo.Setting = c.setting;
        // In order: the two scores, the two changes of match points, a value left at 0, and the
        // mode value. The changes have different signs, so taking the wrong side cannot go
        // unnoticed.
        replay->ReplayResult = {c.score1, c.score2, 12, -9, 0, c.modeValue};
        Torka::ChatReplayShare item(chat, Line(CorpsChatType2::ReplayShare, replay));
        // Player, score and setting together name the case in a failure message.
        const std::string what = c.players.front().AccountId + " " + std::to_string(c.score1) + ":" +
                                 std::to_string(c.score2) + " " + c.setting;
        EXPECT_EQ(ShareText(item, "Result"), c.result) << what;
        EXPECT_EQ(ShareText(item, "ChangeScore"), c.change) << what;
        // The same name whether the US player is listed first or second.
        EXPECT_EQ(ShareText(item, "PlayerName"), "Name P000000001") << what;
        EXPECT_EQ(ShareText(item, "ReplayDesc"), "Great game") << what;
    }
}

TEST_F(ChatReplayShareTest, A2v2ReplayBindsItsPlayersByDisplayPosition)
{
    auto replay = std::make_shared<Torka::ReplayData>();
    // The players of the other faction come first in the list. The display starts with the side of
    // the lobby's faction, so its first position takes the third player of the list.
    replay->MatchInfo.Players = {
        Player("P000000003", "GE_Cmdr", Faction::GE), Player("P000000004", "GE_Cmdr", Faction::GE),
        Player("P000000001", "US_Hartley", Faction::US), Player("P000000002", "US_Hartley", Faction::US)};
    replay->MatchInfo.Setting = "type|2vs2";
    auto item = Torka::MakeShareChatItem(chat, Line(CorpsChatType2::ReplayShare, replay));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(ShareFlag(*item, "IsTeamPlay"));
    const std::vector<std::string> shown = {"P000000001", "P000000002", "P000000003", "P000000004"};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Each player has a child node of its own, numbered from 1, so index 0 is looked up as
        // "Player1".
        Nimbra::NimbraDatayard* card = item->Datayard()->FindDatayard("Player" + std::to_string(i + 1));
        ASSERT_NE(card, nullptr) << i;
        const Nimbra::NimbraValue name = card->Get("Name");
        ASSERT_NE(name.Text(), nullptr) << i;
        EXPECT_EQ(*name.Text(), "Name " + shown[i]) << i;
    }
}

TEST_F(ChatReplayShareTest, TwoViewPressesWithinASecondSendOneViewAndTheCountRisesAtOnce)
{
    auto replay = Recorded();
    // The recording must be playable here, or the press would end in a notice and send nothing.
    ASSERT_TRUE(replay->Playable());
    Torka::ChatReplayShare item(chat, Line(CorpsChatType2::ReplayShare, replay));
    EXPECT_TRUE(ShareFlag(item, "IsShowButton"));
    EXPECT_EQ(ShareNumber(item, "ViewCount"), 3);
    ShareSentRecorder sent;
    SharePress(item, "ViewButton");
    // The second press comes half a second after the first and falls inside the guard.
    Wait(0.5);
    SharePress(item, "ViewButton");
    ASSERT_EQ(sent.views.size(), 1u);
    EXPECT_EQ(sent.views[0].CorpsId, "1000001");
    // The replay is named to the server by the send time of its chat line.
    EXPECT_EQ(sent.views[0].ChatTime, 1234.5);
    EXPECT_EQ(sent.paths, (std::vector<std::string>{"ReplayView"}));
    // 3 from the line and one for the press that counted. The guarded press neither sends nor
    // raises the number.
    EXPECT_EQ(ShareNumber(item, "ViewCount"), 4) << "shown before the server's push";
    // The press also starts the replay, which shows in the simulator that now exists.
    EXPECT_NE(Torka::GetSimulator(), nullptr);
    // The server's number replaces the one shown and is not added to it: 9, not 13.
    item.UpdateViewCount(9);
    EXPECT_EQ(ShareNumber(item, "ViewCount"), 9);
}

TEST_F(ChatReplayShareTest, AFeaturedReplayThatCannotPlayShowsItsNoticeAndSendsNothing)
{
    auto replay = Recorded();
    // One flipped bit is enough: the hash no longer fits the data, so the replay does not count as
    // playable.
    replay->DataHash ^= 1;
    ChatLine line = Line(CorpsChatType2::FeaturedReplayShare, replay);
    line.Winner = 1;
    auto item = Torka::MakeShareChatItem(chat, line);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(ShareFlag(*item, "IsShowButton"));
    ShareSentRecorder sent;
    // The button is hidden, but its action is still bound and answers with the notice. That sets
    // it apart from a replay that did not decode, which has no action at all.
    SharePress(*item, "ViewButton");
    ASSERT_FALSE(Torka::LobbyShell::Calls().empty());
    EXPECT_EQ(Torka::LobbyShell::Calls().back(),
              "ShowNotify: " + Torka::TextOrId("Replay.Play.CantShow") + " [fail]");
    EXPECT_TRUE(sent.paths.empty());
    // The check comes before anything is started, so no simulator is left behind.
    EXPECT_EQ(Torka::GetSimulator(), nullptr);
}

TEST_F(ChatReplayShareTest, AReplayThatDidNotDecodeShowsOnlyItsNameDescriptionAndViewCount)
{
    // The three kinds that carry a replay all have to cope with a missing one, as they would
    // otherwise read players and results through null.
    const CorpsChatType2 kinds[] = {CorpsChatType2::ReplayShare, CorpsChatType2::FeaturedReplayShare,
                                    CorpsChatType2::FeaturedReplaySelectBoost};
    for (const CorpsChatType2 kind : kinds) {
        ChatLine line = Line(kind, nullptr);
        // Without a text of its own the line falls back to the default description.
        line.Text.clear();
        auto item = Torka::MakeShareChatItem(chat, line);
        ASSERT_NE(item, nullptr);
        const std::string what = std::to_string(static_cast<int>(kind));
        EXPECT_EQ(ShareText(*item, "UserName"), "Ann") << what;
        // The boost line binds its text under another key than the two share kinds.
        const char* desc = kind == CorpsChatType2::FeaturedReplaySelectBoost ? "ChatMessage" : "ReplayDesc";
        EXPECT_EQ(ShareText(*item, desc), Torka::TextOrId("Replay.CorpsShare.Desc")) << what;
        EXPECT_FALSE(ShareFlag(*item, "IsShowButton")) << what;
        EXPECT_FALSE(ShareFlag(*item, "IsReplayMode")) << what;
        EXPECT_FALSE(ShareHasAction(*item, "ViewButton")) << what;
        EXPECT_FALSE(ShareHasAction(*item, "ShowDetailInfoPopup")) << what;
        // Asked of the item's own node, because a value of the same name further up the chain
        // would otherwise look like one the item had bound.
        EXPECT_FALSE(ShareOwns(*item, "ChangeScore")) << what;
        EXPECT_FALSE(ShareOwns(*item, "PlayerName")) << what;
        if (kind == CorpsChatType2::ReplayShare) {
            EXPECT_EQ(ShareNumber(*item, "ViewCount"), 3);
        }
    }
}

}  // namespace
}  // namespace TorkaTest
