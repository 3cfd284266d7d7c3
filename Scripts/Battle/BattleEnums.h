// Enumerations that several battle classes and the renderer share.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off

#define TORKA_BATTLE_PLAY_EVENT_LIST(X)                                                          \
    X(None, 0) X(Start, 1) X(DoubleMP, 2) X(SuddenDeath, 3) X(RemainThirtySec, 4) X(GameOver, 5) \
    X(BunkerDestroyed, 6)
// Declares five enumerations, each from a list macro that pairs every name with its number, so the
// two stay together. As the numbers are written out, reordering a list changes no value, but a new
// entry needs a number of its own. Zero stands for None except in CostType, where it is MP, so a
// zeroed cost type names a real cost.
OSTREL_ENUM(BattlePlayEvent, int32_t, TORKA_BATTLE_PLAY_EVENT_LIST)

#define TORKA_COST_TYPE_LIST(X) X(MP, 0) X(CP, 1)
OSTREL_ENUM(CostType, int32_t, TORKA_COST_TYPE_LIST)

#define TORKA_PROJECTILE_START_LOCATION_LIST(X) X(None, 0) X(Normal, 1) X(Reverse, 2)
OSTREL_ENUM(ProjectileStartLocation, int32_t, TORKA_PROJECTILE_START_LOCATION_LIST)

#define TORKA_APPEAR_MODE_LIST(X) X(None, 0) X(MoveForward, 1) X(Parachute, 2)
OSTREL_ENUM(AppearMode, int32_t, TORKA_APPEAR_MODE_LIST)

#define TORKA_GRID_AREA_LIST(X)                                                                  \
    X(None, 0) X(All, 1) X(Bottom, 2) X(BottomLeft, 3) X(BottomRight, 4) X(Top, 5) X(TopLeft, 6) \
    X(TopRight, 7) X(Left, 8) X(Right, 9) X(Center, 10) X(CenterLeft, 11) X(CenterRight, 12)
OSTREL_ENUM(GridArea, int32_t, TORKA_GRID_AREA_LIST)

// clang-format on

}  // namespace Torka
