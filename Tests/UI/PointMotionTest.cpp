// The reward point motions: the burst sizes, the stagger of kinds, the simulated arrivals of the skill
// score, overlapping plays of one kind as one run, and bursts that end although icons are short or stuck.
#include "UI/LobbyShellFixture.h"

#include "Battle/ProjectFiles.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/ScreenHooks.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/PointMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::LobbyMotion;
using Torka::PointMotion;
using Torka::PointMotionType;

// Plays reward bursts on the lobby's motion layer with time advanced by hand, and checks when
// icons, sounds and counter values appear. The account holds the total after a gain and the play
// call gets the gain, so a counter starts at total minus gain. Step moves the clock and the frames
// together, and the recorded setter and sound player stamp what happens with that clock. Actions
// queued on the motion show when a run counts as finished. kCurrent is the id a counter's setter
// receives at the end of a run in place of a number.
constexpr int32_t kCurrent = Torka::LobbyUI::CurrValueId;

// Opens the lobby functions with a US account and keeps two timed logs, one of counter values and
// one of sounds. The clock starts at 0 and moves only through Step, so a test that ran Frames
// directly would get wrong times in both logs.
class PointMotionTest : public LobbyShellFixture
{
protected:
    void SetUp() override
    {
        LobbyShellFixture::SetUp();
        OpenLobbyFunc();
        SetCmdrCategories({{"US_Cmdr", Torka::Faction::US}});
        account = std::make_shared<Torka::Account>();
        account->TotalGold = 120;
        auto us = Torka::AccountFaction::Create(Torka::Faction::US, 0);
        us->CreateCmdrData("US_Cmdr");
        us->TutorialPhaseStep = 0;  // the tutorial done
        // The score already includes the gain that is played later: 125 with a gain of 25 makes
        // the counter start at 100.
        us->SkillScore = 125;
        account->Factions[Torka::Faction::US] = us;
        Torka::SetAccount(account);
        Torka::GetLocalData()->CurrentCategory = "US_Cmdr";
        // The motion layer is looked up after the lobby functions are open and the account is set.
        // The assertion ends SetUp here if it is absent, before Init would use the pointer.
        motion = Torka::LobbyFunc::FindNotifyRoot();
        ASSERT_NE(motion, nullptr);
        motion->Init();
        // Replaces the UI sound output with a log, so a sound is checked by its id and its time.
        Torka::LobbyUtil::SetUISoundPlayer([this](const std::string& sound) {
            timedSounds.push_back({Now(), sound});
        });
    }
    void TearDown() override
    {
        Torka::ScreenHooks::Reset();
        LobbyShellFixture::TearDown();
    }
    float Now() const { return elapsed; }
    // Runs count frames of dt seconds, so Step(150) is 1.5 s by default. The clock is advanced
    // before the frame, and whatever happens inside a frame carries the time of its end.
    void Step(int count, float dt = 0.01f)
    {
        for (int i = 0; i < count; ++i) {
            elapsed += dt;
            Frames(1, dt);
        }
    }
    // The counter values the kind's setter shows, with their times.
    void RecordValues(PointMotionType type)
    {
        // The recorder takes the place of the handler's own setter, so it has to be installed
        // before the play whose values are wanted.
        motion->GetPointMotion().GetHandler(type)->ValueSetter = [this](int32_t v) {
            values.push_back({Now(), v});
        };
    }
    std::vector<int32_t> ValuesOnly() const
    {
        std::vector<int32_t> out;
        for (const auto& [t, v] : values)
            out.push_back(v);
        return out;
    }
    std::vector<float> SoundTimes(const std::string& id) const
    {
        std::vector<float> out;
        for (const auto& [t, s] : timedSounds)
            if (s == id)
                out.push_back(t);
        return out;
    }
    std::vector<Torka::AttractParticle*> Icons() const
    {
        // Passing true includes inactive objects, so the result is the whole pool of icons and not
        // just the ones in flight.
        return motion->Container()->Owner().GetComponentsInChildren<Torka::AttractParticle>(true);
    }

    std::shared_ptr<Torka::Account> account;
    LobbyMotion* motion = nullptr;
    float elapsed = 0;
    std::vector<std::pair<float, int32_t>> values;
    std::vector<std::pair<float, std::string>> timedSounds;
};

TEST(PointMotionCount, TheBurstSizeFollowsTheAmountUpTo40Icons)
{
    const struct
    {
        PointMotionType type;
        int32_t amount;
        int32_t icons;
    } cases[] = {
        {PointMotionType::Gold, 10, 10},  {PointMotionType::Gold, 1000, 30},
        {PointMotionType::Gold, 100, 19}, {PointMotionType::Gold, 5000, 40},
        {PointMotionType::Gold, 16, 16},  {PointMotionType::Medal, 50, 50},
        {PointMotionType::Card, 15, 15},  {PointMotionType::ChallengeRewardBox, 20, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointMotion::GetPointParticleCount(c.type, c.amount), c.icons)
            << OstrelLib::LEnum<PointMotionType>::ToString(c.type) << " " << c.amount;
}

TEST_F(PointMotionTest, AGoldGainOf10Flies10Icons)
{
    motion->PlayGoldMotion(10);
    const auto icons = Icons();
    ASSERT_EQ(icons.size(), 40u) << "the template's icons";
    // All 40 icons exist as soon as the burst is played, so the active ones have to be counted to
    // find the 10 that fly.
    EXPECT_EQ(std::count_if(icons.begin(), icons.end(),
                            [](Torka::AttractParticle* p) { return p->Owner().ActiveInHierarchy(); }),
              10);
}

TEST_F(PointMotionTest, KindsPlayedTogetherStartAt0And05And1Second)
{
    account->TotalGem = 30;
    motion->PlayGoldMotion(20);
    motion->PlayGemMotion(20);
    motion->PlayMedalMotion(3);
    // 1.5 s covers the medals, which start last at 1 s, together with their flight. The final
    // check can therefore expect nothing to be playing.
    Step(150);
    const std::vector<std::pair<const char*, float>> expected{
        {"appearGold", 0}, {"appearGem", 0.5f}, {"appearMedal", 1}};
    for (const auto& [sound, at] : expected) {
        const auto times = SoundTimes(sound);
        ASSERT_EQ(times.size(), 1u) << sound;
        // The tolerance is one and a half frames of 0.01 s, because a start is only noticed at a
        // frame's end.
        EXPECT_NEAR(times[0], at, 0.015f) << sound;
    }
    EXPECT_FALSE(motion->GetPointMotion().HavePlayingMotions());
}

TEST_F(PointMotionTest, ASkillScoreGainOf25Arrives003SecondsApartCountingOneByOne)
{
    RecordValues(PointMotionType::SkillPoint);
    motion->PlaySkillScore(25);
    Step(100);
    // The expected log has 26 entries: the drop to 100, the numbers 101 to 124, and kCurrent
    // instead of 125 for the last arrival.
    std::vector<int32_t> expected{100};  // the counter drops to the old value
    for (int32_t i = 1; i <= 24; ++i)
        expected.push_back(100 + i);
    expected.push_back(kCurrent);
    EXPECT_EQ(ValuesOnly(), expected);
    // Starts at 2 because the gap between the drop and the first arrival is flight time and not
    // the spacing of arrivals. One frame of 0.01 s is allowed either way, plus a little for float
    // rounding.
    for (std::size_t i = 2; i < values.size(); ++i)
        EXPECT_NEAR(values[i].first - values[i - 1].first, 0.03f, 0.0101f) << i;
    EXPECT_EQ(SoundTimes("rankPointUp").size(), 25u);
    EXPECT_FALSE(motion->GetPointMotion().HavePlayingMotions());
}

TEST_F(PointMotionTest, TwoGoldGainsInARowFormOneRunThatTheQueueWaitsFor)
{
    RecordValues(PointMotionType::Gold);
    std::vector<float> actionAt;
    // The total is raised before each play, to 110 and then to 120. The first play drops the
    // counter to 110 - 10 = 100. A second run of its own would drop it once more, which the sorted
    // check below would catch.
    account->TotalGold = 110;
    motion->PlayGoldMotion(10);
    Step(10);  // the first burst is in the air
    account->TotalGold = 120;
    motion->PlayGoldMotion(10);
    motion->QueueAction([&](std::shared_ptr<LobbyMotion::Context> ctx) {
        actionAt.push_back(Now());
        ctx->Done();
    });
    Step(100);
    const std::vector<int32_t> shown = ValuesOnly();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 100) << "the run's first play drops the counter";
    // The last entry is left out of the order check because kCurrent is an id and not a counter
    // value.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end() - 1))
        << "no second drop: the counter only counts up";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kCurrent), 1);
    EXPECT_EQ(shown.back(), kCurrent);
    ASSERT_EQ(actionAt.size(), 1u);
    EXPECT_NEAR(actionAt[0], values.back().first, 1e-4f) << "the queue resumes at the second burst's end";
    EXPECT_GT(actionAt[0], 0.45f);
}

TEST_F(PointMotionTest, AnAceTicketGainShowsOnlyItsLabelForASecond)
{
    ASSERT_TRUE(UseProjectStrings());
    Host::SceneObject& anchor = world->GetScene().CreateObject("Anchor", &manager->RootTm()->Owner());
    PointMotion::Handler* handler = motion->GetPointMotion().GetHandler(PointMotionType::AceTicket);
    handler->AnchorGoods = &anchor;
    // The total of 7 differs from the gain of 3, so the "+3" on the label can only come from the
    // gain.
    account->AccountResource = std::make_shared<Torka::AccountResource>();
    account->AccountResource->AceTicket = 7;

    motion->PlayAceTicket(3);
    ASSERT_EQ(anchor.GetTransform().ChildCount(), 1);
    Host::SceneObject& label = anchor.GetTransform().GetChild(0).Owner();
    const auto* node = label.GetComponent<Nimbra::NimbraDatayard>();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Get("Value").Value(), Nimbra::NimbraValue("+3").Value());
    EXPECT_EQ(node->Get("PointType").Value(), Nimbra::NimbraValue("AceTicket").Value());
    EXPECT_EQ(node->Get("ShowSprite").Value(), Nimbra::NimbraValue(true).Value());
    EXPECT_EQ(node->Get("SpriteName").Value(), Nimbra::NimbraValue("Icon_AceTicket").Value());
    EXPECT_EQ(label.GetComponent<Host::Panel>()->Depth, 800);
    EXPECT_TRUE(Icons().empty()) << "nothing flies";
    // The label does not count as a playing motion, so it holds up nothing that waits for the
    // motions to end.
    EXPECT_FALSE(motion->GetPointMotion().HavePlayingMotions());
    // Brackets the end: the label is still there at 0.95 s and gone at 1.05 s.
    Step(95);
    EXPECT_EQ(anchor.GetTransform().ChildCount(), 1);
    Step(10);
    EXPECT_EQ(anchor.GetTransform().ChildCount(), 0) << "gone after 1 s";
}

// A burst with fewer icons than its count, or icons that never start, must still end: the count is
// clamped to the icons found and a play ends 5 s after its last arrival was due.
TEST_F(PointMotionTest, ABurstShortOfIconsOrWithStuckIconsStillEndsAndFreesTheQueue)
{
    bool ran = false;
    RecordValues(PointMotionType::Medal);
    motion->GetPointMotion().Play(PointMotionType::Medal, 60, 60, std::nullopt, "", true, false);  // 40 icons
    motion->QueueAction([&](std::shared_ptr<LobbyMotion::Context> ctx) {
        ran = true;
        ctx->Done();
    });
    Step(50);
    EXPECT_TRUE(ran) << "60 medals on a template of 40";
    EXPECT_EQ(ValuesOnly().back(), kCurrent);

    ran = false;
    // The log is emptied so that the last value checked at the end belongs to the second play and
    // not to the first.
    values.clear();
    motion->GetPointMotion().Play(PointMotionType::Medal, 5, 5, std::nullopt, "", true, false);
    // Clearing the flag right after Play keeps the five icons from ever arriving, which leaves
    // only the time limit to end the burst.
    for (Torka::AttractParticle* icon : Icons())
        icon->StartAttract = false;
    motion->QueueAction([&](std::shared_ptr<LobbyMotion::Context> ctx) {
        ran = true;
        ctx->Done();
    });
    // The limit falls at about 5.4 s. At 5.3 s the queue must still wait and the UI must still be
    // blocked, and 20 more frames reach 5.5 s, where both are released.
    Step(530);  // 5.3 s: 0.4 s of flight and 5 s more
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Torka::LobbyFunc::IsUIBlocked());
    Step(20);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(motion->GetPointMotion().HavePlayingMotions());
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    EXPECT_EQ(ValuesOnly().back(), kCurrent);
}

}  // namespace
}  // namespace TorkaTest
