#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <fmt/format.h>

namespace Nimbra {

namespace {

// A missing function is named alone (its message is the system's own); other faults say where.
std::string WithColumn(std::string reason, int32_t column)
{
    if (reason.starts_with("Function '"))
        return reason;
    return fmt::format("{} at column {}", reason, column);
}

}  // namespace

NimbraParseError::NimbraParseError(std::string text, int32_t column, std::string reason)
    : std::runtime_error(fmt::format("cannot parse '{}': {}", text, WithColumn(reason, column))),
      mText(std::move(text)), mColumn(column), mReason(WithColumn(std::move(reason), column))
{
}

}  // namespace Nimbra
