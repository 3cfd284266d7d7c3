#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <fmt/format.h>

namespace Nimbra {

NimbraParseError::NimbraParseError(std::string text, int32_t column, std::string reason)
    : std::runtime_error(fmt::format(
          "cannot parse '{}': {}", text,
          reason.starts_with("Function '") ? reason : fmt::format("{} at column {}", reason, column))),
      mText(std::move(text)), mColumn(column),
      mReason(reason.starts_with("Function '") ? std::move(reason)
                                               : fmt::format("{} at column {}", reason, column))
{
}

}  // namespace Nimbra
