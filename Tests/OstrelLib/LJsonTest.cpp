/*
 * Pins the JSON text that records turn into and the rules for reading it back. The sample records
 * list their members through macros, and that list decides which members take part and in what
 * order they are written. Lenient reading passes over unknown members and replaces unusable enum
 * texts, while strict reading reports them with a path into the document. The symbol map is state
 * shared by the conversions, so tests that need one install it through SymbolMapScope. Exact
 * strings are compared, so a change in spacing, order or number format shows up here.
 */
#include "Externals/OstrelLib/LJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using OstrelLib::LJson;

// The values are separate bits, so a list of names can be combined: "Bar, Baz" reads as 2 | 4 = 6,
// a number that has no name of its own.
#define JSON_KIND_LIST(X) X(Foo, 1) X(Bar, 2) X(Baz, 4)
OSTREL_ENUM(Kind, int32_t, JSON_KIND_LIST)

#define JSON_MARKED_LIST(X) X(none, 0) X(low, 1) X(high, 2)
OSTREL_ENUM_DEFAULT(Marked, int32_t, JSON_MARKED_LIST, Marked::high)

struct Part
{
    int32_t level = 0;
    std::string name;
    OSTREL_RECORD(Part, (level)(name))
};

// Holds one member for many of the supported shapes: integers of several widths, floating point,
// text, an enum, optional, nested and shared records, lists and ordered maps. The expected texts
// follow the order of its member list.
struct Unit
{
    std::string id;
    int32_t hp = 0;
    float speed = 0;
    double range = 0;
    bool elite = false;
    // Starts at 0, which names no member of Kind but still counts as the default that writing
    // leaves out.
    Kind kind{};
    int64_t big = 0;
    uint64_t mask = 0;
    int8_t tiny = 0;
    std::optional<std::string> note;
    Part part;
    std::shared_ptr<Part> extra;
    std::vector<int32_t> slots;
    std::vector<Part> parts;
    tsl::ordered_map<std::string, int32_t> counts;
    tsl::ordered_map<int32_t, std::string> names;
    int32_t cached = 0;  // not listed: read-only state, takes no part in JSON
    OSTREL_RECORD(
        Unit,
        (id)(hp)(speed)(range)(elite)(kind)(big)(mask)(tiny)(note)(part)(extra)(slots)(parts)(counts)(names))
};

// Starts with values that differ from the defaults of their types, so a test can tell a member
// that reading left alone from one that was reset.
struct Constructed
{
    int32_t hp = 5;
    std::string id = "tank";
    Kind kind = Kind::Bar;
    OSTREL_RECORD(Constructed, (hp)(id)(kind))
};

// Both members start away from the values that bad input falls back to (Baz is 4 and the fallback
// 1, low is 1 and the fallback 2), so a fallback is visible as a change.
struct Enums
{
    Kind kind = Kind::Baz;
    Marked marked = Marked::low;
    OSTREL_RECORD(Enums, (kind)(marked))
};

struct Hero : Part
{
    bool active = false;
    OSTREL_RECORD_DERIVED(Hero, Part, (active))
};

struct Moving
{
    OstrelLib::fixfloat speed;
    OstrelLib::fixangle dir;
    OSTREL_RECORD(Moving, (speed)(dir))
};

// Installs a symbol map for one test and removes it afterwards.
class SymbolMapScope
{
public:
    explicit SymbolMapScope(OstrelLib::LJsonSymbolMap map) { LJson::SetSymbolMap(std::move(map)); }
    // Clears the map instead of putting an earlier one back, so two of these scopes must not be
    // nested: the end of the inner one would leave the outer without its map.
    ~SymbolMapScope() { LJson::SetSymbolMap(std::nullopt); }
};

TEST(LJson, DefaultsAreLeftOutAndReadingKeepsConstructedValues)
{
    EXPECT_EQ(LJson::ToJson(Unit{}), "{}");
    Unit u;
    u.cached = 9;
    u.part.level = 0;  // an all-default nested record is left out too
    EXPECT_EQ(LJson::ToJson(u), "{}");

    const auto c = LJson::FromJson<Constructed>("{}");
    EXPECT_EQ(c.hp, 5);
    EXPECT_EQ(c.id, "tank");
    // A member at its type's default is not written, so a round trip gives the constructed value.
    Constructed zero;
    // Writing compares with 0, the default of int32_t, and not with the constructed 5. So hp drops
    // out of the text, while kind is written as 2 although it still has its constructed value.
    zero.hp = 0;
    EXPECT_EQ(LJson::ToJson(zero), R"({"id":"tank","kind":2})");
    EXPECT_EQ(LJson::DeepCopy(zero).hp, 5);
}

TEST(LJson, UnlistedMembersAreNeitherWrittenNorRead)
{
    Unit u;
    u.cached = 3;
    u.hp = 1;
    EXPECT_EQ(LJson::ToJson(u), R"({"hp":1})");
    // The unknown member holds an array, so the reader has to step over a whole nested value
    // before it can go on.
    const auto read = LJson::FromJson<Unit>(R"({"cached":7,"hp":2,"unknown":[1,2]})");
    EXPECT_EQ(read.cached, 0);
    EXPECT_EQ(read.hp, 2);
}

TEST(LJson, WritesTheFixedTextForm)
{
    Unit u;
    // The quote, the backslash and the control characters are escaped on writing; the slash and
    // the two UTF-8 bytes of the accented letter go out unchanged.
    u.id = "a\"b\\c\n\t\x01/\xC3\xA9";
    u.hp = -3;
    u.speed = 0.1f;
    u.range = 2.0;
    u.elite = true;
    u.kind = Kind::Baz;
    u.big = std::numeric_limits<int64_t>::min();
    u.mask = std::numeric_limits<uint64_t>::max();
    u.tiny = -1;
    u.note = "";
    u.part.name = "p";
    // A pointer that is set is written even when its record is all defaults, as {}; the same
    // record held by value would be left out.
    u.extra = std::make_shared<Part>();
    // Elements of lists and maps are written even at their defaults, because dropping the 0 would
    // change the length of the list.
    u.slots = {3, 0};
    u.parts = {Part{}, Part{1, ""}};
    u.counts = {{"z", 1}, {"a", 0}};
    u.names = {{-5, "x"}, {7, ""}};
    // A raw literal would keep \xC3\xA9 as eight plain characters, so an ordinary literal holding
    // the two bytes is joined in between.
    EXPECT_EQ(LJson::ToJson(u),
              R"({"id":"a\"b\\c\n\t\u0001/)"
              "\xC3\xA9"
              R"(","hp":-3,"speed":0.1,"range":2.0,"elite":true,"kind":4,)"
              R"("big":-9223372036854775808,"mask":18446744073709551615,"tiny":-1,"note":"",)"
              R"("part":{"name":"p"},"extra":{},"slots":[3,0],"parts":[{},{"level":1}],)"
              R"("counts":{"z":1,"a":0},"names":{"-5":"x","7":""}})");
    EXPECT_EQ(LJson::DeepCopy(u).id, u.id);
    const auto copy = LJson::DeepCopy(u);
    EXPECT_EQ(LJson::ToJson(copy), LJson::ToJson(u));
    // The key went out as the text "-5" and comes back as a number, still in first place because
    // the map keeps insertion order.
    EXPECT_EQ(copy.names.begin()->first, -5);
}

TEST(LJson, FloatsUseTheShortestRoundTripText)
{
    struct Row
    {
        double value;
        const char* text;
    };
    // Whole values get a ".0" so that they still read as floating point. The exponent form is used
    // where it is shorter: "1e+05" takes five characters and "100000" six. Negative zero keeps its
    // sign.
    const Row doubles[] = {{1.0, "1.0"},        {0.5, "0.5"},    {-0.0, "-0.0"},    {0.1, "0.1"},
                           {100000.0, "1e+05"}, {1e-7, "1e-07"}, {123.25, "123.25"}};
    for (const auto& row : doubles)
        EXPECT_EQ(LJson::ToJson(row.value), row.text);
    EXPECT_EQ(LJson::ToJson(16777216.0f), "16777216.0");
    // The digits are the shortest for a float. Widened to double first, the same value would need
    // 0.30000001192092896.
    EXPECT_EQ(LJson::ToJson(0.3f), "0.3");
    EXPECT_EQ(LJson::ToJson(std::nanf("")), "\"NaN\"");
    EXPECT_EQ(LJson::ToJson(-std::numeric_limits<double>::infinity()), "\"-Infinity\"");
    EXPECT_TRUE(std::isnan(LJson::FromJson<float>("\"NaN\"")));
    EXPECT_EQ(LJson::FromJson<float>("0.3"), 0.3f);
    // A number too large for float becomes infinity, whereas an integer out of range is refused
    // with FormatError.
    EXPECT_EQ(LJson::FromJson<float>("1e300"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(LJson::FromJson<double>("7"), 7.0);
}

TEST(LJson, SymbolMapRenamesMembersBothWaysButNotDictionaryKeys)
{
    // The map renames the member counts to c, but the "hp" inside that dictionary is data and
    // stays as it is.
    SymbolMapScope scope({{"hp", "h"}, {"counts", "c"}, {"level", "l"}});
    Unit u;
    u.hp = 4;
    u.counts = {{"hp", 2}};
    u.part.level = 1;
    EXPECT_EQ(LJson::ToJson(u), R"({"h":4,"part":{"l":1},"c":{"hp":2}})");
    // The second argument asks for indented text and the third turns the symbol map off; the
    // matching switch of FromJson is its second argument.
    EXPECT_EQ(LJson::ToJson(u, false, true), R"({"hp":4,"part":{"level":1},"counts":{"hp":2}})");

    EXPECT_EQ(LJson::FromJson<Unit>(R"({"h":6})").hp, 6);
    EXPECT_EQ(LJson::FromJson<Unit>(R"({"hp":6})").hp, 0);  // the long name is not the member's name now
    EXPECT_EQ(LJson::FromJson<Unit>(R"({"hp":6})", true).hp, 6);
    EXPECT_EQ(LJson::FromJson<Unit>(R"({"h":6})", true).hp, 0);
}

TEST(LJson, EnumsAreReadLeniently)
{
    struct Row
    {
        const char* json;
        int kind;
        int marked;
    };
    // The numbers are the expected kind and marked. Where the text is unusable, Kind falls back to
    // 1 (Foo) and Marked to 2, the default its declaration names. 4294967297 is 2^32 + 1, so its
    // low 32 bits leave 1.
    const Row rows[] = {
        {R"({"kind":3,"marked":3})", 3, 3},             // undefined numbers are kept
        {R"({"kind":"Foo","marked":"none"})", 1, 0},    // exact names
        {R"({"kind":"Bar, Baz","marked":"2"})", 6, 2},  // name lists and decimal text
        {R"({"kind":"foo","marked":"NONE"})", 1, 2},    // wrong case: the default
        {R"({"kind":"","marked":""})", 1, 2},           // empty text
        {R"({"kind":2.5,"marked":2.5})", 1, 2},         // a fraction
        {R"({"kind":null,"marked":null})", 1, 2},       // null
        {R"({"kind":true,"marked":[1]})", 1, 2},        // other tokens
        {R"({"kind":4294967297,"marked":-1})", 1, -1},  // wrapped to 32 bits
    };
    for (const auto& row : rows) {
        const auto e = LJson::FromJson<Enums>(row.json);
        EXPECT_EQ(static_cast<int>(e.kind), row.kind) << row.json;
        EXPECT_EQ(static_cast<int>(e.marked), row.marked) << row.json;
    }
}

TEST(LJson, NullAndEmptyTexts)
{
    Unit u;
    u.note = std::nullopt;
    EXPECT_EQ(LJson::ToJson(u), "{}");
    u.note = "";
    EXPECT_EQ(LJson::ToJson(u), R"({"note":""})");
    EXPECT_EQ(LJson::FromJson<Unit>(R"({"note":""})").note, std::optional<std::string>(""));
    EXPECT_EQ(LJson::FromJson<Unit>(R"({"note":null})").note, std::nullopt);
    // An explicit null empties the string, while a missing member would have kept the constructed
    // "tank".
    const auto c = LJson::FromJson<Constructed>(R"({"id":null})");
    EXPECT_EQ(c.id, "");

    EXPECT_EQ(LJson::FromJson<std::shared_ptr<Part>>("null"), nullptr);
    EXPECT_EQ(LJson::FromJson<std::optional<Part>>("null"), std::nullopt);
    // Null is accepted where the target can express absence, as a pointer or an optional can. A
    // record held by value and a plain integer both refuse it, with different error types.
    EXPECT_THROW(LJson::FromJson<Part>("null"), OstrelLib::NullReferenceError);
    EXPECT_THROW(LJson::FromJson<int32_t>("null"), OstrelLib::FormatError);
    // At the top level a null pointer is written as null; as a member of a record it is left out.
    EXPECT_EQ(LJson::ToJson(std::shared_ptr<Part>()), "null");
}

TEST(LJson, MisfitsAndMalformedTextFailWithFormatError)
{
    // The first rows are well-formed JSON with a value that doesn't fit its member: 3000000000 is
    // above the int32_t limit of 2147483647, 200 is above the 127 of int8_t, and a negative number
    // can't go into an unsigned member. The later ones include a missing brace, an empty text,
    // trailing text and an array where a record is wanted.
    const char* bad[] = {
        R"({"hp":"5"})",
        R"({"hp":2.5})",
        R"({"hp":3000000000})",
        R"({"tiny":200})",
        R"({"mask":-1})",
        R"({"slots":{}})",
        R"({"parts":[1]})",
        R"({"names":{"x":"a"}})",
        R"({"elite":1})",
        R"({"hp":1)",
        "",
        R"({"hp":1} x)",
        R"([1,2])",
    };
    for (const char* json : bad)
        EXPECT_THROW(LJson::FromJson<Unit>(json), OstrelLib::FormatError) << json;
    try {
        LJson::FromJson<Unit>(R"({"parts":[{},{"level":"x"}]})");
        // FAIL() leaves the test at once, so reading that succeeds can't pass unnoticed. The
        // expected path counts list elements from zero, which makes the second part parts[1].
        FAIL();
    } catch (const OstrelLib::FormatError& e) {
        EXPECT_STREQ(e.what(), "$.parts[1].level: expected an integer, found a string");
    }
    // Nesting deeper than 64 levels is refused rather than recursing without bound.
    EXPECT_THROW(LJson::Parse(std::string(100, '[') + std::string(100, ']')), OstrelLib::FormatError);
    // Malformed UTF-8 reads as U+FFFD.
    EXPECT_EQ(LJson::FromJson<std::string>("\"a\xFF\""), "a\xEF\xBF\xBD");
}

TEST(LJson, DerivedRecordsWriteTheBaseMembersFirst)
{
    Hero h;
    // Set before name on purpose of the check: the order in the text comes from the member lists,
    // base first, and not from the order of assignment.
    h.active = true;
    h.name = "n";
    EXPECT_EQ(LJson::ToJson(h), R"({"name":"n","active":true})");
    EXPECT_EQ(LJson::FromJson<Hero>(R"({"level":2,"active":true})").level, 2);
}

TEST(LJson, FixedPointTravelsAsItsRawValue)
{
    Moving m;
    EXPECT_EQ(LJson::ToJson(m), "{}");
    m.speed = OstrelLib::fixfloat::FromValue(6553);
    // The lowest raw angle makes the round trip unchanged; 40000 lies outside the raw range and is
    // refused instead of being wrapped round to another angle.
    m.dir = OstrelLib::fixangle::FromValue(-32768);
    EXPECT_EQ(LJson::ToJson(m), R"({"speed":6553,"dir":-32768})");
    EXPECT_EQ(LJson::DeepCopy(m).speed.RawValue(), 6553);
    EXPECT_EQ(LJson::DeepCopy(m).dir.RawValue(), -32768);
    EXPECT_THROW(LJson::FromJson<Moving>(R"({"dir":40000})"), OstrelLib::FormatError);
}

TEST(LJson, PrettyIndentsByTwoSpaces)
{
    Unit u;
    u.hp = 1;
    u.slots = {1, 2};
    // An empty object stays {} on one line even in indented output.
    u.extra = std::make_shared<Part>();
    u.counts = {{"a", 1}};
    EXPECT_EQ(LJson::ToJson(u, true), "{\n"
                                      "  \"hp\": 1,\n"
                                      "  \"extra\": {},\n"
                                      "  \"slots\": [\n"
                                      "    1,\n"
                                      "    2\n"
                                      "  ],\n"
                                      "  \"counts\": {\n"
                                      "    \"a\": 1\n"
                                      "  }\n"
                                      "}");
}

// The message of the FormatError that reading `json` as T throws; empty when it throws none.
template <class T> std::string StrictError(const char* json)
{
    // Only FormatError is caught, so an exception of another type leaves the helper and fails the
    // calling test.
    try {
        (void)LJson::FromJson<T>(json, false, OstrelLib::LJsonRead::Strict);
    } catch (const OstrelLib::FormatError& e) {
        return e.what();
    }
    return {};
}

TEST(LJson, StrictReadingNamesUnknownMembersAndEnumTexts)
{
    // A name close to a known one gets a suggestion, as "levle" does for "level"; with nothing
    // close, as for "zzzzzz", the message lists the valid names. For a duplicate, the position is
    // that of the closing quote of the second name: in the one-line case that quote is at offset
    // 11, which is column 12 because columns count from one.
    const struct
    {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"hp":1,"hpp":2})", R"($.hpp: unknown member (did you mean "hp"?))"},
        {R"({"Hp":1})", R"($.Hp: unknown member (did you mean "hp"?))"},
        {R"({"parts":[{},{"levle":1}]})", R"($.parts[1].levle: unknown member (did you mean "level"?))"},
        {R"({"part":{"zzzzzz":1}})", "$.part.zzzzzz: unknown member (one of: level, name)"},
        {R"({"kind":"Fo"})", R"($.kind: "Fo" names no member of Kind (did you mean "Foo"?))"},
        {R"({"kind":"Qux"})", R"($.kind: "Qux" names no member of Kind (one of: Foo, Bar, Baz))"},
        {R"({"kind":2.5})",
         "$.kind: expected a member name of Kind or an integer, found a number with a fraction or exponent"},
        {R"({"kind":null})", "$.kind: expected a member name of Kind or an integer, found null"},
        // What the lenient rule reads strict reading reads the same.
        {R"({"kind":"Bar, Baz","counts":{"any":1},"names":{"7":"x"}})", ""},
        {R"({"kind":3})", ""},
        // A member given twice, at any depth; a byte order mark before the document.
        {R"({"hp":1,"hp":2})", R"(duplicate member "hp" at line 1, column 12 (offset 11))"},
        {"{\"parts\":[{\"level\":1,\n\"level\":2}]}",
         R"(duplicate member "level" at line 2, column 7 (offset 28))"},
        {"\xEF\xBB\xBF{\"hp\":1}", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrictError<Unit>(c.json), c.message) << c.json;
        // The text with a byte order mark is checked under strict reading alone.
        if (std::string_view(c.json).starts_with("\xEF"))
            continue;
        EXPECT_NO_THROW(LJson::FromJson<Unit>(c.json)) << c.json;  // the lenient rule ignores them
    }
    EXPECT_EQ(LJson::FromJson<Unit>(R"({"kind":"Bar, Baz"})", false, OstrelLib::LJsonRead::Strict).kind,
              static_cast<Kind>(6));

    // Members go by their symbols when a map is in use.
    SymbolMapScope scope(OstrelLib::LJsonSymbolMap{{"hp", "h"}});
    // The map is installed after the loop because the messages above expect the long names. With
    // it, the suggestion for "hp" is the symbol "h".
    EXPECT_EQ(StrictError<Unit>(R"({"h":1})"), "");
    EXPECT_EQ(StrictError<Unit>(R"({"hp":1})"), R"($.hp: unknown member (did you mean "h"?))");
}

TEST(LJson, ParseNamesWhereTheTextGoesWrong)
{
    // Offsets count bytes from zero across lines, while lines and columns start at one. Text that
    // ends too early is reported just past its last character: seven characters give offset 7 and
    // column 8.
    const struct
    {
        std::string json;
        const char* message;  // the start of the message
    } cases[] = {
        {R"({"hp":1} x)", "extra text after the JSON document at line 1, column 10 (offset 9)"},
        {"{\"hp\":1}\n\n{}", "extra text after the JSON document at line 3, column 1 (offset 10)"},
        {"{\"hp\":1,\n \"id\": }", "malformed JSON at line 2, column 8 (offset 16): "},
        {"{\"hp\":1", "malformed JSON at line 1, column 8 (offset 7): "},
        {"", "no JSON document: the text is empty"},
        {" \n\t", "no JSON document: the text is empty"},
    };
    for (const auto& c : cases) {
        try {
            (void)LJson::Parse(c.json);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const OstrelLib::FormatError& e) {
            // rfind with start position 0 can match only at the front, which makes this a prefix
            // test; the parser's own detail after the colon isn't compared.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.json << ": " << e.what();
        }
    }
    EXPECT_TRUE(LJson::Parse(" {\"hp\":1} \n").is_object());  // blanks around the document
}

}  // namespace
