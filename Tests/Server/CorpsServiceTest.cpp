// The corps commands on stores of accounts and corps: every right checked by the server for the session's
// account (a refusal changes nothing), the bad settings, creating, finding, joining and leaving a corps,
// the role steps and kicks, and the corps files of a state folder.
#include "Server/CorpsService.h"
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/SocialService.h"
#include "Share/LobbyRulesFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace TorkaServer {
namespace {

using namespace Torka;
namespace fs = std::filesystem;

// Calls the corps service directly on stores in memory, with the rules' clock moved by hand, and
// compares what the accounts and the corps hold before and after. SetUp creates two corps through
// the service's own commands and then sets the higher roles in the store. Membership is kept
// twice, as the corps id in the account and as the member entry in the corps, so the tests look at
// both sides. The last tests put the stores on a temporary folder and open it anew, which is where
// this reader of raw file text is used.
std::string CorpsFileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The leader, co-leader, elder and two members of the first corps; the leader of a second one; a player
// without a corps.
const std::string kLeader = "LEAD000001";
const std::string kCo = "COLE000002";
const std::string kElder = "ELDR000003";
const std::string kMember = "MEMB000004";
const std::string kMember2 = "MEMB000005";
const std::string kOther = "OTHR000006";
const std::string kLoner = "LONE000007";

class CorpsServiceTest : public Test::LobbyRulesTest
{
protected:
    // Seven accounts, two corps. The first ends with five members, a leader, a co-leader, an elder
    // and two plain ones; the second has its leader alone; the last account joins neither.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        for (const std::string& id : {kLeader, kCo, kElder, kMember, kMember2, kOther, kLoner})
            AddAccount(id, 1000);
        first = Create(kLeader, "First Corps").Corps->Id;
        second = Create(kOther, "Second Corps").Corps->Id;
        for (const std::string& id : {kCo, kElder, kMember, kMember2})
            ASSERT_NE(service.Join(id, JoinOf(first), Now()).Corps, nullptr) << id;
        // New members enter as plain members, so the roles are set after the joins.
        SetRole(kCo, CorpsMemberRole::coLeader);
        SetRole(kElder, CorpsMemberRole::elder);
    }
    // 5000 gold pays for a corps, which costs 1000. The score is a parameter because the corps
    // averages are worked out from it.
    void AddAccount(const std::string& id, int32_t score)
    {
        Account account;
        account.Id = id;
        account.UserName = "N" + id.substr(0, 4);
        account.TotalGold = 5000;
        AccountFaction& part = account.GetOrCreateFactionData(Faction::US);
        part.SkillScore = score;
        part.FactionLevel.Level = 5;
        accounts.Save(account);
    }
    // Settings that pass each check. A test for bad settings starts from these and spoils one
    // field.
    static C_CreateCorps CreateOf(const std::string& name)
    {
        C_CreateCorps create;
        create.Faction = Faction::US;
        create.Name = name;
        create.BadgeId = 3;
        create.Region = "EU";
        return create;
    }
    S_CreateCorps Create(const std::string& id, const std::string& name)
    {
        return service.Create(id, CreateOf(name), Now());
    }
    static C_RequestJoinCorps JoinOf(const std::string& corpsId)
    {
        C_RequestJoinCorps join;
        join.CorpsId = corpsId;
        return join;
    }
    // Works on the first corps alone and goes past the service's right checks; the account must
    // already be a member, or at() throws.
    void SetRole(const std::string& id, CorpsMemberRole role)
    {
        auto stored = corps.Find(first);
        stored->Corps->CoreInfo->Members.at(id)->Role = role;
        corps.Save(*stored);
    }
    // The account's side of the membership: empty when it is in no corps. Core shows the corps'
    // side, and a join, quit or kick has to change both.
    std::string CorpsIdOf(const std::string& id) const
    {
        return accounts.Find(id)->GetFactionData(Faction::US)->CorpsId;
    }
    // The corps must exist, since the result of Find is used without a check; a test that expects
    // a corps to be gone asks the store itself.
    std::shared_ptr<CorpsCoreInfo> Core(const std::string& id) const
    {
        return corps.Find(id)->Corps->CoreInfo;
    }
    // Everything a refusal must leave as it was.
    std::string Snapshot() const
    {
        // Joins each corps and each account as JSON, so two equal texts mean that a command
        // changed neither store.
        std::string text;
        for (const std::string& id : corps.Ids())
            text += OstrelLib::LJson::ToJson(*corps.Find(id), false, true);
        for (const std::string& id : accounts.Ids())
            text += OstrelLib::LJson::ToJson(*accounts.Find(id), false, true);
        return text;
    }
    // The E_Corps code of a refusal, or none.
    static std::optional<E_Corps> Refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const RequestError& e) {
            // Each refusal must also come with status 400, so this helper checks it for the
            // callers.
            EXPECT_EQ(e.Status, 400) << e.what();
            return static_cast<E_Corps>(e.Code.value_or(-1));
        }
        return std::nullopt;
    }

    AccountStore accounts;
    CorpsStore corps;
    CorpsService service{accounts, corps};
    std::string first;
    std::string second;
};

// Each row is one forbidden command with its expected code. They run one after another on the same
// stores, which works because each must leave them as they were.
TEST_F(CorpsServiceTest, ARightTheRoleLacksIsRefusedAndChangesNothing)
{
    // The returned function runs later, from the table, when these parameters are gone; hence the
    // copies. Without a corps id the command goes to the first corps.
    const auto role = [this](const std::string& by, const std::string& member, bool promote,
                             CorpsMemberRole to, const std::string& corpsId = "") {
        return [=, this] {
            service.ModifyRole(by, C_ModifyCorpsRole{corpsId.empty() ? first : corpsId, member, promote, to});
        };
    };
    // Like the role helper, with the first corps as the default. Naming the second corps lets its
    // own leader try to remove someone who isn't in it.
    const auto kick = [this](const std::string& by, const std::string& member,
                             const std::string& corpsId = "") {
        return [=, this] {
            service.Kick(by, C_KickCorpsMember{corpsId.empty() ? first : corpsId, member}, Now());
        };
    };
    // The settings themselves are valid, so the refusal can only come from who sends them.
    const auto modify = [this](const std::string& by) {
        return [=, this] {
            C_ModifyCorps change;
            change.Id = first;
            change.BadgeId = 5;
            change.Region = "ASIA";
            change.Description = "taken over";
            service.Modify(by, change);
        };
    };
    // The codes tell two kinds of refusal apart: Privilege for one who lacks the right or is no
    // member, and more special ones where the command is open to the sender but this target or
    // moment is not. A co-leader may kick, for example, yet kicking an elder gives KickHaveRole.
    const struct
    {
        const char* what;
        std::function<void()> send;
        E_Corps code;
    } cases[] = {
        {"an elder changes the settings", modify(kElder), E_Corps::Privilege},
        {"another corps' leader changes the settings", modify(kOther), E_Corps::Privilege},
        {"a member promotes a member", role(kMember, kMember2, true, CorpsMemberRole::elder),
         E_Corps::Privilege},
        {"an elder promotes a member", role(kElder, kMember, true, CorpsMemberRole::elder),
         E_Corps::Privilege},
        {"a co-leader promotes a member two steps", role(kCo, kMember, true, CorpsMemberRole::coLeader),
         E_Corps::Privilege},
        {"a co-leader promotes an elder to its own role", role(kCo, kElder, true, CorpsMemberRole::coLeader),
         E_Corps::Privilege},
        {"the leader promotes a member two steps", role(kLeader, kMember, true, CorpsMemberRole::coLeader),
         E_Corps::Privilege},
        {"the leader demotes a co-leader two steps", role(kLeader, kCo, false, CorpsMemberRole::member),
         E_Corps::Privilege},
        {"the leader demotes a member", role(kLeader, kMember, false, CorpsMemberRole::member),
         E_Corps::Privilege},
        {"a co-leader demotes the leader", role(kCo, kLeader, false, CorpsMemberRole::coLeader),
         E_Corps::Privilege},
        {"the leader promotes itself", role(kLeader, kLeader, true, CorpsMemberRole::leader),
         E_Corps::Privilege},
        {"another corps' leader promotes a member", role(kOther, kMember, true, CorpsMemberRole::elder),
         E_Corps::Privilege},
        {"a leader names a member of another corps",
         role(kOther, kMember, true, CorpsMemberRole::elder, second), E_Corps::Privilege},
        {"a member kicks a member", kick(kMember, kMember2), E_Corps::Privilege},
        {"another corps' leader kicks a member", kick(kOther, kMember), E_Corps::Privilege},
        {"a leader kicks a member of another corps", kick(kOther, kMember, second), E_Corps::Privilege},
        {"a co-leader kicks an elder", kick(kCo, kElder), E_Corps::KickHaveRole},
        {"an outsider quits the corps", [this] { service.Quit(kOther, C_QuitCorps{first}, Now()); },
         E_Corps::Privilege},
        {"the leader quits a corps with members",
         [this] { service.Quit(kLeader, C_QuitCorps{first}, Now()); }, E_Corps::QuitNotEmpty},
        {"an outsider asks for the members' roles",
         [this] { service.SimpleInfo(kOther, C_RequestCorpsSimpleInfo{first}, Now()); }, E_Corps::Privilege},
        {"an outsider asks for the members' sessions",
         [this] { service.SessionInfo(kLoner, C_RequestCorpsSessionInfo{first}, Now()); },
         E_Corps::Privilege},
        {"a member joins a second corps", [this] { service.Join(kMember, JoinOf(second), Now()); },
         E_Corps::AlreadyHaveCorps},
        {"a corps that does not exist", [this] { service.Join(kLoner, JoinOf("1000000000"), Now()); },
         E_Corps::NotFound},
    };
    // Taken once before the loop and compared after each row, so the first row that changes
    // something is the first to fail.
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        EXPECT_EQ(Refusal(c.send), c.code) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

// Each row spoils a single field of otherwise valid settings, so the refusal can be traced to that
// field.
TEST_F(CorpsServiceTest, BadSettingsAreInvalidArgumentsAndChangeNothing)
{
    // Applies one change to a fresh set of good settings, so rows don't influence each other.
    const auto with = [](const std::function<void(C_CreateCorps&)>& change) {
        C_CreateCorps create = CreateOf("Third Corps");
        change(create);
        return create;
    };
    // The rows sit just outside the accepted ranges: names of 1 and 16 characters, badges 0 and 25
    // where the last is 24, scores of -1 and 100001.
    const struct
    {
        const char* what;
        C_CreateCorps create;
    } cases[] = {
        {"a name of one character", with([](C_CreateCorps& c) { c.Name = "A"; })},
        {"a name of 16 characters", with([](C_CreateCorps& c) { c.Name = "ABCDEFGHIJKLMNOP"; })},
        {"a name with a symbol", with([](C_CreateCorps& c) { c.Name = "Bad;Name"; })},
        {"badge 0", with([](C_CreateCorps& c) { c.BadgeId = 0; })},
        {"badge 25 of 24", with([](C_CreateCorps& c) { c.BadgeId = 25; })},
        {"an unknown region", with([](C_CreateCorps& c) { c.Region = "Mars"; })},
        {"the search-only region", with([](C_CreateCorps& c) { c.Region = "All"; })},
        {"an unknown join type", with([](C_CreateCorps& c) { c.JoinType = static_cast<CorpsJoinType>(7); })},
        {"a negative required score", with([](C_CreateCorps& c) { c.RequiredScore = -1; })},
        {"a required score past the limit", with([](C_CreateCorps& c) { c.RequiredScore = 100001; })},
    };
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        // Sent by the player without a corps and with enough gold, so nothing but the settings can
        // stand in the way.
        EXPECT_EQ(Refusal([&] { service.Create(kLoner, c.create, Now()); }), E_Corps::InvalidArgument)
            << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    // Changing a corps checks the settings too: its own leader, who has the right, is refused for
    // badge 0.
    C_ModifyCorps change;
    change.Id = first;
    change.BadgeId = 0;
    change.Region = "EU";
    EXPECT_EQ(Refusal([&] { service.Modify(kLeader, change); }), E_Corps::InvalidArgument);
    EXPECT_EQ(Snapshot(), before);
}

// Follows one corps from its creation to its end, checking account and corps at each step.
TEST_F(CorpsServiceTest, ACreatedCorpsIsFoundJoinedAndLeft)
{
    AddAccount("NEWB000008", 1200);
    C_CreateCorps create = CreateOf("Iron Wolves");
    create.Description = "line\none";
    const S_CreateCorps created = service.Create(kLoner, create, Now());
    ASSERT_NE(created.Corps, nullptr);
    const std::string id = created.Corps->Id;
    EXPECT_EQ(id.front(), '1') << "US corps ids begin with the faction's number";
    EXPECT_EQ(created.Corps->Name, "Iron Wolves");
    EXPECT_EQ(created.Corps->LeaderId, kLoner);
    EXPECT_EQ(created.Corps->MemberCount, 1);
    ASSERT_NE(created.Account, nullptr);
    // The price is taken from the account in the same command: 5000 - 1000 = 4000 is left.
    EXPECT_EQ(created.Account->TotalGold, 5000 - 1000) << "needGoldForCorpsCreate";
    EXPECT_EQ(created.Account->GetFactionData(Faction::US)->CorpsId, id);
    EXPECT_EQ(Core(id)->Members.at(kLoner)->Role, CorpsMemberRole::leader);
    EXPECT_EQ(Core(id)->Description.find('\n'), std::string::npos) << "the server cleans the description";

    // "wolves" must find "Iron Wolves", so the search ignores case and matches part of a name. The
    // region All, refused as a corps' own region, here covers the corps in EU.
    C_SearchCorps search;
    search.Faction = Faction::US;
    search.Text = "wolves";
    search.Region = "All";
    const S_SearchCorps found = service.Search("NEWB000008", search);
    ASSERT_EQ(found.CorpsList.size(), 1u);
    EXPECT_EQ(found.CorpsList[0].Id, id);
    EXPECT_EQ(found.CorpsList[0].AverageSkillScore, 1000);

    const S_RequestJoinCorps joined = service.Join("NEWB000008", JoinOf(id), Now());
    ASSERT_NE(joined.Corps, nullptr) << "an open corps is joined at once";
    EXPECT_EQ(joined.Corps->MemberCount, 2);
    // The average is worked out anew with the new member: (1000 + 1200) / 2 = 1100.
    EXPECT_EQ(joined.Corps->AverageSkillScore, 1100);
    EXPECT_EQ(joined.Account->GetFactionData(Faction::US)->CorpsId, id);
    EXPECT_EQ(Core(id)->Members.at("NEWB000008")->Role, CorpsMemberRole::member);
    const S_RequestCorpsSimpleInfo simple =
        service.SimpleInfo("NEWB000008", C_RequestCorpsSimpleInfo{id}, Now());
    EXPECT_EQ(simple.MemberRole.size(), 2u);
    EXPECT_EQ(simple.CorpsScore, 1100);

    service.Quit("NEWB000008", C_QuitCorps{id}, Now());
    EXPECT_EQ(CorpsIdOf("NEWB000008"), "");
    EXPECT_EQ(Core(id)->MemberCount, 1);
    // Someone who has just left must wait before joining the same corps again, even though it is
    // open. No time passes between the two commands here.
    EXPECT_EQ(Refusal([&] { service.Join("NEWB000008", JoinOf(id), Now()); }), E_Corps::ExitRejoin)
        << "exitCorpsReJoinHour";
    // The last member, the leader, may leave: the corps goes with it.
    service.Quit(kLoner, C_QuitCorps{id}, Now());
    // A corps without members isn't kept: the store no longer finds it, and the former leader's
    // account is freed as well.
    EXPECT_EQ(corps.Find(id), nullptr);
    EXPECT_EQ(CorpsIdOf(kLoner), "");
}

// In an invite-only corps a join is a request: the command succeeds, but the player is in no corps
// until someone with the right accepts.
TEST_F(CorpsServiceTest, AnInviteOnlyCorpsKeepsTheRequestPending)
{
    C_ModifyCorps change;
    change.Id = second;
    change.BadgeId = 4;
    change.JoinType = CorpsJoinType::inviteOnly;
    change.Region = "World";
    // Uses the second corps, whose leader changes it through the service; this also shows that a
    // leader may set the join type.
    ASSERT_EQ(service.Modify(kOther, change).CorpsCoreInfo->JoinType, CorpsJoinType::inviteOnly);
    C_RequestJoinCorps join = JoinOf(second);
    join.JoinHello = "hello";
    const S_RequestJoinCorps reply = service.Join(kLoner, join, Now());
    // No corps in the reply is how the client learns that the request is waiting. The account
    // comes back all the same, with its corps id still empty.
    EXPECT_EQ(reply.Corps, nullptr);
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->CorpsId, "");
    EXPECT_EQ(Core(second)->FindMember(kLoner), nullptr);
    // The request is kept under the player's id with the time it was made.
    EXPECT_EQ(corps.Find(second)->JoinRequests.at(kLoner), Now());
    // With the request still unanswered, the check brings no account.
    EXPECT_EQ(service.CheckInvite(kLoner, C_CheckInvite{Faction::US}).Account, nullptr);
}

TEST_F(CorpsServiceTest, RolesMoveOneStepAndKicksWaitTheirCoolTime)
{
    // A co-leader may raise a member to elder, the one step that ends below its own role.
    EXPECT_EQ(service.ModifyRole(kCo, C_ModifyCorpsRole{first, kMember, true, CorpsMemberRole::elder})
                  .Corps->Members.at(kMember)
                  ->Role,
              CorpsMemberRole::elder);
    // Puts the member back to plain, because the elder is to kick it below and members with a role
    // are not open to that.
    service.ModifyRole(kCo, C_ModifyCorpsRole{first, kMember, false, CorpsMemberRole::member});
    // The leader's mandate: the co-leader leads, the leader becomes co-leader.
    const S_ModifyCorpsRole mandate =
        service.ModifyRole(kLeader, C_ModifyCorpsRole{first, kCo, true, CorpsMemberRole::leader});
    // Making someone else leader swaps two roles in one command, so the corps has exactly one
    // leader afterwards, and LeaderId must follow the role.
    EXPECT_EQ(mandate.Corps->LeaderId, kCo);
    EXPECT_EQ(mandate.Corps->Members.at(kCo)->Role, CorpsMemberRole::leader);
    EXPECT_EQ(mandate.Corps->Members.at(kLeader)->Role, CorpsMemberRole::coLeader);

    service.Kick(kElder, C_KickCorpsMember{first, kMember}, Now());
    EXPECT_EQ(Core(first)->FindMember(kMember), nullptr);
    EXPECT_EQ(CorpsIdOf(kMember), "");
    // A kicked player is kept out of this corps for a time, under a code of its own, different
    // from that for leaving by choice.
    EXPECT_EQ(Refusal([&] { service.Join(kMember, JoinOf(first), Now()); }), E_Corps::BannedCorps);
    // 59 minutes after the first kick one more is still refused. The next 60 seconds make it
    // exactly 60 minutes, and the wait counts as over at the limit itself.
    Advance(59 * 60);
    EXPECT_EQ(Refusal([&] {
                  service.Kick(kElder, C_KickCorpsMember{first, kMember2}, Now());
              }),
              E_Corps::KickCooltime)
        << "an elder's kickCoolTimeMin is 60";
    Advance(60);
    service.Kick(kElder, C_KickCorpsMember{first, kMember2}, Now());
    // Five members less the two kicked; the refused kick in between removed nobody.
    EXPECT_EQ(Core(first)->MemberCount, 3);
}

// The profile is given the corps service and takes the corps records from it; a player without a
// corps gets empty lists.
TEST_F(CorpsServiceTest, ProfileAndMedalsReachTheMembersCorps)
{
    const S_Profile profile = SocialRules::Profile(accounts, C_Profile{kMember}, &service);
    ASSERT_EQ(profile.CorpsCoreInfo.size(), 1u);
    EXPECT_EQ(profile.CorpsCoreInfo[0].Id, first);
    ASSERT_EQ(profile.CorpsBasicInfo.size(), 1u);
    EXPECT_EQ(profile.CorpsBasicInfo[0].MemberCount, 5);
    EXPECT_TRUE(SocialRules::Profile(accounts, C_Profile{kLoner}, &service).CorpsCoreInfo.empty());

    service.AddWinMedal(kMember, Faction::US);
    // A win by someone without a corps is accepted and counts nowhere, so the corps total stays 1.
    service.AddWinMedal(kLoner, Faction::US);
    const S_RequestCorpsSimpleInfo simple =
        service.SimpleInfo(kMember, C_RequestCorpsSimpleInfo{first}, Now());
    EXPECT_EQ(simple.MyCorpsMedalCount, 1);
    EXPECT_EQ(simple.TotalCorpsMedalCount, 1);
}

// Medals are counted by the week, and a member may take one box for those of the week before.
// Failed attempts come first and must change nothing, so that the successful one starts from the
// untouched state.
TEST_F(CorpsServiceTest, TheLastSeasonsBoxIsTakenOnceForTheMembersMedals)
{
    {
        auto stored = corps.Find(first);
        // Written straight into the store before the clock moves, so the 60 medals belong to the
        // week that is about to end.
        stored->Corps->MedalInfo->AddMedal(kMember, 60);
        corps.Save(*stored);
    }
    Advance(7 * 24 * 3600);  // the next week: those medals are the last season's
    // Box refusals have an enum of their own but travel in the same code field, so they are cast
    // to E_Corps to be compared.
    const auto take = [this](const std::string& id) {
        return Refusal([&] { service.TakeBox(id, C_TakeCorpsBox{Faction::US}); });
    };
    const std::string grade = "corps_silver";  // 60 medals of a corps total of 60
    // A crate is found by the player's arena and the grade, so the key has to be built from this
    // account's own arena.
    const std::string key =
        RewardBoxData::Key(accounts.Find(kMember)->GetFactionData(Faction::US)->ArenaNum, grade);
    // Removes the crate from the rule data, so the medals earn a grade for which there is nothing
    // to hand out. This must be refused before the box is marked as taken.
    data->RewardBoxList.erase(key);
    const std::string before = Snapshot();
    EXPECT_EQ(take(kMember), static_cast<E_Corps>(E_CorpsBox::Invalid)) << "a grade without its crate";
    EXPECT_EQ(take(kElder), static_cast<E_Corps>(E_CorpsBox::HaveNoBox)) << "no medals last season";
    EXPECT_EQ(take(kLoner), static_cast<E_Corps>(E_CorpsBox::Invalid)) << "no corps";
    EXPECT_EQ(Snapshot(), before);

    // Puts a copy of the arena's normal crate in the missing place. The same member can now take
    // the box, which shows that the failed attempt did not use it up.
    data->RewardBoxList[key] = data->RewardBoxList.at(
        RewardBoxData::Key(accounts.Find(kMember)->GetFactionData(Faction::US)->ArenaNum, "normal"));
    const S_TakeCorpsBox taken = service.TakeBox(kMember, C_TakeCorpsBox{Faction::US});
    ASSERT_NE(taken.TakeResult, nullptr);
    ASSERT_NE(taken.Account, nullptr);
    EXPECT_NE(taken.Account->LastBoxResult, nullptr);
    EXPECT_EQ(take(kMember), static_cast<E_Corps>(E_CorpsBox::AlreadyTaken));
    const S_RequestCorpsSimpleInfo simple =
        service.SimpleInfo(kMember, C_RequestCorpsSimpleInfo{first}, Now());
    // The sign marks the box as taken while the size keeps the count, so 60 becomes -60. The corps
    // total for that week must still add it as 60.
    EXPECT_EQ(simple.PrevMyCorpsMedalCount, -60) << "a taken box is kept as the count negated";
    EXPECT_EQ(simple.PrevTotalCorpsMedalCount, 60);
    EXPECT_EQ(simple.TotalCorpsMedalCount, 0);
}

// Wraps a payout function so that a win also pays a medal, and runs it for a win, a loss, a win
// without a corps and a draw.
TEST_F(CorpsServiceTest, ARankedWinAddsOneMedalToTheWinnersCorps)
{
    // The inner function does what the payout must do for the medal: it records the battle on the
    // account, won when the first score is the higher one. An equal score is therefore no win.
    const auto pay = service.WithWinMedals([this](const WaitingPlayer& player, int32_t my, int32_t your) {
        accounts.RecordBattle(player.AccountId, FinishedBattle{Faction::US, 0, my > your});
        return BattlePayout{};
    });
    const auto player = [](const std::string& id) {
        WaitingPlayer waiting;
        waiting.AccountId = id;
        return waiting;
    };
    // Of these four calls the first alone gives a medal: the second is lost, the third player is
    // in no corps and the last is a draw.
    pay(player(kMember), 3, 1);
    pay(player(kCo), 1, 3);
    pay(player(kLoner), 3, 1);
    pay(player(kMember), 2, 2);
    const S_RequestCorpsSimpleInfo simple =
        service.SimpleInfo(kMember, C_RequestCorpsSimpleInfo{first}, Now());
    EXPECT_EQ(simple.MyCorpsMedalCount, 1);
    EXPECT_EQ(simple.TotalCorpsMedalCount, 1) << "a loss and a draw add none";
    EXPECT_EQ(service.SimpleInfo(kCo, C_RequestCorpsSimpleInfo{first}, Now()).MyCorpsMedalCount, 0);
}

// Each member's two times share one 64-bit number: the last command in the low half and the end of
// the pass in the high half.
TEST_F(CorpsServiceTest, TheSessionInfoHoldsEveryMembersLastCommandAndPass)
{
    const int32_t joined = Now();
    accounts.Update(kCo, [&](Account& account) {
        // A reference, so the new pass is stored in the account itself and not in a local copy.
        auto& pass = account.GetOrCreateFactionData(Faction::US).TorkaPass;
        pass = std::make_shared<TorkaPass>();
        pass->EndSec = joined + 3600;
    });
    // Counts as this member's last command. Eleven minutes later another member asks, and the two
    // times must differ by that much.
    service.SessionInfo(kMember, C_RequestCorpsSessionInfo{first}, Now());
    Advance(11 * 60);
    const S_RequestCorpsSessionInfo reply = service.SessionInfo(kCo, C_RequestCorpsSessionInfo{first}, Now());
    ASSERT_NE(reply.CorpsSessionInfo, nullptr);
    const auto& times = reply.CorpsSessionInfo->SessionUpdateTime;
    EXPECT_EQ(times.size(), 5u) << "one entry per member";
    // The cast to an unsigned 32-bit value drops the high half first, leaving the time of the last
    // command.
    const auto low = [&](const std::string& id) {
        return static_cast<int32_t>(static_cast<uint32_t>(times.at(id)));
    };
    const auto high = [&](const std::string& id) { return static_cast<int32_t>(times.at(id) >> 32); };
    // The asking member's own request already counts, so its time is the present one. The high
    // half holds its pass end, an hour after the start.
    EXPECT_EQ(low(kCo), Now());
    EXPECT_EQ(high(kCo), joined + 3600);
    EXPECT_EQ(low(kMember), joined);
    // Without a pass the high half is 0.
    EXPECT_EQ(high(kMember), 0);
    EXPECT_EQ(low(kMember2), joined) << "a member never seen since joining";
    // The detail popup sees the same times.
    const S_RequestCorpsData data = service.Data(kLoner, C_RequestCorpsData{first});
    ASSERT_NE(data.CorpsData->SessionInfo, nullptr);
    EXPECT_EQ(data.CorpsData->SessionInfo->SessionUpdateTime, times);
}

// Opens the same folder with new stores, as a restarted server would. The accounts stay in memory,
// so what is found again about the corps comes from its file.
TEST_F(CorpsServiceTest, CorpsOfAStateFolderOutliveARestart)
{
    OstrelTest::TempFolder dir;
    std::string id;
    {
        // The block ends the first store and its service before the folder is read again.
        CorpsStore kept(dir.Path());
        CorpsService before(accounts, kept);
        id = before.Create(kLoner, CreateOf("Kept Corps"), Now()).Corps->Id;
    }
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "corps" / (id + ".json")));
    CorpsStore again(dir.Path());
    CorpsService after(accounts, again);
    const S_RequestCorpsData data = after.Data(kLoner, C_RequestCorpsData{id});
    ASSERT_NE(data.CorpsData, nullptr);
    EXPECT_EQ(data.CorpsData->CoreInfo->Name, "Kept Corps");
    EXPECT_EQ(data.CorpsData->CoreInfo->LeaderId, kLoner);
    ASSERT_EQ(after.BasicInfosOf(*accounts.Find(kLoner)).size(), 1u);
    EXPECT_EQ(after.BasicInfosOf(*accounts.Find(kLoner))[0].Id, id);

    // A file with a field of the wrong kind is named with that field, kept, and never written over.
    const fs::path bad = dir.Path() / "corps" / (id + ".json");
    std::string text = CorpsFileText(bad);
    // The badge is 3 from the common settings. The text replaced is 11 characters long, the quoted
    // name, the colon and the digit, and the file stays valid JSON with a string where a number
    // belongs.
    const auto at = text.find("\"BadgeId\":3");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 11, "\"BadgeId\":\"three\"");
    // The stream is a temporary, closed at the end of this statement, so the next store reads the
    // complete file.
    std::ofstream(bad) << text;
    CorpsStore damaged(dir.Path());
    ASSERT_EQ(damaged.DamagedFiles().size(), 1u);
    const std::string reason = damaged.DamagedFiles()[0];
    EXPECT_NE(reason.find(id + ".json"), std::string::npos) << reason;
    EXPECT_NE(reason.find("BadgeId"), std::string::npos) << reason;
    // One bad field makes the whole corps unavailable rather than loading it with a default in
    // that place. The file text must be unchanged, so it can still be repaired by hand.
    EXPECT_EQ(damaged.Find(id), nullptr);
    EXPECT_EQ(CorpsFileText(bad), text);
}

// Works on the store alone, without a service: one good file and one that isn't JSON lie side by
// side, and the bad one must not keep the good one from loading.
TEST(CorpsStoreTest, CorpsFilesOfAStateFolderAreReadBackAndDamagedOnesKept)
{
    OstrelTest::TempFolder dir;
    StoredCorps stored;
    stored.Corps = std::make_shared<CorpsData>();
    stored.Corps->CoreInfo = std::make_shared<CorpsCoreInfo>();
    stored.Corps->CoreInfo->Id = "1123456789";
    stored.Corps->CoreInfo->Name = "Kept";
    // The pending requests belong to the stored record beside the corps itself, so they have to
    // survive in the file too.
    stored.JoinRequests["LONE000007"] = 42;
    {
        CorpsStore store(dir.Path());
        store.Save(stored);
    }
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "corps" / "1123456789.json"));
    std::ofstream(dir.Path() / "corps" / "2000000001.json") << "{ not json";
    CorpsStore again(dir.Path());
    const auto read = again.Find("1123456789");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Corps->CoreInfo->Name, "Kept");
    EXPECT_EQ(read->JoinRequests.at("LONE000007"), 42);
    ASSERT_EQ(again.DamagedFiles().size(), 1u);
    EXPECT_NE(again.DamagedFiles()[0].find("2000000001.json"), std::string::npos);
    // Copying the record copies shared pointers, so the corps and its core info are each copied
    // anew. Otherwise the new id would be written into `stored` as well.
    StoredCorps damaged = stored;
    damaged.Corps = std::make_shared<CorpsData>(*stored.Corps);
    damaged.Corps->CoreInfo = std::make_shared<CorpsCoreInfo>(*stored.Corps->CoreInfo);
    damaged.Corps->CoreInfo->Id = "2000000001";
    // Saving under the id of a damaged file would write over it, so the store throws instead.
    EXPECT_THROW(again.Save(damaged), std::runtime_error);
    // That id isn't free for a new corps either, although Find knows no corps by it.
    EXPECT_NE(again.NewId(Faction::GE), "2000000001");
}

}  // namespace
}  // namespace TorkaServer
