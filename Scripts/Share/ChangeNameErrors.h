// The codes of a refused "ChangeName" (shared with the server): the error code of the reply.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off
#define TORKA_E_CHANGE_NAME_LIST(X) X(SameName, 0) X(AlreadyChanged, 1) X(NotEnoughGem, 2)
OSTREL_ENUM(E_ChangeName, int32_t, TORKA_E_CHANGE_NAME_LIST)
// clang-format on

}  // namespace Torka
