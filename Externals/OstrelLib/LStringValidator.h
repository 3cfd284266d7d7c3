// Cleaning of text that a player types (names, chat lines, account ids) before it is shown or sent.
// It never rejects input: it removes what is not allowed and cuts the rest to length. Lengths count
// UTF-16 code units; a character outside the basic plane (an emoji) is always removed whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace OstrelLib {

class LStringValidator
{
public:
    LStringValidator() = delete;

    // A name: removes symbols and controls, the punctuation ` ^ \ | ; : ' " /, wide spaces and line
    // controls, collapses runs of spaces to one and keeps the first maxLength code units.
    // A negative maxLength is an OutOfRangeError.
    static std::string ValidateName(std::string_view str, int32_t maxLength);
    // Free text: as ValidateName, but punctuation and wide spaces stay.
    static std::string ValidateExceptName(std::string_view str, int32_t maxLength);
    // An account id: only A-Z, a-z and 0-9, upper-cased, at most 10 characters.
    static std::string ValidateAccountId(std::string_view str);
};

}  // namespace OstrelLib
