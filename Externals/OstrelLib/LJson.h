// The one entry to JSON. Records listed with OSTREL_RECORD (LReflect.h) are written and read
// member by member in listing order:
//
//     std::string text = LJson::ToJson(unit);               // compact, symbol map applied
//     UnitData copy = LJson::FromJson<UnitData>(text);       // FormatError on malformed text
//     auto shared = LJson::FromJson<std::shared_ptr<UnitData>>("null");   // nullptr
//
// Writing leaves out every member whose value is its type's default (LJsonTraits<T>::IsDefault:
// 0, false, an empty text or container, an empty optional or pointer, a record whose listed
// members are all default) and renames members through the symbol map (never dictionary keys).
// Reading ignores unknown members; members the text lacks keep their constructed values. Enums
// are written as numbers and read leniently (ReadEnum). That is the rule for data from the server;
// the project's own files are read with LJsonRead::Strict, where an unknown member and an enum text
// that names no member fail with the path and the nearest known name:
//
//     LJson::FromJson<MatchFileData>(text, true, LJsonRead::Strict);   // own names, strict
//     // FormatError: $.Comands: unknown member (did you mean "Commands"?)
//
// Texts: std::string cannot be null, so an empty std::string stands for a null text as well: it
// is left out as a member and a JSON null reads as empty. Where null and "" must differ, use
// std::optional<std::string> (nullopt is left out; "" is written). The same holds for containers
// (empty = left out; std::optional<std::vector<T>> keeps null apart from []) and for nested
// records: a plain record member is left out when all its members are default and reads null as
// a fresh record; std::shared_ptr<R> / std::optional<R> write a present record even when it is {}.
//
// The text form (hashes depend on it): compact; floats in the shortest text that reads back to the
// same value of their own type (std::to_chars), ".0" added to an integral value without exponent,
// NaN and infinities as the strings "NaN", "Infinity", "-Infinity"; strings escape only '"', '\'
// and control characters (\n \r \t \b \f, else \u00xx), other characters as UTF-8 (malformed UTF-8
// is written as U+FFFD); dictionaries in insertion order. `pretty` indents by two spaces.
//
// A type takes part by a specialisation of LJsonTraits<T> (see below); bool, integers, float,
// double, std::string, fixfloat and fixangle (as their raw integers), listed enums and records,
// std::optional, std::shared_ptr, std::vector and tsl::ordered_map (keys: texts, integers as
// decimal text, listed enums by name) come with it.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LJsonOutOfLine.h"
#include "Externals/OstrelLib/LReflect.h"

#include <boost/json/value.hpp>
#include <tsl/ordered_map.h>

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib {

struct LJsonStringHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Member name -> symbol on the wire.
using LJsonSymbolMap = tsl::ordered_map<std::string, std::string, LJsonStringHash, std::equal_to<>>;

// Builds JSON text; the LJsonTraits Write functions call it.
class LJsonWriter
{
public:
    LJsonWriter(bool pretty, const LJsonSymbolMap* symbols) : mPretty(pretty), mSymbols(symbols) {}

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view text);
    void BeginObject();
    // The name of the next member (already mapped; see MemberName).
    void Key(std::string_view name);
    void EndObject();
    void BeginArray();
    void EndArray();

    // The JSON name of a record member: its symbol when the map in use has one.
    std::string_view MemberName(std::string_view member) const;
    std::string Take() && { return std::move(mOut); }

private:
    void BeforeValue();
    void Quote(std::string_view text);
    void Indent(std::size_t depth);
    void Close(char bracket);

    std::string mOut;
    bool mPretty;
    const LJsonSymbolMap* mSymbols;
    std::vector<std::size_t> mCounts;  // elements written in each open object or array
    bool mAfterKey = false;
};

// How a read treats what the type being read does not know.
enum class LJsonRead
{
    Lenient,  // unknown members are ignored; an enum value that cannot be read gives the enum's default
    Strict,   // both fail with FormatError naming the path and the nearest known name
};

// Reads a parsed JSON value into objects; knows the symbol map, the rule and the path for error
// messages.
class LJsonReader
{
public:
    explicit LJsonReader(const LJsonSymbolMap* symbols, LJsonRead rule = LJsonRead::Lenient)
        : mSymbols(symbols), mStrict(rule == LJsonRead::Strict)
    {
    }

    std::string_view MemberName(std::string_view member) const;
    bool Strict() const { return mStrict; }
    // Fails with FormatError "<path>: <what>", the path in the form $.member[index].member.
    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void Fail(std::string_view expected, const boost::json::value& found) const;
    // Fails with `what` (e.g. "unknown member") at the path being read, whose last step is the name
    // that is not known, and suggests the nearest of `known`.
    [[noreturn]] void FailUnknown(std::string_view what, const std::vector<std::string_view>& known) const;
    // " (did you mean "x"?)" with the name of `known` nearest to `text` when one is near (letter case
    // and a few letters apart), else " (one of: a, b, c)" for a short list, else nothing.
    static std::string Suggest(std::string_view text, const std::vector<std::string_view>& known);

    class Scope
    {
    public:
        explicit Scope(LJsonReader& reader) : mReader(reader) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { mReader.mPath.pop_back(); }

    private:
        LJsonReader& mReader;
    };
    // Marks a member, dictionary key or array index as being read until the scope ends.
    [[nodiscard]] Scope Enter(std::string_view name)
    {
        mPath.push_back({name, 0, false});
        return Scope(*this);
    }
    [[nodiscard]] Scope Enter(std::size_t index)
    {
        mPath.push_back({{}, index, true});
        return Scope(*this);
    }

    int64_t Signed(const boost::json::value& v, int64_t min, int64_t max) const;
    uint64_t Unsigned(const boost::json::value& v, uint64_t max) const;
    double Double(const boost::json::value& v) const;
    float Float(const boost::json::value& v) const;

private:
    struct Step
    {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };
    const LJsonSymbolMap* mSymbols;
    bool mStrict;
    std::vector<Step> mPath;
};

// The customisation point. A specialisation gives
//     static bool IsDefault(const T&);      // left out when it is a record member
//     static void Write(LJsonWriter&, const T&);
//     static void Read(const boost::json::value&, T&, LJsonReader&);   // Fail() on a misfit
template <class T> struct LJsonTraits;

template <class T>
concept LJsonType = requires(const T& c, T& m, LJsonWriter& w, const boost::json::value& v, LJsonReader& r)
{
    {
        LJsonTraits<T>::IsDefault(c)
        } -> std::convertible_to<bool>;
    LJsonTraits<T>::Write(w, c);
    LJsonTraits<T>::Read(v, m, r);
};

namespace detail {
template <class T>
concept JsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                      !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                      !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
}  // namespace detail

class LJson
{
public:
    // The global key map; none until installed. Start-up installs it before the first conversion.
    static const LJsonSymbolMap* SymbolMap();
    static void SetSymbolMap(std::optional<LJsonSymbolMap> map);

    // JSON text of `obj`; `pretty` indents; `ignoreSymbolMap` writes the members' own names.
    template <LJsonType T>
    static std::string ToJson(const T& obj, bool pretty = false, bool ignoreSymbolMap = false)
    {
        LJsonWriter writer(pretty, ignoreSymbolMap ? nullptr : SymbolMap());
        LJsonTraits<T>::Write(writer, obj);
        return std::move(writer).Take();
    }

    // Reads `json` into a new T. Malformed text and a text that does not fit T fail with
    // FormatError; the literal null gives null for std::shared_ptr / std::optional and fails with
    // NullReferenceError for a plain record. `rule` chooses how unknown members and enum values that
    // cannot be read are taken (lenient: as the server's data needs).
    template <LJsonType T>
    static T FromJson(std::string_view json, bool ignoreSymbolMap = false,
                      LJsonRead rule = LJsonRead::Lenient)
    {
        const boost::json::value value = Parse(json, rule);
        if constexpr (ListedRecord<T>) {
            if (value.is_null())
                throw NullReferenceError("JSON: null where a record is required");
        }
        LJsonReader reader(ignoreSymbolMap ? nullptr : SymbolMap(), rule);
        T result{};
        LJsonTraits<T>::Read(value, result, reader);
        return result;
    }

    // What a round trip keeps: listed members; members at their default come from construction.
    template <LJsonType T> static T DeepCopy(const T& obj) { return FromJson<T>(ToJson(obj)); }

    // Parses one JSON document (malformed UTF-8 read as U+FFFD; blanks around it allowed). FormatError
    // "malformed JSON at line L, column C (offset N): <what>" on a fault, "extra text after the JSON
    // document at ..." for anything but blanks after a complete document, "no JSON document: the text
    // is empty" for a blank text. With LJsonRead::Strict a UTF-8 byte order mark before the document is
    // skipped, and a member that an object holds twice fails with FormatError "duplicate member \"NAME\"
    // at line L, column C (offset N)" (a lenient read keeps the last, as JSON readers do).
    static boost::json::value Parse(std::string_view json, LJsonRead rule = LJsonRead::Lenient);

    // The lenient enum read: an integer token gives that value even if no member has it (wrapped
    // to the enum's width); a string token is parsed as a member name (exact case), a
    // comma-separated list of names or a decimal number; anything else, and any failure, gives
    // LEnum<E>::Default().
    template <ListedEnum E> static E ReadEnum(const boost::json::value& v)
    {
        using U = std::make_unsigned_t<std::underlying_type_t<E>>;
        if (v.is_int64())
            return static_cast<E>(static_cast<U>(static_cast<uint64_t>(v.get_int64())));
        if (v.is_uint64())
            return static_cast<E>(static_cast<U>(v.get_uint64()));
        if (v.is_string()) {
            const auto& s = v.get_string();
            if (auto parsed = LEnum<E>::TryParse(std::string_view(s.data(), s.size())))
                return *parsed;
        }
        return LEnum<E>::Default();
    }

    // The strict enum read: an integer token as in ReadEnum; a string token that TryParse reads;
    // anything else fails naming the enum and the nearest member.
    template <ListedEnum E> static E ReadEnumStrict(const boost::json::value& v, LJsonReader& r)
    {
        if (v.is_int64() || v.is_uint64())
            return ReadEnum<E>(v);
        const std::string what = "a member name of " + std::string(LEnum<E>::TypeName()) + " or an integer";
        if (!v.is_string())
            r.Fail(what, v);
        const std::string_view text(v.get_string().data(), v.get_string().size());
        if (auto parsed = LEnum<E>::TryParse(text))
            return *parsed;
        std::vector<std::string_view> names;
        for (const auto& entry : LEnum<E>::Entries())
            names.push_back(entry.name);
        r.Fail("\"" + std::string(text) + "\" names no member of " + std::string(LEnum<E>::TypeName()) +
               LJsonReader::Suggest(text, names));
    }
};

// ---- Specialisations for the member types records use ----

template <> struct LJsonTraits<bool>
{
    static bool IsDefault(bool v) { return !v; }
    static void Write(LJsonWriter& w, bool v) { w.Bool(v); }
    static void Read(const boost::json::value& v, bool& out, LJsonReader& r)
    {
        if (!v.is_bool())
            r.Fail("a boolean", v);
        out = v.get_bool();
    }
};

template <detail::JsonInteger T> struct LJsonTraits<T>
{
    static bool IsDefault(T v) { return v == 0; }
    static void Write(LJsonWriter& w, T v)
    {
        if constexpr (std::is_signed_v<T>)
            w.Int(v);
        else
            w.UInt(v);
    }
    static void Read(const boost::json::value& v, T& out, LJsonReader& r)
    {
        if constexpr (std::is_signed_v<T>)
            out = static_cast<T>(r.Signed(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            out = static_cast<T>(r.Unsigned(v, std::numeric_limits<T>::max()));
    }
};

template <> struct LJsonTraits<float>
{
    static bool IsDefault(float v) { return v == 0.0f; }  // -0 too, as the runtime's Equals
    static void Write(LJsonWriter& w, float v) { w.Float(v); }
    static void Read(const boost::json::value& v, float& out, LJsonReader& r) { out = r.Float(v); }
};

template <> struct LJsonTraits<double>
{
    static bool IsDefault(double v) { return v == 0.0; }
    static void Write(LJsonWriter& w, double v) { w.Double(v); }
    static void Read(const boost::json::value& v, double& out, LJsonReader& r) { out = r.Double(v); }
};

template <> struct LJsonTraits<std::string>
{
    static bool IsDefault(const std::string& v) { return v.empty(); }
    static void Write(LJsonWriter& w, const std::string& v) { w.String(v); }
    static void Read(const boost::json::value& v, std::string& out, LJsonReader& r)
    {
        if (v.is_null()) {
            out.clear();
            return;
        }
        if (!v.is_string())
            r.Fail("a string", v);
        out.assign(v.get_string().data(), v.get_string().size());
    }
};

template <ListedEnum E> struct LJsonTraits<E>
{
    using Underlying = std::underlying_type_t<E>;
    static bool IsDefault(E v) { return static_cast<Underlying>(v) == 0; }
    static void Write(LJsonWriter& w, E v) { LJsonTraits<Underlying>::Write(w, static_cast<Underlying>(v)); }
    static void Read(const boost::json::value& v, E& out, LJsonReader& r)
    {
        out = r.Strict() ? LJson::ReadEnumStrict<E>(v, r) : LJson::ReadEnum<E>(v);
    }
};

// A listed record: its members as an object, members at their default left out.
template <ListedRecord R> struct LJsonRecordTraits
{
    static bool IsDefault(const R& record)
    {
        bool all = true;
        LRecord<R>::ForEachMember([&](auto member) {
            using M = typename decltype(member)::Type;
            all = all && LJsonTraits<M>::IsDefault(member.Get(record));
        });
        return all;
    }
    static void Write(LJsonWriter& w, const R& record)
    {
        w.BeginObject();
        LRecord<R>::ForEachMember([&](auto member) {
            using M = typename decltype(member)::Type;
            static_assert(!std::is_const_v<M>, "list only members that can be set");
            const M& value = member.Get(record);
            if (LJsonTraits<M>::IsDefault(value))
                return;
            w.Key(w.MemberName(member.name));
            LJsonTraits<M>::Write(w, value);
        });
        w.EndObject();
    }
    static void Read(const boost::json::value& v, R& record, LJsonReader& r)
    {
        if (v.is_null()) {
            record = R{};
            return;
        }
        const boost::json::object* object = v.if_object();
        if (!object)
            r.Fail("an object", v);
        if (r.Strict())
            CheckMembers(*object, r);
        LRecord<R>::ForEachMember([&](auto member) {
            using M = typename decltype(member)::Type;
            const auto found = object->find(r.MemberName(member.name));
            if (found == object->end())
                return;
            auto scope = r.Enter(member.name);
            LJsonTraits<M>::Read(found->value(), member.Get(record), r);
        });
    }

private:
    // Every member of the text is one of the record's.
    static void CheckMembers(const boost::json::object& object, LJsonReader& r)
    {
        for (const auto& entry : object) {
            const std::string_view key(entry.key().data(), entry.key().size());
            bool known = false;
            LRecord<R>::ForEachMember(
                [&](auto member) { known = known || r.MemberName(member.name) == key; });
            if (known)
                continue;
            std::vector<std::string_view> names;
            LRecord<R>::ForEachMember([&](auto member) { names.push_back(r.MemberName(member.name)); });
            auto scope = r.Enter(key);
            r.FailUnknown("unknown member", names);
        }
    }
};

template <ListedRecord R> struct LJsonTraits<R> : LJsonRecordTraits<R>
{
};

// A record named by OSTREL_JSON_OUT_OF_LINE: its code is in the file that names it with OSTREL_JSON_DEFINE.
template <ListedRecord R>
requires LJsonOutOfLine<R>
struct LJsonTraits<R>
{
    static bool IsDefault(const R& record) { return LJsonOutOfLineIsDefault(record); }
    static void Write(LJsonWriter& w, const R& record) { LJsonOutOfLineWrite(w, record); }
    static void Read(const boost::json::value& v, R& record, LJsonReader& r)
    {
        LJsonOutOfLineRead(v, record, r);
    }
};

template <class T> struct LJsonTraits<std::optional<T>>
{
    static bool IsDefault(const std::optional<T>& v) { return !v; }
    static void Write(LJsonWriter& w, const std::optional<T>& v)
    {
        if (v)
            LJsonTraits<T>::Write(w, *v);
        else
            w.Null();
    }
    static void Read(const boost::json::value& v, std::optional<T>& out, LJsonReader& r)
    {
        if (v.is_null()) {
            out.reset();
            return;
        }
        T value{};
        LJsonTraits<T>::Read(v, value, r);
        out = std::move(value);
    }
};

template <class T> struct LJsonTraits<std::shared_ptr<T>>
{
    using Plain = std::remove_const_t<T>;
    static bool IsDefault(const std::shared_ptr<T>& v) { return !v; }
    static void Write(LJsonWriter& w, const std::shared_ptr<T>& v)
    {
        if (v)
            LJsonTraits<Plain>::Write(w, *v);
        else
            w.Null();
    }
    static void Read(const boost::json::value& v, std::shared_ptr<T>& out, LJsonReader& r)
    {
        if (v.is_null()) {
            out.reset();
            return;
        }
        auto value = std::make_shared<Plain>();
        LJsonTraits<Plain>::Read(v, *value, r);
        out = std::move(value);
    }
};

template <class T, class A> struct LJsonTraits<std::vector<T, A>>
{
    static bool IsDefault(const std::vector<T, A>& v) { return v.empty(); }
    static void Write(LJsonWriter& w, const std::vector<T, A>& v)
    {
        w.BeginArray();
        for (const auto& item : v)
            LJsonTraits<T>::Write(w, item);
        w.EndArray();
    }
    static void Read(const boost::json::value& v, std::vector<T, A>& out, LJsonReader& r)
    {
        if (v.is_null()) {
            out.clear();
            return;
        }
        const boost::json::array* array = v.if_array();
        if (!array)
            r.Fail("an array", v);
        std::vector<T, A> items;
        items.reserve(array->size());
        for (std::size_t i = 0; i < array->size(); ++i) {
            auto scope = r.Enter(i);
            T item{};
            LJsonTraits<T>::Read((*array)[i], item, r);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
};

// Fixed-point values travel as their raw integers, so they read back to the bit.
template <> struct LJsonTraits<fixfloat>
{
    static bool IsDefault(fixfloat v) { return v.RawValue() == 0; }
    static void Write(LJsonWriter& w, fixfloat v) { w.Int(v.RawValue()); }
    static void Read(const boost::json::value& v, fixfloat& out, LJsonReader& r)
    {
        out = fixfloat::FromValue(static_cast<int32_t>(
            r.Signed(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    }
};

template <> struct LJsonTraits<fixangle>
{
    static bool IsDefault(fixangle v) { return v.RawValue() == 0; }
    static void Write(LJsonWriter& w, fixangle v) { w.Int(v.RawValue()); }
    static void Read(const boost::json::value& v, fixangle& out, LJsonReader& r)
    {
        out = fixangle::FromValue(static_cast<int32_t>(
            r.Signed(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max())));
    }
};

// Dictionary keys as JSON member names.
template <class K> struct LJsonKey;

template <> struct LJsonKey<std::string>
{
    static std::string_view Text(const std::string& key, std::string&) { return key; }
    static std::string Parse(std::string_view text, LJsonReader&) { return std::string(text); }
};

template <detail::JsonInteger K> struct LJsonKey<K>
{
    static std::string_view Text(K key, std::string& scratch)
    {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, key).ptr;
        scratch.assign(buf, end);
        return scratch;
    }
    static K Parse(std::string_view text, LJsonReader& r)
    {
        K key{};
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
            r.Fail("an integer dictionary key");
        return key;
    }
};

template <ListedEnum K> struct LJsonKey<K>
{
    static std::string_view Text(K key, std::string& scratch)
    {
        scratch = LEnum<K>::ToString(key);
        return scratch;
    }
    static K Parse(std::string_view text, LJsonReader& r)
    {
        if (auto parsed = LEnum<K>::TryParse(text))
            return *parsed;
        r.Fail("an enum member name as dictionary key");
    }
};

template <class K, class V, class H, class E, class A, class C, class I>
struct LJsonTraits<tsl::ordered_map<K, V, H, E, A, C, I>>
{
    using Map = tsl::ordered_map<K, V, H, E, A, C, I>;
    static bool IsDefault(const Map& m) { return m.empty(); }
    static void Write(LJsonWriter& w, const Map& m)
    {
        w.BeginObject();
        std::string scratch;
        for (const auto& [key, value] : m) {
            w.Key(LJsonKey<K>::Text(key, scratch));
            LJsonTraits<V>::Write(w, value);
        }
        w.EndObject();
    }
    static void Read(const boost::json::value& v, Map& out, LJsonReader& r)
    {
        if (v.is_null()) {
            out.clear();
            return;
        }
        const boost::json::object* object = v.if_object();
        if (!object)
            r.Fail("an object", v);
        Map items;
        items.reserve(object->size());
        for (const auto& entry : *object) {
            const std::string_view text(entry.key().data(), entry.key().size());
            auto scope = r.Enter(text);
            K key = LJsonKey<K>::Parse(text, r);
            V value{};
            LJsonTraits<V>::Read(entry.value(), value, r);
            items.insert_or_assign(std::move(key), std::move(value));
        }
        out = std::move(items);
    }
};

}  // namespace OstrelLib
