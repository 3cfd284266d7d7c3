// Conversions between the UTF-8 texts the code holds and the 16-bit (or 32-bit) code units that the
// system counts and indexes. Malformed input never throws: bad UTF-8 and lone surrogates become U+FFFD,
// as the runtime's decoders do.
#pragma once

#include <string>
#include <string_view>

namespace OstrelLib::LUtf {

// `text` unchanged when it is valid UTF-8, else with each malformed sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// UTF-8 to 16-bit code units (a character above U+FFFF gives a surrogate pair).
std::u16string ToUtf16(std::string_view text);

// UTF-8 to code points.
std::u32string ToUtf32(std::string_view text);

// 16-bit code units to UTF-8; a lone surrogate gives U+FFFD.
std::string FromUtf16(std::u16string_view units);

// Code points to UTF-8; a surrogate or a value above U+10FFFF gives U+FFFD.
std::string FromUtf32(std::u32string_view points);

}  // namespace OstrelLib::LUtf
