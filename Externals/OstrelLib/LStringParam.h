// Placeholder values of the text tables: the value a placeholder is filled with, the interface of
// every source of such values, and the name/value set that screens pass.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

namespace OstrelLib {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
    std::same_as<T, char32_t> || std::same_as<T, wchar_t>;

// A placeholder value: none, a bool, an integer, a float, a double or a text. Its ordinary text form
// (ToString) is the one the device shows for a value without a format.
class LStringValue
{
public:
    using Storage = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string>;

    LStringValue() = default;
    LStringValue(std::nullptr_t) {}
    LStringValue(bool value) : mValue(value) {}
    template <std::signed_integral T>
    requires(!CharacterType<T>) LStringValue(T value) : mValue(static_cast<int64_t>(value)) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !CharacterType<T>) LStringValue(T value)
        : mValue(static_cast<uint64_t>(value))
    {
    }
    LStringValue(float value) : mValue(value) {}
    LStringValue(double value) : mValue(value) {}
    LStringValue(std::string value) : mValue(std::move(value)) {}
    LStringValue(std::string_view value) : mValue(std::string(value)) {}
    LStringValue(const char* value) : mValue(std::string(value)) {}
    // A single character is not a number: pass it as a text.
    template <CharacterType T> LStringValue(T) = delete;

    bool IsNull() const { return std::holds_alternative<std::monostate>(mValue); }
    const Storage& Value() const { return mValue; }
    // The text when the value is one, else null.
    const std::string* Text() const { return std::get_if<std::string>(&mValue); }

    // The ordinary text form: "True"/"False", decimal integers, floats with up to 7 and doubles with
    // up to 15 significant digits in the current culture, texts as they are; none gives "".
    std::string ToString() const;

    friend bool operator==(const LStringValue&, const LStringValue&) = default;

private:
    Storage mValue;
};

// A source of placeholder values.
class IStringParam
{
public:
    virtual ~IStringParam() = default;
    // The value for `name`, or none.
    virtual LStringValue Get(std::string_view name) const = 0;
};

// Name/value pairs for placeholders; the first pair is kept inline, later ones in a dictionary.
class LStringParam : public IStringParam
{
public:
    LStringParam() = default;
    LStringParam(std::string name, LStringValue value);

    static LStringParam Create(std::string name, LStringValue value);
    static LStringParam Create(std::string name1, LStringValue value1, std::string name2,
                               LStringValue value2);

    // Adds a pair; a later name already in the dictionary is a DuplicateKeyError. A later pair with
    // the first pair's name is stored but never found, since Get answers with the first pair.
    LStringParam& Add(std::string name, LStringValue value);

    // The first pair's value when `name` equals its name exactly, else the dictionary's; none when absent.
    LStringValue Get(std::string_view name) const override;

    bool IsEmpty() const { return !mFirstName.has_value(); }

private:
    struct NameHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::optional<std::string> mFirstName;
    LStringValue mFirstValue;
    std::unordered_map<std::string, LStringValue, NameHash, std::equal_to<>> mNameValue;
};

}  // namespace OstrelLib
