/*
 * Turns JSON text into a Boost.JSON value tree, reads scalars out of that tree with range checks,
 * and writes JSON text piece by piece. Parse repairs the encoding, parses one document, rejects
 * trailing text and, for a strict read, walks the text again for repeated keys. The reader keeps a
 * stack of steps from which its failure messages build a path. The writer keeps one element count
 * per open container, and from these and a flag set by Key it places commas, line breaks and
 * indents. Both look member names up in the symbol map they were constructed with, which by
 * default is the one shared by the whole process.
 */
#include "Externals/OstrelLib/LJson.h"

#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LUtf.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/parser.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace OstrelLib {

namespace {

std::optional<LJsonSymbolMap>& SymbolMapSlot()
{
    // A local static is constructed on first use, so the slot is ready even when another static
    // initialiser asks for it.
    static std::optional<LJsonSymbolMap> map;
    return map;
}

const char* KindName(const boost::json::value& v)
{
    switch (v.kind()) {
    case boost::json::kind::null:
        return "null";
    case boost::json::kind::bool_:
        return "a boolean";
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
        return "an integer";
    case boost::json::kind::double_:
        return "a number with a fraction or exponent";
    case boost::json::kind::string:
        return "a string";
    case boost::json::kind::array:
        return "an array";
    case boost::json::kind::object:
        return "an object";
    }
    return "a value";
}

// The shortest text that reads back to the same value of its own type, ".0" after an integral one.
template <class F> void AppendNumber(std::string& out, F value)
{
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // F stays float or double down to here because the shortest text depends on the type: 0.1f
    // gives 0.1 as a float but 0.10000000149011612 once widened.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    // Digits and a minus sign alone mean an integral value: 3 becomes 3.0 and -0 becomes -0.0,
    // while 1e+20 is left alone because of its e.
    if (text.find_first_not_of("-0123456789") == std::string_view::npos)
        out += ".0";
}

// The name a member goes by: its entry in the symbol map when there is one, else itself.
std::string_view MapMemberName(const LJsonSymbolMap* symbols, std::string_view member)
{
    // The result is a view into the map or of the caller's own text, so it must not outlive
    // whichever it came from.
    if (symbols) {
        const auto found = symbols->find(member);
        if (found != symbols->end())
            return found->second;
    }
    return member;
}

std::string Where(std::string_view text, std::size_t offset)
{
    return LExtenstion::TextPlace(text, offset);
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The edit distance of two names, letter case ignored.
std::size_t Distance(std::string_view a, std::string_view b)
{
    // A single row of the Levenshtein table is kept. After round i, row[j] is the distance from
    // the first i letters of a to the first j letters of b, so the start row is the cost of
    // inserting j letters.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal saves the previous round's value to the left, which row no longer holds once
        // that cell is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = diagonal + (LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Nearest float to a double as IEEE conversion gives it, without the undefined out-of-range cast.
float NarrowToFloat(double d)
{
    // NaN fails each comparison with a limit, so it is tested by name and goes through the plain
    // cast.
    if (std::isnan(d) || std::fabs(d) <= double{FLT_MAX})
        return static_cast<float>(d);
    // Beyond FLT_MAX plus half an ulp (2^128 - 2^103) the value rounds to infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    // Values just above FLT_MAX still round down to it. The exact halfway value rounds to
    // infinity, hence the strict comparison.
    const float big = std::fabs(d) < kOverflow ? FLT_MAX : INFINITY;
    return d < 0 ? -big : big;
}

// A parse that builds nothing and stops at the first key an object holds twice (Boost.JSON keeps the
// last one silently).
class DuplicateKeyHandler
{
public:
    using error_code = boost::system::error_code;
    using string_view = boost::json::string_view;
    // The four limits are set as high as they go, since the full parse has already accepted the
    // text.
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    std::string duplicate;  // the key found twice; empty when none was

    bool on_document_begin(error_code&) { return true; }
    bool on_document_end(error_code&) { return true; }
    bool on_object_begin(error_code&)
    {
        // Each open object gets its own key set, so {"a":{"a":1}} holds no duplicate.
        // on_object_end drops the set again.
        mKeys.emplace_back();
        return true;
    }
    bool on_object_end(std::size_t, error_code&)
    {
        mKeys.pop_back();
        return true;
    }
    bool on_array_begin(error_code&) { return true; }
    bool on_array_end(std::size_t, error_code&) { return true; }
    bool on_key_part(string_view part, std::size_t, error_code&)
    {
        // The parser may deliver a long or escaped key in several pieces. They collect here until
        // on_key brings the last one.
        mKey.append(part.data(), part.size());
        return true;
    }
    bool on_key(string_view part, std::size_t, error_code& ec)
    {
        mKey.append(part.data(), part.size());
        const bool fresh = mKeys.back().insert(mKey).second;
        if (!fresh) {
            duplicate = mKey;
            // A handler that returns false must also set an error code. Which one does not matter,
            // as RefuseDuplicateKeys looks at duplicate instead.
            ec = boost::json::error::syntax;
        }
        mKey.clear();
        return fresh;
    }
    bool on_string_part(string_view, std::size_t, error_code&) { return true; }
    bool on_string(string_view, std::size_t, error_code&) { return true; }
    bool on_number_part(string_view, error_code&) { return true; }
    bool on_int64(int64_t, string_view, error_code&) { return true; }
    bool on_uint64(uint64_t, string_view, error_code&) { return true; }
    bool on_double(double, string_view, error_code&) { return true; }
    bool on_bool(bool, error_code&) { return true; }
    bool on_null(error_code&) { return true; }
    bool on_comment_part(string_view, error_code&) { return true; }
    bool on_comment(string_view, error_code&) { return true; }

private:
    // The key sets of the objects now open, innermost last.
    std::vector<std::set<std::string>> mKeys;
    std::string mKey;
};

// Fails on the first key an object of the (well-formed) document holds twice.
void RefuseDuplicateKeys(std::string_view json, const boost::json::parse_options& options)
{
    // The same options as in the first parse, so both passes accept the same syntax and depth.
    boost::json::basic_parser<DuplicateKeyHandler> parser(options);
    boost::system::error_code ec;
    const std::size_t used = parser.write_some(false, json.data(), json.size(), ec);
    if (!parser.handler().duplicate.empty())
        throw FormatError("duplicate member \"" + parser.handler().duplicate + "\" at " + Where(json, used));
}

}  // namespace

// ---- LJson ----

const LJsonSymbolMap* LJson::SymbolMap()
{
    // The pointer leads into the shared slot, so a writer or reader holding it must be finished
    // before SetSymbolMap replaces the map.
    const auto& slot = SymbolMapSlot();
    return slot ? &*slot : nullptr;
}

void LJson::SetSymbolMap(std::optional<LJsonSymbolMap> map)
{
    SymbolMapSlot() = std::move(map);
}

boost::json::value LJson::Parse(std::string_view json, LJsonRead rule)
{
    // json is pointed at this repaired copy, which must therefore live to the end of the method.
    // Offsets in the messages count in the repaired text, not in the caller's bytes.
    const std::string valid = LUtf::SanitizeUtf8(json);
    json = valid;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (rule == LJsonRead::Strict && json.starts_with(kByteOrderMark))
        json.remove_prefix(kByteOrderMark.size());
    constexpr std::string_view kBlanks = " \t\n\r";
    if (json.find_first_not_of(kBlanks) == std::string_view::npos)
        throw FormatError("no JSON document: the text is empty");
    boost::json::parse_options options;
    // Deeper nesting fails as malformed JSON, which also bounds the recursion of the Read
    // functions that later walk the value.
    options.max_depth = 64;
    boost::json::parser parser({}, options);
    boost::system::error_code ec;
    // write_some stops after a complete document, so what follows it is seen apart from a fault in it.
    const std::size_t used = parser.write_some(json.data(), json.size(), ec);
    // A text that breaks off in mid-document sets ec as well, so past this check the document is
    // complete and release can hand it over.
    if (ec)
        throw FormatError("malformed JSON at " + Where(json, used) + ": " + ec.message());
    // For the text {} x this finds the x at offset 3, while trailing blanks alone find nothing.
    const std::size_t extra = json.find_first_not_of(kBlanks, used);
    if (extra != std::string_view::npos)
        throw FormatError("extra text after the JSON document at " + Where(json, extra));
    // Runs after the full parse, so a syntax fault is reported as such and the second pass sees
    // only the finished document.
    if (rule == LJsonRead::Strict)
        RefuseDuplicateKeys(json.substr(0, used), options);
    return parser.release();
}

// ---- LJsonWriter ----

std::string_view LJsonWriter::MemberName(std::string_view member) const
{
    return MapMemberName(mSymbols, member);
}

void LJsonWriter::Indent(std::size_t depth)
{
    mOut.push_back('\n');
    mOut.append(2 * depth, ' ');
}

void LJsonWriter::BeforeValue()
{
    // Key has already counted this member and written its comma and indent, so the value follows
    // the colon directly.
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    // With no container open this is the top-level value, which takes neither comma nor line
    // break.
    if (mCounts.empty())
        return;
    // The count is tested before it grows: the first element sees 0 and gets no comma, the second
    // sees 1 and does.
    if (mCounts.back()++ > 0)
        mOut.push_back(',');
    if (mPretty)
        Indent(mCounts.size());
}

void LJsonWriter::Null()
{
    BeforeValue();
    mOut += "null";
}

void LJsonWriter::Bool(bool value)
{
    BeforeValue();
    mOut += value ? "true" : "false";
}

void LJsonWriter::Int(int64_t value)
{
    BeforeValue();
    // The longest 64-bit integers, signed or unsigned, take 20 characters, so the conversion
    // cannot run out of room.
    char buf[24];
    mOut.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void LJsonWriter::UInt(uint64_t value)
{
    BeforeValue();
    char buf[24];
    mOut.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void LJsonWriter::Float(float value)
{
    BeforeValue();
    AppendNumber(mOut, value);
}

void LJsonWriter::Double(double value)
{
    BeforeValue();
    AppendNumber(mOut, value);
}

void LJsonWriter::String(std::string_view text)
{
    BeforeValue();
    Quote(text);
}

void LJsonWriter::Quote(std::string_view text)
{
    // The repaired copy must outlive the loop, because text becomes a view of it.
    const std::string valid = LUtf::SanitizeUtf8(text);
    text = valid;
    static constexpr char kHex[] = "0123456789abcdef";
    mOut.push_back('"');
    for (const char c : text) {
        // Plain char may be signed. Compared as such, the bytes of multi-byte UTF-8 characters
        // would count as below 0x20 and be escaped one by one.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            mOut += "\\\"";
            break;
        case '\\':
            mOut += "\\\\";
            break;
        case '\n':
            mOut += "\\n";
            break;
        case '\r':
            mOut += "\\r";
            break;
        case '\t':
            mOut += "\\t";
            break;
        case '\b':
            mOut += "\\b";
            break;
        case '\f':
            mOut += "\\f";
            break;
        default:
            if (u < 0x20) {
                mOut += "\\u00";
                mOut.push_back(kHex[u >> 4]);
                mOut.push_back(kHex[u & 0x0F]);
            } else {
                mOut.push_back(c);
            }
        }
    }
    mOut.push_back('"');
}

void LJsonWriter::BeginObject()
{
    BeforeValue();
    mOut.push_back('{');
    // Pushed after BeforeValue, so the object itself counts in its parent and its own members
    // start from 0.
    mCounts.push_back(0);
}

void LJsonWriter::Key(std::string_view name)
{
    // With the flag down, BeforeValue treats the key as the next element and writes its comma and
    // indent. The flag goes up at the end for the value that follows.
    mAfterKey = false;
    BeforeValue();
    Quote(name);
    mOut.push_back(':');
    if (mPretty)
        mOut.push_back(' ');
    mAfterKey = true;
}

void LJsonWriter::Close(char bracket)
{
    // A container must be open here. Its count is read before the pop, and the indent after it, so
    // the bracket lines up with the parent's elements. An empty container closes on the same line,
    // as {} or [].
    const bool any = mCounts.back() > 0;
    mCounts.pop_back();
    if (mPretty && any)
        Indent(mCounts.size());
    mOut.push_back(bracket);
}

void LJsonWriter::EndObject()
{
    Close('}');
}

void LJsonWriter::BeginArray()
{
    BeforeValue();
    mOut.push_back('[');
    mCounts.push_back(0);
}

void LJsonWriter::EndArray()
{
    Close(']');
}

// ---- LJsonReader ----

std::string_view LJsonReader::MemberName(std::string_view member) const
{
    return MapMemberName(mSymbols, member);
}

void LJsonReader::Fail(std::string_view what) const
{
    // A step into member units, index 2 and member name gives $.units[2].name.
    std::string path = "$";
    for (const auto& step : mPath) {
        if (step.isIndex) {
            path += '[' + std::to_string(step.index) + ']';
        } else {
            path += '.';
            path += step.name;
        }
    }
    throw FormatError(path + ": " + std::string(what));
}

void LJsonReader::FailUnknown(std::string_view what, const std::vector<std::string_view>& known) const
{
    // The caller must have entered the unknown name first. Otherwise the comparison uses the
    // enclosing step, or an empty text at the root.
    const std::string_view text = mPath.empty() ? std::string_view() : mPath.back().name;
    Fail(std::string(what) + Suggest(text, known));
}

std::string LJsonReader::Suggest(std::string_view text, const std::vector<std::string_view>& known)
{
    std::string_view nearest;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (const std::string_view name : known) {
        const std::size_t d = Distance(text, name);
        // The strict comparison keeps the earlier name when two are equally near. For Comands
        // against Commands the distance is 1 and the limit below is 2, so Commands is suggested.
        if (d < best) {
            best = d;
            nearest = name;
        }
    }
    // Near: the same letters in another case, or at most a third of the letters apart (at least 2).
    if (!known.empty() && best <= std::max<std::size_t>(2, std::min(text.size(), nearest.size()) / 3))
        return " (did you mean \"" + std::string(nearest) + "\"?)";
    // A longer list would swamp the message, so nothing is added to it.
    constexpr std::size_t kListed = 12;
    if (known.empty() || known.size() > kListed)
        return {};
    std::string list = " (one of: ";
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (i > 0)
            list += ", ";
        list += known[i];
    }
    return list + ")";
}

void LJsonReader::Fail(std::string_view expected, const boost::json::value& found) const
{
    Fail("expected " + std::string(expected) + ", found " + KindName(found));
}

int64_t LJsonReader::Signed(const boost::json::value& v, int64_t min, int64_t max) const
{
    // Boost.JSON parses an integer as int64 when it fits and as uint64 only above that range. A
    // number such as 1.0 is a double and is refused, even though it is whole.
    if (v.is_int64()) {
        const int64_t x = v.get_int64();
        if (x >= min && x <= max)
            return x;
    } else if (v.is_uint64()) {
        // The cast needs max to be non-negative. A negative max would turn into a huge unsigned
        // limit.
        if (v.get_uint64() <= static_cast<uint64_t>(max))
            return static_cast<int64_t>(v.get_uint64());
    } else {
        Fail("an integer", v);
    }
    // Reached only by an integer out of range: 300 read with the limits of int8_t reports -128 to
    // 127.
    Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max));
}

uint64_t LJsonReader::Unsigned(const boost::json::value& v, uint64_t max) const
{
    if (v.is_int64()) {
        const int64_t x = v.get_int64();
        // The sign is tested before the cast, since -1 would otherwise become the largest uint64_t
        // and could pass.
        if (x >= 0 && static_cast<uint64_t>(x) <= max)
            return static_cast<uint64_t>(x);
    } else if (v.is_uint64()) {
        if (v.get_uint64() <= max)
            return v.get_uint64();
    } else {
        Fail("an integer", v);
    }
    Fail("an integer from 0 to " + std::to_string(max));
}

double LJsonReader::Double(const boost::json::value& v) const
{
    switch (v.kind()) {
    case boost::json::kind::double_:
        return v.get_double();
    case boost::json::kind::int64:
        // Integers beyond 2^53 may be rounded to the nearest double here.
        return static_cast<double>(v.get_int64());
    case boost::json::kind::uint64:
        return static_cast<double>(v.get_uint64());
    // Only the three texts that AppendNumber writes are taken. A quoted number such as "1.5"
    // fails.
    case boost::json::kind::string: {
        const auto& s = v.get_string();
        if (s == "NaN")
            return NAN;
        if (s == "Infinity")
            return INFINITY;
        if (s == "-Infinity")
            return -INFINITY;
        break;
    }
    default:
        break;
    }
    Fail("a number", v);
}

float LJsonReader::Float(const boost::json::value& v) const
{
    // A number too large for float, such as 1e39, reads as infinity and does not fail.
    return NarrowToFloat(Double(v));
}

}  // namespace OstrelLib
