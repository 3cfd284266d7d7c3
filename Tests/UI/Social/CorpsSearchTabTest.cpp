// The corps search tab and joining: the disabled search of a member's default query, the member count
// range, the recommendations and search rows (names shown as written), the detail popup's opener, the
// join request's keep time, its success notice only after the server's yes, an open join turning to the
// corps tab and the accepted-request check of the lobby's faction only.
#include "UI/Social/CorpsEditFixture.h"

#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"

#include "Host/UIWidgets.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/Social/CorpsJoinPopupUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsJoinPopupUI;

class CorpsSearchTabTest : public CorpsEditFixture
{
protected:
    // The search tab entered: position 1 without a corps, 2 with one.
    Torka::CorpsSearchTab& OpenSearch()
    {
        OpenSocial();
        social->ChangeTab(Us().CorpsId.empty() ? 1 : 2);
        RunUntilIdle();
        Torka::CorpsSearchTab* tab = Search();
        EXPECT_NE(tab, nullptr);
        EXPECT_EQ(social->ActiveTab(), tab);
        return *tab;
    }
    bool Flag(const char* key) const { return ValueOf<bool>(Search()->Datayard(), key); }
    static Torka::CorpsCoreInfo Core(const std::string& id, Torka::CorpsJoinType joinType)
    {
        Torka::CorpsCoreInfo core;
        core.Id = id;
        core.Name = "Alpha";
        core.Faction = Torka::Faction::US;
        core.JoinType = joinType;
        core.MemberCount = 3;
        return core;
    }
    // "RequestJoinCorps" answered with the corps joined (open) or without (a pending request), or refused
    // with a code.
    void AnswerJoin(bool joined, int32_t error = 0)
    {
        server->SetHandler("RequestJoinCorps", [joined, error](const TorkaServer::ServedRequest& request,
                                                               const TorkaServer::Session*) {
            if (error != 0)
                return TorkaServer::ErrorCodeReply(400, error);
            const auto sent = TorkaServer::ReadRecord<Torka::C_RequestJoinCorps>(request);
            Torka::S_RequestJoinCorps reply;
            if (joined) {
                reply.Corps = std::make_shared<Torka::CorpsBasicInfo>(MakeCorps(sent.CorpsId, "Alpha", 4));
                reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
                auto us =
                    std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
                us->CorpsId = sent.CorpsId;
                reply.Account->Factions[Torka::Faction::US] = us;
            }
            return TorkaServer::RecordReply(reply);
        });
    }
    // Opens the greeting popup of an invite-only corps, types a greeting and sends it.
    CorpsJoinPopupUI* RequestInviteOnly(const std::string& corpsId)
    {
        const Torka::CorpsCoreInfo core = Core(corpsId, Torka::CorpsJoinType::inviteOnly);
        CorpsJoinPopupUI::HandleJoinButton(true, &core, {});
        CorpsJoinPopupUI* popup = OpenLayer<CorpsJoinPopupUI>();
        if (popup == nullptr || popup->IsClosing())
            return nullptr;
        popup->HelloInput()->TypeText("Hi there");
        Press(popup->Datayard(), "SendButton");
        return popup;
    }
    tsl::ordered_map<std::string, int32_t>& Stored() const { return Torka::GetLocalData()->SubscribeInfo; }
};

TEST_F(CorpsSearchTabTest, AMembersDefaultQueryDisablesTheSearchAndEnterDoesNothing)
{
    Us().CorpsId = "1MINE00001";
    server->SetHandler("SearchCorps", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::RecordReply(Torka::S_SearchCorps{});
    });
    Torka::CorpsSearchTab& tab = OpenSearch();
    EXPECT_TRUE(Flag("DisableSearch"));
    tab.Input()->TypeText("\n");
    RunUntilIdle();
    EXPECT_EQ(CountSent("searchcorps"), 0);
    EXPECT_EQ(CountSent("recommendcorps"), 0);
    // A name makes it a search; Enter sends it.
    tab.Input()->TypeText("Al");
    EXPECT_FALSE(Flag("DisableSearch"));
    tab.Input()->TypeText("\n");
    RunUntilIdle();
    const auto sent = SentRecords<Torka::C_SearchCorps>("searchcorps");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Text, "Al");
    EXPECT_EQ(sent[0].Faction, Torka::Faction::US);
    EXPECT_EQ(sent[0].Region, "All");
    EXPECT_EQ(sent[0].MemberCountTo, kMaxMember);
    EXPECT_TRUE(Flag("ShowNoOneSearch"));
}

TEST_F(CorpsSearchTabTest, FromStaysBelowTo)
{
    Torka::CorpsSearchTab& tab = OpenSearch();
    struct Step
    {
        const char* action;
        const char* side;
        int32_t from;
        int32_t to;
    };
    const Step steps[] = {
        {"NextSearchMinMemberCount", "Left", 1, kMaxMember},
        {"NextSearchMaxMemberCount", "Right", 1, kMaxMember},
        {"NextSearchMinMemberCount", "Right", 2, kMaxMember},
    };
    for (const Step& step : steps) {
        Adjust(tab.Datayard(), step.action, step.side);
        EXPECT_EQ(tab.SearchQuery().MemberCountFrom, step.from);
        EXPECT_EQ(tab.SearchQuery().MemberCountTo, step.to);
    }
    // To comes down onto From + 1 and stops there; From cannot then move up.
    for (int i = 0; i < kMaxMember; ++i)
        Adjust(tab.Datayard(), "NextSearchMaxMemberCount", "Left");
    EXPECT_EQ(tab.SearchQuery().MemberCountTo, 3);
    EXPECT_FALSE(Flag("EnableSearchMaxMemberCountLeft"));
    EXPECT_FALSE(Flag("EnableSearchMinMemberCountRight"));
    Adjust(tab.Datayard(), "NextSearchMinMemberCount", "Right");
    EXPECT_EQ(tab.SearchQuery().MemberCountFrom, 2);
    EXPECT_TRUE(Flag("EnableSearchMinMemberCountLeft"));
    // The score filter stops at 0 and at the limit.
    for (int i = 0; i < 5; ++i)
        Adjust(tab.Datayard(), "NextSearchRankPointButton", "Right");
    EXPECT_EQ(tab.SearchQuery().MinSkillScore, kLimit);
    EXPECT_FALSE(Flag("EnableSearchLimitRankPointRight"));
    // The clear button brings the default query back.
    Press(tab.Datayard(), "ClearSearch");
    EXPECT_TRUE(tab.IsDefaultQuery());
}

TEST_F(CorpsSearchTabTest, RecommendationsShowNamesAsWrittenAndARowOpensTheDetailPopup)
{
    server->SetHandler("RecommendCorps", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        Torka::S_RecommendCorps reply;
        reply.CorpsList = {MakeCorps("1RED000001", "[ff0000]Red[-]", 3), MakeCorps("1BLUE00001", "Blue", 50)};
        return TorkaServer::RecordReply(reply);
    });
    Torka::CorpsSearchTab& tab = OpenSearch();
    EXPECT_EQ(CountSent("recommendcorps"), 1);
    const auto sent = SentRecords<Torka::C_RecommendCorps>("recommendcorps");
    EXPECT_EQ(sent[0].Faction, Torka::Faction::US);
    EXPECT_EQ(sent[0].Region, "");
    ASSERT_EQ(tab.Rows().size(), 2u);
    EXPECT_TRUE(Flag("ShowCorpsGuide"));
    Nimbra::NimbraDatayard* row = tab.Rows()[0].second.Get();
    ASSERT_NE(row, nullptr);
    const std::string shown = ValueOf<std::string>(row, "CorpsName");
    std::string drawn;
    for (const Host::Label::Run& run : Host::Label::ParseMarkup(shown, Host::Color{1, 1, 1, 1}))
        drawn += run.text;
    EXPECT_EQ(drawn, "[ff0000]Red[-]");
    EXPECT_EQ(ValueOf<std::string>(row, "MemberCount"), "3 / 50");
    EXPECT_EQ(ValueOf<int32_t>(row, "RankingPoint"), 1200);
    // Held recommendations are not asked for again on the next entry.
    social->ChangeTab(0);
    social->ChangeTab(1);
    RunUntilIdle();
    EXPECT_EQ(CountSent("recommendcorps"), 1);
    // A row's detail button opens the detail popup of its corps, which asks for the corps' document.
    Press(tab.Rows()[1].second.Get(), "ShowDetailInfoPopup");
    EXPECT_NE(Torka::CorpsDetailInfoPopupUI::Find(), nullptr);
    RunUntilIdle();
    const auto asked = SentRecords<Torka::C_RequestCorpsData>("requestcorpsdata");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].CorpsId, "1BLUE00001");
}

TEST_F(CorpsSearchTabTest, ASecondInviteOnlyRequestWithinTheKeepTimeIsRefusedLocally)
{
    AnswerJoin(false);
    OpenSocial();
    CorpsJoinPopupUI* popup = RequestInviteOnly("1ALPHA0001");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsClosing()) << "the popup closes without waiting for the answer";
    RunUntilIdle();
    const auto sent = SentRecords<Torka::C_RequestJoinCorps>("requestjoincorps");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].JoinHello, "Hi there");
    EXPECT_FALSE(sent[0].OpenJoin);
    EXPECT_EQ(CountRecorded("ShowNotify: " + Text("Corps.Text.JoinRequestSuccess")), 1);
    ASSERT_TRUE(Stored().contains("1ALPHA0001"));
    EXPECT_EQ(Stored().at("1ALPHA0001"), Now());
    Frames(2);

    // Within the keep time: a notice, no popup, nothing sent.
    Advance(kKeepMin * 60);
    const std::size_t mark = Mark();
    EXPECT_EQ(RequestInviteOnly("1ALPHA0001"), nullptr);
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.JoinRequestKeepCoolTime"))), 1);
    RunUntilIdle();
    EXPECT_EQ(CountSent("requestjoincorps"), 1);

    // Past it: the next cleaning drops the entry, and a request may be made again.
    Advance(1);
    CorpsJoinPopupUI::CleanJoinRequestTimer();
    EXPECT_FALSE(Stored().contains("1ALPHA0001"));
    EXPECT_NE(RequestInviteOnly("1ALPHA0001"), nullptr);
    RunUntilIdle();
    EXPECT_EQ(CountSent("requestjoincorps"), 2);
}

TEST_F(CorpsSearchTabTest, ARefusedRequestShowsOnlyTheRefusal)
{
    AnswerJoin(false, static_cast<int32_t>(Torka::E_Corps::MemberFull));
    OpenSocial();
    const std::size_t mark = Mark();
    ASSERT_NE(RequestInviteOnly("1ALPHA0001"), nullptr);
    RunUntilIdle();
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.MemberFull"))), 1);
    EXPECT_EQ(CountSince(mark, "ShowNotify: " + Text("Corps.Text.JoinRequestSuccess")), 0);
    EXPECT_FALSE(Stored().contains("1ALPHA0001"));
}

TEST_F(CorpsSearchTabTest, AnOpenJoinTurnsTheLobbyToTheCorpsTab)
{
    AnswerJoin(true);
    OpenLobby();
    ASSERT_NE(lobby->GetTab<Torka::SocialUI>(), nullptr);
    const Torka::CorpsCoreInfo core = Core("1ALPHA0001", Torka::CorpsJoinType::open);
    std::vector<bool> told;
    CorpsJoinPopupUI::HandleJoinButton(true, &core, [&told](bool joined) { told.push_back(joined); });
    RunUntilIdle();
    const auto sent = SentRecords<Torka::C_RequestJoinCorps>("requestjoincorps");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].OpenJoin);
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_TRUE(lobby->GetTab<Torka::SocialUI>()->IsActivePage());
    EXPECT_TRUE(lobby->HaveCorps());
    social = lobby->GetTab<Torka::SocialUI>();
    ASSERT_NE(social->TabAt(1), nullptr);
    EXPECT_EQ(social->TabAt(1)->Type(), Torka::SocialTabType::corps);
    ASSERT_NE(Torka::CorpsCache::Find("1ALPHA0001"), nullptr);
    // A closed corps, or one the player cannot join, is refused before anything is sent.
    const std::size_t mark = Mark();
    const Torka::CorpsCoreInfo closed = Core("1CLOSED001", Torka::CorpsJoinType::closed);
    CorpsJoinPopupUI::HandleJoinButton(true, &closed, {});
    CorpsJoinPopupUI::HandleJoinButton(true, nullptr, {});
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.AlreadyHaveCorps"))), 1);
    EXPECT_EQ(CountSince(mark, GenericError()), 1);
    RunUntilIdle();
    EXPECT_EQ(CountSent("requestjoincorps"), 1);
}

TEST_F(CorpsSearchTabTest, OnlyARequestToACorpsOfTheLobbysFactionIsChecked)
{
    server->SetHandler("CheckInvite", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        Torka::S_CheckInvite reply;
        reply.Corps = std::make_shared<Torka::CorpsBasicInfo>(MakeCorps("1ALPHA0001", "Alpha", 5));
        reply.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        auto us = std::make_shared<Torka::AccountFaction>(*reply.Account->Factions[Torka::Faction::US]);
        us->CorpsId = "1ALPHA0001";
        reply.Account->Factions[Torka::Faction::US] = us;
        return TorkaServer::RecordReply(reply);
    });
    // A GE corps while the lobby plays US.
    Stored()["2GERMAN001"] = Now();
    OpenSocial();
    RunUntilIdle();
    EXPECT_EQ(CountSent("checkinvite"), 0);
    EXPECT_TRUE(Stored().contains("2GERMAN001"));
    // A US one: checked when the page is entered again; accepted, the player is a member.
    Stored()["1ALPHA0001"] = Now();
    lobby->ChangeTab(Torka::LobbyTab::Battle);
    lobby->ChangeTab(Torka::LobbyTab::Corps);
    RunUntilIdle();
    const auto sent = SentRecords<Torka::C_CheckInvite>("checkinvite");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Faction, Torka::Faction::US);
    EXPECT_TRUE(lobby->HaveCorps());
    // The request to the corps now joined goes at the next cleaning, the other stays.
    CorpsJoinPopupUI::CleanJoinRequestTimer();
    EXPECT_FALSE(Stored().contains("1ALPHA0001"));
    EXPECT_TRUE(Stored().contains("2GERMAN001"));
}

}  // namespace
}  // namespace TorkaTest
