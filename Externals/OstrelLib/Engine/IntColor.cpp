/*
 * Parses hexadecimal colour text into the packed value and unpacks that value into bytes or
 * floats.
 */
#include "Externals/OstrelLib/Engine/IntColor.h"

#include "Externals/OstrelLib/LErrors.h"

#include <charconv>
#include <string>

namespace OstrelLib::Engine {

namespace {

uint32_t ParseHex(std::string_view text)
{
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops without an error at the first character it can't use, so "12G456" would
    // pass as 0x12 without the test of end.
    if (ec != std::errc() || end != text.data() + text.size())
        throw FormatError("Could not find any recognizable digits in \"" + std::string(text) + "\"");
    return value;
}

}  // namespace

IntColor::IntColor(std::string_view text)
{
    // Multiplying by 256 moves the six digits up one byte and 255 fills the alpha: "FF8000"
    // becomes 0xFF8000FF.
    if (text.size() == 6)
        Value = ParseHex(text) * 256u + 255u;
    else if (text.size() == 8)
        Value = ParseHex(text);
    else
        throw ArgumentError("IntColor: \"" + std::string(text) + "\" is not 6 or 8 hexadecimal digits");
}

LColor32 IntColor::GetColor32() const
{
    // Each cast keeps only the low byte of the shifted value.
    return LColor32{static_cast<uint8_t>(Value >> 24), static_cast<uint8_t>(Value >> 16),
                    static_cast<uint8_t>(Value >> 8), static_cast<uint8_t>(Value)};
}

Host::Color IntColor::GetColor() const
{
    const LColor32 c = GetColor32();
    return Host::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace OstrelLib::Engine
