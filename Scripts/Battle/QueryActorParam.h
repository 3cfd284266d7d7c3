// The parameters of a spatial actor query of the battle field: centre, team and type selection, range,
// bearing sector and the condition flags that switch on the finer tests.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>

namespace Torka {

class ActorComp;

// clang-format off

// A team or player selector: the index of a per-group slot mask of the battle field.
#define TORKA_TARGET_FILTER_LIST(X)                                                                 \
    X(none, 0) X(blue, 1) X(red, 2) X(all, 3) X(player_0, 4) X(player_1, 5) X(player_2, 6)         \
    X(player_3, 7) X(Count, 8)
OSTREL_ENUM(TargetFilter, int32_t, TORKA_TARGET_FILTER_LIST)

// The tests of a parameter query (bit flags).
#define TORKA_QUERY_CONDITION_LIST(X)                                                               \
    X(None, 0) X(LineOfSight, 1) X(NotTargetable, 2) X(HealingTarget, 4) X(CloakDetector, 8)        \
    X(ExcludeBase, 16) X(ExcludeFullHP, 32) X(IncludeHitRadius, 64) X(ExactBounding, 128)           \
    X(SupplyMember, 256) X(ExcludeFullParty, 512)
OSTREL_ENUM(QueryCondition, int32_t, TORKA_QUERY_CONDITION_LIST)

#define TORKA_QUERY_ACTOR_STATUS_LIST(X) X(None, 0) X(Valid, 1) X(InvalidCondition, 2) X(InvalidDistance, 3)
OSTREL_ENUM(QueryActorStatus, int32_t, TORKA_QUERY_ACTOR_STATUS_LIST)

// clang-format on

constexpr QueryCondition operator|(QueryCondition a, QueryCondition b)
{
    return static_cast<QueryCondition>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Any of the flags of `flag` is set in `condition`.
constexpr bool HasCondition(QueryCondition condition, QueryCondition flag)
{
    return (static_cast<int32_t>(condition) & static_cast<int32_t>(flag)) != 0;
}

// The player selector of a player index: player_0 + index.
constexpr TargetFilter PlayerFilter(int32_t playerIndex)
{
    return static_cast<TargetFilter>(static_cast<int32_t>(TargetFilter::player_0) + playerIndex);
}

// All members start zero or none; the attack and view code keeps one per query and fills it before use.
class QueryActorParam
{
public:
    QueryCondition Condition = QueryCondition::None;
    ActorComp* ExceptActor = nullptr;  // never returned; with CloakDetector the cloaked actor to be seen
    OstrelLib::DVector2 Pos;
    Torka::TargetFilter TargetFilter = TargetFilter::none;
    UnitTypeBits TypeBits = UnitTypeBits::none;
    OstrelLib::fixfloat RangeMin;  // 0 or below: no minimum
    OstrelLib::fixfloat RangeMax;
    OstrelLib::fixfloat ExtraRange;  // added to RangeMax everywhere
    OstrelLib::fixangle AngleCenter;
    OstrelLib::fixangle AngleLimit;  // half-width of the sector; 0: no sector test
    // Hit-point ratio: above 0 at least this, below 0 at most its absolute value, 0 no test.
    OstrelLib::fixfloat TargetHp;
    const IdSet* FilterIds = nullptr;     // not owned; when given, only these unit ids
    UnitFlag UnitFlags = UnitFlag::none;  // when not none, only actors with one of these flags
};

}  // namespace Torka
