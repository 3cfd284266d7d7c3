// The codes of a refused challenge command (shared with the server): the error code of the reply.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off
#define TORKA_E_CHALLENGE_LIST(X) \
    X(Invalid, 0) X(EnterLimit, 1) X(NotEnoughChallengeMedal, 2) X(NotCompleted, 3) X(Datasheet, 4) \
    X(NoFactData, 5) X(AlreadyOpen, 6) X(AlreadyClose, 7) X(NotCorrectTime, 8)
OSTREL_ENUM(E_Challenge, int32_t, TORKA_E_CHALLENGE_LIST)
// clang-format on

}  // namespace Torka
