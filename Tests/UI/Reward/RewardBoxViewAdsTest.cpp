// The pending crate-ad reward: one pair, kept for the account that watched the ad, delivered by one
// lobby action at the lobby entry; a transport error reloads the account and the pair is not kept again.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Reward/RewardBoxViewAds.h"

#include <algorithm>
#include <optional>

namespace TorkaTest {
namespace {

// A 500 answer with the command's code, or without one (a server error).
TorkaServer::Fault Refusal(std::optional<int32_t> code)
{
    TorkaServer::Fault fault;
    fault.Status = 500;
    // Both kinds of failure share status 500, so Error alone tells them apart: Refusal(5) yields
    // "5", Refusal(std::nullopt) leaves Error as the Fault was built.
    if (code)
        fault.Error = std::to_string(*code);
    return fault;
}

using Torka::RewardBoxViewAds;

// The pending pair is static state of RewardBoxViewAds and outlives a test, so it is cleared both
// before and after each one.
class RewardBoxViewAdsTest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        accountListener = Torka::AccountEvents::Subscribe([] {
            // The manager is looked up at each event rather than captured, and an event that
            // arrives while there is none is dropped.
            if (OstrelLib::Engine::LUILayerManager* m = Torka::UIManager())
                m->FireAccountUpdated();
        });
        RewardBoxViewAds::Clear();
    }
    void TearDown() override
    {
        // The listener goes first, so that no account event raised during the base teardown is
        // passed on to layers being taken down.
        Torka::AccountEvents::Unsubscribe(accountListener);
        RewardBoxViewAds::Clear();
        BattleTabFixture::TearDown();
    }
    // Compares whole paths, so "viewads" does not count "viewads2". Paths are recorded in lower
    // case, while handlers are registered under the command's mixed-case name.
    std::size_t Count(const std::string& path) const
    {
        const auto paths = Requests();
        return static_cast<std::size_t>(std::count(paths.begin(), paths.end(), path));
    }
    Torka::AccountEvents::Token accountListener{};
};

TEST_F(RewardBoxViewAdsTest, ASecondAdReplacesThePairAndTheLobbyEntrySendsItOnceInOneAction)
{
    OpenLobby();
    EXPECT_FALSE(RewardBoxViewAds::HavePendingAds());
    EXPECT_EQ(RewardBoxViewAds::PendingBoxIndex(), -1);
    RewardBoxViewAds::SetPending(Torka::Faction::US, 0);
    // Box 3 must overwrite box 0: if both were queued, two requests would go out, and if the first
    // won, the sent index would be 0.
    RewardBoxViewAds::SetPending(Torka::Faction::US, 3);
    EXPECT_EQ(RewardBoxViewAds::PendingAccountId(), "PLAYERA001");
    std::optional<Torka::C_ViewAds> sent;
    server->SetHandler("ViewAds", [&sent](const TorkaServer::ServedRequest& request, const auto*) {
        sent = OstrelLib::LJson::FromJson<Torka::C_ViewAds>(request.Json);
        Torka::S_ViewAds reply;
        reply.Account = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
        return TorkaServer::RecordReply(reply);
    });
    Torka::LobbyMotion& motion = *Torka::GetLobbyMotion();
    motion.CheckOnLobbyEnter(Torka::LobbyEnterReason::Login, nullptr);
    // Checked before anything is pumped: the pair is already gone while its action is still
    // running, so a second lobby entry cannot pick it up again.
    EXPECT_FALSE(RewardBoxViewAds::HavePendingAds()) << "cleared before sending";
    EXPECT_TRUE(motion.Running()) << "the delivery is a lobby action";
    RunUntilIdle();
    Frames(2);
    // The second entry has the same reason as the first, so the single "viewads" counted below
    // shows that nothing was left to deliver.
    motion.CheckOnLobbyEnter(Torka::LobbyEnterReason::Login, nullptr);
    RunUntilIdle();
    EXPECT_EQ(Count("viewads"), 1u);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->Faction, Torka::Faction::US);
    EXPECT_EQ(sent->BoxIndex, 3);
    EXPECT_EQ(Count("confirmreward"), 0u) << "no crate came with it";
    EXPECT_FALSE(motion.Running());
}

TEST_F(RewardBoxViewAdsTest, ThePairOfAnotherAccountIsDroppedAtLoginAndNeverSent)
{
    OpenLobby();
    RewardBoxViewAds::SetPending(Torka::Faction::US, 1);
    auto other = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
    // Only the id differs from the first account, so nothing but the id can be the cause of the
    // drop.
    other->Id = "PLAYERB002";
    Torka::SetAccount(other);
    Torka::GetLobbyMotion()->CheckOnLobbyEnter(Torka::LobbyEnterReason::Login, nullptr);
    RunUntilIdle();
    EXPECT_EQ(Count("viewads"), 0u);
    EXPECT_FALSE(RewardBoxViewAds::HavePendingAds());
    EXPECT_EQ(RewardBoxViewAds::PendingFaction(), Torka::Faction::none);
    // The first account's return finds nothing kept for it either.
    other->Id = "PLAYERA001";
    // A false answer under the other id could also mean that the pair was merely hidden; asking
    // again under the first id tells hidden from dropped.
    EXPECT_FALSE(RewardBoxViewAds::HavePendingAds());
}

TEST_F(RewardBoxViewAdsTest, ATransportErrorReloadsTheAccountShowsACrateGrantedAnywayAndKeepsNothing)
{
    OpenLobby();
    server->SetHandler("LoadAccount", [](const auto&, const auto*) {
        Torka::S_LoadAccount reply;
        reply.Account = std::make_shared<Torka::Account>(OstrelLib::LJson::DeepCopy(*Torka::GetAccount()));
        auto granted = std::make_shared<Torka::RewardBoxTakeResult>();
        granted->UniqueId = 88;
        granted->Key = "arena_1_normal";
        // The crate arrives only through the reloaded account, as when the server granted it but
        // its answer to the ad request was lost.
        reply.Account->LastBoxResult = granted;
        return TorkaServer::RecordReply(reply);
    });
    server->SetHandler("ViewAds",
                       [](const auto&, const auto*) { return TorkaServer::RecordReply(Torka::S_ViewAds{}); });
    server->InjectFault("ViewAds", Refusal(std::nullopt));
    RewardBoxViewAds::SetPending(Torka::Faction::US, 2);
    std::vector<bool> results;
    RewardBoxViewAds::ProcessPendingAds([&](bool ok) { results.push_back(ok); });
    RunUntilIdle();
    Frames(4);
    RunUntilIdle();
    // Comparing the whole vector checks the number of callbacks too: the caller hears of the
    // failure exactly once, even though a reload and a crate show follow.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Count("loadaccount"), 1u);
    EXPECT_TRUE(RecordedPrefix("RewardBoxEnvironment.Init: 88")) << "the crate the server granted is shown";
    EXPECT_EQ(Count("confirmreward"), 1u) << "and confirmed";
    EXPECT_FALSE(RewardBoxViewAds::HavePendingAds());
}

}  // namespace
}  // namespace TorkaTest
