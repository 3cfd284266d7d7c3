#include "Externals/OstrelLib/LJson.h"

#include "Externals/OstrelLib/LUtf.h"

#include <boost/json/parser.hpp>

#include <cfloat>
#include <cmath>
#include <iterator>

namespace OstrelLib {

namespace {

std::optional<LJsonSymbolMap>& SymbolMapSlot()
{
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
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    if (text.find_first_not_of("-0123456789") == std::string_view::npos)
        out += ".0";
}

// The name a member goes by: its entry in the symbol map when there is one, else itself.
std::string_view MapMemberName(const LJsonSymbolMap* symbols, std::string_view member)
{
    if (symbols) {
        const auto found = symbols->find(member);
        if (found != symbols->end())
            return found->second;
    }
    return member;
}

// Nearest float to a double as IEEE conversion gives it, without the undefined out-of-range cast.
float NarrowToFloat(double d)
{
    if (std::isnan(d) || std::fabs(d) <= double{FLT_MAX})
        return static_cast<float>(d);
    // Beyond FLT_MAX plus half an ulp (2^128 - 2^103) the value rounds to infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    const float big = std::fabs(d) < kOverflow ? FLT_MAX : INFINITY;
    return d < 0 ? -big : big;
}

}  // namespace

// ---- LJson ----

const LJsonSymbolMap* LJson::SymbolMap()
{
    const auto& slot = SymbolMapSlot();
    return slot ? &*slot : nullptr;
}

void LJson::SetSymbolMap(std::optional<LJsonSymbolMap> map)
{
    SymbolMapSlot() = std::move(map);
}

boost::json::value LJson::Parse(std::string_view json)
{
    const std::string valid = LUtf::SanitizeUtf8(json);
    json = valid;
    boost::json::parse_options options;
    options.max_depth = 64;
    boost::json::parser parser({}, options);
    boost::system::error_code ec;
    const std::size_t used = parser.write(json.data(), json.size(), ec);
    if (ec)
        throw FormatError("JSON: " + ec.message() + " at offset " + std::to_string(used));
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
    if (mAfterKey) {
        mAfterKey = false;
        return;
    }
    if (mCounts.empty())
        return;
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
    const std::string valid = LUtf::SanitizeUtf8(text);
    text = valid;
    static constexpr char kHex[] = "0123456789abcdef";
    mOut.push_back('"');
    for (const char c : text) {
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
    mCounts.push_back(0);
}

void LJsonWriter::Key(std::string_view name)
{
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
    std::string path = "$";
    for (const auto& step : mPath) {
        if (step.isIndex) {
            path += '[' + std::to_string(step.index) + ']';
        } else {
            path += '.';
            path += step.name;
        }
    }
    throw FormatError("JSON at " + path + ": " + std::string(what));
}

void LJsonReader::Fail(std::string_view expected, const boost::json::value& found) const
{
    Fail("expected " + std::string(expected) + ", found " + KindName(found));
}

int64_t LJsonReader::Signed(const boost::json::value& v, int64_t min, int64_t max) const
{
    if (v.is_int64()) {
        const int64_t x = v.get_int64();
        if (x >= min && x <= max)
            return x;
    } else if (v.is_uint64()) {
        if (v.get_uint64() <= static_cast<uint64_t>(max))
            return static_cast<int64_t>(v.get_uint64());
    } else {
        Fail("an integer", v);
    }
    Fail("an integer from " + std::to_string(min) + " to " + std::to_string(max));
}

uint64_t LJsonReader::Unsigned(const boost::json::value& v, uint64_t max) const
{
    if (v.is_int64()) {
        const int64_t x = v.get_int64();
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
        return static_cast<double>(v.get_int64());
    case boost::json::kind::uint64:
        return static_cast<double>(v.get_uint64());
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
    return NarrowToFloat(Double(v));
}

}  // namespace OstrelLib
