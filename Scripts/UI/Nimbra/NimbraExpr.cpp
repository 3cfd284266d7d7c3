#include "Scripts/UI/Nimbra/NimbraExpr.h"

#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraExprParser.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Nimbra {

namespace {

bool IsBlank(char c)
{
    return OstrelLib::LNumberParse::IsBlank(c);
}

// A text in the invariant number form: ',' groups are allowed between the digits before the point.
std::optional<float> ParseNumber(std::string_view text)
{
    text = OstrelLib::LNumberParse::TrimBlanks(text);
    std::string plain;
    plain.reserve(text.size());
    bool inInteger = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == 'e' || c == 'E')
            inInteger = false;
        if (c == ',') {
            const bool afterDigit =
                i > 0 && ((text[i - 1] >= '0' && text[i - 1] <= '9') || text[i - 1] == ',');
            if (!inInteger || !afterDigit)
                return std::nullopt;
            continue;
        }
        plain.push_back(c);
    }
    return OstrelLib::LNumberParse::ParseFloat(plain);
}

template <class F> std::string ShortestFloat(F value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// How a value reads in a message: a text in quotes.
std::string Describe(const NimbraValue& value)
{
    if (const std::string* text = value.Text())
        return fmt::format("'{}'", *text);
    return NimbraExpr::ToDisplayString(value);
}

[[noreturn]] void NotANumber(const NimbraValue& value)
{
    throw NimbraConversionError(fmt::format("cannot read {} as a number", Describe(value)));
}

std::optional<int32_t> RoundToInt(double value)
{
    const double rounded = std::nearbyint(value);  // halves to even in the default rounding mode
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

}  // namespace

NimbraExpr NimbraExpr::Parse(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return {};
    if (auto [node, cachedText] = ParserCache::Find(text); node != nullptr)
        return NimbraExpr(node, cachedText);
    NimbraExprParser parser(text);
    auto [node, cachedText] = ParserCache::AddCache(std::string(text), parser.Parse());
    return NimbraExpr(node, cachedText);
}

NimbraValue NimbraExpr::Evaluate(NimbraContext& context) const
{
    if (mNode == nullptr)
        return {};
    const std::string* outer = context.EvaluatingText();
    context.SetEvaluatingText(mText);
    NimbraValue result = mNode->Evaluate(context);
    context.SetEvaluatingText(outer);
    return result;
}

bool NimbraExpr::ToBool(const NimbraValue& value)
{
    return std::visit(
        [&](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return false;
            else if constexpr (std::is_same_v<T, bool>)
                return v;
            else if constexpr (std::is_same_v<T, std::string>) {
                const std::string_view t = OstrelLib::LNumberParse::TrimBlanks(v);
                return !(t.empty() || t == "0" || OstrelLib::LExtenstion::EqualsIgnoreCase(t, "false"));
            } else if constexpr (std::is_same_v<T, NimbraEnum>)
                return v.Number != 0;
            else if constexpr (std::is_arithmetic_v<T>)
                return v != 0;
            else
                throw NimbraConversionError(fmt::format("cannot read {} as a truth value", Describe(value)));
        },
        value.Value());
}

std::optional<float> NimbraExpr::ToNumberOrNull(const NimbraValue& value)
{
    return std::visit(
        [&](const auto& v) -> std::optional<float> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return std::nullopt;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? 1.0f : 0.0f;
            else if constexpr (std::is_same_v<T, std::string>)
                return v.empty() ? std::nullopt : ParseNumber(v);
            else if constexpr (std::is_same_v<T, NimbraEnum>)
                return static_cast<float>(v.Number);
            else if constexpr (std::is_arithmetic_v<T>)
                return static_cast<float>(v);
            else
                return std::nullopt;
        },
        value.Value());
}

float NimbraExpr::ToNumber(const NimbraValue& value)
{
    if (value.IsNone())
        return 0;
    if (const std::string* text = value.Text(); text != nullptr && text->empty())
        return 0;
    if (const float* f = value.Get<float>())
        return *f;
    if (std::optional<float> number = ToNumberOrNull(value))
        return *number;
    NotANumber(value);
}

int32_t NimbraExpr::ToInteger(const NimbraValue& value)
{
    return std::visit(
        [&](const auto& v) -> int32_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, int32_t>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? 1 : 0;
            else if constexpr (std::is_same_v<T, std::string>) {
                if (v.empty())
                    return 0;
                if (auto n = OstrelLib::LNumberParse::ParseInt<int32_t>(v))
                    return *n;
                throw NimbraConversionError(fmt::format("cannot read '{}' as a whole number", v));
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                if (auto n = RoundToInt(static_cast<double>(v)))
                    return *n;
                throw NimbraConversionError(
                    fmt::format("{} is outside the range of a whole number", ToString(value)));
            } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, NimbraEnum>) {
                const int64_t n = [&] {
                    if constexpr (std::is_same_v<T, NimbraEnum>)
                        return v.Number;
                    else
                        return v;
                }();
                if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                    throw NimbraConversionError(fmt::format("{} is outside the range of a whole number", n));
                return static_cast<int32_t>(n);
            } else
                throw NimbraConversionError(fmt::format("cannot read {} as a whole number", Describe(value)));
        },
        value.Value());
}

std::string NimbraExpr::ToString(const NimbraValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return ShortestFloat(v);
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
                return std::to_string(v);
            else if constexpr (std::is_same_v<T, NimbraEnum>)
                return v.Name;
            else if constexpr (std::is_same_v<T, NimbraObject>)
                return v.Text;
            else
                return "Function";
        },
        value.Value());
}

std::string NimbraExpr::ToDisplayString(const NimbraValue& value)
{
    if (value.IsNone())
        return "(null)";
    if (value.AsCallable() != nullptr)
        return "<Function>";
    return ToString(value);
}

bool NimbraExpr::Equals(const NimbraValue& a, const NimbraValue& b)
{
    if (a.IsNone() || b.IsNone())
        return false;
    const std::string* ta = a.Text();
    const std::string* tb = b.Text();
    if (ta != nullptr && tb != nullptr)
        return *ta == *tb;
    return ToString(a) == ToString(b);
}

NimbraValue NimbraExpr::ChangeType(NimbraValue value, NimbraParamType type)
{
    switch (type) {
    case NimbraParamType::Text:
        return value.Text() != nullptr ? std::move(value) : NimbraValue(ToString(value));
    case NimbraParamType::Int:
        return ToInteger(value);
    case NimbraParamType::Float:
        return ToNumber(value);
    case NimbraParamType::Bool:
        return ToBool(value);
    default:
        return value;
    }
}

}  // namespace Nimbra
