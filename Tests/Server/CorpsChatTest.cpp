// The corps chat of the server: its lines keyed by a send time that never repeats, the chat commands'
// refusals (non-members, empty, too long, forbidden lines, answers to join requests without the right),
// the system lines of membership changes in their formats, and the relay's corps room: codes handed out
// to members only, datagrams counted only from the member's endpoint with its code, the pushes' bytes.
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Server/CorpsChatService.h"
#include "Server/CorpsService.h"
#include "Server/RelayCorpsRoom.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <optional>
#include <set>
#include <tuple>

namespace TorkaServer {
namespace {

using namespace Torka;

// Exercises the chat commands on in-memory stores, and the relay's room with a recorded sender
// instead of a socket. In the first half the corps service and the chat service write into one
// shared chat, so a test can run a membership command or send a line and read both back through
// All(). SetUp attaches the chat to the corps service last, so the joins that build the corps
// leave no lines and the tests start from an empty list. In the second half the tests build raw
// datagrams, hand them to the room and compare the answers byte for byte.
const std::string kChatLeader = "CHLD000001";
const std::string kChatElder = "CHEL000002";
const std::string kChatMember = "CHMB000003";
const std::string kChatOutsider = "CHOT000004";
const std::string kChatApplicant = "CHAP000005";

class CorpsChatTest : public Test::LobbyRulesTest
{
protected:
    // Builds one US corps with a leader, an elder and a member; the outsider and the applicant
    // stay without a corps. The accounts must be saved before the corps commands that name them,
    // and both joins must succeed before the elder's role can be set.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        for (const std::string& id : {kChatLeader, kChatElder, kChatMember, kChatOutsider, kChatApplicant})
            AddAccount(id);
        C_CreateCorps create;
        create.Faction = Faction::US;
        create.Name = "Chatters";
        create.BadgeId = 1;
        create.Region = "EU";
        corpsId = service.Create(kChatLeader, create, Now()).Corps->Id;
        for (const std::string& id : {kChatElder, kChatMember}) {
            C_RequestJoinCorps join;
            join.CorpsId = corpsId;
            service.Join(id, join, Now());
        }
        // The role is written straight into the store instead of through ModifyRole, so no right
        // is checked here. Members.at throws if the join above did not make the account a member.
        auto stored = corpsStore.Find(corpsId);
        stored->Corps->CoreInfo->Members.at(kChatElder)->Role = CorpsMemberRole::elder;
        corpsStore.Save(*stored);
        // Joins write system lines once the chat is attached. Attached any earlier, the two joins
        // above would appear in All() and break the exact line counts below.
        service.SetChat(&chat);
    }
    // The name is "Name" and the first four characters of the id, so CHMB000003 becomes NameCHMB,
    // the sender the expected messages begin with. The gold has to cover the price of creating a
    // corps.
    void AddAccount(const std::string& id)
    {
        Account account;
        account.Id = id;
        account.UserName = "Name" + id.substr(0, 4);
        account.TotalGold = 5000;
        AccountFaction& part = account.GetOrCreateFactionData(Faction::US);
        part.SkillScore = 1000;
        part.FactionLevel.Level = 5;
        accounts.Save(account);
    }
    // `last` is the send time of the newest line the sender already holds, and the reply brings
    // what came after it. The default 0 stands for holding none.
    C_SendCorpsChat Line(const std::string& text, double last = 0) const
    {
        return C_SendCorpsChat{corpsId, text, last};
    }
    // Turns a refusal into its corps code, and success into no value. A RequestError without a
    // code becomes -1, so it still can't pass for success; other exceptions leave the helper and
    // fail the test.
    static std::optional<E_Corps> Refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const RequestError& e) {
            return static_cast<E_Corps>(e.Code.value_or(-1));
        }
        return std::nullopt;
    }
    // Send times here are positive, so asking for the lines since 0 returns the whole list in the
    // order it was written.
    std::vector<CorpsChatItem> All() const { return chat.Since(corpsId, 0); }

    // Stands still until a test moves it, which puts several sends into the same instant. It is
    // declared before the chat, whose clock reads it anew at each call.
    double clockNow = 5000.25;
    CorpsChat chat{[this] { return clockNow; }};
    AccountStore accounts;
    CorpsStore corpsStore;
    // Both services are built on references to the stores above, so the stores must stay declared
    // before them: members are built in this order and destroyed in reverse.
    CorpsService service{accounts, corpsStore};
    CorpsChatService chats{accounts, corpsStore, chat};
    std::string corpsId;
};

// The clock does not move between the first two sends, so the second line's later time has to come
// from the chat itself.
TEST_F(CorpsChatTest, LinesOfOneInstantGetRisingTimesAndTheListenerTheLineBefore)
{
    std::vector<std::pair<double, double>> pushed;
    // Records each line's own time beside the time of the line before it. The first pair is
    // (5000.25, 0), since nothing came before; the second carries 5000.25 as its previous time,
    // which lets a receiver notice a line it missed.
    chat.SetListener({[&](const std::string&, const CorpsChatItem& line, double previous) {
                          pushed.emplace_back(line.SendTime, previous);
                      },
                      {}});
    chats.Send(kChatMember, Line("one"));
    chats.Send(kChatMember, Line("two"));
    const auto lines = All();
    ASSERT_EQ(lines.size(), 2u);
    // 5000.25 has an exact binary form, so comparing doubles for equality holds here: the first
    // line takes the clock's time unchanged.
    EXPECT_EQ(lines[0].SendTime, 5000.25);
    EXPECT_GT(lines[1].SendTime, lines[0].SendTime);
    EXPECT_EQ(lines[0].Message, "NameCHMB|one");
    EXPECT_EQ(lines[0].AccountId, kChatMember);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].second, 0.0);
    EXPECT_EQ(pushed[1].second, lines[0].SendTime);
    // The reply holds the lines after the sender's last one; a negative time asks for none.
    clockNow = 6000;
    // The sender says it has the second line, so the reply holds the new one alone. The spaces
    // around the text are cut before the name is put in front.
    const auto reply = chats.Send(kChatMember, Line("  three  ", lines[1].SendTime));
    ASSERT_EQ(reply.Items.size(), 1u);
    EXPECT_EQ(reply.Items[0].Message, "NameCHMB|three");
    EXPECT_EQ(chats.Get(kChatElder, C_GetCorpsChat{corpsId, -1, SupportQueryMode::None}).Items.size(), 0u);
    // The query mode decides whether support info comes along: this mode fills SupportInfo, None
    // leaves it null, and the lines are returned either way.
    const auto got = chats.Get(kChatElder, C_GetCorpsChat{corpsId, 0, SupportQueryMode::ClearHistroy});
    EXPECT_EQ(got.Items.size(), 3u);
    EXPECT_NE(got.SupportInfo, nullptr);
    EXPECT_EQ(chats.Get(kChatElder, C_GetCorpsChat{corpsId, 0, SupportQueryMode::None}).SupportInfo, nullptr);
}

// Sends each row and then counts the stored lines, so a command that refuses but has already
// written its line is noticed at that row.
TEST_F(CorpsChatTest, BadLinesAndStrangersAreRefusedAndStoreNothing)
{
    // The word is listed with a capital and sent in lower case inside a sentence, so the match
    // must ignore case and look within the line.
    data->ForbiddenWords = {"Grumble"};
    // 256 UTF-16 units is the longest line taken: the last row sends exactly this text and passes,
    // while the row with one more letter is refused.
    const std::string units256(256, 'a');
    // 257 characters of one unit each, one past the limit, and 257 * 3 = 771 bytes in UTF-8.
    std::string cjk257;
    for (int i = 0; i < 257; ++i)
        cjk257 += "\xE4\xB8\x80";  // one UTF-16 unit, three UTF-8 bytes
    // An empty `corps` means the fixture's corps, and a refusal without a value means the line
    // must be stored.
    const struct
    {
        std::string who;
        std::string corps;
        std::string text;
        std::optional<E_Corps> refusal;
    } cases[] = {
        {kChatMember, "", "", E_Corps::InvalidArgument},
        {kChatMember, "", "    ", E_Corps::InvalidArgument},
        {kChatMember, "", units256 + "b", E_Corps::InvalidArgument},
        {kChatMember, "", cjk257, E_Corps::InvalidArgument},
        {kChatMember, "", "you grumble too", E_Corps::InvalidArgument},
        {kChatOutsider, "", "hello", E_Corps::Privilege},
        {kChatMember, "1999999999", "hello", E_Corps::NotFound},
        {kChatMember, "", units256, std::nullopt},
    };
    std::size_t stored = 0;
    for (const auto& c : cases) {
        C_SendCorpsChat send = Line(c.text);
        if (!c.corps.empty())
            send.CorpsId = c.corps;
        EXPECT_EQ(Refusal([&] { chats.Send(c.who, send); }), c.refusal) << c.text.size();
        // Grows on accepted rows alone, so after the seven refusals it is still 0 and the last row
        // brings it to 1.
        stored += c.refusal ? 0 : 1;
        EXPECT_EQ(All().size(), stored);
    }
    // Reading needs membership just as writing does.
    EXPECT_EQ(Refusal([&] {
                  chats.Get(kChatOutsider, C_GetCorpsChat{corpsId, 0, SupportQueryMode::None});
              }),
              E_Corps::Privilege);
    // A member's share with both numbers 0 and both flags off has nothing to announce and is
    // refused as an argument, not for a missing right.
    EXPECT_EQ(Refusal([&] {
                  chats.ShareInviteCode(kChatMember, C_ShareInviteCode{0, 0, corpsId, false, false});
              }),
              E_Corps::InvalidArgument);
}

// Runs the commands in a fixed order and expects their lines in that same order; the refused ones
// in between must add none.
TEST_F(CorpsChatTest, MembershipChangesWriteTheirSystemLines)
{
    // An open corps would take the applicant in at once. Set to invite only, Join leaves a pending
    // request, which AcceptJoin needs.
    auto stored = corpsStore.Find(corpsId);
    stored->Corps->CoreInfo->JoinType = CorpsJoinType::inviteOnly;
    corpsStore.Save(*stored);
    service.Join(kChatApplicant, C_RequestJoinCorps{corpsId, "let me in", false}, Now());
    // The last field is the answer: true takes the applicant in, and false, used at the end of the
    // test, turns the request down.
    const C_AcceptJoinCorps accept{corpsId, "Chatters", kChatApplicant, 0, true};
    // A plain member lacks joinAccept; the elder has it.
    EXPECT_EQ(Refusal([&] { service.AcceptJoin(kChatMember, accept, Now()); }), E_Corps::Privilege);
    service.AcceptJoin(kChatElder, accept, Now());
    EXPECT_EQ(accounts.Find(kChatApplicant)->GetFactionData(Faction::US)->CorpsId, corpsId);
    // The first acceptance used up the request, so a second one finds nothing to answer.
    EXPECT_EQ(Refusal([&] { service.AcceptJoin(kChatElder, accept, Now()); }), E_Corps::InvalidState);
    service.ModifyRole(kChatLeader, C_ModifyCorpsRole{corpsId, kChatMember, true, CorpsMemberRole::elder});
    service.ModifyRole(kChatLeader, C_ModifyCorpsRole{corpsId, kChatMember, false, CorpsMemberRole::member});
    service.Kick(kChatLeader, C_KickCorpsMember{corpsId, kChatApplicant}, Now());
    service.Quit(kChatMember, C_QuitCorps{corpsId}, Now());
    // One call with both flags set writes two lines, the removal of the battle invite and then the
    // party room with its number 4321. That is why seven successful commands give eight lines.
    chats.ShareInviteCode(kChatElder, C_ShareInviteCode{0, 4321, corpsId, true, true});

    // The parts of a message are split by '|' and begin with the name of the account concerned.
    // The kick leaves its middle part empty, so the one who acted stays in third place, as in the
    // role lines.
    const std::vector<std::tuple<CorpsChatType2, std::string, std::string>> expected = {
        {CorpsChatType2::RequestJoin, kChatApplicant, "NameCHAP|let me in"},
        {CorpsChatType2::MemberJoin, kChatApplicant, "NameCHAP"},
        {CorpsChatType2::Promotion, kChatMember, "NameCHMB|elder|NameCHLD"},
        {CorpsChatType2::Demotion, kChatMember, "NameCHMB|member|NameCHLD"},
        {CorpsChatType2::MemberKick, kChatApplicant, "NameCHAP||NameCHLD"},
        {CorpsChatType2::MemberQuit, kChatMember, "NameCHMB"},
        {CorpsChatType2::RemoveInviteBattle, kChatElder, "NameCHEL"},
        {CorpsChatType2::InvitePartyRoom, kChatElder, "NameCHEL|4321"},
    };
    const auto lines = All();
    // Stops the test on a wrong count, because the loop below uses the same index for both lists.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].ChatType, std::get<0>(expected[i])) << i;
        EXPECT_EQ(lines[i].AccountId, std::get<1>(expected[i])) << i;
        EXPECT_EQ(lines[i].Message, std::get<2>(expected[i])) << i;
    }
    // A refused request is told in the chat and leaves the request list.
    service.Join(kChatOutsider, C_RequestJoinCorps{corpsId, "", false}, Now());
    service.AcceptJoin(kChatLeader, C_AcceptJoinCorps{corpsId, "Chatters", kChatOutsider, 0, false}, Now());
    EXPECT_EQ(All().back().ChatType, CorpsChatType2::RejectJoin);
    EXPECT_FALSE(corpsStore.Find(corpsId)->JoinRequests.contains(kChatOutsider));
    EXPECT_TRUE(accounts.Find(kChatOutsider)->GetFactionData(Faction::US)->CorpsId.empty());
}

TEST_F(CorpsChatTest, AReplayShareCountsItsViewsInItsDescription)
{
    // The message has three parts: the sender's name, the description and the replay's data. The
    // view count goes into the description and the other two must stay as they are.
    const CorpsChatItem share =
        chat.Add(corpsId, CorpsChatType2::ReplayShare, kChatMember, "NameCHMB|look|QUJD");
    std::vector<int32_t> views;
    // Fills the second callback, the one for views, and leaves the line callback empty. Each view
    // must report the send time of the shared line, which is how a replay is identified.
    chat.SetListener({{}, [&](const std::string&, double time, int32_t count) {
                          EXPECT_EQ(time, share.SendTime);
                          views.push_back(count);
                      }});
    chats.View(kChatElder, C_ReplayView{corpsId, share.SendTime});
    chats.View(kChatLeader, C_ReplayView{corpsId, share.SendTime});
    EXPECT_EQ(views, (std::vector<int32_t>{1, 2}));
    // The new count replaces the old one: after two views the description is look(2), not
    // look(1)(2).
    EXPECT_EQ(All().back().Message, "NameCHMB|look(2)|QUJD");
    // No line has this send time, so there is nothing to count.
    EXPECT_EQ(Refusal([&] {
                  chats.View(kChatElder, C_ReplayView{corpsId, share.SendTime + 1});
              }),
              E_Corps::InvalidArgument);
}

// ---- The relay's corps room, without a socket.

struct SentDatagram
{
    std::vector<uint8_t> Bytes;
    asio::ip::udp::endpoint To;
};

// Writes a datagram as a client would: the u16 2, the corps id with its length, the account id,
// the command as one byte, the code, and then whatever the command's own body adds. A code of 0 is
// what a client sends before it has been given one.
std::vector<uint8_t> NotiDatagram(const std::string& corps, const std::string& account, NotiCmd cmd,
                                  uint16_t code,
                                  const std::function<void(OstrelLib::LBufferStream&)>& body = {})
{
    std::vector<uint8_t> out(512);
    OstrelLib::LBufferStream w(std::span<uint8_t>(out.data(), out.size()));
    w.WriteUInt16(2);
    w.WriteString(corps);
    LBufferStreamExt::WriteAccountId(w, account);
    w.WriteInt8(static_cast<int8_t>(cmd));
    w.WriteUInt16(code);
    if (body)
        body(w);
    // The buffer starts larger than needed and is cut to what was written, because the spare zero
    // bytes would otherwise be part of the datagram.
    out.resize(static_cast<std::size_t>(w.Pos()));
    return out;
}

// Gives the room a sender that stores datagrams, a clock and a code source that the tests control,
// so its answers are the same on each run.
class RelayCorpsRoomTest : public ::testing::Test
{
protected:
    RelayCorpsRoomTest()
    {
        // Looks into `members` at the time of the question, so erasing a name in a test counts
        // from the next check. 1000001 is the one corps it knows.
        room.SetMemberCheck([this](const std::string& corps, const std::string& account) {
            return corps == "1000001" && members.contains(account);
        });
    }
    // The endpoints share the loopback address and differ by port alone, so another port plays
    // another machine.
    static asio::ip::udp::endpoint At(uint16_t port) { return {asio::ip::make_address("127.0.0.1"), port}; }
    void Ping(const std::string& account, uint16_t code, uint16_t port)
    {
        room.Handle(NotiDatagram("1000001", account, NotiCmd::C_Ping, code,
                                 [](OstrelLib::LBufferStream& w) { w.WriteInt8(0); }),
                    At(port));
    }

    std::set<std::string> members{"ABCDEFGHIJ", "KLMNOPQRST"};
    std::vector<SentDatagram> sent;
    int64_t now = 100;
    // Codes are handed out in sequence, 0x1234 and then 0x1235, so a test can write down the code
    // it expects.
    uint16_t nextCode = 0x1234;
    RelayCorpsRoom room{[this](std::vector<uint8_t> bytes, const asio::ip::udp::endpoint& to) {
                            sent.push_back({std::move(bytes), to});
                        },
                        [this] { return now; }, [this] { return nextCode++; }};
};

TEST_F(RelayCorpsRoomTest, AMembersPingGetsItsCodeAndOnlyItsEndpointWithTheCodeCounts)
{
    Ping("ABCDEFGHIJ", 0, 7001);
    ASSERT_EQ(sent.size(), 1u);
    // u16 2, "1000001", i8 7, u16 0x1234
    EXPECT_EQ(sent[0].Bytes,
              (std::vector<uint8_t>{2, 0, 7, '1', '0', '0', '0', '0', '0', '1', 7, 0x34, 0x12}));
    EXPECT_EQ(sent[0].To, At(7001));
    // The same ping again keeps the code; a non-member, another corps, a stranger's endpoint with the
    // code and a wrong code are dropped and counted.
    Ping("ABCDEFGHIJ", 0x1234, 7001);
    // The room asks its code source once per member present; a repeated ping is answered with the
    // code already given, not with the next one.
    EXPECT_EQ(room.CodeOf("1000001", "ABCDEFGHIJ"), 0x1234);
    EXPECT_EQ(sent.size(), 2u);
    Ping("ZZZZZZZZZZ", 0, 7002);
    room.Handle(NotiDatagram("2000002", "ABCDEFGHIJ", NotiCmd::C_Ping, 0), At(7001));
    const auto check = [](int32_t pass) { return [pass](OstrelLib::LBufferStream& w) { w.WriteInt(pass); }; };
    room.Handle(NotiDatagram("1000001", "ABCDEFGHIJ", NotiCmd::C_SessionCheck, 0x1234, check(77)), At(7009));
    room.Handle(NotiDatagram("1000001", "ABCDEFGHIJ", NotiCmd::C_SessionCheck, 0x9999, check(77)), At(7001));
    room.Handle(NotiDatagram("1000001", "ABCDEFGHIJ", NotiCmd::C_Leave, 0x1234), At(7009));
    // The length byte promises seven characters and none follow. The room must count such a cut
    // datagram as dropped and carry on.
    room.Handle({2, 0, 7}, At(7001));
    // The six are the non-member's ping, the other corps, the check from port 7009, the check with
    // code 0x9999, the leave from port 7009 and the cut datagram.
    EXPECT_EQ(room.DroppedDatagrams(), 6);
    // Neither of the two bad session checks may have set the pass, so it is still 0 until the same
    // check arrives from port 7001 with the right code.
    EXPECT_EQ(room.PassEndOf("1000001", "ABCDEFGHIJ"), 0);
    EXPECT_EQ(sent.size(), 2u);
    room.Handle(NotiDatagram("1000001", "ABCDEFGHIJ", NotiCmd::C_SessionCheck, 0x1234, check(77)), At(7001));
    EXPECT_EQ(room.PassEndOf("1000001", "ABCDEFGHIJ"), 77);
    room.Handle(NotiDatagram("1000001", "ABCDEFGHIJ", NotiCmd::C_Leave, 0x1234), At(7001));
    EXPECT_TRUE(room.Present("1000001").empty());
    EXPECT_EQ(room.DroppedDatagrams(), 6);
}

TEST_F(RelayCorpsRoomTest, PushesReachTheMembersPresentOnly)
{
    Ping("ABCDEFGHIJ", 0, 7001);
    Ping("KLMNOPQRST", 0, 7002);
    // Throws away the two code replies, so that the indexes below start at the first push.
    sent.clear();
    CorpsChatItem line;
    line.SendTime = 1.5;
    line.ChatType = CorpsChatType2::Message;
    line.AccountId = "KLMNOPQRST";
    line.Message = "A|hi";
    // The return value is the number of members the push went to, the sender of the line included.
    EXPECT_EQ(room.PushChatMessage("1000001", line, 0.5), 2);
    ASSERT_EQ(sent.size(), 2u);
    // After the corps id come command 9, the send time, a zero byte, the account's ten letters,
    // the text with its length 4 and the previous line's time. Numbers are little-endian: 1.5 is
    // 0x3FF8000000000000, so its bytes end in F8 3F.
    const std::vector<uint8_t> expected = {2,   0,   7,   '1', '0',  '0',  '0', '0', '0', '1',  9,   0, 0,
                                           0,   0,   0,   0,   0xF8, 0x3F,  // 1.5
                                           0,   'K', 'L', 'M', 'N',  'O',  'P', 'Q', 'R', 'S',  'T', 4, 'A',
                                           '|', 'h', 'i', 0,   0,    0,    0,   0,   0,   0xE0, 0x3F};  // 0.5
    EXPECT_EQ(sent[0].Bytes, expected);
    // A member who left the corps gets nothing more; one silent for longer than the expiry neither.
    members.erase("KLMNOPQRST");
    sent.clear();
    // The erased member pinged and never left, yet it is passed over, because membership is
    // checked again at the push.
    EXPECT_EQ(room.PushReplayPlay("1000001", 1.5, 3), 1);
    EXPECT_EQ(sent.at(0).Bytes, (std::vector<uint8_t>{2, 0, 7, '1', '0', '0',  '0',  '0', '0', '1', 13, 0,
                                                      0, 0, 0, 0,   0,   0xF8, 0x3F, 3,   0,   0,   0}));
    // A line too long for one datagram goes as the chat time.
    sent.clear();
    line.Message = std::string(600, 'x');
    EXPECT_EQ(room.PushChatMessage("1000001", line, 0.5), 1);
    // Byte 10 is the command: two bytes of header, one of length and seven of corps id come before
    // it. 10 here instead of 9 shows that the time was sent in place of the line.
    EXPECT_EQ(sent.at(0).Bytes.at(10), 10);
    // The last ping came at 100 and the clock now shows 251, which is past the expiry, so the
    // remaining member no longer counts as present.
    now += 151;
    EXPECT_EQ(room.PushSupportTime("1000001", 2.0), 0);
}

}  // namespace
}  // namespace TorkaServer
