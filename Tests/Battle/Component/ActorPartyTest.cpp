/*
 * Checks how a squad is laid out, led, supplied and steered as a group. MakeSquadOffset puts the
 * first member on the spawn point and the others on a ring around it, using the battle's random
 * generator. The party keeps these offsets as slots, elects a new leader when the old one dies and
 * gives a supplied member a slot. Tests that predict random results copy the generator before the
 * code under test uses it. Positions and targets are often written directly into the members, so
 * the cluster must be recalculated before it is read.
 */
#include "Battle/ActorTestFixture.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/DeathInfo.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using OstrelLib::LRandom;
using namespace Torka::Test;

// Gives the point on the ring that lies the stated degrees after the start angle, by the same
// fixed-point steps the exact comparisons rely on.
DVector2 Ring(fixangle start, int32_t degrees, fixfloat radius)
{
    return DVector2::AngleVector(start + fixangle::degree(degrees)) * radius;
}

// The number of draws is part of the contract, because other code takes values from the same
// generator and one draw more or less would shift what it gets. Five units have four ring slots,
// three of them shuffled, which costs 1 + 2 = 3 draws. A single unit still costs the one draw for
// the angle it does not use.
TEST(MakeSquadOffset, DrawsOncePlusOncePerShuffledSlot)
{
    for (int32_t n = 1; n <= 9; ++n) {
        LRandom::Inst random(11, 13);
        // The generator is copied by value. The copy is advanced by the expected number of draws
        // and must end in the same state as the one really used.
        LRandom::Inst expected = random;
        const int32_t draws = 1 + std::max(0, n - 3);
        for (int32_t i = 0; i < draws; ++i)
            expected.RandUInt();
        const auto offsets = ActorParty::MakeSquadOffset(random, n, fixfloat(2));
        EXPECT_EQ(static_cast<int32_t>(offsets.size()), n);
        EXPECT_EQ(offsets[0], DVector2()) << n;
        EXPECT_TRUE(SameState(random, expected)) << n << " units";
    }
}

TEST(MakeSquadOffset, RingFromTheDrawnStartAngle)
{
    // One unit: on the point. Three units: start and start + 180, nothing shuffled.
    LRandom::Inst random(5, 6);
    LRandom::Inst probe = random;
    // The first draw, taken as a raw angle, is where the ring starts, so the copy can predict it.
    const fixangle start = fixangle::FromValue(probe.RandInt());
    const auto three = ActorParty::MakeSquadOffset(random, 3, fixfloat(2));
    EXPECT_EQ(three, (std::vector<DVector2>{DVector2(), Ring(start, 0, fixfloat(2)),
                                            Ring(start, 180, fixfloat(2))}));

    // A radius of 0 counts as 1.0.
    LRandom::Inst again(5, 6);
    const auto unitRadius = ActorParty::MakeSquadOffset(again, 3, fixfloat::Zero);
    EXPECT_EQ(unitRadius[1], Ring(start, 0, fixfloat::One));
}

TEST(MakeSquadOffset, ShuffleNeverMovesTheLastSlot)
{
    // Several seeds are tried because a shuffle could leave the last slot in place by chance with
    // one of them.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        LRandom::Inst random(seed, seed * 7);
        LRandom::Inst probe = random;
        const fixangle start = fixangle::FromValue(probe.RandInt());
        const auto offsets = ActorParty::MakeSquadOffset(random, 8, fixfloat::One);
        // Seven ring slots at start + 0, 51, 102, 154, 205, 257 and 308 degrees; the last stays last.
        EXPECT_EQ(offsets[7], Ring(start, 308, fixfloat::One)) << seed;
        // Takes positions 1 to 6, leaving out the centre and the last slot. Six different points
        // found among six entries means that each occurs exactly once, in whatever order.
        std::vector<DVector2> shuffled(offsets.begin() + 1, offsets.begin() + 7);
        for (const int32_t degrees : {0, 51, 102, 154, 205, 257})
            EXPECT_NE(std::find(shuffled.begin(), shuffled.end(), Ring(start, degrees, fixfloat::One)),
                      shuffled.end())
                << seed << " " << degrees;
    }
    LRandom::Inst random(1, 2);
    // A squad of 0 is an error and not an empty list.
    EXPECT_THROW(ActorParty::MakeSquadOffset(random, 0, fixfloat::One), OstrelLib::OutOfRangeError);
}

TEST_F(ActorTest, SquadMembersStandOnTheirOffsetsAndTheFirstLeads)
{
    // The copy must be taken before the spawn, which advances the battle's generator. Afterwards
    // both must be in the same state, so any extra draw during the set-up shows up here.
    LRandom::Inst probe = bm->Random();
    const auto offsets = ActorParty::MakeSquadOffset(probe, 5, fixfloat::FromFloat(1.5f));
    ActorComp* leader = Spawn("US_Squad", 5);
    ActorParty& squad = *leader->Party();
    EXPECT_TRUE(SameState(bm->Random(), probe));  // the member set-up itself draws nothing here
    ASSERT_EQ(squad.MemberCount(), 5);
    EXPECT_EQ(squad.Leader(), squad.Members()[0]);
    for (int32_t i = 0; i < 5; ++i) {
        const ActorComp* member = squad.Members()[static_cast<std::size_t>(i)];
        EXPECT_EQ(member->SquadOffset(), offsets[static_cast<std::size_t>(i)]);
        EXPECT_EQ(member->Pos(), DVector2(fixfloat(1), fixfloat(-10)) + offsets[static_cast<std::size_t>(i)]);
        // In a squad the first member is both leader and primary member. The single tank further
        // down is primary without being a squad leader, so the two questions are not
        // interchangeable.
        EXPECT_EQ(member->IsSquadLeader(), i == 0);
        EXPECT_EQ(member->IsPrimaryMember(), i == 0);
    }
    EXPECT_EQ(squad.TotalHP(), 5 * 101);
    EXPECT_EQ(squad.HPRatio(), fixfloat::One);
    EXPECT_TRUE(squad.IsFullSquad());

    ActorComp* single = Spawn("US_Tank");
    EXPECT_TRUE(single->Party()->IsSolo());
    EXPECT_TRUE(single->IsPrimaryMember());
    EXPECT_FALSE(single->IsSquadLeader());
    EXPECT_EQ(single->Party()->ClusterPos(), single->Pos());
}

// The limit of 4 is strict. In the last row the mean of (9, 9) and (17, 9) is (13, 9), exactly 4
// from both, so no member counts and the leader's position takes over.
TEST_F(ActorTest, ClusterTakesMembersStrictlyWithinRadiusFour)
{
    ActorComp* leader = Spawn("US_Squad", 2);
    ActorParty& squad = *leader->Party();
    ActorComp* other = squad.Members()[1];
    const auto at = [](int32_t x, int32_t y) { return DVector2(fixfloat(x), fixfloat(y)); };
    const struct
    {
        DVector2 leaderPos, otherPos, cluster;
        fixfloat radius;
        // A member inside the cluster paths from the cluster position, while one outside it paths
        // from where it stands, (17, 9) in the last row.
        DVector2 otherPivot;
        OstrelLib::LVector3 boxMin, boxMax;  // the clustered members and the cluster position
    } cases[] = {
        // 3.5 from the mean: both count.
        {at(0, 0),
         at(7, 0),
         DVector2(fixfloat::FromFloat(3.5f), fixfloat(0)),
         fixfloat::FromFloat(3.5f),
         DVector2(fixfloat::FromFloat(3.5f), fixfloat(0)),
         {0, 0, 0},
         {7, 0, 0}},
        // 3 from the mean along y: both count, the box spans their y.
        {at(0, 0), at(0, 6), at(0, 3), fixfloat(3), at(0, 3), {0, 0, 0}, {0, 6, 0}},
        // Exactly 4 from the mean: neither counts, so the cluster is the leader's position and the box
        // that point alone.
        {at(9, 9), at(17, 9), at(9, 9), fixfloat(4), at(17, 9), {9, 9, 0}, {9, 9, 0}},
    };
    for (const auto& c : cases) {
        ActorCompAccess::Pos(*leader) = c.leaderPos;
        ActorCompAccess::Pos(*other) = c.otherPos;
        // Positions were written behind the party's back, so the cluster data is stale until this
        // call.
        squad.CalcClusterPos();
        EXPECT_EQ(squad.ClusterPos(), c.cluster);
        EXPECT_EQ(squad.BoundingRadius(), c.radius);
        // The range check is strict as well: a bounding radius of exactly 4 does not lie within
        // range 4.
        EXPECT_EQ(squad.MembersWithinRange(fixfloat(4)), c.radius < fixfloat(4));
        EXPECT_EQ(squad.GetPathFindingPivot(other), c.otherPivot);
        EXPECT_EQ(squad.ClusterBox().Min, c.boxMin);
        EXPECT_EQ(squad.ClusterBox().Max, c.boxMax);
    }
}

TEST_F(ActorTest, LeaderDeathElectsTheNextMemberBeforeDeathListenersRun)
{
    ActorComp* leader = Spawn("US_Squad", 3);
    ActorParty& squad = *leader->Party();
    ActorComp* second = squad.Members()[1];
    ActorComp* third = squad.Members()[2];
    const DVector2 thirdOffset = third->SquadOffset();
    ActorComp* leaderSeen = nullptr;
    // Starts at a value no member has, so that a zero offset below can only have come from the
    // listener.
    DVector2 offsetSeen(fixfloat(99), fixfloat(99));
    // The listener reads the party while the old leader's death is still being handled. Listeners
    // may rely on finding the new leader in place, already on the centre offset.
    leader->DeathEvent.Add([&] {
        leaderSeen = squad.Leader();
        offsetSeen = squad.Leader()->SquadOffset();
        renderer.events.push_back("DeathEvent");
    });
    renderer.events.clear();
    renderer.recordActorLife = true;
    // MakeDeath marks the actor dead, and OnDeath then carries out the consequences: election,
    // death event, removal from the party and the destroy notice.
    leader->MakeDeath(false);
    leader->OnDeath();
    EXPECT_EQ(leaderSeen, second);
    EXPECT_EQ(offsetSeen, DVector2());
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"LeaderChanged US_Squad " + second->Pos().ToString(),
                                                         "DeathEvent", "ActorDestroyed US_Squad"}));
    ASSERT_EQ(squad.MemberCount(), 2);
    EXPECT_EQ(squad.Members()[0], second);
    EXPECT_EQ(squad.Members()[1], third);
    EXPECT_EQ(third->SquadOffset(), thirdOffset);  // followers keep their offsets
    EXPECT_EQ(leader->DeathInfo()->Attacker, nullptr);

    // A follower's death elects nobody; the last one's ends the squad.
    renderer.events.clear();
    // The follower goes first, so that the second death is that of the last member. The party's
    // end is then announced before that actor's own.
    third->MakeDeath(false);
    third->OnDeath();
    second->MakeDeath(true);
    second->OnDeath();
    EXPECT_EQ(renderer.events, (std::vector<std::string>{"ActorDestroyed US_Squad", "PartyDestroyed US_Squad",
                                                         "ActorDestroyed US_Squad"}));
    EXPECT_TRUE(squad.IsAllDead());
    EXPECT_EQ(squad.Leader(), nullptr);
    // The argument passed to MakeDeath ends up in the death record.
    EXPECT_TRUE(second->DeathInfo()->SelfDestruction);
}

TEST_F(ActorTest, TwoSuppliesForOneFreeSlotCreateOneMember)
{
    ActorComp* leader = Spawn("US_Squad", 3);
    ActorParty& squad = *leader->Party();
    ActorComp* truck = Spawn("US_Truck");
    ActorCompAccess::Pos(*truck) = DVector2(fixfloat(4), fixfloat(2));
    ActorCompAccess::Dir(*truck) = fixangle::D0;  // facing +y: the new member stands 1.0 behind
    EXPECT_TRUE(truck->IsSupplier());
    ActorComp* fallen = squad.Members()[1];
    fallen->MakeDeath(false);
    fallen->OnDeath();
    EXPECT_FALSE(squad.IsFullSquad());

    // A queued supply already counts as a member when the squad is asked whether it is full,
    // though nobody has been spawned yet.
    squad.SupplySquadMember(truck);
    EXPECT_TRUE(squad.IsFullSquad());  // the queued supply counts
    // A second request is still accepted and queued. The surplus is dropped when the queue is
    // carried out.
    squad.SupplySquadMember(truck);
    EXPECT_EQ(squad.QueuedSupply(), 2);
    ASSERT_EQ(bm->Command().SpawnQueue().size(), 2u);

    renderer.events.clear();
    renderer.recordActorLife = true;
    // The first entry raises the squad from 2 to 3 members. The second finds it full and creates
    // nobody, but still takes its share off the queued count, which ends at 0.
    bm->Command().ExecuteQueuedSpawn();
    EXPECT_EQ(squad.QueuedSupply(), 0);
    ASSERT_EQ(squad.MemberCount(), 3);
    ActorComp* supplied = squad.Members()[2];
    EXPECT_TRUE(supplied->IsSuppliedMember());
    EXPECT_EQ(bm->Field().FindFromFieldKey(supplied->FieldKey), supplied);  // on the field at once
    // The slot is chosen by the number of members present, two here, and not by the index of the
    // one that fell.
    EXPECT_EQ(supplied->SquadOffset(), squad.OffsetList()[2]);              // the slot at the member count
    // Computed rather than written as (4, 1), because the unit vector's y is raw 65535, one short
    // of 1.0, and positions are compared exactly.
    const DVector2 behind = truck->Pos() - DVector2::AngleVector(fixangle::D0);  // y: 2 - raw 65535
    EXPECT_EQ(supplied->Pos(), behind + squad.OffsetList()[2]);
    EXPECT_EQ(supplied->Dir(), fixangle::D0);
    // One creation proves that the surplus request made nothing. Production takes no time for a
    // supplied member, so it starts and finishes inside the spawn.
    EXPECT_EQ(renderer.events, (std::vector<std::string>{
                                   "ActorCreated US_Squad",
                                   "ProduceStart US_Squad 0",
                                   "ProduceFinish US_Squad",
                                   "AppearStart US_Squad 0 None",
                               }));
    TickActor(supplied);  // its appear step ends on its next tick
    EXPECT_FALSE(supplied->IsDeploying());
    EXPECT_EQ(renderer.events.back(), "AppearFinish US_Squad");
}

TEST_F(ActorTest, ResupplyIntoAnEmptySquadElectsTheNewMember)
{
    ActorComp* leader = Spawn("US_Squad", 2);
    ActorParty& squad = *leader->Party();
    ActorComp* truck = Spawn("US_Truck");
    // Loops over a copy, since OnDeath takes members out of the list that would otherwise be
    // walked.
    for (ActorComp* member : std::vector<ActorComp*>(squad.Members().begin(), squad.Members().end())) {
        member->MakeDeath(false);
        member->OnDeath();
    }
    // An empty squad can still be supplied. The newcomer becomes leader and therefore gets the
    // zero offset instead of a ring slot.
    squad.SupplySquadMember(truck);
    bm->Command().ExecuteQueuedSpawn();
    ASSERT_EQ(squad.MemberCount(), 1);
    EXPECT_EQ(squad.Leader(), squad.Members()[0]);
    EXPECT_EQ(squad.Leader()->SquadOffset(), DVector2());
    // The stored spawn data alone creates nothing: with no supply queued, the spawn returns null.
    EXPECT_EQ(bm->Command().SpawnActor(leader->Party()->mSpawnData), nullptr);  // nothing queued
}

TEST_F(ActorTest, SquadGoalsComeFromTheMembersTargetsAndTheLeader)
{
    ActorComp* leader = Spawn("US_Squad", 3);
    ActorParty& squad = *leader->Party();
    ActorComp* follower = squad.Members()[2];
    // With no member holding a target there is no goal to share, and the result is empty rather
    // than null.
    EXPECT_TRUE(squad.GetPartyAttackTarget(follower).IsEmpty());

    ActorComp* far = Spawn("US_Tank");
    ActorComp* nearA = Spawn("US_Tank");
    ActorComp* nearB = Spawn("US_Tank");
    // The distances from the follower are 5, 2 and 2, so one candidate is clearly worse and two
    // tie.
    ActorCompAccess::Pos(*far) = follower->Pos() + DVector2(fixfloat(5), fixfloat(0));
    ActorCompAccess::Pos(*nearA) = follower->Pos() + DVector2(fixfloat(0), fixfloat(2));
    ActorCompAccess::Pos(*nearB) = follower->Pos() + DVector2(fixfloat(-2), fixfloat(0));
    squad.Members()[0]->Container()->Get<AttackComp>()->mTarget = far;
    squad.Members()[1]->Container()->Get<AttackComp>()->mTarget = nearA;
    follower->Container()->Get<AttackComp>()->mTarget = nearB;
    const MovingPos target = squad.GetPartyAttackTarget(follower);
    // The follower's own target ties but is looked at last, so an equal distance does not replace
    // one already found.
    EXPECT_EQ(target.Actor, nearA);  // as near as nearB and found first
    EXPECT_EQ(target.Flag, MovingPos::Flags::Move);
    EXPECT_TRUE(nearA->Party()->GetPartyAttackTarget(nearA).IsEmpty());  // a single unit

    // A follower walks to the leader's point goal shifted by its own offset.
    EXPECT_TRUE(squad.GetPartyLeaderTarget(leader).IsEmpty());
    leader->MoveSteer()->mDestPos =
        MovingPos::Make(DVector2(fixfloat(3), fixfloat(3)), MovingPos::Flags::Move);
    const MovingPos follow = squad.GetPartyLeaderTarget(follower);
    EXPECT_EQ(follow.Flag, MovingPos::Flags::Move);
    EXPECT_EQ(follow.Vector, DVector2(fixfloat(3), fixfloat(3)) + follower->SquadOffset());
    // An actor as goal is handed on unchanged, without the squad offset that a point goal
    // receives.
    leader->MoveSteer()->mDestPos = MovingPos::Make(far, MovingPos::Flags::Move);
    EXPECT_TRUE(squad.GetPartyLeaderTarget(follower).Equals(MovingPos::Make(far, MovingPos::Flags::Move)));
}

}  // namespace
}  // namespace Torka
