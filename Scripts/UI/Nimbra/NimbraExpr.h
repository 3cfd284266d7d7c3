// A parsed binding text as widgets hold it, and the conversions between the loosely typed values that
// screens publish.
#pragma once

#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace Nimbra {

class NimbraContext;
class NimbraExprNode;

class NimbraExpr
{
public:
    NimbraExpr() = default;

    // The expression of `text` (trimmed of blanks at both ends), or none (an empty expression) for an
    // empty or blank text. Each distinct text is parsed once per process and its tree shared; a text
    // that does not parse raises NimbraParseError and is not cached.
    static NimbraExpr Parse(std::string_view text);

    explicit operator bool() const { return mNode != nullptr; }
    const NimbraExprNode* Node() const { return mNode; }
    // The trimmed text it was parsed from (empty for none).
    std::string_view Text() const { return mText != nullptr ? std::string_view(*mText) : std::string_view(); }

    // Runs the root node's evaluator. While it runs (and, when it fails, until the context is told
    // otherwise) the context names this text as the one being evaluated.
    NimbraValue Evaluate(NimbraContext& context) const;

    // ---- Conversions

    // none → false; a truth value itself; text trimmed: false when empty, "0" or "false" in any case;
    // numbers and enumeration values: non-zero; any other object is a conversion error.
    static bool ToBool(const NimbraValue& value);
    // none and "" → 0; numbers as float; text in the invariant form (sign, digits with ',' groups, '.',
    // exponent, blanks around), else a conversion error; truth values 1 or 0; objects are an error.
    static float ToNumber(const NimbraValue& value);
    // As ToNumber, with none, "" and every failure giving no number.
    static std::optional<float> ToNumberOrNull(const NimbraValue& value);
    // none and "" → 0; text a whole number (sign, digits, blanks around); floats and doubles rounded
    // halves to even; a value outside 32 bits, other text and objects are conversion errors.
    static int32_t ToInteger(const NimbraValue& value);
    // none → ""; integers in decimal, floats in the shortest form that reads back ("3", "3.5"),
    // "True"/"False", enumeration values by name, objects by their text form.
    static std::string ToString(const NimbraValue& value);
    // As ToString, with none as "(null)" and a callable as "<Function>".
    static std::string ToDisplayString(const NimbraValue& value);
    // False when either is none; otherwise the text forms compared exactly.
    static bool Equals(const NimbraValue& a, const NimbraValue& b);
    // The value as a callable's parameter of that type.
    static NimbraValue ChangeType(NimbraValue value, NimbraParamType type);

private:
    NimbraExpr(const NimbraExprNode* node, const std::string* text) : mNode(node), mText(text) {}

    const NimbraExprNode* mNode = nullptr;
    const std::string* mText = nullptr;
};

}  // namespace Nimbra
