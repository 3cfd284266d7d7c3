// The profile's corps part over the lobby: the player's corps in the shown faction, the member actions
// a viewer of the same corps gets by the role rows, their confirmations and requests, and the profile
// closing after each.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/ProfileInfo.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Profile/ProfileUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::CorpsMemberRole;
using Torka::Faction;
using Torka::ProfileUI;

// Opens another player's profile over the lobby and checks the corps data and the member buttons
// it offers. MakeCorps builds the corps record with the roles of viewer and target, and OpenTarget
// puts the viewer into a corps and shows the profile, whose data the "Profile" handler answers
// from that record. Buttons are read as flags on the profile's node and pressed by calling its
// actions. Role changes and kicks are logged by their handlers, which refuse them when refuse is
// set. MakeCorps has to run before OpenTarget, because the reply is built from what it stored.
constexpr const char* kCorpsViewer = "PLAYERA001";
constexpr const char* kCorpsTarget = "PLAYERB002";

// Plays the server for three requests and keeps the corps as the single source of their answers.
// The handlers capture the fixture and read its fields when a request arrives, so a test can
// change the corps or refuse between two openings without installing them again.
class ProfileCorpsInfoTest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        // The project's strings are loaded so that titles and button texts are compared as real
        // text.
        ASSERT_TRUE(UseProjectStrings());
        auto& data = *Torka::GetGameData();
        // The rows of the project's table: elders kick, co-leaders and leaders promote, demote and kick.
        for (CorpsMemberRole role : {CorpsMemberRole::member, CorpsMemberRole::elder,
                                     CorpsMemberRole::coLeader, CorpsMemberRole::leader}) {
            auto row = std::make_shared<Torka::CorpsRoleData>();
            row->role = role;
            row->kick = role != CorpsMemberRole::member;
            // Relies on the order of the roles: co-leader and everything above it may promote and
            // demote, so an elder only gets the kick right.
            row->promotion = row->demotion = role >= CorpsMemberRole::coLeader;
            data.CorpsRoleData[role] = row;
        }
        // The id carries the prefix of the US faction, the same faction the profile and the corps
        // record use.
        corpsId = Torka::Corps::GetIdPrefix(Faction::US) + "ALPHA";
        server->SetHandler("Profile", [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            Torka::S_Profile reply;
            reply.Profile = std::make_shared<Torka::ProfileInfo>();
            reply.Profile->AccountId = kCorpsTarget;
            reply.Profile->UserName = "Rival";
            auto us = std::make_shared<Torka::ProfileInfo::FactData>();
            us->Faction = Faction::US;
            us->Arena = Torka::ArenaType::arena_1;
            reply.Profile->Factions[Faction::US] = us;
            reply.CorpsCoreInfo = coreInfos;
            Torka::CorpsBasicInfo basic;
            basic.Id = corpsId;
            // The average score is sent in the basic info and not in the core record. It is the
            // number the profile shows as CorpsPoint.
            basic.AverageSkillScore = 777;
            reply.CorpsBasicInfo = {basic};
            return TorkaServer::RecordReply(reply);
        });
        server->SetHandler("ModifyCorpsRole", [this](const TorkaServer::ServedRequest& request, const auto*) {
            // Logged before the refusal is decided, so a refused request is counted as well. The
            // kick handler does the same.
            roleChanges.push_back(TorkaServer::ReadRecord<Torka::C_ModifyCorpsRole>(request));
            if (refuse)
                return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(Torka::E_Corps::Privilege));
            Torka::S_ModifyCorpsRole reply;
            // Answers with the corps as it was made, without the new role. It needs the record of
            // MakeCorps, since at(0) throws on an empty list.
            reply.Corps = std::make_shared<Torka::CorpsCoreInfo>(coreInfos.at(0));
            return TorkaServer::RecordReply(reply);
        });
        server->SetHandler("KickCorpsMember", [this](const TorkaServer::ServedRequest& request, const auto*) {
            kicks.push_back(TorkaServer::ReadRecord<Torka::C_KickCorpsMember>(request));
            if (refuse)
                return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(Torka::E_Corps::KickCooltime));
            return TorkaServer::RecordReply(Torka::S_KickCorpsMember{});
        });
    }

    // The profiled player's corps `id` of the US faction with the viewer (unless none) and the target.
    void MakeCorps(std::optional<CorpsMemberRole> viewer, CorpsMemberRole target, const std::string& id)
    {
        // The record is built from scratch on each call, so no member of an earlier case stays
        // behind.
        Torka::CorpsCoreInfo core;
        core.Id = id;
        // The name contains colour markup so that a test can tell whether it is shown literally or
        // interpreted.
        core.Name = "[ff0000]Alpha[-]";
        core.BadgeId = 7;
        core.Faction = Faction::US;
        const auto add = [&core](const char* account, CorpsMemberRole role) {
            auto member = std::make_shared<Torka::CorpsCoreInfo::Member>();
            member->UserName = account;
            member->Role = role;
            core.Members[account] = member;
            // The leader's id is set only if one of the two has that role. Otherwise it stays
            // empty, and the corps has no leader on record.
            if (role == CorpsMemberRole::leader)
                core.LeaderId = account;
        };
        // Without a viewer role the viewer is left out of the members, although the viewer's own
        // account may still name this corps.
        if (viewer)
            add(kCorpsViewer, *viewer);
        add(kCorpsTarget, target);
        core.MemberCount = static_cast<int32_t>(core.Members.size());
        coreInfos = {core};
    }
    // The lobby with the viewer in the corps, then the target's profile as a member row opens it.
    ProfileUI* OpenTarget(const std::string& ownCorps)
    {
        // The viewer's own corps is set apart from the record, so a test can make the two
        // disagree.
        Us().CorpsId = ownCorps;
        if (lobby == nullptr)
            OpenLobby();
        else
            Torka::AccountEvents::FireLocalUpdate();
        ProfileUI* layer =
            ProfileUI::Show(lobby->Datayard(), kCorpsTarget, "Rival", Faction::US, false, true);
        // Runs until the profile's data has been answered. Before that the buttons and texts would
        // not reflect the record.
        RunUntilIdle();
        return layer;
    }
    // A key that is absent or holds no bool reads as false. A check for a hidden button therefore
    // also passes if the key was never set.
    static bool Flag(const ProfileUI& layer, const char* key)
    {
        const auto value = layer.Datayard()->Get(key).Value();
        const bool* flag = std::get_if<bool>(&value);
        return flag != nullptr && *flag;
    }
    static std::string TextOf(const ProfileUI& layer, const char* key)
    {
        const auto value = layer.Datayard()->Get(key).Value();
        const std::string* text = std::get_if<std::string>(&value);
        // A value of another type gives a text no test expects, so the mismatch shows up in the
        // failure message.
        return text != nullptr ? *text : "<not text>";
    }
    static void Press(const ProfileUI& layer, const char* key)
    {
        const Nimbra::NimbraValue action = layer.Datayard()->Get(key);
        // The assertion leaves just this helper. The calling test goes on, so its own checks after
        // the press still run.
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> none;
        action.AsCallable()->Invoke(none);
    }
    bool Open(const ProfileUI* layer) const
    {
        // The manager is asked first, and the pointer is followed only if it is still the current
        // layer. The order matters because tests call this for a profile that may already be gone.
        return layer != nullptr && manager->GetLayer<ProfileUI>() == layer && !layer->IsClosing();
    }
    static std::string Text(const char* key) { return Torka::TextOrId(key); }

    std::string corpsId;
    std::vector<Torka::CorpsCoreInfo> coreInfos;
    std::vector<Torka::C_ModifyCorpsRole> roleChanges;
    std::vector<Torka::C_KickCorpsMember> kicks;
    bool refuse = false;
};

TEST_F(ProfileCorpsInfoTest, TheButtonsFollowTheViewersAndTheTargetsRoles)
{
    struct Case
    {
        CorpsMemberRole viewer;
        CorpsMemberRole target;
        bool kick, promote, demote;
        const char* promotionText;
    };
    // Kick appears only where no demotion is left, that is on plain members. A leader may kick by
    // the table, yet an elder gets the demotion button instead. A co-leader cannot promote an
    // elder, who would reach the co-leader's own rank, and gets nothing on equals or the leader.
    // Promoting a co-leader means handing over the leadership, so just that row has the "Mandate"
    // text.
    const Case cases[] = {
        {CorpsMemberRole::leader, CorpsMemberRole::coLeader, false, true, true, "Corps.Button.Mandate"},
        {CorpsMemberRole::leader, CorpsMemberRole::elder, false, true, true, "Corps.Button.Promotion"},
        {CorpsMemberRole::leader, CorpsMemberRole::member, true, true, false, "Corps.Button.Promotion"},
        // A co-leader promotes members to elder only, demotes elders and kicks members.
        {CorpsMemberRole::coLeader, CorpsMemberRole::elder, false, false, true, "Corps.Button.Promotion"},
        {CorpsMemberRole::coLeader, CorpsMemberRole::member, true, true, false, "Corps.Button.Promotion"},
        {CorpsMemberRole::coLeader, CorpsMemberRole::coLeader, false, false, false, "Corps.Button.Promotion"},
        {CorpsMemberRole::coLeader, CorpsMemberRole::leader, false, false, false, "Corps.Button.Promotion"},
        {CorpsMemberRole::elder, CorpsMemberRole::member, true, false, false, "Corps.Button.Promotion"},
        {CorpsMemberRole::member, CorpsMemberRole::member, false, false, false, "Corps.Button.Promotion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OstrelLib::LEnum<CorpsMemberRole>::ToString(c.viewer)) + " viewing " +
                     std::string(OstrelLib::LEnum<CorpsMemberRole>::ToString(c.target)));
        MakeCorps(c.viewer, c.target, corpsId);
        ProfileUI* layer = OpenTarget(corpsId);
        ASSERT_TRUE(Open(layer));
        EXPECT_TRUE(Flag(*layer, "HaveCorps"));
        EXPECT_EQ(Flag(*layer, "ShowKickButton"), c.kick);
        EXPECT_EQ(Flag(*layer, "ShowPromotionRoleButton"), c.promote);
        EXPECT_EQ(Flag(*layer, "ShowDemotionRoleButton"), c.demote);
        EXPECT_FALSE(Flag(*layer, "ShowKickButton") && Flag(*layer, "ShowDemotionRoleButton"));
        EXPECT_EQ(TextOf(*layer, "PromotionOrMandate"), Text(c.promotionText));
        // The profile is closed and two frames pass before the next row, so each case is read from
        // a newly opened layer.
        layer->Close(true);
        Frames(2);
    }
}

TEST_F(ProfileCorpsInfoTest, TheCorpsIsShownAsPlainTextAndTheLeaderIsNamed)
{
    // The target leads the corps and the viewer is a plain member, so the role and the leader mark
    // must describe the profiled player.
    MakeCorps(CorpsMemberRole::member, CorpsMemberRole::leader, corpsId);
    ProfileUI* layer = OpenTarget(corpsId);
    ASSERT_TRUE(Open(layer));
    EXPECT_TRUE(Flag(*layer, "HaveCorps"));
    EXPECT_FALSE(Flag(*layer, "IsShowCorpsButton")) << "opened with the corps button off";
    // The markup is expected in escaped form, so the brackets appear as typed and colour nothing.
    EXPECT_EQ(TextOf(*layer, "CorpsName"), Host::Label::EscapeMarkup("[ff0000]Alpha[-]"));
    // The badge number is padded to two digits, so 7 becomes 07 in the sprite name.
    EXPECT_EQ(TextOf(*layer, "CorpsBadge"), "CorpsSymbol_07");
    EXPECT_TRUE(Flag(*layer, "IsLeader"));
    EXPECT_EQ(TextOf(*layer, "Role"), Text("Corps.Text.leader"));
    // 777 is the average score the "Profile" handler puts into the basic info.
    EXPECT_EQ(layer->Datayard()->Get("CorpsPoint").Value(), Nimbra::NimbraValue(777).Value());
}

TEST_F(ProfileCorpsInfoTest, TheOwnProfileAnotherCorpsOrAViewerOutsideTheRecordGetNoButton)
{
    // Another corps: the viewer's own corps is not the profiled player's.
    MakeCorps(CorpsMemberRole::leader, CorpsMemberRole::member, corpsId);
    ProfileUI* other = OpenTarget(Torka::Corps::GetIdPrefix(Faction::US) + "BETA");
    ASSERT_TRUE(Open(other));
    EXPECT_TRUE(Flag(*other, "HaveCorps"));
    for (const char* key : {"ShowKickButton", "ShowPromotionRoleButton", "ShowDemotionRoleButton"})
        EXPECT_FALSE(Flag(*other, key)) << key;
    other->Close(true);
    Frames(2);

    // The record does not list the viewer.
    MakeCorps(std::nullopt, CorpsMemberRole::member, corpsId);
    ProfileUI* outside = OpenTarget(corpsId);
    ASSERT_TRUE(Open(outside));
    for (const char* key : {"ShowKickButton", "ShowPromotionRoleButton", "ShowDemotionRoleButton"})
        EXPECT_FALSE(Flag(*outside, key)) << key;
    outside->Close(true);
    Frames(2);

    // The own profile: the corps from the cache, no action.
    Torka::CorpsBasicInfo basic;
    basic.Id = corpsId;
    basic.Name = "Alpha";
    basic.LeaderId = kCorpsViewer;
    // The cache gets 321 while the handler would answer 777. The score on the profile therefore
    // tells which of the two it was taken from.
    basic.AverageSkillScore = 321;
    Torka::CorpsCache::Update(std::vector<Torka::CorpsBasicInfo>{basic});
    ProfileUI* own = ProfileUI::ShowMyProfile(lobby->Datayard(), Faction::US);
    RunUntilIdle();
    ASSERT_TRUE(Open(own));
    EXPECT_TRUE(Flag(*own, "HaveCorps"));
    EXPECT_TRUE(Flag(*own, "IsShowCorpsButton"));
    EXPECT_TRUE(Flag(*own, "IsLeader"));
    EXPECT_EQ(own->Datayard()->Get("CorpsPoint").Value(), Nimbra::NimbraValue(321).Value());
    for (const char* key : {"ShowKickButton", "ShowPromotionRoleButton", "ShowDemotionRoleButton"})
        EXPECT_FALSE(Flag(*own, key)) << key;
}

TEST_F(ProfileCorpsInfoTest, ALeaderHandsTheLeadershipToACoLeaderAfterConfirming)
{
    // The next rank above co-leader is leader, so this promotion hands the corps over and is the
    // one that asks first.
    MakeCorps(CorpsMemberRole::leader, CorpsMemberRole::coLeader, corpsId);
    ProfileUI* layer = OpenTarget(corpsId);
    ASSERT_TRUE(Open(layer));
    Press(*layer, "PromotionRole");
    const Torka::YesNoPopupUI* confirm = Torka::YesNoPopupUI::Top();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Title(), Text("Corps.Text.MandateLeaderPopUpTitle"));
    // The expected message is built with the name the profile was opened with, so the text must
    // name the target.
    const OstrelLib::LStringParam name("UserName", "Rival");
    EXPECT_EQ(confirm->Message(), Torka::TextOrId("Corps.Text.MandateLeaderPopUpDesc", &name));
    EXPECT_TRUE(roleChanges.empty()) << "nothing before the answer";
    Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
    RunUntilIdle();
    Frames(2);
    ASSERT_EQ(roleChanges.size(), 1u);
    EXPECT_EQ(roleChanges[0].CorpsId, corpsId);
    EXPECT_EQ(roleChanges[0].MemberId, kCorpsTarget);
    // The handover travels as an ordinary promotion request. The designated role is what marks it
    // as one.
    EXPECT_TRUE(roleChanges[0].IsPromotion);
    EXPECT_EQ(roleChanges[0].DesignatedRole, CorpsMemberRole::leader);
    EXPECT_FALSE(Open(layer));
}

TEST_F(ProfileCorpsInfoTest, APromotionIsSentAtOnceAndADemotionOfAnElderDesignatesMember)
{
    struct Case
    {
        const char* button;
        CorpsMemberRole target;
        bool promotion;
        CorpsMemberRole designated;
    };
    // Each step moves by one rank: a member is promoted to elder, and an elder is demoted to
    // member.
    const Case cases[] = {{"PromotionRole", CorpsMemberRole::member, true, CorpsMemberRole::elder},
                          {"DemotionRole", CorpsMemberRole::elder, false, CorpsMemberRole::member}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        roleChanges.clear();
        MakeCorps(CorpsMemberRole::leader, c.target, corpsId);
        ProfileUI* layer = OpenTarget(corpsId);
        ASSERT_TRUE(Open(layer));
        Press(*layer, c.button);
        EXPECT_EQ(Torka::YesNoPopupUI::Top(), nullptr) << "no confirmation";
        // Checked before any request has run, so the profile closes on the press itself. The
        // request still goes out afterwards and is counted below.
        EXPECT_FALSE(Open(layer)) << "closed without waiting for the answer";
        RunUntilIdle();
        ASSERT_EQ(roleChanges.size(), 1u);
        EXPECT_EQ(roleChanges[0].IsPromotion, c.promotion);
        EXPECT_EQ(roleChanges[0].DesignatedRole, c.designated);
        Frames(2);
    }
}

TEST_F(ProfileCorpsInfoTest, ARefusedRoleChangeShowsTheGenericError)
{
    // The handler now refuses with the Privilege code, although the button was offered by the
    // roles on record.
    refuse = true;
    MakeCorps(CorpsMemberRole::leader, CorpsMemberRole::elder, corpsId);
    ProfileUI* layer = OpenTarget(corpsId);
    ASSERT_TRUE(Open(layer));
    Press(*layer, "DemotionRole");
    RunUntilIdle();
    EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
    // The profile does not come back after a refusal, so the error notice is the only sign of it.
    EXPECT_FALSE(Open(layer));
}

TEST_F(ProfileCorpsInfoTest, AKickIsConfirmedAndClosesTheProfileEvenWhenRefused)
{
    // The same steps run with an accepted and a refused kick, because the profile has to close in
    // both cases.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "done");
        refuse = refused;
        // Emptied per round, so the count of one below belongs to the current kick.
        kicks.clear();
        MakeCorps(CorpsMemberRole::leader, CorpsMemberRole::member, corpsId);
        ProfileUI* layer = OpenTarget(corpsId);
        ASSERT_TRUE(Open(layer));
        Press(*layer, "Kick");
        const Torka::YesNoPopupUI* confirm = Torka::YesNoPopupUI::Top();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->Title(), Text("Corps.Kick.PopUpName"));
        Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes);
        // Unlike a role change, which closes the profile on the press, a kick leaves it open until
        // the server has answered.
        EXPECT_TRUE(Open(layer)) << "the kick waits for its answer";
        RunUntilIdle();
        Frames(2);
        ASSERT_EQ(kicks.size(), 1u);
        EXPECT_EQ(kicks[0].CorpsId, corpsId);
        EXPECT_EQ(kicks[0].MemberId, kCorpsTarget);
        // Holds for the KickCooltime refusal too: the answer closes the profile, whatever it says.
        EXPECT_FALSE(Open(layer));
    }
}

}  // namespace
}  // namespace TorkaTest
