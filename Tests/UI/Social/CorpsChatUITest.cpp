// The corps chat view: what typing sends (a line feed submits without itself, a paste cut to 256 UTF-16
// units, spaces only send nothing), the echo replaced by the server's line or removed on a refusal, and
// the unread count while the corps tab is hidden with the read time stored on entering it.
#include "UI/Social/CorpsTabFixture.h"

#include "Host/UIWidgets.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemComposer.h"
#include "Scripts/UI/Social/CorpsChatUI.h"
#include "Scripts/UI/UIHighlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsChatItem;
using Torka::CorpsChatType2;

class CorpsChatUITest : public CorpsTabFixture
{
protected:
    void SetUp() override
    {
        CorpsTabFixture::SetUp();
        server->SetHandler("GetCorpsChat",
                           [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               Torka::S_GetCorpsChat reply;
                               reply.Items = history;
                               return TorkaServer::RecordReply(reply);
                           });
        server->SetHandler(
            "SendCorpsChat", [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                sent.push_back(TorkaServer::ReadRecord<Torka::C_SendCorpsChat>(request));
                if (sendError != 0)
                    return TorkaServer::ErrorCodeReply(400, sendError);
                Torka::S_SendCorpsChat reply;
                reply.Items = {Line(50, Torka::GetAccount()->Id,
                                    Torka::GetAccount()->UserName + "|" + sent.back().Message)};
                return TorkaServer::RecordReply(reply);
            });
    }
    static CorpsChatItem Line(double time, const std::string& account, const std::string& message)
    {
        CorpsChatItem item;
        item.SendTime = time;
        item.ChatType = CorpsChatType2::Message;
        item.AccountId = account;
        item.Message = message;
        return item;
    }
    Torka::CorpsChatUI& OpenChat()
    {
        Torka::CorpsInfoTab& tab = OpenCorps();
        EXPECT_NE(tab.ChatUI(), nullptr);
        return *tab.ChatUI();
    }
    static std::vector<std::string> Shown(Torka::CorpsChatUI& chat)
    {
        std::vector<std::string> texts;
        const Torka::ChatItemList& items = chat.Composer().ChatItems();
        for (int i = 0; i < items.Count(); ++i) {
            const Nimbra::NimbraValue value = items.GetValueAt(i)->Datayard()->Get("ChatMessage");
            texts.push_back(value.Text() != nullptr ? *value.Text() : "<none>");
        }
        return texts;
    }

    static int32_t ViewCount(const Torka::ChatItem& item)
    {
        const Nimbra::NimbraValue value = item.Datayard()->Get("ViewCount");
        return value.Get<int32_t>() != nullptr ? *value.Get<int32_t>() : -1;
    }

    std::vector<CorpsChatItem> history;
    std::vector<Torka::C_SendCorpsChat> sent;
    int32_t sendError = 0;
};

TEST_F(CorpsChatUITest, TypingSendsTheTrimmedLineOnALineFeedAndCutsAPasteTo256Units)
{
    struct Case
    {
        std::string typed;
        std::vector<std::string> sent;  // the messages sent
        std::string left;               // what the input holds afterwards
    };
    // "é" is one UTF-16 unit in two bytes: the cut counts units, not bytes.
    std::string paste;
    for (int i = 0; i < 300; ++i)
        paste += "\xc3\xa9";
    const std::string kept = paste.substr(0, 512);
    const std::vector<Case> cases = {
        {"  hello corps \n", {"hello corps"}, ""},
        // Runs of spaces collapse to one, which trims to nothing.
        {"     \n", {}, " "},
        {"two\nlines", {"twolines"}, ""},
        {paste, {}, kept},
        {paste + "\n", {kept}, ""},
    };
    Torka::CorpsChatUI& chat = OpenChat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 20));
        sent.clear();
        chat.Input()->SetValue({});
        chat.Input()->TypeText(c.typed);
        RunUntilIdle();
        std::vector<std::string> messages;
        for (const Torka::C_SendCorpsChat& request : sent) {
            messages.push_back(request.Message);
            EXPECT_EQ(request.CorpsId, kCorps);
        }
        EXPECT_EQ(messages, c.sent);
        EXPECT_EQ(chat.Input()->Value(), c.left);
    }
}

TEST_F(CorpsChatUITest, TheServersLineTakesTheEchosPlaceAndARefusalRemovesTheEcho)
{
    history = {Line(10, "MEMBER0001", "Bo|before")};
    Torka::CorpsChatUI& chat = OpenChat();
    chat.Input()->TypeText("mine\n");
    RunUntilIdle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].LastChatTime, 10);
    EXPECT_EQ(Shown(chat), (std::vector<std::string>{"before", "mine"}));
    EXPECT_EQ(chat.LastChatTime(), 50);

    sendError = static_cast<int32_t>(Torka::E_Corps::Invalid);
    const std::size_t mark = Mark();
    chat.Input()->TypeText("refused\n");
    RunUntilIdle();
    EXPECT_EQ(Shown(chat), (std::vector<std::string>{"before", "mine"}));
    EXPECT_EQ(CountSince(mark, GenericError()), 1);
}

TEST_F(CorpsChatUITest, WhileTheTabIsHiddenPushedLinesCountAndEnteringMarksThemRead)
{
    // Lines keyed by the server's clock: the one held was read on entering the tab, the pushed ones
    // come after it.
    const double now = Now();
    history = {Line(now - 60, "MEMBER0001", "Bo|read")};
    Torka::CorpsChatUI& chat = OpenChat();
    EXPECT_EQ(chat.NewMessageCount(), 0);
    social->ChangeTab(0);
    RunUntilIdle();
    const int32_t badges = lobby->GetUIHighlight()->RefreshCount();
    chat.Content().OnChatMessage(now - 60, Line(now + 5, "MEMBER0002", "Al|unread one"));
    chat.Content().OnChatMessage(now + 5, Line(now + 6, "MEMBER0002", "Al|unread two"));
    EXPECT_EQ(chat.NewMessageCount(), 2);
    EXPECT_GT(lobby->GetUIHighlight()->RefreshCount(), badges);

    social->ChangeTab(1);
    RunUntilIdle();
    EXPECT_EQ(chat.NewMessageCount(), 0);
    const Torka::PerFactionData* local = Torka::GetLocalData()->CurrFactData(lobby->CurrentFaction());
    ASSERT_NE(local, nullptr);
    EXPECT_GE(local->ReadCorpsChatTime, now + 6.0001);
    // The new-message separator stands above what was unread.
    const Torka::ChatItemList& items = chat.Composer().ChatItems();
    ASSERT_EQ(items.Count(), 4);
    EXPECT_EQ(items.GetValueAt(1).get(), chat.Composer().Separator());
    EXPECT_EQ(Shown(chat)[2], "unread one");
}

TEST_F(CorpsChatUITest, LinesOfEveryKindBecomeItemsAndAViewCountPushReachesItsReplayShare)
{
    history = {Line(1, "MEMBER0001", "Bo|hi"), Line(2, "MEMBER0001", "Bo"),
               Line(3, "MEMBER0002", "Al|good game (4)|x"), Line(4, "MEMBER0001", "Bo|1234")};
    history[1].ChatType = CorpsChatType2::MemberJoin;
    history[2].ChatType = CorpsChatType2::ReplayShare;
    history[3].ChatType = CorpsChatType2::InviteBattle;
    Torka::CorpsChatUI& chat = OpenChat();
    const Torka::ChatItemList& items = chat.Composer().ChatItems();
    std::vector<std::string> kinds;
    for (int i = 0; i < items.Count(); ++i)
        kinds.push_back(items.GetValueAt(i)->ItemObj()->Name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"CorpsChatUnit", "CorpsSystemMessage",
                                               "CorpsBattleHistoryUnit", "CorpsFriendlyInvite"}));
    // The share's code does not decode: the item shows its name, description and count only.
    Torka::ChatItem* share = items.GetValueAt(2).get();
    EXPECT_EQ(ViewCount(*share), 4);
    chat.Content().OnReplayViewCount(3, 9);
    EXPECT_EQ(ViewCount(*share), 9);
}

TEST_F(CorpsChatUITest, ALateReplyDoesNotTouchAnEchoGoneWithTheCorps)
{
    Torka::CorpsChatUI& chat = OpenChat();
    Torka::ChatItem* echo = chat.AddLocalChatItem(CorpsChatType2::Message, "Me|shared");
    ASSERT_NE(echo, nullptr);
    chat.Clear();
    // The posting screen's reply comes after the corps was left, with the echo's old address.
    chat.Content().AddContents(std::vector<CorpsChatItem>{Line(70, "MEMBER0001", "Bo|late")}, echo);
    chat.RemoveLocalChatItem(echo);
    EXPECT_EQ(Shown(chat), (std::vector<std::string>{"late"}));
}

}  // namespace
}  // namespace TorkaTest
