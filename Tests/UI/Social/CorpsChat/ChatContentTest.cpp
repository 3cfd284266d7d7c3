// The chat content over the test's own server: its "GetCorpsChat" requests, the merging of replies and
// pushes, and the side effects of the line kinds.
#include "UI/Social/CorpsTabFixture.h"

#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChatContent;
using Torka::ChatContentEvent;
using Torka::ChatEntry;
using Torka::CorpsChatItem;
using Torka::CorpsChatType2;

// Sets just these four fields and leaves the others of CorpsChatItem at their defaults. The
// message is the raw text with its parts split by bars: "Bo|first" gives a line named "Bo".
CorpsChatItem ChatLineOf(double time, CorpsChatType2 kind, const std::string& account,
                         const std::string& message)
{
    CorpsChatItem item;
    item.SendTime = time;
    item.ChatType = kind;
    item.AccountId = account;
    item.Message = message;
    return item;
}

// The tests drive a ChatContent of their own next to the corps tab of the base fixture. Both talk
// to the same server, so once a test opens the corps, the tab's own request lands in chatRequests
// too.
class ChatContentTest : public CorpsTabFixture
{
public:
    void SetUp() override
    {
        CorpsTabFixture::SetUp();
        // The handler notes the request, then answers with chatReply as it stands at that moment.
        // A test therefore fills or empties chatReply before it sends, and an untouched one is an
        // empty reply.
        server->SetHandler(
            "GetCorpsChat", [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                chatRequests.push_back(TorkaServer::ReadRecord<Torka::C_GetCorpsChat>(request));
                return TorkaServer::RecordReply(chatReply);
            });
        // The two callbacks turn the content's output into plain lists: one takes the events with
        // their initial flag, the other the send times of the entries handed over for showing, in
        // the order they were announced.
        content = std::make_unique<ChatContent>(
            [this](ChatContentEvent event, bool initial) {
                events.push_back({event, initial});
            },
            [this](const std::vector<std::shared_ptr<ChatEntry>>& items, Torka::ChatItem*) {
                for (const auto& item : items)
                    shown.push_back(item->Line.SendTime);
            });
    }
    void TearDown() override
    {
        // The content goes before the base fixture is taken down, the reverse of the order in
        // which SetUp built them.
        content.reset();
        CorpsTabFixture::TearDown();
    }
    std::string Own() const { return Torka::GetAccount()->Id; }
    const ChatEntry& At(double time) const
    {
        // A time that is not held fails the test with that time in the message. The empty static
        // entry is then returned so that the caller's own checks can run on instead of reading
        // through null.
        const auto entry = content->ChatItems().Get(time);
        EXPECT_NE(entry, nullptr) << time;
        static const ChatEntry none;
        return entry != nullptr ? *entry : none;
    }
    // Merges lines directly, with no request. The effects can be checked as soon as it returns,
    // without RunUntilIdle.
    void Add(std::vector<CorpsChatItem> items) { content->AddContents(items, nullptr); }
    // A board with one open card request of the account, asked at `requestTime`.
    static Torka::CorpsSupportInfo Board(const std::vector<std::pair<std::string, double>>& requests)
    {
        Torka::CorpsSupportInfo board;
        // Each pair gives one member with one open request, so an empty list gives a board without
        // members that still carries its time.
        for (const auto& [account, requestTime] : requests) {
            auto member = std::make_shared<Torka::CorpsSupportInfo::Support>();
            member->AccountId = account;
            member->ActiveSupport = std::make_shared<Torka::CorpsSupportInfo::ActiveSupport>();
            member->ActiveSupport->CardId = "US_Rifleman";
            member->ActiveSupport->RequestCardTime = requestTime;
            board.MemberSupport->push_back(member);
        }
        // The same time on every board: a support push of 77 then counts as already known, and one
        // of 78 as news.
        board.LastChatTime = 77;
        return board;
    }

    std::unique_ptr<ChatContent> content;
    std::vector<Torka::C_GetCorpsChat> chatRequests;
    Torka::S_GetCorpsChat chatReply;
    // Kept in the order of the calls, so events.back() is the outcome of the latest merge.
    std::vector<std::pair<ChatContentEvent, bool>> events;
    // Send times stand for the entries here, as they are also the keys of ChatItems.
    std::vector<double> shown;
};

TEST_F(ChatContentTest, TheRequestsAskForWhatIsNeededFromTheLastHeldLine)
{
    OpenCorps();  // the lobby's corps
    RunUntilIdle();
    // Entering the corps, the home tab's chat asks for everything once.
    ASSERT_EQ(chatRequests.size(), 1u);
    EXPECT_EQ(chatRequests[0].SupportQuery, Torka::SupportQueryMode::ClearHistroy);
    // Drops the tab's request, so that index 0 below is the first one sent by the test's own
    // content.
    chatRequests.clear();
    // With neither chat lines nor the board wanted, no request goes out at all.
    content->RequestChatContents(false, false);
    RunUntilIdle();
    EXPECT_TRUE(chatRequests.empty());

    chatReply.Items = {ChatLineOf(10.25, CorpsChatType2::Message, "MEMBER0001", "Bo|hi"),
                       ChatLineOf(11.5, CorpsChatType2::Message, "MEMBER0002", "Al|yo")};
    chatReply.SupportInfo = std::make_shared<Torka::CorpsSupportInfo>(Board({}));
    content->RequestChatContents(true, true);
    RunUntilIdle();
    ASSERT_EQ(chatRequests.size(), 1u);
    EXPECT_EQ(chatRequests[0].CorpsId, kCorps);
    // Nothing is held yet, so the lines are asked for from 0, and the board with the mode that
    // also starts the history afresh.
    EXPECT_EQ(chatRequests[0].TimeFrom, 0);
    EXPECT_EQ(chatRequests[0].SupportQuery, Torka::SupportQueryMode::ClearHistroy);
    // The initial reply is merged and flagged as such.
    EXPECT_EQ(shown, (std::vector<double>{10.25, 11.5}));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, ChatContentEvent::SupportChanged);
    EXPECT_TRUE(events[0].second);
    // The later of 10.25 and 11.5. It is the starting point of the next chat request, which is
    // checked further down.
    EXPECT_EQ(content->LastChatTime(), 11.5);
    EXPECT_EQ(content->LastSupportTime(), 77);
    // No own record on the board: an empty one of the own account.
    ASSERT_NE(content->MySupportInfo(), nullptr);
    EXPECT_EQ(content->MySupportInfo()->AccountId, Own());

    // An empty reply adds no lines, so the held time stays 11.5 for both requests that follow.
    chatReply = {};
    // One at a time: two requests in flight may reach the server in either order.
    content->RequestChatContents(true, false);
    RunUntilIdle();
    content->RequestChatContents(false, true);
    RunUntilIdle();
    ASSERT_EQ(chatRequests.size(), 3u);
    // Chat lines alone: from the last held time, with no board query.
    EXPECT_EQ(chatRequests[1].TimeFrom, 11.5);
    EXPECT_EQ(chatRequests[1].SupportQuery, Torka::SupportQueryMode::None);
    // The board alone: -1 stands where the start time would be, as no lines are wanted.
    EXPECT_EQ(chatRequests[2].TimeFrom, -1);
    EXPECT_EQ(chatRequests[2].SupportQuery, Torka::SupportQueryMode::Get);
}

TEST_F(ChatContentTest, APushAfterTheLastHeldLineMergesAnyOtherAsksAndIsDropped)
{
    // Sets the last held time to 10, against which the pushes below are measured.
    Add({ChatLineOf(10, CorpsChatType2::Message, "MEMBER0001", "Bo|hi")});
    // The first argument is the time of the line before the pushed one. It is 10, just what is
    // held, so nothing was missed: the line is merged without a request and the last time becomes
    // 12.
    content->OnChatMessage(10, ChatLineOf(12, CorpsChatType2::Message, "MEMBER0002", "Al|next"));
    RunUntilIdle();
    EXPECT_TRUE(chatRequests.empty());
    EXPECT_EQ(content->LastChatTime(), 12);

    // The push says the line before it was sent at 11, but 12 is held. The content cannot tell
    // what it lacks, so it asks from 12 instead of merging.
    content->OnChatMessage(11, ChatLineOf(14, CorpsChatType2::Message, "MEMBER0002", "Al|after a gap"));
    RunUntilIdle();
    ASSERT_EQ(chatRequests.size(), 1u);
    EXPECT_EQ(chatRequests[0].TimeFrom, 12);
    // The pushed line itself is not kept. It would have to come with the reply, and the reply here
    // is empty.
    EXPECT_FALSE(content->ChatItems().ContainsKey(14));

    // Time pushes: 0 and the held time ask nothing.
    content->OnChatTime(0);
    content->OnChatTime(12);
    RunUntilIdle();
    EXPECT_EQ(chatRequests.size(), 1u);
    // 13 differs from the held 12, so this time a second request goes out.
    content->OnChatTime(13);
    RunUntilIdle();
    EXPECT_EQ(chatRequests.size(), 2u);
}

TEST_F(ChatContentTest, HeldTimesAndLinesWithoutAccountAreSkipped)
{
    // Four lines make one item. The second has the send time of the first, which is the key and
    // already taken; the third has no account; the fourth is of a kind that makes no item.
    Add({ChatLineOf(10, CorpsChatType2::Message, "MEMBER0001", "Bo|first"),
         ChatLineOf(10, CorpsChatType2::Message, "MEMBER0002", "Al|same time"),
         ChatLineOf(11, CorpsChatType2::MemberKick, "", "Tg||Act"),
         ChatLineOf(12, CorpsChatType2::CorpsCreated, "MEMBER0001", "Bo")});
    EXPECT_EQ(shown, std::vector<double>{10});
    // The first line at a time wins: the name is still "Bo", not the "Al" of the later line with
    // the same time.
    EXPECT_EQ(At(10).Line.Name, "Bo");
    // A line making no item leaves the last chat time where it was.
    EXPECT_EQ(content->LastChatTime(), 10);
    EXPECT_EQ(events.back().first, ChatContentEvent::None);
}

TEST_F(ChatContentTest, JoinRequestsGoWithTheNextRequestJoinOrRefusal)
{
    Add({ChatLineOf(1, CorpsChatType2::RequestJoin, "APPLY00001", "Ann|hi"),
         ChatLineOf(2, CorpsChatType2::RequestJoin, "APPLY00002", "Ben|"),
         ChatLineOf(3, CorpsChatType2::RequestJoin, "APPLY00001", "Ann|again"),
         ChatLineOf(4, CorpsChatType2::RequestJoin, "APPLY00003", "Cid|"),
         ChatLineOf(5, CorpsChatType2::MemberJoin, "APPLY00002", "Ben")});
    // Removed is a mark on the entry. The entry stays in ChatItems under its time, which is why At
    // still finds it.
    EXPECT_TRUE(At(1).Removed);
    EXPECT_TRUE(At(2).Removed);
    EXPECT_FALSE(At(3).Removed);
    EXPECT_FALSE(At(4).Removed);
    // A refusal settles the request of its own account only, so the open one of APPLY00001 at 3
    // stays.
    Add({ChatLineOf(6, CorpsChatType2::RejectJoin, "APPLY00003", "")});
    EXPECT_TRUE(At(4).Removed);
    EXPECT_FALSE(At(3).Removed);
}

TEST_F(ChatContentTest, RemoveInviteBattleRemovesOnlyOlderInvitationsOfItsAccount)
{
    Add({ChatLineOf(1, CorpsChatType2::InviteBattle, "MEMBER0001", "Bo|100"),
         ChatLineOf(2, CorpsChatType2::InvitePartyRoom, "MEMBER0001", "Bo|200"),
         ChatLineOf(3, CorpsChatType2::InviteBattle, "MEMBER0002", "Al|300"),
         ChatLineOf(5, CorpsChatType2::InviteBattle, "MEMBER0001", "Bo|400")});
    // It arrives after the line of 5 but was sent at 4. Send times decide, not the order of
    // arrival: the invitations at 1 and 2 go, the one at 5 stays.
    Add({ChatLineOf(4, CorpsChatType2::RemoveInviteBattle, "MEMBER0001", "Bo")});
    EXPECT_TRUE(At(1).Removed);
    // An invitation to a party room is withdrawn by the same line as one to a battle.
    EXPECT_TRUE(At(2).Removed);
    EXPECT_FALSE(At(3).Removed);
    EXPECT_FALSE(At(5).Removed);
    // The withdrawing line has only its side effect and makes no item of its own.
    EXPECT_FALSE(content->ChatItems().ContainsKey(4));
}

TEST_F(ChatContentTest, KicksAndQuitsNoticeTheOwnAccountAndDropOlderCardRequests)
{
    const auto board = Board({{"MEMBER0001", 10}, {"MEMBER0002", 30}, {"MEMBER0003", 10}});
    content->AddContents(&board, nullptr);
    ASSERT_EQ(content->SupportItems().size(), 3u);
    // The entries are held here because the kick takes the first one out of the map, and its
    // Removed mark could not be read through the map afterwards.
    const auto first = content->SupportItems().at("MEMBER0001");
    const auto second = content->SupportItems().at("MEMBER0002");
    // The kick at 20 is later than the request asked at 10 and drops it. The kick at 21 is earlier
    // than the request asked at 30, so that one belongs to a later membership and stays.
    Add({ChatLineOf(20, CorpsChatType2::MemberKick, "MEMBER0001", "Bo||Al"),
         ChatLineOf(21, CorpsChatType2::MemberKick, "MEMBER0002", "Cy||Al")});
    // A kick of somebody else raises no event for the account.
    EXPECT_EQ(events.back().first, ChatContentEvent::None);
    EXPECT_TRUE(first->Removed);
    EXPECT_FALSE(second->Removed);  // asked after the kick line
    EXPECT_EQ(content->SupportItems().count("MEMBER0001"), 0u);
    EXPECT_EQ(content->SupportItems().count("MEMBER0002"), 1u);
    // A quit at the request's own time removes it.
    Add({ChatLineOf(10, CorpsChatType2::MemberQuit, "MEMBER0003", "Di")});
    EXPECT_EQ(content->SupportItems().count("MEMBER0003"), 0u);

    // The same kind of line with the own account id tells the owner that the local account is out
    // of date.
    Add({ChatLineOf(22, CorpsChatType2::MemberKick, Own(), "Me||Al")});
    EXPECT_EQ(events.back().first, ChatContentEvent::NeedAccountUpdate);
    // A promotion is reported although it concerns another member, unlike a kick.
    Add({ChatLineOf(23, CorpsChatType2::Promotion, "MEMBER0002", "Cy|elder|Al")});
    EXPECT_EQ(events.back().first, ChatContentEvent::RoleChanged);
}

TEST_F(ChatContentTest, ANewBoardDropsClosedRequestsAndKeepsOpenOnes)
{
    const auto first = Board({{"MEMBER0001", 10}, {"MEMBER0002", 11}});
    content->AddContents(&first, nullptr);
    // Both entries are kept from the first board, one to compare by identity and one to read its
    // mark once it has left the map.
    const auto kept = content->SupportItems().at("MEMBER0002");
    const auto closed = content->SupportItems().at("MEMBER0001");
    auto board = Board({{"MEMBER0002", 11}, {Own(), 12}});
    content->AddContents(&board, nullptr);
    // MEMBER0001 is missing from the second board, which is how a closed request shows.
    EXPECT_TRUE(closed->Removed);
    // The entry is the same object as before, not an equal new one, so whatever holds it stays
    // connected to the open request.
    EXPECT_EQ(content->SupportItems().at("MEMBER0002"), kept);
    // The own request counts among the items like any other, beside being the source of
    // MySupportInfo.
    EXPECT_EQ(content->SupportItems().size(), 2u);
    EXPECT_EQ(content->MySupportInfo()->ActiveSupport->RequestCardTime, 12);
}

TEST_F(ChatContentTest, SupportPushesAskOnlyForAChangedBoardAndWaitForAPendingSupport)
{
    const auto board = Board({});  // last support time 77
    content->AddContents(&board, nullptr);
    // Neither push asks: 0 carries no time, and 77 is the time the board came with.
    content->OnSupportTime(0);
    content->OnSupportTime(77);
    RunUntilIdle();
    EXPECT_TRUE(chatRequests.empty());
    bool pending = true;
    // The hook is asked at each push, so changing the local flag between pushes is enough to
    // change the answer.
    content->HavePendingSupport = [&pending] { return pending; };
    content->OnSupportTime(78);
    RunUntilIdle();
    EXPECT_TRUE(chatRequests.empty());
    pending = false;
    // A push ignored while a support is pending is not made up for later. The held time is still
    // 77, though, so the same 78 counts as a change when it is pushed again.
    content->OnSupportTime(78);
    RunUntilIdle();
    ASSERT_EQ(chatRequests.size(), 1u);
    EXPECT_EQ(chatRequests[0].SupportQuery, Torka::SupportQueryMode::Get);
}

TEST_F(ChatContentTest, AViewCountPushUpdatesOnlyAReplayShare)
{
    // The view count is read from the brackets in the message: "watch (4)" gives 4.
    Add({ChatLineOf(1, CorpsChatType2::ReplayShare, "MEMBER0001", "Bo|watch (4)|zz"),
         ChatLineOf(2, CorpsChatType2::Message, "MEMBER0001", "Bo|hi")});
    EXPECT_EQ(At(1).Line.ViewCount, 4);
    std::vector<double> changed;
    content->OnViewCountChanged = [&changed](const ChatEntry& entry) {
        changed.push_back(entry.Line.SendTime);
    };
    // Three pushes, one effect: 1 is a replay share, 2 is held but is a plain message, and at 3
    // there is no line. The last two are passed over without a call of the hook.
    content->OnReplayViewCount(1, 9);
    content->OnReplayViewCount(2, 9);
    content->OnReplayViewCount(3, 9);
    EXPECT_EQ(At(1).Line.ViewCount, 9);
    EXPECT_EQ(At(2).Line.ViewCount, 0);
    EXPECT_EQ(changed, std::vector<double>{1});
}

TEST_F(ChatContentTest, PassHoldersHaveARunningPassByTheHighBits)
{
    Add({ChatLineOf(1, CorpsChatType2::Message, "MEMBER0001", "Bo|a"),
         ChatLineOf(2, CorpsChatType2::Message, "MEMBER0002", "Al|b"),
         ChatLineOf(3, CorpsChatType2::Message, "MEMBER0003", "Cy|c"),
         ChatLineOf(4, CorpsChatType2::Message, "MEMBER0004", "Di|d")});
    int refreshed = 0;
    content->OnTorkaPassRefreshed = [&refreshed] { ++refreshed; };
    // The second argument of Session decides. Now still counts as running, one less is over, and 0
    // is no pass. MEMBER0004 is not in the map at all, which also means no pass.
    content->RefreshForTorkaPass({{"MEMBER0001", Session(0, Now())},
                                  {"MEMBER0002", Session(0, Now() - 1)},
                                  {"MEMBER0003", Session(0, 0)}});
    EXPECT_TRUE(At(1).HaveTorkaPass);
    EXPECT_FALSE(At(2).HaveTorkaPass);
    EXPECT_FALSE(At(3).HaveTorkaPass);
    EXPECT_FALSE(At(4).HaveTorkaPass);
    // One call for the whole refresh, not one for each entry.
    EXPECT_EQ(refreshed, 1);
}

TEST_F(ChatContentTest, AReplyToARequestBeforeClearIsDropped)
{
    chatReply.Items = {ChatLineOf(10, CorpsChatType2::Message, "MEMBER0001", "Bo|old corps")};
    content->RequestChatContents(true, false);
    // Clear comes while the request is still under way. Without the drop, lines of the corps just
    // left would turn up in the emptied chat.
    content->Clear();
    RunUntilIdle();
    // The server did serve the request; it is the reply that goes unused, so neither items nor
    // events come of it.
    EXPECT_EQ(chatRequests.size(), 1u);
    EXPECT_EQ(content->ChatItems().Count(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ChatContentTest, TheSameLinesRebuildTheSameItems)
{
    // The lines are out of order on purpose: the container sorts them by time, so position 0 has
    // key 1 and position 2 has key 3.
    const std::vector<CorpsChatItem> lines = {
        ChatLineOf(3, CorpsChatType2::Message, "MEMBER0001", "Bo|a"),
        ChatLineOf(1, CorpsChatType2::RequestJoin, "APPLY00001", "Ann|"),
        ChatLineOf(2, CorpsChatType2::MemberJoin, "APPLY00001", "Ann")};
    Add(lines);
    const std::vector<double> before = shown;
    // Clear has to forget the held times as well. Otherwise the second Add would skip all three
    // lines as already held and shown would stay empty.
    content->Clear();
    shown.clear();
    Add(lines);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(content->ChatItems().GetKeyAt(0), 1);
    EXPECT_EQ(content->ChatItems().GetKeyAt(2), 3);
}

}  // namespace
}  // namespace TorkaTest
