// The corps detail popup over the lobby, its corps document from the test's server: the member rows and
// their order, the pass mark, the join and leave buttons with their rules and requests, the box level
// tooltip, and the popup's updates after a kick or a role change made from a member's profile.
#include "UI/Social/SocialTabFixture.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/ProfileInfo.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LogoUI.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"
#include "Scripts/UI/Tooltip/Tooltip_GuideUI.h"
#include "Server/GameServer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsDetailInfoPopupUI;
using Torka::CorpsMemberRole;
using Torka::Faction;

// Tests the corps popup from the outside: a test fills `document`, opens the popup, and the
// "RequestCorpsData" handler answers with that document. Checks then read the keys of the popup's
// datayard and of its rows, the recorded notices and the requests the server received. Buttons are
// pressed by invoking the callable stored under their key. The document has to be ready before
// OpenPopup, which runs until the reply has been handled. A second fixture builds on the first and
// serves a member's profile, so that a kick or a role change made there can be followed back into
// the popup.
constexpr const char* kDetailMe = "PLAYERA001";

// GoogleTest builds a new fixture object for each test, so `asked` starts empty and `refuse` false
// without any cleanup here. Within one test they persist, also across the passes of a loop.
class CorpsDetailInfoPopupUITest : public SocialTabFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because the lines below already use the game data and the server.
        SocialTabFixture::SetUp();
        // The lobby hears of the account's changes (the quit, the join) as after the boot.
        Torka::LogoUI::RelayAccountUpdates();
        auto& data = *Torka::GetGameData();
        auto common = std::make_shared<Torka::CorpsCommonDataT>();
        // This limit is what the popup is expected to show as "MaxMemberCount".
        common->corpsMemberMaxCount = 50;
        common->banCorpsReJoinDay = 3;
        common->exitCorpsReJoinHour = 24;
        data.CorpsCommonData = common;
        for (CorpsMemberRole role : {CorpsMemberRole::member, CorpsMemberRole::elder,
                                     CorpsMemberRole::coLeader, CorpsMemberRole::leader}) {
            auto row = std::make_shared<Torka::CorpsRoleData>();
            row->role = role;
            row->kick = role != CorpsMemberRole::member;
            // The comparison relies on the enum's order, with coLeader and leader at the top. An
            // elder therefore gets `kick` from the line above but no promotion, demotion or info
            // change, and a plain member gets none of the four.
            row->promotion = row->demotion = row->infoChange = role >= CorpsMemberRole::coLeader;
            data.CorpsRoleData[role] = row;
        }
        // The id carries the US prefix and stays the same for the whole test, even where a case
        // gives the corps document another faction.
        corpsId = Torka::Corps::GetIdPrefix(Faction::US) + "ALPHA";
        // The document is read when the request arrives, so a test may go on editing it after
        // MakeCorps until it opens the popup. The request is logged before `refuse` is looked at,
        // so refused requests are in `asked` too.
        server->SetHandler("RequestCorpsData",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               asked.push_back(TorkaServer::ReadRecord<Torka::C_RequestCorpsData>(request));
                               if (refuse)
                                   return TorkaServer::ErrorCodeReply(400, 2);
                               Torka::S_RequestCorpsData reply;
                               reply.CorpsData = std::make_shared<Torka::CorpsData>(document);
                               return TorkaServer::RecordReply(reply);
                           });
        // The answer is a default record with no field set here. The account changes that the
        // leave test checks are therefore not spelled out by this handler.
        server->SetHandler("QuitCorps", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            return TorkaServer::RecordReply(Torka::S_QuitCorps{});
        });
    }

    // A corps of the account's faction with these members (id, role, score), the first one its leader.
    void MakeCorps(const std::vector<std::tuple<std::string, CorpsMemberRole, int32_t>>& members)
    {
        auto core = std::make_shared<Torka::CorpsCoreInfo>();
        core->Id = corpsId;
        core->Name = "Alpha";
        core->Faction = Faction::US;
        core->JoinType = Torka::CorpsJoinType::open;
        // Scores live in a record of their own, keyed by the same ids as the members, so both have
        // to be filled for each member.
        auto scores = std::make_shared<Torka::CorpsScoreInfo>();
        for (const auto& [id, role, score] : members) {
            auto member = std::make_shared<Torka::CorpsCoreInfo::Member>();
            member->UserName = "Name_" + id;
            member->Role = role;
            core->Members[id] = member;
            scores->MemberScore[id] = score;
            // The leader is picked by role, not by place in the list. With no leader in the list
            // LeaderId keeps its default, as in the pass mark test, and with several the last one
            // wins.
            if (role == CorpsMemberRole::leader)
                core->LeaderId = id;
        }
        // Counted from the filled container, so an id given twice would count once.
        core->MemberCount = static_cast<int32_t>(core->Members.size());
        // Starts from a blank document, so medals or battle lists of an earlier call don't leak
        // into the next case. For the same reason a test has to set those parts after calling
        // MakeCorps, not before.
        document = Torka::CorpsData{};
        document.CoreInfo = core;
        document.ScoreInfo = scores;
        // Left empty but not null, so a test can call UpdateMemberSession on it straight away.
        document.SessionInfo = std::make_shared<Torka::CorpsSessionInfo>();
    }
    // The player a member of the corps in the lobby's faction.
    void JoinCorps() { Us().CorpsId = corpsId; }

    CorpsDetailInfoPopupUI* OpenPopup()
    {
        // The lobby is opened only if the test hasn't done so yet. It has to exist first because
        // the popup is shown on the lobby's datayard.
        if (lobby == nullptr)
            OpenLobby();
        CorpsDetailInfoPopupUI* popup = CorpsDetailInfoPopupUI::Show(lobby->Datayard(), corpsId);
        // Lets the document's request and its reply finish, so callers can check the filled popup,
        // or the refused one, right after this call.
        RunUntilIdle();
        return popup;
    }
    static Nimbra::NimbraValue::Storage Key(const CorpsDetailInfoPopupUI& popup, const char* key)
    {
        return popup.Datayard()->Get(key).Value();
    }
    // A value that isn't a bool reads as false, so a false result means "not set to true" rather
    // than "set to false".
    static bool Flag(const CorpsDetailInfoPopupUI& popup, const char* key)
    {
        const auto value = Key(popup, key);
        const bool* flag = std::get_if<bool>(&value);
        return flag != nullptr && *flag;
    }
    // Gives null for an id without a row. The row still belongs to the popup, so the pointer
    // shouldn't be kept past a change of the member list.
    static Nimbra::NimbraDatayard* RowOf(const CorpsDetailInfoPopupUI& popup, const std::string& id)
    {
        const auto found = popup.MemberDatayards().find(id);
        return found != popup.MemberDatayards().end() ? found->second.Get() : nullptr;
    }
    // A missing row reads as false as well, so a test that expects false for a member should know
    // from elsewhere that the row is there, for example from RowOrder.
    static bool RowFlag(const CorpsDetailInfoPopupUI& popup, const std::string& id, const char* key)
    {
        Nimbra::NimbraDatayard* row = RowOf(popup, id);
        if (row == nullptr)
            return false;
        const auto value = row->Get(key).Value();
        const bool* flag = std::get_if<bool>(&value);
        return flag != nullptr && *flag;
    }
    // The action is invoked directly, whatever the button's enable flag says, which lets a test
    // reach the action's own checks. A failed ASSERT leaves only this helper and the test goes on,
    // so a later check may fail as a consequence.
    static void Press(Nimbra::NimbraDatayard* node, const char* key)
    {
        ASSERT_NE(node, nullptr);
        const Nimbra::NimbraValue action = node->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> none;
        action.AsCallable()->Invoke(none);
    }
    // Only compares addresses and never reads through `popup`, so it can be asked about a popup
    // that has already closed. The null check matters: without it a null pointer would count as
    // open whenever Find returns null.
    bool IsOpen(const CorpsDetailInfoPopupUI* popup) const
    {
        return popup != nullptr && CorpsDetailInfoPopupUI::Find() == popup;
    }

    std::string corpsId;
    Torka::CorpsData document;
    // One entry per document request, in order of arrival.
    std::vector<Torka::C_RequestCorpsData> asked;
    // Has to be set before the popup is opened, since the handler reads it when the request comes
    // in.
    bool refuse = false;
};

TEST_F(CorpsDetailInfoPopupUITest, TheDocumentIsAskedForWithItsVersionAndAnotherCorpsTextsStayPlain)
{
    MakeCorps({{"LEADER0001", CorpsMemberRole::leader, 900}});
    // Both texts carry markup and JoinCorps isn't called, so this is a corps the player doesn't
    // belong to. The tags have to come out as plain characters instead of colouring or styling the
    // label.
    document.CoreInfo->Name = "[ff0000]Red[-]";
    document.CoreInfo->Description = "[b]bold[/b]";
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    // Opening the popup sends exactly one request. Checking the size first also keeps `asked[0]`
    // below from reading an empty vector.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].CorpsId, corpsId);
    EXPECT_EQ(asked[0].Version, 45);
    EXPECT_EQ(Key(*popup, "CorpsName"), Of(Host::Label::EscapeMarkup("[ff0000]Red[-]")));
    EXPECT_EQ(Key(*popup, "CorpsDesc"), Of(Host::Label::EscapeMarkup("[b]bold[/b]")));
    EXPECT_EQ(Key(*popup, "CorpsTag"), Of("#" + corpsId));
    EXPECT_EQ(Key(*popup, "MemberCount"), Of(1));
    EXPECT_EQ(Key(*popup, "MaxMemberCount"), Of(50));
}

TEST_F(CorpsDetailInfoPopupUITest, ARefusedRequestLeavesThePopupEmptyAfterTheGenericNotice)
{
    refuse = true;
    MakeCorps({{"LEADER0001", CorpsMemberRole::leader, 900}});
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_TRUE(RecordedPrefix(GenericError()));
    // There is no view without a document, so code that uses View() has to allow for null after a
    // failed request.
    EXPECT_EQ(popup->View(), nullptr);
    EXPECT_TRUE(popup->MemberDatayards().empty());
    // Only what is recorded after this mark is counted, so the error notice from opening can't
    // affect the result.
    const std::size_t mark = Mark();
    popup->OnQuitCorpsButton();
    EXPECT_EQ(CountSince(mark, "YesNoPopup:"), 0) << "nothing to leave before the reply";
}

TEST_F(CorpsDetailInfoPopupUITest, RowsRankByScoreAndEqualScoresKeepTheServersOrder)
{
    // Two ties in mixed order: 200 for LEADER0001 and MEMBER0003, 100 for MEMBER0001 and
    // MEMBER0002. The higher score goes first, and inside each tie the order given here remains,
    // even though MEMBER0002 is an elder and MEMBER0001 a plain member.
    MakeCorps({{"MEMBER0001", CorpsMemberRole::member, 100},
               {"LEADER0001", CorpsMemberRole::leader, 200},
               {"MEMBER0002", CorpsMemberRole::elder, 100},
               {"MEMBER0003", CorpsMemberRole::member, 200}});
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_EQ(popup->RowOrder(),
              (std::vector<std::string>{"LEADER0001", "MEMBER0003", "MEMBER0001", "MEMBER0002"}));
    // Ranking counts from 1: the two members with 200 stand before this row, which makes it third.
    EXPECT_EQ(RowOf(*popup, "MEMBER0001")->Get("Ranking").Value(), Of(3));
    EXPECT_EQ(RowOf(*popup, "MEMBER0002")->Get("MemberRole").Value(), Of(Text("Corps.Text.elder")));
    EXPECT_EQ(RowOf(*popup, "LEADER0001")->Get("MemberRankingPoint").Value(), Of(200));
}

TEST_F(CorpsDetailInfoPopupUITest, ThePassMarkNeedsAnEndNotYetPassed)
{
    struct Case
    {
        const char* id;
        int32_t endFromNow;  // 0: no pass at all
        bool shown;
    };
    // The ends lie one day (86400 seconds) before and after now, with a member without a pass
    // between them. Only the end still to come shows the mark.
    const Case cases[] = {
        {"YESTERDAY1", -86400, false}, {"NOPASS0001", 0, false}, {"TOMORROW01", 86400, true}};
    std::vector<std::tuple<std::string, CorpsMemberRole, int32_t>> members;
    for (const Case& c : cases)
        members.emplace_back(c.id, CorpsMemberRole::member, 10);
    MakeCorps(members);
    // Every member was last seen 60 seconds ago, so they differ only in the pass. "No pass" is
    // passed on as a plain 0, because Now() + 0 would be a real end at this very second.
    for (const Case& c : cases)
        document.SessionInfo->UpdateMemberSession(c.id, Now() - 60,
                                                  c.endFromNow != 0 ? Now() + c.endFromNow : 0);
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Rows are looked up by id since all scores are equal and the order doesn't matter here.
        EXPECT_EQ(RowFlag(*popup, c.id, "HaveTorkaPass"), c.shown);
        EXPECT_TRUE(RowFlag(*popup, c.id, "IsOnline")) << "seen a minute ago";
    }
}

TEST_F(CorpsDetailInfoPopupUITest, ALeaderOfSeveralMembersCannotLeaveButAloneMay)
{
    // The same leader is tried twice, first with a second member in the corps and then alone. The
    // button shows both times, and only the lone leader finds it enabled.
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone" : "with a member");
        Torka::LobbyShell::Reset();
        if (alone)
            MakeCorps({{kDetailMe, CorpsMemberRole::leader, 500}});
        else
            MakeCorps(
                {{kDetailMe, CorpsMemberRole::leader, 500}, {"MEMBER0001", CorpsMemberRole::member, 100}});
        JoinCorps();
        CorpsDetailInfoPopupUI* popup = OpenPopup();
        ASSERT_TRUE(IsOpen(popup));
        EXPECT_TRUE(Flag(*popup, "ShowQuitButton"));
        EXPECT_EQ(Flag(*popup, "EnableQuitButton"), alone);
        // The server's log carries over from one pass to the next, so the checks compare with the
        // count taken before the press.
        const long quits = CountSent("quitcorps");
        // With a second member present the button is disabled, yet its action still runs here. It
        // has to refuse by itself, with a notice and with neither a question nor a request.
        Press(popup->Datayard(), "QuitCorps");
        if (!alone) {
            EXPECT_TRUE(Recorded(Notice(Text("Corps.Error.CantOutCommander"))));
            EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr);
            RunUntilIdle();
            EXPECT_EQ(CountSent("quitcorps"), quits);
            EXPECT_TRUE(IsOpen(popup));
            // Closes this popup and gives it two frames to go, so the second pass opens a new one
            // with the new document.
            popup->Close(true);
            Frames(2);
            continue;
        }
        ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
        EXPECT_EQ(Torka::YesNoPopupUI::Top()->Title(), Text("Corps.Withdrawal.PopUpName"));
        Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
        RunUntilIdle();
        EXPECT_EQ(CountSent("quitcorps"), quits + 1);
        // Reads the last request in the log, so this holds only while nothing else is sent after
        // the quit.
        EXPECT_EQ(TorkaServer::ReadRecord<Torka::C_QuitCorps>(server->Requests().back()).CorpsId, corpsId);
        EXPECT_FALSE(IsOpen(popup));
        EXPECT_TRUE(Us().CorpsId.empty());
        // The exit is noted twice, once for the faction as a whole and once under the id of the
        // corps that was left. Both are compared with the test's Now(), so they need the same
        // clock.
        EXPECT_EQ(Us().CorpsExitTime, Now());
        EXPECT_EQ(Us().ExitCorps[corpsId], Now());
        EXPECT_EQ(lobby->CorpsId(), "") << "the lobby heard of the change";
    }
}

TEST_F(CorpsDetailInfoPopupUITest, TheServersQuitRefusalForALeaderIsItsOwnNotice)
{
    // Alone in the corps, the leader passes the popup's own check. The request therefore goes out,
    // and the refusal comes from the server instead.
    MakeCorps({{kDetailMe, CorpsMemberRole::leader, 500}});
    JoinCorps();
    // Takes the place of the handler from SetUp, for this test only.
    server->SetHandler("QuitCorps", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(Torka::E_Corps::QuitNotEmpty));
    });
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    Press(popup->Datayard(), "QuitCorps");
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    EXPECT_TRUE(Recorded(Notice(Text("Corps.Error.CantOutCommander"))));
    EXPECT_TRUE(IsOpen(popup));
    // A refused quit must leave the account as it was; otherwise the player would appear to be out
    // of a corps that still counts them.
    EXPECT_EQ(Us().CorpsId, corpsId);
}

TEST_F(CorpsDetailInfoPopupUITest, TheJoinButtonShowsForAJoinableCorpsAndIsEnabledByTheJoinRules)
{
    // Shown and enabled are separate results. A required score of 5000 leaves the button visible
    // but disabled, while a closed corps, another faction, locked corps content or a corps the
    // player already has hides it.
    struct Case
    {
        const char* what;
        bool haveCorps;
        Torka::CorpsJoinType joinType;
        Faction faction;
        bool corpsOpen;
        int32_t requiredScore;
        bool shown;
        bool enabled;
    };
    const Case cases[] = {
        {"joinable", false, Torka::CorpsJoinType::open, Faction::US, true, 0, true, true},
        {"invite only", false, Torka::CorpsJoinType::inviteOnly, Faction::US, true, 0, true, true},
        {"score too low", false, Torka::CorpsJoinType::open, Faction::US, true, 5000, true, false},
        {"closed", false, Torka::CorpsJoinType::closed, Faction::US, true, 0, false, false},
        {"another faction", false, Torka::CorpsJoinType::open, Faction::GE, true, 0, false, false},
        {"corps content locked", false, Torka::CorpsJoinType::open, Faction::US, false, 0, false, false},
        {"already in a corps", true, Torka::CorpsJoinType::open, Faction::US, true, 0, false, false},
    };
    // Opened once before the loop, so each case changes the state under a lobby that is already
    // running.
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCorps({{"LEADER0001", CorpsMemberRole::leader, 900}});
        document.CoreInfo->JoinType = c.joinType;
        document.CoreInfo->Faction = c.faction;
        document.CoreInfo->RequiredScore = c.requiredScore;
        SetCorpsOpen(c.corpsOpen);
        // The other corps id differs from the one in the popup, so "already in a corps" hides the
        // join button without making this the player's own corps. That is why the quit button
        // stays hidden in every case.
        Us().CorpsId = c.haveCorps ? Torka::Corps::GetIdPrefix(Faction::US) + "OTHER" : "";
        // The account was edited directly, so the update has to be fired by hand before the popup
        // opens.
        Torka::AccountEvents::FireLocalUpdate();
        CorpsDetailInfoPopupUI* popup = OpenPopup();
        ASSERT_TRUE(IsOpen(popup));
        EXPECT_EQ(Flag(*popup, "ShowJoinButton"), c.shown);
        EXPECT_EQ(Flag(*popup, "EnableJoinButton"), c.enabled);
        EXPECT_FALSE(Flag(*popup, "ShowQuitButton"));
        popup->Close(true);
        Frames(2);
    }
}

TEST_F(CorpsDetailInfoPopupUITest, JoiningAnOpenCorpsClosesThePopupOnTheCorpsTabAndARefusalIsItsNotice)
{
    MakeCorps({{"LEADER0001", CorpsMemberRole::leader, 900}});
    std::vector<Torka::C_RequestJoinCorps> joins;
    bool full = false;
    // The handler captures `joins` and `full` by reference, so it must not be called once the test
    // body has ended. Each press is followed by RunUntilIdle, which handles its request while they
    // still exist.
    server->SetHandler("RequestJoinCorps", [&](const TorkaServer::ServedRequest& request, const auto*) {
        joins.push_back(TorkaServer::ReadRecord<Torka::C_RequestJoinCorps>(request));
        if (full)
            return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(Torka::E_Corps::MemberFull));
        Torka::S_RequestJoinCorps reply;
        reply.Corps = std::make_shared<Torka::CorpsBasicInfo>(document.CoreInfo->GetBasicInfo(900));
        // The account and its faction record are both copied before the corps id is set. Writing
        // through the shared faction record would change the client's account on the spot, and the
        // CorpsId check at the end would pass even if the reply were ignored.
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        auto us = std::make_shared<Torka::AccountFaction>(Us());
        us->CorpsId = corpsId;
        reply.Account->Factions[Faction::US] = us;
        return TorkaServer::RecordReply(reply);
    });
    // The refusal goes first because it leaves the popup open, so the second press can use the
    // same popup. A successful join closes it.
    full = true;
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    Press(popup->Datayard(), "JoinCorps");
    RunUntilIdle();
    EXPECT_TRUE(Recorded(Notice(Text("Corps.Error.MemberFull"))));
    EXPECT_TRUE(IsOpen(popup));

    full = false;
    Press(popup->Datayard(), "JoinCorps");
    RunUntilIdle();
    ASSERT_EQ(joins.size(), 2u);
    // Entry 0 is the refused attempt and entry 1 the accepted one.
    EXPECT_EQ(joins[1].CorpsId, corpsId);
    EXPECT_TRUE(joins[1].OpenJoin);
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Corps));
    EXPECT_EQ(Us().CorpsId, corpsId);
    EXPECT_EQ(lobby->CorpsId(), corpsId);
    EXPECT_NE(Torka::CorpsCache::Find(corpsId), nullptr);
}

TEST_F(CorpsDetailInfoPopupUITest, ThePreviousSeasonsBoxLevelShowsTheSameLevelsEachTime)
{
    auto row = std::make_shared<Torka::CorpsRewardBoxData>();
    // Each pair starts with the medals needed for a level. The current 25 reaches 10 and 20 but
    // not 30, so level 2; the previous 35 reaches 10, 20 and 30 but not 40, so level 3.
    row->corpsMedal = {{10, "corps_bronze"}, {20, "corps_silver"}, {30, "corps_gold"}, {40, "corps_epic"}};
    Torka::GetGameData()->CorpsRewardBoxData = {{1, row}};
    MakeCorps({{"LEADER0001", CorpsMemberRole::leader, 900}});
    document.MedalInfo = std::make_shared<Torka::CorpsMedalInfo>();
    document.MedalInfo->CurrSeason = std::make_shared<Torka::CorpsMedalInfo::SeasonInfo>();
    document.MedalInfo->CurrSeason->TotalMedal = 25;
    // A total taken as reward is stored negated.
    document.MedalInfo->PrevSeason = std::make_shared<Torka::CorpsMedalInfo::SeasonInfo>();
    // Stands for 35 medals already rewarded. Compared as it is, it would reach none of the
    // thresholds, so the sign has to be dropped before the level is looked up.
    document.MedalInfo->PrevSeason->TotalMedal = -35;
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_EQ(Key(*popup, "CorpsBoxLevel"), Of(2));
    OstrelLib::LStringParam levels("CurrentSeasonLevel", "2");
    levels.Add("LastSeasonLevel", "3");
    const std::string expected = Torka::TextOrId("Corps.Text.CorpsBoxSeasonLevel", &levels);
    // Pressed twice because the sign must be dropped on a copy. If a press flipped the stored
    // total itself, the second one would start from another value and could show another level.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        Press(popup->Datayard(), "ShowPrevSeasonCorpsBoxLevel");
        Frames(2);
        auto* guide = manager->GetLayer<Torka::Tooltip_GuideUI>();
        ASSERT_NE(guide, nullptr);
        ASSERT_FALSE(guide->IsClosing());
        EXPECT_EQ(guide->Text(), expected);
        // A press elsewhere closes the bubble.
        guide->Close(true);
        // The bubble has to be gone before the next pass, so that the second press is seen to open
        // its own.
        Frames(2);
        EXPECT_EQ(manager->GetLayer<Torka::Tooltip_GuideUI>(), nullptr);
    }
    EXPECT_EQ(Key(*popup, "CorpsBoxLevel"), Of(2));
}

TEST_F(CorpsDetailInfoPopupUITest, AWatchRequestThatFailsHidesOnlyThatMembersButton)
{
    MakeCorps({{"LEADER0001", CorpsMemberRole::leader, 900},
               {"MEMBER0001", CorpsMemberRole::member, 100},
               {"MEMBER0002", CorpsMemberRole::member, 50}});
    // The leader isn't on this list, so that row starts without a watch button while the two
    // members have one.
    document.AccountsInBattle = std::vector<std::string>{"MEMBER0001", "MEMBER0002"};
    server->SetHandler("EnterWatchRoom", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::ErrorCodeReply(400, 1);
    });
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_FALSE(RowFlag(*popup, "LEADER0001", "ShowWatchButton"));
    EXPECT_TRUE(RowFlag(*popup, "MEMBER0001", "ShowWatchButton"));
    // The press only asks. The request goes out after Yes, and its failure is what hides the
    // button.
    Press(RowOf(*popup, "MEMBER0001"), "WatchBattle");
    ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
    EXPECT_EQ(Torka::YesNoPopupUI::Top()->Title(), Text("Watch.ReturnMenu.Title"));
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    EXPECT_TRUE(Sent("enterwatchroom"));
    EXPECT_FALSE(RowFlag(*popup, "MEMBER0001", "ShowWatchButton"));
    // The second member's button must survive: one failed request says nothing about the other
    // battle. After a kick, by contrast, all the watch buttons go.
    EXPECT_TRUE(RowFlag(*popup, "MEMBER0002", "ShowWatchButton"));
    EXPECT_TRUE(IsOpen(popup));
}

// The member's profile opened from a row, over the popup: its kick and role change reach the popup.
class CorpsDetailProfileTest : public CorpsDetailInfoPopupUITest
{
protected:
    // The base sets `corpsId`, which MakeCorps and JoinCorps both need, so it runs first. The
    // player leads the corps, and both other members are in battle so that their watch buttons
    // show at the start.
    void SetUp() override
    {
        CorpsDetailInfoPopupUITest::SetUp();
        MakeCorps({{kDetailMe, CorpsMemberRole::leader, 900},
                   {"MEMBER0001", CorpsMemberRole::member, 100},
                   {"MEMBER0002", CorpsMemberRole::elder, 50}});
        document.AccountsInBattle = std::vector<std::string>{"MEMBER0001", "MEMBER0002"};
        JoinCorps();
        // Echoes the requested account id, so the profile belongs to the row that was pressed. It
        // also carries the corps with its current roles, including the player's own as leader.
        server->SetHandler("Profile", [this](const TorkaServer::ServedRequest& request, const auto*) {
            Torka::S_Profile reply;
            reply.Profile = std::make_shared<Torka::ProfileInfo>();
            reply.Profile->AccountId = TorkaServer::ReadRecord<Torka::C_Profile>(request).AccountId;
            reply.Profile->UserName = "Member";
            auto us = std::make_shared<Torka::ProfileInfo::FactData>();
            us->Faction = Faction::US;
            us->Arena = Torka::ArenaType::arena_1;
            reply.Profile->Factions[Faction::US] = us;
            reply.CorpsCoreInfo = {*document.CoreInfo};
            return TorkaServer::RecordReply(reply);
        });
    }
    Torka::ProfileUI* OpenMemberProfile(CorpsDetailInfoPopupUI& popup, const std::string& id)
    {
        Press(RowOf(popup, id), "ShowMemberProfile");
        RunUntilIdle();
        Torka::ProfileUI* profile = manager->GetLayer<Torka::ProfileUI>();
        // A function that returns a value can't use ASSERT, so this only records the failure.
        // Callers have to check for null themselves before using the result.
        EXPECT_NE(profile, nullptr);
        return profile;
    }
};

TEST_F(CorpsDetailProfileTest, AfterAProfileKickTheRowAndEveryWatchButtonGo)
{
    server->SetHandler("KickCorpsMember", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::RecordReply(Torka::S_KickCorpsMember{});
    });
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    ASSERT_TRUE(IsOpen(popup));
    // Makes sure the button is there before the kick; otherwise its absence at the end would prove
    // nothing.
    ASSERT_TRUE(RowFlag(*popup, "MEMBER0002", "ShowWatchButton"));
    Torka::ProfileUI* profile = OpenMemberProfile(*popup, "MEMBER0001");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(TorkaServer::ReadRecord<Torka::C_Profile>(server->Requests().back()).AccountId, "MEMBER0001");
    // std::get throws when the value isn't a bool, so a key of the wrong type fails the test
    // instead of reading as false.
    ASSERT_TRUE(std::get<bool>(profile->Datayard()->Get("ShowKickButton").Value()));
    Press(profile->Datayard(), "Kick");
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    Frames(2);
    EXPECT_TRUE(Sent("kickcorpsmember"));
    // The old pointer is only compared, never read, since the profile may be gone by now.
    EXPECT_NE(manager->GetLayer<Torka::ProfileUI>(), profile) << "the profile closed";
    // Three members minus the kicked one leaves the player with 900 and then MEMBER0002 with 50,
    // still in score order.
    EXPECT_EQ(popup->RowOrder(), (std::vector<std::string>{kDetailMe, "MEMBER0002"}));
    EXPECT_EQ(Key(*popup, "MemberCount"), Of(2));
    // MEMBER0002 wasn't kicked and loses the button all the same. The player's row never had one,
    // not being on the battle list.
    for (const std::string& id : popup->RowOrder())
        EXPECT_FALSE(RowFlag(*popup, id, "ShowWatchButton")) << id;
}

TEST_F(CorpsDetailProfileTest, ARoleChangeAnsweredLaterRewritesTheMembersRole)
{
    server->SetHandler("ModifyCorpsRole", [this](const TorkaServer::ServedRequest& request, const auto*) {
        const auto sent = TorkaServer::ReadRecord<Torka::C_ModifyCorpsRole>(request);
        Torka::S_ModifyCorpsRole reply;
        reply.Corps = std::make_shared<Torka::CorpsCoreInfo>(*document.CoreInfo);
        // Copying the corps copies only the pointers to its members, so this member is copied as
        // well before its role changes. Otherwise the test's own document would change along with
        // the reply.
        auto member = std::make_shared<Torka::CorpsCoreInfo::Member>(*reply.Corps->Members[sent.MemberId]);
        member->Role = sent.DesignatedRole;
        reply.Corps->Members[sent.MemberId] = member;
        return TorkaServer::RecordReply(reply);
    });
    CorpsDetailInfoPopupUI* popup = OpenPopup();
    Torka::ProfileUI* profile = OpenMemberProfile(*popup, "MEMBER0002");
    ASSERT_NE(profile, nullptr);
    // The elder has a role below it to fall to, and the player as leader holds the demotion right
    // set up in the role rows.
    ASSERT_TRUE(std::get<bool>(profile->Datayard()->Get("ShowDemotionRoleButton").Value()));
    Press(profile->Datayard(), "DemotionRole");
    RunUntilIdle();
    Frames(2);
    EXPECT_NE(manager->GetLayer<Torka::ProfileUI>(), profile);
    // The role is checked in two places, the row's text here and the view's member data below,
    // because updating one doesn't prove the other.
    EXPECT_EQ(RowOf(*popup, "MEMBER0002")->Get("MemberRole").Value(), Of(Text("Corps.Text.member")));
    const int32_t index = popup->View()->FindMemberIndex("MEMBER0002");
    // A negative index means the member wasn't found. It has to stop the test here, because the
    // cast to size_t below would turn it into a huge position.
    ASSERT_GE(index, 0);
    EXPECT_EQ(popup->View()->Members->at(static_cast<std::size_t>(index)).Role, CorpsMemberRole::member);
}

}  // namespace
}  // namespace TorkaTest
