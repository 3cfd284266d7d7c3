// The corps home tab: the members online by their last session, the 600 s between session requests, the
// roles before and after the simple-info reply, leaving and changing corps, and the lobby's beat.
#include "UI/Social/CorpsTabFixture.h"

#include "Host/UIWidgets.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Social/CorpsChatUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsMemberRole;

// Opens the corps home tab on a cached corps and checks what it shows and what it asks the server
// for. The replies come from the fixture's simpleInfo and sessions, or from an error code set
// beside them, and sessionsFor and simpleInfoFor list the corps ids asked about. Entering the tab
// asks for the simple info; a heartbeat asks for the sessions once they are due. The tests
// therefore advance the clock, beat, and run until idle before they look at the result.
class CorpsInfoTabTest : public CorpsTabFixture
{
protected:
    // Joins the text of the parsed runs, which is what a label draws once colour codes are taken
    // out. The base colour doesn't matter because the runs' colours are dropped.
    static std::string Drawn(const std::string& text)
    {
        std::string drawn;
        for (const Host::Label::Run& run : Host::Label::ParseMarkup(text, Host::Color{1, 1, 1, 1}))
            drawn += run.text;
        return drawn;
    }
    // Puts the id into the faction record and then announces the update, since the lobby reacts to
    // the announcement. An empty id means leaving the corps.
    void ChangeCorps(const std::string& corpsId)
    {
        Us().CorpsId = corpsId;
        lobby->OnAccountUpdated();
        RunUntilIdle();
    }
};

TEST_F(CorpsInfoTabTest, TheTabShowsTheCachedCorpsAndTheRepliedScore)
{
    // Set before the tab opens because entering already sends the request that this score answers.
    simpleInfo.CorpsScore = 1500;
    Torka::CorpsInfoTab& tab = OpenCorps();
    EXPECT_EQ(tab.EnteredCorpsId(), kCorps);
    EXPECT_EQ(TabValue("CorpsBadge"), Of(std::string("CorpsSymbol_07")));
    EXPECT_EQ(TabValue("CorpsName"), Of(std::string("Alpha")));
    EXPECT_EQ(TabValue("CorpsPoint"), Of(1500));
    // The replied score is written back to the cached corps and not just to the label.
    EXPECT_EQ(Torka::CorpsCache::Find(kCorps)->AverageSkillScore, 1500);
    ASSERT_FALSE(simpleInfoFor.empty());
    EXPECT_EQ(simpleInfoFor.back(), kCorps);
}

TEST_F(CorpsInfoTabTest, AnotherCorpsNameShowsAsTyped)
{
    Cache(kOther, "[ff0000]Red[-]", 3, 900);
    OpenCorps();
    ChangeCorps(kOther);
    // Had the name gone to the label unescaped, the codes would be taken as markup and "Red" alone
    // would be drawn. Getting the brackets back shows that they were escaped.
    EXPECT_EQ(Drawn(std::get<std::string>(TabValue("CorpsName"))), "[ff0000]Red[-]");
}

TEST_F(CorpsInfoTabTest, AMemberIsOnlineByTheLastSessionWhateverThePass)
{
    const int32_t day = 86400;
    // Active 5 minutes ago with a pass that ended long ago; seen 11 minutes ago with a running pass; active
    // at 600 s exactly, no pass.
    sessions.SessionUpdateTime = {{"MEMBER0001", Session(300, Now() - 100 * day)},
                                  {"MEMBER0002", Session(660, Now() + day)},
                                  {"MEMBER0003", Session(600, 0)}};
    Torka::CorpsInfoTab& tab = OpenCorps();
    tab.DoHeartBeat();
    RunUntilIdle();
    // 300 s and exactly 600 s count as online and 660 s doesn't, which gives 2 of 3. The ended
    // pass doesn't take the first member out, and the running one doesn't bring the second in.
    EXPECT_EQ(TabValue("OnlineCorpsMember"), Of(std::string("Online: 2 / 3")));
}

TEST_F(CorpsInfoTabTest, TheSessionReplyMarksTheChatLinesOfPassHolders)
{
    Torka::CorpsInfoTab& tab = OpenCorps();
    ASSERT_NE(tab.ChatUI(), nullptr);
    Torka::ChatContent& content = tab.ChatUI()->Content();
    std::vector<Torka::CorpsChatItem> lines(2);
    lines[0].SendTime = 1;
    lines[0].AccountId = "MEMBER0001";
    lines[0].Message = "Bo|with a pass";
    lines[1].SendTime = 2;
    lines[1].AccountId = "MEMBER0002";
    lines[1].Message = "Al|without";
    // The lines are in the chat before the sessions arrive, so the reply has to mark lines that
    // already exist.
    content.AddContents(lines, nullptr);
    sessions.SessionUpdateTime = {{"MEMBER0001", Session(0, Now() + 3600)}, {"MEMBER0002", Session(0, 0)}};
    // Makes a request due even if the sessions were already asked for on opening.
    Advance(600);
    tab.DoHeartBeat();
    RunUntilIdle();
    EXPECT_TRUE(content.ChatItems().Get(1)->HaveTorkaPass);
    EXPECT_FALSE(content.ChatItems().Get(2)->HaveTorkaPass);
}

TEST_F(CorpsInfoTabTest, SessionsAreAskedAgainOnlyAfter600SecondsFailedOrNot)
{
    Torka::CorpsInfoTab& tab = OpenCorps();
    // The second round makes the server fail, because a failed request must use up the 600 s as
    // well; otherwise every beat would ask again.
    for (const int32_t error : {0, 1}) {
        SCOPED_TRACE(error);
        sessionError = error;
        // The last round ended with a request, so the full wait is needed before this beat can
        // send the one to measure from.
        Advance(600);
        tab.DoHeartBeat();
        RunUntilIdle();
        const std::size_t first = sessionsFor.size();
        ASSERT_GE(first, 1u);
        Advance(599);
        tab.DoHeartBeat();
        RunUntilIdle();
        EXPECT_EQ(sessionsFor.size(), first) << "599 s after";
        Advance(1);
        tab.DoHeartBeat();
        RunUntilIdle();
        EXPECT_EQ(sessionsFor.size(), first + 1) << "600 s after";
        EXPECT_EQ(sessionsFor.back(), kCorps);
    }
}

TEST_F(CorpsInfoTabTest, BeforeTheFirstReplyEveryoneHasTheMemberRights)
{
    // The first simple-info request fails, so the tab has no roles to go by and must fall back on
    // member rights, which don't include accepting joins.
    simpleInfoError = 1;
    Torka::CorpsInfoTab& tab = OpenCorps();
    ASSERT_NE(tab.GetMemberRole("PLAYERA001"), nullptr);
    EXPECT_EQ(tab.GetMemberRole("PLAYERA001")->role, CorpsMemberRole::member);
    EXPECT_FALSE(tab.GetMemberRole("PLAYERA001")->joinAccept);

    simpleInfoError = 0;
    simpleInfo.MemberRole = {{"PLAYERA001", CorpsMemberRole::leader}, {"MEMBER0001", CorpsMemberRole::elder}};
    tab.RequestCorpsSimpleInfo();
    RunUntilIdle();
    EXPECT_EQ(tab.GetMemberRole("PLAYERA001")->role, CorpsMemberRole::leader);
    EXPECT_EQ(tab.GetMemberRole("MEMBER0001")->role, CorpsMemberRole::elder);
    // An account missing from the reply gets the member role too, so callers receive a role and
    // not null.
    EXPECT_EQ(tab.GetMemberRole("NOTLISTED1")->role, CorpsMemberRole::member);
}

TEST_F(CorpsInfoTabTest, LeavingTheCorpsEmptiesWhatTheTabShows)
{
    sessions.SessionUpdateTime = {{"MEMBER0001", Session(0, 0)}};
    Torka::CorpsInfoTab& tab = OpenCorps();
    tab.DoHeartBeat();
    RunUntilIdle();
    // The tab has to show something first, or the empty text after leaving would prove nothing.
    ASSERT_EQ(TabValue("OnlineCorpsMember"), Of(std::string("Online: 1 / 1")));
    ChangeCorps("");
    // Without a corps the page no longer offers this tab, but the object still exists and
    // AnyInfoTab reaches it to read its values.
    EXPECT_EQ(social->InfoTab(), nullptr);
    ASSERT_NE(AnyInfoTab(), nullptr);
    EXPECT_EQ(TabValue("CorpsBadge"), Of(std::string("CorpsSymbol_00")));
    EXPECT_EQ(TabValue("CorpsName"), Of(std::string()));
    EXPECT_EQ(TabValue("CorpsPoint"), Of(0));
    EXPECT_EQ(TabValue("OnlineCorpsMember"), Of(std::string()));
    EXPECT_EQ(PanelValue("EnableGetReward"), Of(false));
    EXPECT_EQ(PanelValue("TotalCorpsMedal"), Of(std::string()));
    EXPECT_TRUE(AnyInfoTab()->EnteredCorpsId().empty());
    // Without a corps the beat asks for nothing.
    const std::size_t asked = sessionsFor.size();
    // With the wait over, the missing corps is the one reason left for the beat to stay silent.
    Advance(600);
    AnyInfoTab()->DoHeartBeat();
    RunUntilIdle();
    EXPECT_EQ(sessionsFor.size(), asked);
}

TEST_F(CorpsInfoTabTest, ACorpsChangeLeavesTheOldCorpsBeforeEnteringTheNew)
{
    Cache(kOther, "Bravo", 12, 800);
    Torka::CorpsInfoTab& tab = OpenCorps();
    tab.DoHeartBeat();
    RunUntilIdle();
    // Makes sure that the old corps' request has started the wait, since the last check is about
    // that wait being dropped.
    ASSERT_EQ(sessionsFor, std::vector<std::string>{kCorps});
    simpleInfoFor.clear();
    ChangeCorps(kOther);
    // The same tab object serves both corps, so whatever it doesn't clear on leaving would show up
    // under the new one.
    ASSERT_EQ(social->InfoTab(), &tab);
    EXPECT_EQ(tab.EnteredCorpsId(), kOther);
    EXPECT_EQ(TabValue("CorpsName"), Of(std::string("Bravo")));
    EXPECT_EQ(TabValue("CorpsBadge"), Of(std::string("CorpsSymbol_12")));
    ASSERT_FALSE(simpleInfoFor.empty());
    EXPECT_EQ(simpleInfoFor.back(), kOther);
    // Leaving restarted the session timer: the new corps' members are asked for at the next beat, not
    // 600 s after the old corps' request.
    tab.DoHeartBeat();
    RunUntilIdle();
    EXPECT_EQ(sessionsFor, (std::vector<std::string>{kCorps, kOther}));
}

TEST_F(CorpsInfoTabTest, TheLobbysCorpsBeatAsksForTheSessions)
{
    OpenCorps();
    // Drops requests made while opening, so that the list holds just what the lobby's beat causes.
    sessionsFor.clear();
    Advance(600);
    lobby->BeatCorpsInfo();
    RunUntilIdle();
    EXPECT_EQ(sessionsFor, std::vector<std::string>{kCorps});
}

TEST_F(CorpsInfoTabTest, WithCorpsContentLockedTheBeatDoesNothing)
{
    Torka::CorpsInfoTab& tab = OpenCorps();
    // Locked after the tab was entered, so that corps and tab are in place and the lock alone
    // stops the request that is due.
    SetCorpsOpen(false);
    sessionsFor.clear();
    Advance(600);
    tab.DoHeartBeat();
    RunUntilIdle();
    EXPECT_TRUE(sessionsFor.empty());
}

}  // namespace
}  // namespace TorkaTest
