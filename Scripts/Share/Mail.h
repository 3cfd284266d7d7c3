// The result codes of the mail commands ("TakeMail", "DeleteMail").
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off
// Invalid: no such mail of the account (or of another faction, or expired); AlreadyTaken: its reward was
// taken; NotEmptyMail: a mail whose reward is still to take cannot be deleted.
#define TORKA_E_MAIL_LIST(X) X(Invalid, 0) X(AlreadyTaken, 1) X(NotEmptyMail, 2)
OSTREL_ENUM(E_Mail, int32_t, TORKA_E_MAIL_LIST)
// clang-format on

}  // namespace Torka
