// The clip registry: names split into canonical name, set index and variation; random picks of a set;
// binding of motion kinds by the longest suffix, merging and remapping; time-fitted plays.
#include "Scripts/BattleRender/AnimState.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/UnitAnimation.h"
#include "Scripts/Share/GameDataRender.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Torka::Test {
namespace {

using AnimType = UnitAnimation::AnimType;

// Fixture with an empty world, one object and a ClipPlayer on it. Tests that need a registry add
// their clips first and build the AnimState from the player afterwards, so the clips are there
// when names are split and kinds are bound.
class AnimStateTest : public ::testing::Test
{
public:
    Host::World world;
    // The three members are initialised in declaration order and each is made from the one before,
    // so world, model and player must stay in this order.
    Host::SceneObject& model = world.GetScene().CreateObject("model");
    Host::ClipPlayer& player = model.AddComponent<Host::ClipPlayer>();

    // The fixture is built anew for each test, so each starts from the same seed and its random
    // picks repeat from run to run.
    AnimStateTest() { Torka::RenderServices::Random().Seed(11, 13); }

    void Clip(const std::string& name, float length = 1)
    {
        auto clip = std::make_shared<Host::Clip>();
        clip->name = name;
        clip->length = length;
        player.AddClip(clip);
    }
};

TEST_F(AnimStateTest, ClipNamesSplitIntoNameIndexAndVariation)
{
    struct Case
    {
        const char* clip;
        const char* name;
        int32_t index;
        int32_t variation;
    };
    // Digits at the end give the index and a letter after them the variation, A as 1 and B as 2 in
    // either case. "Run0" keeps its digit because a number of zero is not taken as an index, and
    // "01" stays whole since nothing would be left as a name.
    for (const Case& c :
         {Case{"Idle01", "Idle", 1, 0}, Case{"Idle02A", "Idle", 2, 1}, Case{"Idle02B", "Idle", 2, 2},
          Case{"Idle", "Idle", 0, 0}, Case{"Run0", "Run0", 0, 0}, Case{"A01", "A", 1, 0},
          Case{"Attack_Shot02b", "Attack_Shot", 2, 2}, Case{"01", "01", 0, 0}}) {
        Host::ClipState state(c.clip, nullptr);
        AnimState::StateInfo info(&state);
        EXPECT_EQ(info.Name, c.name) << c.clip;
        EXPECT_EQ(info.Index, c.index) << c.clip;
        EXPECT_EQ(info.Variation, c.variation) << c.clip;
    }
}

TEST_F(AnimStateTest, APreferredIndexPicksWithinItsSetElseFromAll)
{
    for (const char* n : {"Idle01", "Idle02A", "Idle02B", "Idle"})
        Clip(n);
    // The 2 is the layer that the registry puts on the player's states, checked below on Idle01.
    AnimState states(&player, 2);
    ASSERT_EQ(states.GetStates("Idle")->size(), 4u);
    EXPECT_EQ(player.GetState("Idle01")->layer, 2);
    std::map<std::string, int> preferred;
    std::set<std::string> any;
    // Two clips carry index 2, so 400 picks give each about 200, and a bound of 150 leaves wide
    // room for chance. No clip carries index 5, so that request draws from all four.
    for (int i = 0; i < 400; ++i) {
        ++preferred[states.GetState("Idle", 2)->State->Name()];
        any.insert(states.GetState("Idle", 5)->State->Name());
    }
    EXPECT_EQ(preferred.size(), 2u);
    EXPECT_GT(preferred["Idle02A"], 150);
    EXPECT_GT(preferred["Idle02B"], 150);
    EXPECT_EQ(any.size(), 4u);
    EXPECT_EQ(states.GetState("Walk", 0), nullptr);
    // A registry without a player is valid and empty: lookups find nothing and a play returns null
    // instead of failing.
    AnimState none(nullptr, 2);
    EXPECT_FALSE(none.HaveState("Idle"));
    EXPECT_EQ(none.PlayClip("Idle", 1, 0), nullptr);
}

TEST_F(AnimStateTest, KindsBindByTheLongestSuffixAndMergeInBindingOrder)
{
    for (const char* n : {"Tiger_Helpless_Attack_Shot", "Tiger_Move", "Tiger_Wave", "A_Attack_Shot01",
                          "B_Attack_Shot", "B_Attack_Shot02"})
        Clip(n);
    AnimStateOf<AnimType> states(&player, 2);
    // This name ends in both Attack_Shot and Helpless_Attack_Shot. The longer ending decides,
    // otherwise the clip would join the Attack_Shot list checked below.
    EXPECT_EQ(AnimStateOf<AnimType>::EnumParser::GetEnumIndex("Tiger_Helpless_Attack_Shot"), 30);
    EXPECT_EQ(AnimStateOf<AnimType>::EnumParser::GetEnumIndex("Tiger_Move"), 4);
    // No kind's name ends this clip name, so the parser answers -1 and the clip can be reached by
    // its name only.
    EXPECT_EQ(AnimStateOf<AnimType>::EnumParser::GetEnumIndex("Tiger_Wave"), -1);
    EXPECT_EQ(AnimStateOf<AnimType>::EnumParser::GetEnumIndex("X_MoveAttack_Back"), 6);
    ASSERT_TRUE(states.HaveState(AnimType::Helpless_Attack_Shot));
    EXPECT_EQ(states.GetStates(AnimType::Helpless_Attack_Shot)->front()->State->Name(),
              "Tiger_Helpless_Attack_Shot");
    EXPECT_EQ(states.GetStates(AnimType::Move)->front()->State->Name(), "Tiger_Move");
    // Names bind in the order the index-sorted clips first show them: B_Attack_Shot (index 0) before
    // A_Attack_Shot (index 1); the merged list is numbered 1, 2, 3.
    const auto merged = states.GetStates(AnimType::Attack_Shot);
    ASSERT_EQ(merged->size(), 3u);
    std::vector<std::pair<std::string, int32_t>> got;
    for (const auto& si : *merged)
        got.emplace_back(si->State->Name(), si->Index);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int32_t>>{
                       {"B_Attack_Shot", 1}, {"B_Attack_Shot02", 2}, {"A_Attack_Shot01", 3}}));
    // Merging renumbers the entries themselves, so a lookup by name sees 3 here and not the 1
    // parsed from "A_Attack_Shot01".
    EXPECT_EQ(states.GetStates("A_Attack_Shot")->front()->Index, 3);  // shared with the name index
    // After the merge just one entry has index 3, so this pick does not depend on the random
    // generator.
    EXPECT_EQ(states.GetState(AnimType::Attack_Shot, 3)->State->Name(), "A_Attack_Shot01");
}

TEST_F(AnimStateTest, AMappingRepointsKindsAndSkipsMissingClips)
{
    for (const char* n : {"Tiger_Move", "Tiger_Walk", "Tiger_Attack_Shot"})
        Clip(n);
    AnimStateOf<AnimType> states(&player, 2);
    AnimationMapping map;
    // Move is bound to Tiger_Move by its suffix at first; the mapping replaces that binding.
    map.anim["Move"] = "Tiger_Walk";
    // No clip is called Nowhere, so Attack_Shot keeps the binding from its suffix. The next
    // entry's key names no kind and is passed over without disturbing the others.
    map.anim["Attack_Shot"] = "Nowhere";
    map.anim["NoSuchKind"] = "Tiger_Move";
    states.Remapping(&map);
    EXPECT_EQ(states.GetStates(AnimType::Move)->front()->State->Name(), "Tiger_Walk");
    EXPECT_EQ(states.GetStates(AnimType::Attack_Shot)->front()->State->Name(), "Tiger_Attack_Shot");
    states.Remapping(nullptr);
}

TEST_F(AnimStateTest, PlayDuringFitsTheClipIntoTheDuration)
{
    Clip("Shot", 2);
    AnimState states(&player, 2);
    struct Case
    {
        float duration;
        bool noSlower;
        float rate;
    };
    // The rate is clip length over duration: 2 / 0.5 = 4 and 2 / 4 = 0.5. With noSlower the 0.5 is
    // raised to 1, and a duration of 0, which cannot be divided by, leaves the rate at 1.
    for (const Case& c : {Case{0.5f, false, 4}, Case{4, true, 1}, Case{4, false, 0.5f}, Case{0, false, 1}}) {
        // The same state is played in each case, so a play must overwrite the speed left by the
        // last one; the final case has to come back from 0.5 to 1.
        AnimState::StateInfo* si = states.PlayClipDuring("Shot", c.duration, c.noSlower, 0);
        ASSERT_NE(si, nullptr);
        EXPECT_FLOAT_EQ(si->State->speed, c.rate) << c.duration;
        EXPECT_TRUE(player.IsPlaying("Shot"));
    }
}

TEST_F(AnimStateTest, SuffixClipsPlayAndQueueTheSecond)
{
    Clip("Mesh_Start", 1);
    Clip("Mesh_Idle01", 1);
    // Matches neither suffix asked for below, so picking just any clip of the player would show
    // up.
    Clip("Mesh_Death", 1);
    // Start is played at once at rate 2 and the Idle clip is queued behind it.
    Host::ClipState* first = AnimState::PlaySuffixClip(&player, "Start", "Idle", 2, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Mesh_Start");
    EXPECT_FLOAT_EQ(first->speed, 2);
    // The suffix is compared with the name without its index, so "Idle" finds Mesh_Idle01.
    EXPECT_EQ(AnimState::FindSuffixClip(&player, "Idle")->Name(), "Mesh_Idle01");
    EXPECT_EQ(AnimState::FindSuffixClip(&player, ""), nullptr);
    EXPECT_EQ(AnimState::FindSuffixClip(nullptr, "Idle"), nullptr);
    world.Frame(0.6f);  // the start clip ends at 0.5 s of its time at rate 2
    EXPECT_TRUE(player.IsPlaying("Mesh_Idle01"));
}

}  // namespace
}  // namespace Torka::Test
