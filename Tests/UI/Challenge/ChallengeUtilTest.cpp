// The challenge helpers: mode titles, the smallest entry cost, the crate texts and the queued clips.
#include "UI/LobbyShellFixture.h"

#include "Host/ClipPlayer.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChallengeMode;
using Torka::ChallengeUtil;

// Checks the challenge helpers one by one: texts and the smallest cost are compared with values
// worked out by hand from rows or crates made in the test, and the clip queue is run frame by
// frame on a real clip player. The rows go into the shared game data, where those of one test add
// up as it proceeds.
class ChallengeUtilTest : public LobbyShellFixture
{
protected:
    // The costs are a comma-separated text, stored unparsed; reading them is left to the helper
    // under test. A second row with the same id would replace the first.
    static void AddChallenge(const std::string& id, const std::string& costs)
    {
        auto row = std::make_shared<Torka::ChallengeData>();
        row->id = id;
        row->enterCostChallengeMedal = costs;
        Torka::GetGameData()->ChallengeData[id] = row;
    }
    static std::shared_ptr<Host::Clip> MakeClip(const std::string& name, float length)
    {
        auto clip = std::make_shared<Host::Clip>();
        clip->name = name;
        clip->length = length;
        return clip;
    }
};

TEST_F(ChallengeUtilTest, EachModeHasItsTitleAndAnyOtherValueTheEmptyText)
{
    ASSERT_TRUE(UseProjectStrings());
    struct Case
    {
        ChallengeMode mode;
        const char* title;
    };
    // The value made by the cast has to give the same empty title as none.
    for (const Case c :
         {Case{ChallengeMode::deck, "Deck Challenge"}, Case{ChallengeMode::defense, "Defense Challenge"},
          Case{ChallengeMode::totalWar, "Total War"}, Case{ChallengeMode::dozadiRid, "Tank Ace"},
          Case{ChallengeMode::none, ""}, Case{static_cast<ChallengeMode>(9), ""}})
        EXPECT_EQ(ChallengeUtil::GetChallengeModeTitle(c.mode), c.title) << static_cast<int>(c.mode);
}

TEST_F(ChallengeUtilTest, TheSmallestEntryCostIsTheLeastFirstCostOfTheRowsThatHaveOne)
{
    // Rows already in the table could be cheaper than the ones added here and decide the result.
    Torka::GetGameData()->ChallengeData.clear();
    EXPECT_EQ(ChallengeUtil::MinEnterCost(), INT32_MAX) << "no row";
    AddChallenge("a", "3,5");
    AddChallenge("b", "2");
    AddChallenge("c", "");
    // Only first costs count: 3 from "a" and 2 from "b", while "c" has none. The 5 is not looked
    // at.
    EXPECT_EQ(ChallengeUtil::MinEnterCost(), 2);
    AddChallenge("d", ",4");
    EXPECT_EQ(ChallengeUtil::MinEnterCost(), 2) << "an empty entry is dropped: 4 is the first";
    // Comes last because the rows stay: its 0 is below every other cost and would hide the results
    // of the earlier steps.
    AddChallenge("e", "x,1");
    EXPECT_EQ(ChallengeUtil::MinEnterCost(), 0) << "an unparsable first cost counts 0";
}

TEST_F(ChallengeUtilTest, ACratesGoldIsOneAmountOrItsRangeAndItsCardsTheCardCountText)
{
    ASSERT_TRUE(UseProjectStrings());
    Torka::RewardBoxData box;
    // Equal bounds give the single amount, different ones the range.
    box.gold.min = 100;
    box.gold.max = 100;
    EXPECT_EQ(ChallengeUtil::RewardGoldText(box), "100");
    box.gold.max = 150;
    EXPECT_EQ(ChallengeUtil::RewardGoldText(box), "100 - 150");
    EXPECT_EQ(ChallengeUtil::CardCountText(8), "x8");
}

// A clip plays at once, or after the one playing; onFinished runs once the clip's length has passed,
// whether or not the queued clip has started; a missing clip plays nothing and never finishes.
TEST_F(ChallengeUtilTest, PlayAniQueueQueuesBehindAPlayingClipAndFinishesAfterTheClipsLength)
{
    Host::SceneObject& object = world->GetScene().CreateObject("Panel");
    auto& ani = object.AddComponent<Host::ClipPlayer>();
    ani.AddClip(MakeClip("Intro", 0.3f));
    ani.AddClip(MakeClip("Win02", 0.5f));
    // Collects the names in the order the callbacks run, so the checks cover order as well as
    // number.
    std::vector<std::string> done;
    ChallengeUtil::PlayAniQueue(&ani, "Intro", [&done] { done.push_back("Intro"); });
    EXPECT_TRUE(ani.IsPlaying("Intro"));
    // The time to finish counts from this call, not from the clip's start: the callback is due at
    // 0.5 s, though the clip waits for the 0.3 s intro and runs until 0.8 s.
    ChallengeUtil::PlayAniQueue(&ani, "Win02", [&done] { done.push_back("Win02"); });
    EXPECT_FALSE(ani.IsPlaying("Win02")) << "queued behind the intro";
    ChallengeUtil::PlayAniQueue(&ani, "Missing", [&done] { done.push_back("Missing"); });
    ChallengeUtil::PlayAniQueue(nullptr, "Intro", [&done] { done.push_back("none"); });
    Frames(8, 0.05f);  // 0.4 s
    EXPECT_EQ(done, (std::vector<std::string>{"Intro"}));
    EXPECT_TRUE(ani.IsPlaying("Win02"));
    Frames(4, 0.05f);  // 0.6 s: the second call's 0.5 s have passed, its clip still runs
    EXPECT_EQ(done, (std::vector<std::string>{"Intro", "Win02"}));
    // By now 1.6 s have passed, well after both clips have ended: no callback has run twice, and
    // those of the missing clip and the null player have not run.
    Frames(20, 0.05f);
    EXPECT_EQ(done.size(), 2u);
}

}  // namespace
}  // namespace TorkaTest
