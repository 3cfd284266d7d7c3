// The plain chat line kinds: what each publishes from its line (members' text as plain text), the
// system lines' texts, a join request's authority and expiry, invitations and pass purchases.
#include "UI/Social/ChatItemFixture.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/Social/CorpsChat/ChatItemKinds.h"
#include "Scripts/UI/Social/CorpsChat/ChatUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChatLine;
using Torka::CorpsChatType2;

// Builds chat items of several kinds from raw lines and checks what they publish on their datayard
// and what they ask of the view. Lines go through the same content parser as received ones, by way
// of LineOf, and items are then built directly on the fixture's view. Buttons are pressed by
// invoking the published callables, and the effect is read from view.requests or from the recorded
// lobby calls. Texts are compared in full, so the project strings have to be loaded first.
class ChatItemKindsTest : public ChatItemFixture
{
protected:
    void SetUp() override
    {
        ChatItemFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so missing strings show up
        // once here and not as many wrong texts.
        ASSERT_TRUE(UseProjectStrings());
    }
    static std::string Published(const Torka::ChatItem& item, const char* key)
    {
        const Nimbra::NimbraValue value = item.Datayard()->Get(key);
        // The marker keeps a missing or non-text value apart from an empty text, which the role
        // check of the second message expects.
        return value.Text() != nullptr ? *value.Text() : "<not text>";
    }
    static bool PublishedFlag(const Torka::ChatItem& item, const char* key)
    {
        const Nimbra::NimbraValue value = item.Datayard()->Get(key);
        // A value that is absent or no bool reads as false, the same as a published false.
        return value.Get<bool>() != nullptr && *value.Get<bool>();
    }
    static void Press(const Torka::ChatItem& item, const char* key)
    {
        const Nimbra::NimbraCallable* call = item.Datayard()->Get(key).AsCallable();
        // The assertion returns from this helper only; the test itself goes on, but without a null
        // callable being invoked.
        ASSERT_NE(call, nullptr) << key;
        std::vector<Nimbra::NimbraValue> args;
        call->Invoke(args);
    }
    static std::shared_ptr<Torka::CorpsRoleData> Role(Torka::CorpsMemberRole role, bool joinAccept)
    {
        auto row = std::make_shared<Torka::CorpsRoleData>();
        row->role = role;
        row->joinAccept = joinAccept;
        return row;
    }
    static double Now() { return OstrelLib::LDateTime::Now(); }
    // The line of that kind whose message is the fields joined by the separator, as the content reads it.
    static ChatLine LineOf(CorpsChatType2 kind, const std::vector<std::string>& parts, double time,
                           const std::string& account)
    {
        Torka::CorpsChatItem item;
        item.ChatType = kind;
        item.SendTime = time;
        item.AccountId = account;
        // The separator goes before every field but the first, and empty fields keep their place:
        // {"Bob", "", "Ann"} becomes "Bob||Ann".
        for (std::size_t i = 0; i < parts.size(); ++i)
            item.Message += (i > 0 ? "|" : "") + parts[i];
        const std::optional<ChatLine> line = Torka::ChatUtil::CreateChatItem(item, nullptr);
        EXPECT_TRUE(line.has_value());
        // A line the parser refuses has already failed the expectation above; the empty line lets
        // the test finish without reading an empty optional.
        return line.value_or(ChatLine{});
    }
};

TEST_F(ChatItemKindsTest, AMessageShowsNameAndTextAsPlainTextWithItsTimeAndRole)
{
    // The role has to be in the view before the message is built, as the test does not refresh the
    // item afterwards.
    view.roles["A000000001"] = Role(Torka::CorpsMemberRole::elder, false);
    Torka::ChatMessage fresh(
        view, LineOf(CorpsChatType2::Message, {"[b]Ann", "hi [ff0000]all"}, Now(), "A000000001"));
    // The name and the text hold markup of their own, so comparing with the escaped form proves
    // that a member cannot style the chat through either field.
    EXPECT_EQ(Published(fresh, "UserName"), Host::Label::EscapeMarkup("[b]Ann"));
    EXPECT_EQ(Published(fresh, "ChatMessage"), Host::Label::EscapeMarkup("hi [ff0000]all"));
    EXPECT_EQ(Published(fresh, "Time"), "Just now");
    EXPECT_EQ(Published(fresh, "UserRole"), "Elder");
    EXPECT_FALSE(PublishedFlag(fresh, "Mine"));

    // Two hours old and sent by the player's own account. Only the ending of the time text is
    // checked, so the wording of the amount is left open.
    Torka::ChatMessage old(view, LineOf(CorpsChatType2::Message, {"Me", "x"}, Now() - 7200, "ME00000000"));
    EXPECT_TRUE(Published(old, "Time").ends_with(" ago")) << Published(old, "Time");
    EXPECT_EQ(Published(old, "UserRole"), "") << "no role row";
    EXPECT_TRUE(PublishedFlag(old, "Mine"));
    EXPECT_TRUE(PublishedFlag(old, "HaveTorkaPass"));
}

TEST_F(ChatItemKindsTest, SystemLinesFillTheirKindsText)
{
    struct Case
    {
        CorpsChatType2 kind;
        std::vector<std::string> parts;
        std::string text;
        std::string name;
    };
    // The fields are the member concerned, a detail such as the new role, and the acting member.
    // The expected name is the first field for joins, quits and kicks, but the third for
    // promotions and demotions. In the last case the published text is escaped while UserName
    // stays as typed.
    const std::vector<Case> cases = {
        {CorpsChatType2::MemberJoin, {"Bob"}, "Bob joined the corps.", "Bob"},
        {CorpsChatType2::MemberQuit, {"Bob"}, "Bob left the corps.", "Bob"},
        {CorpsChatType2::MemberKick, {"Bob", "", "Ann"}, "Ann removed Bob from the corps.", "Bob"},
        {CorpsChatType2::Promotion, {"Bob", "elder", "Ann"}, "Ann promoted Bob to Elder.", "Ann"},
        {CorpsChatType2::Demotion, {"Bob", "member", "Ann"}, "Ann demoted Bob to Member.", "Ann"},
        {CorpsChatType2::MemberJoin,
         {"[i]Eve"},
         Host::Label::EscapeMarkup("[i]Eve") + " joined the corps.",
         "[i]Eve"},
    };
    for (const Case& c : cases) {
        Torka::ChatSysMsg item(view, LineOf(c.kind, c.parts, 10, "B000000001"));
        EXPECT_EQ(Published(item, "SystemMessage"), c.text) << c.text;
        EXPECT_EQ(item.UserName(), c.name) << c.text;
    }
}

TEST_F(ChatItemKindsTest, AJoinRequestNeedsAuthorityAndGoesOnceExpired)
{
    // The game data is shared, so the table is made only when there is none and just the one value
    // is set. Ten minutes are 600 seconds: the request sent 60 seconds ago is kept, the one sent
    // 601 seconds ago is marked.
    auto& data = *Torka::GetGameData();
    if (data.CorpsCommonData == nullptr)
        data.CorpsCommonData = std::make_shared<Torka::CorpsCommonDataT>();
    data.CorpsCommonData->joinRequestKeepMin = 10;
    auto request = std::make_shared<Torka::ChatRequestJoin>(
        view, LineOf(CorpsChatType2::RequestJoin, {"Bob", ""}, Now() - 60, "B000000001"));
    EXPECT_EQ(Published(*request, "Msg"), "I would like to join your corps!");
    // The player has no role row yet, and that counts as having no authority.
    EXPECT_FALSE(PublishedFlag(*request, "IsApprovalAuthority"));
    Press(*request, "AcceptButton");
    EXPECT_TRUE(view.requests.empty()) << "nothing sent without authority";
    // Ends the test here if nothing was recorded, since back() on an empty list is undefined.
    ASSERT_FALSE(Torka::LobbyShell::Calls().empty());
    EXPECT_EQ(Torka::LobbyShell::Calls().back(),
              "ShowNotify: You do not have the authority for that. [fail]");

    // The right is granted after the item was built, so Refresh is called to publish the flag
    // again before it is read.
    view.roles["ME00000000"] = Role(Torka::CorpsMemberRole::coLeader, true);
    request->Refresh();
    EXPECT_TRUE(PublishedFlag(*request, "IsApprovalAuthority"));
    Press(*request, "RejectButton");
    EXPECT_EQ(view.requests, (std::vector<std::string>{"join B000000001 reject"}));
    EXPECT_FALSE(request->IsMarkedForSweep());

    Torka::ChatRequestJoin stale(
        view, LineOf(CorpsChatType2::RequestJoin, {"Cy", "hello"}, Now() - 601, "C000000001"));
    EXPECT_EQ(Published(stale, "Msg"), "hello");
    EXPECT_TRUE(stale.IsMarkedForSweep()) << "older than ten minutes";
}

TEST_F(ChatItemKindsTest, InvitationsCarryTheirCodeAndPassLinesOfferThePassOnlyToThoseWithout)
{
    Torka::ChatInviteBattle party(
        view, LineOf(CorpsChatType2::InvitePartyRoom, {"Ann", "4321"}, 1, "A000000001"), Torka::Faction::US);
    // The code field "x12" is no integer, so it reads as 0, and entering still reaches the view
    // with that 0.
    Torka::ChatInviteBattle friendly(
        view, LineOf(CorpsChatType2::InviteBattle, {"Ann", "x12"}, 2, "A000000001"), Torka::Faction::US);
    EXPECT_TRUE(PublishedFlag(party, "Is2v2"));
    EXPECT_EQ(friendly.InviteCode(), 0) << "no integer: 0";
    Press(party, "OnEnter");
    Press(friendly, "OnEnter");

    Torka::ChatTorkaPass held(view, LineOf(CorpsChatType2::TorkaPass, {"Ann"}, 3, "A000000001"), true);
    Torka::ChatCommanderPass offered(view, LineOf(CorpsChatType2::CommanderPass, {"Ann"}, 4, "A000000001"),
                                     false);
    EXPECT_EQ(Published(offered, "ChatMessage"), "bought the Commander Pass!");
    Press(held, "ShowTorkaPass");
    Press(offered, "ShowCommanderPass");
    // The held pass adds nothing between "friendly 0" and the commander offer, so this one
    // comparison covers the order and the press that must stay silent.
    EXPECT_EQ(view.requests, (std::vector<std::string>{"party 4321", "friendly 0", "commander pass offer"}));
}

}  // namespace
}  // namespace TorkaTest
