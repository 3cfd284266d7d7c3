// The enums of the unit-info documents: the kinds of stat row elements, which level selects the element of
// level-indexed data, and the sub-popup a popup row opens.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off
#define TORKA_E_STAT_TYPE_LIST(X) X(CommonStat, 0) X(Weapon, 1) X(PopupStat, 2)
OSTREL_ENUM(EStatType, int32_t, TORKA_E_STAT_TYPE_LIST)

#define TORKA_E_LEVEL_TYPE_LIST(X) X(None, 0) X(CardLevel, 1) X(FactionLevel, 2)
OSTREL_ENUM(ELevelType, int32_t, TORKA_E_LEVEL_TYPE_LIST)

#define TORKA_E_POPUP_STAT_TYPE_LIST(X) X(None, 0) X(String, 1) X(Unit, 2)
OSTREL_ENUM(EPopupStatType, int32_t, TORKA_E_POPUP_STAT_TYPE_LIST)
// clang-format on

}  // namespace Torka
