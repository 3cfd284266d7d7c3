// The meaning of binding expressions against a data node over an empty string table: arithmetic,
// conversions, comparisons, short-circuits, the call shapes of published callables, formats and apply.
#include "Scripts/UI/Nimbra/NimbraExprEvaluator.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Nimbra;

// Each test publishes values on a data node, evaluates binding texts through Eval or Text, and
// compares the value or its text form. The node stands over a small string table, so a name not
// set on the node falls through to the table, which answers an unknown id with an empty text. The
// constructor ties context, table and node together before a test body runs, and all evaluations
// of one test share that context. The two tests at the end do without the fixture: one calls the
// conversion functions directly, the other fills placeholders in plain strings.
class NimbraEvaluatorTest : public ::testing::Test
{
protected:
    NimbraEvaluatorTest()
    {
        auto dictionary = std::make_shared<OstrelLib::LStringTable::Dictionary>();
        dictionary->insert({"Greet", "Hello {name}"});
        // The entry names itself, so its expansion can end only at a limit. The {Loop} case below
        // pins that limit: a fixed number of rounds, then the innermost {Loop} stays as text.
        dictionary->insert({"Loop", "<{Loop}>"});
        table = std::make_shared<OstrelLib::LStringTable>(dictionary);
        data = std::make_shared<NimbraModel::Datayard>(
            context, std::make_shared<NimbraModel::StringTableDatayard>(context, table));
        // Makes the node the place where names are looked up. It has to run before the first Eval,
        // and it also drops local names, as LocalNamesHideOnlyWhileNotNone checks.
        context->StartEvaluate(data, nullptr);
    }
    NimbraValue Eval(const std::string& text) { return NimbraExpr::Parse(text).Evaluate(*context); }
    std::string Text(const std::string& text) { return NimbraExpr::ToString(Eval(text)); }

    std::shared_ptr<NimbraContext> context = std::make_shared<NimbraContext>();
    std::shared_ptr<OstrelLib::LStringTable> table;
    std::shared_ptr<NimbraModel::Datayard> data;
};

TEST_F(NimbraEvaluatorTest, ExpressionsYieldTheirValues)
{
    data->Set("Name", "abc");
    data->Set("Win", true);
    data->Set("Lose", false);
    data->Set("Gold", 1234567);
    data->Set("Rate", 0.125f);
    // Differs from "Name" only in case, and both keep their own value: {Name:Open} reads "abc"
    // while the placeholder in Greet reads "Bo".
    data->Set("name", "Bo");
    data->Set("T", "Hi {name}, {}");
    data->Set("Open", "a{b");
    // Nothing sets x, so the string table answers the placeholder with an empty text and
    // {@apply:{X}} gives "" instead of keeping the braces.
    data->Set("X", "{x}");
    struct Case
    {
        std::string text;
        NimbraValue value;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. An empty text counts as
    // 0 in a sum, which makes {Missing}+1 equal 1. PCT1 scales by 100 without adding a sign, so
    // 0.125 reads "12.5". An @if without an else part gives none, and with the condition alone it
    // gives the condition's value.
    const std::vector<Case> cases = {
        {"=1+2", 3.0f},
        {"=7/2", 3.5f},
        {"=1/3", 1.0f / 3},
        {"=2*-3", -6.0f},
        {"=\"1,000\" + 0.5", 1000.5f},
        {"{@round:2.5}", 2},
        {"{@round:3.5}", 4},
        {"{@ceiling:2.1}", 3},
        {"{@floor:-2.1}", -3},
        {"{@abs:-4}", 4.0f},
        {"{@clamp:7,0,5}", 5.0f},
        {"{@clamp:-1,0,5}", 0.0f},
        {"{@rand:4,4}", 4},
        {"={Missing}+1", 1.0f},
        {"{Missing}", ""},
        {"{@if:{Win},Victory,Defeat}", "Victory"},
        {"{@if:{Lose},Victory,Defeat}", "Defeat"},
        {"{@if:{Lose},Victory}", NimbraValue()},
        {"{@if:{Win}}", true},
        {"{@expr}", NimbraValue()},
        {"{@expr:{Name}}", "abc"},
        {"{@null:{Name}}", NimbraValue()},
        {"{@const}", NimbraValue()},
        {"x{@null}y", "xy"},
        {"={Flag}==true", false},
        {"{Gold:N}", "1,234,567"},
        {"{Rate:PCT1}", "12.5"},
        {"{Name:Open}", "abc"},
        {"{Greet}", "Hello Bo"},
        {"{Loop}", "<<<<<<<<<{Loop}>>>>>>>>>"},
        {"{@apply:{T}}", "Hi Bo, {}"},
        {"{@apply:{Open}}", "a{b"},
        {"{@apply:{X}}", ""},
        {"=1<2", true},
        {"=2<=2", true},
        {"=3>4", false},
        {"={Name}=abc", true},
        {"={Name}!=abc", false},
    };
    for (const auto& [text, value] : cases) {
        const NimbraValue got = Eval(text);
        // Compares the stored values rather than calling NimbraExpr::Equals, which works on texts
        // and finds two nones unequal, so the cases that expect none could not pass with it.
        EXPECT_EQ(got.Value(), value.Value()) << text << " gave " << NimbraExpr::ToDisplayString(got);
    }
}

TEST_F(NimbraEvaluatorTest, TextFormsAndComparisons)
{
    data->Set("Flag", true);
    EXPECT_EQ(Text("=1+2"), "3");
    EXPECT_EQ(Text("=7/2"), "3.5");
    EXPECT_EQ(Text("=1/3"), "0.33333334");
    EXPECT_EQ(Text("=1/0"), "Infinity");
    EXPECT_EQ(Text("={Flag}"), "True");
    // Equality works on text forms, and the integer, the float and the string all read as "0", so
    // each of them equals the constant.
    for (const NimbraValue& zero : {NimbraValue(0), NimbraValue(0.0f), NimbraValue("0")}) {
        data->Set("Count", zero);
        EXPECT_EQ(Eval("={Count}==0").Value(), NimbraValue(true).Value()) << NimbraExpr::ToString(zero);
    }
    // Blanks around the 0 and the case of "false" do not matter here.
    for (const char* falseText : {"", " 0 ", "false", "FALSE", "False"}) {
        data->Set("Text", falseText);
        EXPECT_EQ(Eval("=!{Text}").Value(), NimbraValue(true).Value()) << falseText;
    }
    // Truth is judged on the text and not on its number: "0.0" would read as zero, yet it counts
    // as true because it is not the text "0".
    for (const char* trueText : {"0.0", "no", "off"}) {
        data->Set("Text", trueText);
        EXPECT_EQ(Eval("=!{Text}").Value(), NimbraValue(false).Value()) << trueText;
    }
    // A stored none hides the string table's empty answer; none equals nothing.
    data->Set("a", NimbraValue());
    data->Set("b", NimbraValue());
    EXPECT_EQ(Eval("={a}!={b}").Value(), NimbraValue(true).Value());
    EXPECT_EQ(Eval("={a}=={b}").Value(), NimbraValue(false).Value());
}

TEST_F(NimbraEvaluatorTest, BadValuesRaiseConversionAndArgumentErrors)
{
    data->Set("Name", "abc");
    data->Set("Texture", NimbraValue::Object(std::string("tex"), "Texture(UI/Icon)"));
    // A valid float, but beyond the int32 maximum of 2147483647, so @rand cannot take it as a
    // whole number.
    data->Set("Big", 3.0e10f);
    EXPECT_THROW(Eval("={Name}+1"), NimbraConversionError);
    EXPECT_THROW(Eval("={Name}<1"), NimbraConversionError);
    EXPECT_THROW(Eval("{@round:{Name}}"), NimbraConversionError);
    EXPECT_THROW(Eval("=!{Texture}"), NimbraConversionError);
    EXPECT_THROW(Eval("{@rand:{Big},1}"), NimbraConversionError);
    // The constant arrives as the text "1.5", and a text must spell a whole number. A float value
    // is treated differently: ToInteger(2.5f) gives 2, as ConversionTable shows.
    EXPECT_THROW(Eval("{@rand:1.5,2}"), NimbraConversionError);
    // The text parses, giving a not() without an operand, so the error comes from evaluation and
    // is not a NimbraParseError.
    EXPECT_THROW(Eval("=!"), NimbraEvalError);
    EXPECT_THROW(Eval("{@add:1}"), NimbraEvalError);
    // Equality compares texts and never raises; objects read as their text form.
    EXPECT_EQ(Eval("={Name}==1").Value(), NimbraValue(false).Value());
    EXPECT_EQ(Text("{Texture}"), "Texture(UI/Icon)");
    // That this expression throws is asserted above; the block is there to read the message.
    try {
        Eval("={Name}+1");
    } catch (const NimbraConversionError& e) {
        EXPECT_STREQ(e.what(), "cannot read 'abc' as a number");
    }
}

TEST_F(NimbraEvaluatorTest, OnlyTheNeededOperandsAreEvaluated)
{
    std::vector<std::string> calls;
    // Publishes a callable that records its name when a lookup calls it, so the log shows which
    // operands were evaluated and in what order. Name and result are captured by value because
    // they end with the probe call. The log is captured by reference, so these callables must not
    // run after the test body.
    auto probe = [&](const char* name, NimbraValue result) {
        data->Set(name, NimbraValue::Function([&calls, name, result]() -> NimbraValue {
                      calls.push_back(name);
                      return result;
                  }));
    };
    probe("T", true);
    probe("F", false);
    probe("A", "a");
    probe("B", "b");
    // An or stops at a true left side and an and at a false one. The @if evaluates its condition
    // and then the chosen branch, and @null evaluates nothing.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"={T}|{A}", {"T"}},      {"={F}|{A}", {"F", "A"}},          {"={F}&{A}", {"F"}},
        {"={T}&{A}", {"T", "A"}}, {"{@if:{T},{A},{B}}", {"T", "A"}}, {"{@if:{F},{A},{B}}", {"F", "B"}},
        {"{@null:{A}}", {}},
    };
    for (const auto& [text, expected] : cases) {
        calls.clear();
        Eval(text);
        EXPECT_EQ(calls, expected) << text;
    }
}

TEST_F(NimbraEvaluatorTest, CallablesAreCalledInTheirShapes)
{
    std::vector<std::string> calls;
    data->Set("OnClose", NimbraValue::Function([&] { calls.push_back("OnClose"); }));
    // A missing argument takes its type's default: an empty text here, 0 for the numbers of
    // PlayAnim and Sum, false for a bool. Arguments beyond the parameters are dropped.
    data->Set("Select", NimbraValue::Function([&](const std::string& s) { calls.push_back("Select " + s); }));
    data->Set("Pick", NimbraValue::Function(
                          [&](NimbraValue v) { calls.push_back("Pick " + NimbraExpr::ToDisplayString(v)); }));
    data->Set("PlayAnim", NimbraValue::Function([&](std::string clip, float speed, float delay) {
                  calls.push_back(clip + " " + NimbraExpr::ToString(speed) + " " +
                                  NimbraExpr::ToString(delay));
              }));
    data->Set("Sum", NimbraValue::Function([](int32_t a, int32_t b) { return a + b; }));
    // Receives its arguments as one list. A bare {Count} still hands over one element, hence the
    // expected 1 and not 0.
    data->Set("Count", NimbraValue::Function(
                           [](std::vector<NimbraValue> all) { return static_cast<int32_t>(all.size()); }));
    data->Set("Flagged", NimbraValue::Function([&](bool on, std::string name) {
                  calls.push_back(std::string(on ? "on " : "off ") + "[" + name + "]");
              }));
    // An expected value of none marks a call whose result must be the callable itself, as for
    // PlayAnim and Flagged. OnClose, Select and Pick return nothing either, but give an empty
    // text.
    const std::vector<std::tuple<std::string, NimbraValue, std::vector<std::string>>> cases = {
        {"{OnClose}", "", {"OnClose"}},
        {"{Select:abc}", "", {"Select abc"}},
        {"{Select}", "", {"Select "}},
        {"{Pick:{@round:2.5}}", "", {"Pick 2"}},
        {"{Select:N}", "0", {}},  // a format name formats the callable instead of calling it
        {"{PlayAnim:Open,1.5,0}", NimbraValue(), {"Open 1.5 0"}},
        {"{PlayAnim:Open}", NimbraValue(), {"Open 0 0"}},
        {"{PlayAnim}", NimbraValue(), {" 0 0"}},
        {"{PlayAnim:Open,1,2,3,4}", NimbraValue(), {"Open 1 2"}},
        {"{Sum:2,3}", 5, {}},
        {"{Sum:2}", 2, {}},
        {"{Count:x,y,z}", 3, {}},  // "a" would name the format A
        {"{Count}", 1, {}},
        {"{Flagged:1}", NimbraValue(), {"on []"}},
    };
    for (const auto& [text, result, expected] : cases) {
        calls.clear();
        const NimbraValue got = Eval(text);
        EXPECT_EQ(calls, expected) << text;
        if (result.IsNone())
            EXPECT_NE(got.AsCallable(), nullptr) << text << ": a call without result yields the callable";
        else
            EXPECT_EQ(got.Value(), result.Value()) << text << " gave " << NimbraExpr::ToDisplayString(got);
    }
    // The last case left its entry in the log, so it must be emptied before the check that nothing
    // was called.
    calls.clear();
    // With the bypass on, a lookup hands back the callable without running it.
    context->SetBypassCallExpr(true);
    EXPECT_NE(Eval("{OnClose}").AsCallable(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NimbraEvaluatorTest, LocalNamesHideOnlyWhileNotNone)
{
    data->Set("Arg0", "published");
    context->AddLocalLookup("Arg0", "local");
    EXPECT_EQ(Text("{Arg0}"), "local");
    // Storing none under a local name uncovers the published value again, so none cannot serve as
    // a local override.
    context->AddLocalLookup("Arg0", NimbraValue());
    EXPECT_EQ(Text("{Arg0}"), "published");
    context->StartEvaluate(data, nullptr);
    // Arg1 is not published on the node, so once the local name is gone the lookup ends at the
    // string table's empty text.
    context->AddLocalLookup("Arg1", 7);
    context->StartEvaluate(data, nullptr);
    EXPECT_EQ(Text("{Arg1}"), "") << "StartEvaluate clears the local names";
}

TEST(NimbraConversionTest, ConversionTable)
{
    struct Case
    {
        NimbraValue value;
        bool toBool;
        std::optional<float> number;
        std::string text;
    };
    // Blanks around a number are ignored when it is read but kept in the text form. Commas are
    // accepted between digits of the whole part: "1,234.5" is 1234.5, while ",5" and "1.5,0" give
    // no number. A text that is no number can still be true. An enum reads as its number or as its
    // name, depending on the conversion.
    const std::vector<Case> cases = {
        {NimbraValue(), false, std::nullopt, ""},
        {"", false, std::nullopt, ""},
        {" 12 ", true, 12.0f, " 12 "},
        {"1,234.5", true, 1234.5f, "1,234.5"},
        {"-2.5e2", true, -250.0f, "-2.5e2"},
        {",5", true, std::nullopt, ",5"},
        {"1.5,0", true, std::nullopt, "1.5,0"},
        {true, true, 1.0f, "True"},
        {false, false, 0.0f, "False"},
        {-3, true, -3.0f, "-3"},
        {0, false, 0.0f, "0"},
        {0.5f, true, 0.5f, "0.5"},
        {1e20f, true, 1e20f, "1e+20"},
        {int64_t{5000000000}, true, 5e9f, "5000000000"},
        {NimbraEnum{"US", 1}, true, 1.0f, "US"},
        {NimbraEnum{"None", 0}, false, 0.0f, "None"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NimbraExpr::ToBool(c.value), c.toBool) << c.text;
        EXPECT_EQ(NimbraExpr::ToNumberOrNull(c.value), c.number) << c.text;
        EXPECT_EQ(NimbraExpr::ToString(c.value), c.text);
    }
    EXPECT_EQ(NimbraExpr::ToDisplayString(NimbraValue()), "(null)");
    EXPECT_EQ(NimbraExpr::ToDisplayString(NimbraValue::Function([] {})), "<Function>");
    EXPECT_EQ(NimbraExpr::ToInteger(" -12 "), -12);
    EXPECT_EQ(NimbraExpr::ToInteger(2.5f), 2);
    EXPECT_EQ(NimbraExpr::ToInteger(""), 0);
    EXPECT_THROW(NimbraExpr::ToInteger("1.5"), NimbraConversionError);
    // 5000000000 does not fit into an int32, and the conversion raises an error instead of
    // wrapping.
    EXPECT_THROW(NimbraExpr::ToInteger(int64_t{5000000000}), NimbraConversionError);
    EXPECT_THROW(NimbraExpr::ToNumber(NimbraValue::Function([] {})), NimbraConversionError);
    EXPECT_TRUE(NimbraExpr::Equals(0, "0"));
    // The text form of true is "True", and the comparison respects case.
    EXPECT_FALSE(NimbraExpr::Equals(true, "true"));
    EXPECT_FALSE(NimbraExpr::Equals(NimbraValue(), NimbraValue()));
}

TEST(NimbraApplyParamTest, PlaceholdersComeFromTheSource)
{
    auto context = std::make_shared<NimbraContext>();
    // This node has no parent, so an unknown name yields none and its placeholder stays in the
    // text. Under the fixture's node the string table would answer with an empty text instead.
    NimbraModel::Datayard source(context, nullptr);
    source.Set("name", "Bo");
    source.Set("n", 3);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Hi {name}, {}", "Hi Bo, {}"},
        {"a{b", "a{b"},
        {"{name}", "Bo"},
        {"{none}!", "{none}!"},
        {"{n}{n}", "33"},
        {"x{name}y{", "xBoy{"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NimbraExprEvaluator::ApplyParam(text, &source), expected) << text;
    // Without a source the text comes back unchanged.
    EXPECT_EQ(NimbraExprEvaluator::ApplyParam("{name}", nullptr), "{name}");
}

}  // namespace
