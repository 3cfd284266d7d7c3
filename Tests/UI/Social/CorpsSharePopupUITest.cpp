// Sharing into the corps chat: descriptions as shared, the echo of each form, the deck share's notice on
// success only, and the battle replay cool-down per faction.
#include "UI/Social/CorpsChat/CardSupportFixture.h"

#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/Social/CorpsSharePopupUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsChatType2;
using Torka::CorpsSharePopupUI;

// Drives the share popup through its deck, battle replay and featured replay forms against
// handlers that record each request and answer with one chat line or an error code. The popup
// writes an echo line into the chat target before the answer arrives, so the tests look at the
// target first, then let the requests finish and compare the echo with what was sent. Setting
// shareError before a share turns its answer into a refusal. The chat target and the cool-down sit
// behind static functions of the popup and outlive it, so both are reset around every test.
class CorpsSharePopupUITest : public CardSupportFixture
{
public:
    void SetUp() override
    {
        CardSupportFixture::SetUp();
        CorpsSharePopupUI::ResetShareCooltime();
        CorpsSharePopupUI::SetChatTarget(&target);
        // The handlers run while the test lets requests finish, and Reply reads shareError at that
        // moment, so a test can change it between two shares without setting the handler again.
        server->SetHandler("ShareDeck",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               decks.push_back(TorkaServer::ReadRecord<Torka::C_ShareDeck>(request));
                               return Reply<Torka::S_ShareDeck>();
                           });
        server->SetHandler("ShareReplay",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               replays.push_back(TorkaServer::ReadRecord<Torka::C_ShareReplay>(request));
                               return Reply<Torka::S_ShareReplay>();
                           });
        server->SetHandler("ShareFeaturedReplay", [this](const TorkaServer::ServedRequest& request,
                                                         const TorkaServer::Session*) {
            featured.push_back(TorkaServer::ReadRecord<Torka::C_ShareFeaturedReplay>(request));
            return Reply<Torka::S_ShareFeaturedReplay>();
        });
    }
    void TearDown() override
    {
        // The target belongs to the fixture, so the popup's pointer to it is dropped before the
        // fixture is torn down.
        CorpsSharePopupUI::SetChatTarget(nullptr);
        CorpsSharePopupUI::ResetShareCooltime();
        CardSupportFixture::TearDown();
    }
    // Builds the answer for whichever share record S is; S needs an Items list. The line's
    // SendTime of 50 is the key under which the deck test later finds it in the chat.
    template <class S> TorkaServer::Reply Reply()
    {
        if (shareError != 0)
            return TorkaServer::ErrorCodeReply(400, shareError);
        S reply;
        Torka::CorpsChatItem line;
        line.SendTime = 50;
        line.ChatType = CorpsChatType2::Message;
        line.AccountId = kMe;
        line.Message = "Tester|shared";
        reply.Items = {line};
        return TorkaServer::RecordReply(reply);
    }
    static std::string SystemMessage(const std::string& key) { return Torka::SystemMessageOrId(key); }
    static std::string Success() { return "ShowNotify: " + SystemMessage("DeckShareSuccess"); }
    static Torka::DeckData Deck()
    {
        Torka::DeckData deck;
        deck.Category = "US_Cmdr";
        deck.Cards = std::vector<std::string>{kCard, "US_Tank"};
        return deck;
    }
    // Sets the whole value in one go, like a paste, so the input's own cleaning and its reaction
    // to a line feed both run on the full text.
    void Type(CorpsSharePopupUI& popup, const std::string& text) { popup.DescInput()->SetValue(text); }
    // The lobby turned to GE (its commander chosen).
    void SwitchToGe()
    {
        auto ge = Torka::AccountFaction::Create(Torka::Faction::GE, 0);
        ge->TutorialPhaseStep = 0;
        ge->CreateCmdrData("GE_Cmdr");
        Torka::GetAccount()->Factions[Torka::Faction::GE] = ge;
        // The lobby's faction follows the stored category once the account update is handled, so
        // the GE faction with its commander has to be in the account first.
        Torka::GetLocalData()->CurrentCategory = "GE_Cmdr";
        lobby->OnAccountUpdated();
        ASSERT_EQ(lobby->CurrentFaction(), Torka::Faction::GE);
    }

    // Requests in the order they arrived; a size check therefore also tells how many were sent.
    std::vector<Torka::C_ShareDeck> decks;
    std::vector<Torka::C_ShareReplay> replays;
    std::vector<Torka::C_ShareFeaturedReplay> featured;
    // Zero answers with success; another value is sent back as the error code with status 400.
    int32_t shareError = 0;
};

TEST_F(CorpsSharePopupUITest, DescriptionsAreCleanedCutToFiftyAndLoseTheSeparator)
{
    struct Case
    {
        std::string typed;
        std::string shared;
    };
    // The bar is dropped because it separates the parts of an echo line: "a|b||c" becomes "abc",
    // and a lone bar leaves an empty description. Line feeds go as well, and 60 characters are cut
    // to 50.
    for (const Case& c :
         {Case{"nice deck", "nice deck"}, Case{"a|b||c", "abc"},
          Case{std::string(60, 'x'), std::string(50, 'x')}, Case{"two\nlines", "twolines"}, Case{"|", ""}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CorpsSharePopupUI::CleanDescription(c.typed), c.shared);
    }
    CorpsSharePopupUI* popup = CorpsSharePopupUI::Open(view.node, Deck());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->DescInput(), nullptr);
    EXPECT_EQ(popup->DescInput()->Value(), Text("Corps.Text.DeckShareDefaultText"));
    // The input shows the cut text itself, so the player sees what will be shared rather than
    // losing the tail on sending.
    Type(*popup, std::string(60, 'y'));
    EXPECT_EQ(popup->DescInput()->Value(), std::string(50, 'y'));
    // A pasted line feed shares at once.
    Type(*popup, "my|deck\n");
    // No share button was pressed here; the single recorded request comes from the line feed,
    // which is itself cleaned out of the description.
    RunUntilIdle();
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks[0].Desc, "mydeck");
}

TEST_F(CorpsSharePopupUITest, ADeckShareClosesAtOnceAndTellsSuccessOnlyOnTheReply)
{
    CorpsSharePopupUI* popup = CorpsSharePopupUI::Open(view.node, Deck());
    ASSERT_NE(popup, nullptr);
    Type(*popup, "try|this");
    // The mark is set after opening and typing, so the later counts cover just what the share
    // itself shows.
    const auto mark = Mark();
    popup->OnDeckShareButton();
    // Checked before any request is run to its end: closing and the echo must not depend on the
    // server, while the success notice must.
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_EQ(CountSince(mark, Success()), 0);
    ASSERT_EQ(target.lines.size(), 1u);
    EXPECT_EQ(target.lines[0].first, CorpsChatType2::DeckShare);
    RunUntilIdle();
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks[0].Desc, "trythis");
    EXPECT_EQ(decks[0].CorpsId, kCorps);
    EXPECT_FALSE(decks[0].DeckBase64.empty());
    // The echo is three parts: name, description, code.
    EXPECT_EQ(target.lines[0].second, "Tester|trythis|" + decks[0].DeckBase64);
    EXPECT_EQ(CountSince(mark, Success()), 1);
    // The line from the server's reply has reached the chat content, and the earlier echo was not
    // taken back.
    EXPECT_TRUE(content->ChatItems().ContainsKey(50));
    EXPECT_TRUE(target.removed.empty());

    // A refused share: no success, the echo removed, the generic notice.
    shareError = 9;
    popup = CorpsSharePopupUI::Open(view.node, Deck());
    const auto second = Mark();
    popup->OnDeckShareButton();
    RunUntilIdle();
    EXPECT_EQ(CountSince(second, Success()), 0);
    EXPECT_EQ(CountSince(second, GenericError()), 1);
    ASSERT_EQ(target.removed.size(), 1u);
    // The target keeps both echoes in order, so index 1 is the refused share's; the first share's
    // echo must stay untouched.
    EXPECT_EQ(target.removed[0], target.lineItems[1].get());
}

TEST_F(CorpsSharePopupUITest, AReplayShareInGeBlocksGeForAMinuteButNotUs)
{
    // The switch comes before the share because the cool-down is kept for the faction the lobby
    // plays at that time.
    SwitchToGe();
    int completed = 0;
    Torka::ReplayData replay;
    CorpsSharePopupUI* popup = CorpsSharePopupUI::Open(view.node, replay, [&completed] { ++completed; });
    ASSERT_NE(popup, nullptr);
    Type(*popup, "watch|me");
    popup->OnBattleHistoryShareButton();
    EXPECT_EQ(CorpsSharePopupUI::GetShareCoolRemain(), 0);  // only a success starts it
    RunUntilIdle();
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0].Desc, "watchme");
    EXPECT_EQ(target.lines.at(0).second, "Tester|watchme|" + replays[0].ReplayBase64);
    // The completion callback runs once, after the successful answer.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(popup->IsClosing());
    // The test clock has not moved since the success, so the full 60 seconds remain; exactly 60
    // seconds later the remainder is 0.
    EXPECT_EQ(CorpsSharePopupUI::GetShareCoolRemain(), 60);
    Advance(60);
    EXPECT_EQ(CorpsSharePopupUI::GetShareCoolRemain(), 0);
    // The clock goes back so that GE's minute is running again. Without this, the 0 read for US
    // below could come from the minute having passed instead of from the faction.
    Advance(-60);
    Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
    lobby->OnAccountUpdated();
    ASSERT_EQ(lobby->CurrentFaction(), Torka::Faction::US);
    EXPECT_EQ(CorpsSharePopupUI::GetShareCoolRemain(), 0);
}

// Unlike the deck form, which closes on the press, the replay form waits for the answer, so a
// refusal leaves it open. The echo is still removed, and no completion callback is needed.
TEST_F(CorpsSharePopupUITest, AFailedReplayShareStaysOpenAndStartsNoCoolDown)
{
    shareError = 9;
    Torka::ReplayData replay;
    CorpsSharePopupUI* popup = CorpsSharePopupUI::Open(view.node, replay, nullptr);
    popup->OnBattleHistoryShareButton();
    RunUntilIdle();
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_EQ(target.removed.size(), 1u);
    EXPECT_EQ(CorpsSharePopupUI::GetShareCoolRemain(), 0);
}

TEST_F(CorpsSharePopupUITest, AFeaturedShareEchoesTheTypedDescriptionAndStartsNoCoolDown)
{
    Torka::ReplayData replay;
    CorpsSharePopupUI* popup = CorpsSharePopupUI::OpenFeaturedReplay(view.node, replay, nullptr, 1);
    ASSERT_NE(popup, nullptr);
    Type(*popup, "best|game");
    popup->OnShareFeaturedReplayButton(1);
    RunUntilIdle();
    ASSERT_EQ(featured.size(), 1u);
    EXPECT_EQ(featured[0].WinnerIndex, 1);
    EXPECT_EQ(featured[0].Desc, "bestgame");
    ASSERT_EQ(target.lines.size(), 1u);
    EXPECT_EQ(target.lines[0].first, CorpsChatType2::FeaturedReplayShare);
    // This echo has four parts in another order than the other forms: name, replay code, winner
    // index, then the description at the end.
    EXPECT_EQ(target.lines[0].second, "Tester|" + featured[0].ReplayBase64 + "|1|bestgame");
    EXPECT_TRUE(popup->IsClosing());
    // The share succeeded, yet the battle replay cool-down is untouched; the two kinds of replay
    // share do not block each other here.
    EXPECT_EQ(CorpsSharePopupUI::GetShareCoolRemain(), 0);
}

}  // namespace
}  // namespace TorkaTest
