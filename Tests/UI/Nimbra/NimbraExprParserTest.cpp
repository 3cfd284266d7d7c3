// The grammar of binding texts: each text against the tree it gives (written as name(arguments), a
// constant in double quotes) or the parse error it raises.
#include "Scripts/UI/Nimbra/NimbraExprParser.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"
#include "Scripts/UI/Nimbra/NimbraExprEvaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Nimbra::NimbraExpr;
using Nimbra::NimbraParseError;

// Texts go through NimbraExpr::Parse and the resulting tree is checked in its printed form, so a
// change in precedence, grouping or function naming shows up as a different string. Bad texts are
// checked by the text, reason and column that the exception carries. The remaining tests pin the
// nesting limit, the sharing of trees through ParserCache, and the tables that link operator
// tokens to evaluator functions.
struct ParseCase
{
    std::string text;
    std::string tree;  // empty: no expression
};

TEST(NimbraExprParserTest, TextsGiveTheirTrees)
{
    // Text without a leading "=" is literal apart from its {lookups}; with it, the rest is an
    // expression. Equal operators group to the left, so 8-4-2 means (8-4)-2 = 2, while 8-(4-2)
    // keeps its brackets and means 6. There is no && operator: it reads as two & with an empty
    // operand between them. Function names are lowered, so @IF gives if. The raw strings need the
    // x delimiter because a tree may itself contain a bracket followed by a quote.
    const std::vector<ParseCase> cases = {
        {"", ""},
        {"   ", ""},
        {"Hello", R"x("Hello")x"},
        {" Lv. {Level} ", R"x(concat("Lv. ",lookup("Level")))x"},
        {"{Name}", R"x(lookup("Name"))x"},
        {"x{Name}", R"x(concat("x",lookup("Name")))x"},
        {"a}b(c)", R"x("a}b(c)")x"},
        {"=1+2*3", R"x(add("1",mul("2","3")))x"},
        {"=8-4-2", R"x(sub(sub("8","4"),"2"))x"},
        {"=(8-4)-2", R"x(sub(sub("8","4"),"2"))x"},
        {"=8-(4-2)", R"x(sub("8",sub("4","2")))x"},
        {"=a|b&c", R"x(or("a",and("b","c")))x"},
        {"={a} = {b}", R"x(equal(lookup("a"),lookup("b")))x"},
        {"={a} == {b}", R"x(equal(lookup("a"),lookup("b")))x"},
        {"={a} != {b}", R"x(notequal(lookup("a"),lookup("b")))x"},
        {"=1<2", R"x(less("1","2"))x"},
        {"=1<=2", R"x(lessequal("1","2"))x"},
        {"=1>2", R"x(greater("1","2"))x"},
        {"=1>=2", R"x(greaterequal("1","2"))x"},
        {"=!{a}", R"x(not(lookup("a")))x"},
        {"=!", "not()"},
        {"={a}&&{b}", R"x(and(and(lookup("a"),""),lookup("b")))x"},
        {"= a b + c", R"x(add("a b","c"))x"},
        {"=\"a, b\"", R"x("a, b")x"},
        {"=-5-3", R"x(sub(minus("5"),"3"))x"},
        {"=5--3", R"x(sub("5",minus("3")))x"},
        {"{}", R"x(lookup(""))x"},
        {"{Gold:N0}", R"x(lookup("Gold","N0"))x"},
        {"{{Index}}", R"x(lookup(lookup("Index")))x"},
        {"{PlayAnim:Open, 1.5 ,0}", R"x(lookup("PlayAnim","Open","1.5","0"))x"},
        {"{@IF:{x},1,2}", R"x(if(lookup("x"),"1","2"))x"},
        {"{@If:{x}}", R"x(if(lookup("x")))x"},
        {"a{b}c{d}", R"x(concat("a",lookup("b"),"c",lookup("d")))x"},
        {"=\"x\"\"y\"", R"x(concat("x","y"))x"},
        {"=a\rb", "\"a\rb\""},
    };
    for (const auto& [text, tree] : cases) {
        const NimbraExpr expr = NimbraExpr::Parse(text);
        // An empty text gives an expression that tests false, so the case ends here, before a node
        // is read.
        if (tree.empty()) {
            EXPECT_FALSE(expr) << text;
            continue;
        }
        // Must be an ASSERT: the next line goes through the node, which a failed parse would not
        // supply.
        ASSERT_TRUE(expr) << text;
        EXPECT_EQ(expr.Node()->ToString(), tree) << text;
    }
}

TEST(NimbraExprParserTest, BadTextsNameTheTextAndTheColumn)
{
    // Columns start at 1 and count characters, not bytes: the accented letter takes two bytes, yet
    // the end of its three-character text is column 4. A missing quote is reported where the
    // string opened. The text with a NUL needs explicit lengths, 4 and 57, since a plain literal
    // would be cut at the NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{a", "cannot parse '{a': expected '}' but found end of text at column 3"},
        {"=\"a, b", "cannot parse '=\"a, b': missing closing quote at column 2"},
        {"=-{a}{b}", "cannot parse '=-{a}{b}': unexpected '{' after the end of the expression at column 6"},
        {"{@nosuch}", "cannot parse '{@nosuch}': Function 'nosuch' not found"},
        {"{@}", "cannot parse '{@}': expected a function name after '@' but found '}' at column 3"},
        {"=(1", "cannot parse '=(1': expected ')' but found end of text at column 4"},
        {"=1)", "cannot parse '=1)': unexpected ')' after the end of the expression at column 3"},
        {"\xC3\xA9{a", "cannot parse '\xC3\xA9{a': expected '}' but found end of text at column 4"},
        {std::string("=a\0b", 4),
         std::string("cannot parse '=a\0b': unexpected NUL character at column 3", 57)},
    };
    for (const auto& [text, message] : cases) {
        try {
            NimbraExpr::Parse(text);
            ADD_FAILURE() << text << " parsed";
        } catch (const NimbraParseError& e) {
            // what() in full, even past a NUL of the text.
            EXPECT_EQ("cannot parse '" + e.Text() + "': " + e.Reason(), message);
            // what() is a C string and ends at the first NUL, so it can equal the whole message
            // only when the text has none.
            if (text.find('\0') == std::string::npos) {
                EXPECT_EQ(e.what(), message);
            }
        }
    }
}

TEST(NimbraExprParserTest, DeepNestingIsAParseError)
{
    // Sixty brackets must pass and seventy must fail; where the limit lies between them is left
    // open.
    EXPECT_THROW(NimbraExpr::Parse("=" + std::string(70, '(') + "1" + std::string(70, ')')),
                 NimbraParseError);
    EXPECT_NO_THROW(NimbraExpr::Parse("=" + std::string(60, '(') + "1" + std::string(60, ')')));
}

TEST(NimbraExprParserTest, OneTextSharesOneTreeAndFailuresAreNotCached)
{
    const NimbraExpr a = NimbraExpr::Parse("  {Shared:N}");
    const NimbraExpr b = NimbraExpr::Parse("{Shared:N} ");
    // Compares the nodes themselves, not their printed form: blanks are trimmed before the cache
    // is asked, so both texts find the same tree.
    EXPECT_EQ(a.Node(), b.Node());
    EXPECT_EQ(a.Text(), "{Shared:N}");
    EXPECT_EQ(Nimbra::ParserCache::GetCachedNode("{Shared:N}"), a.Node());
    EXPECT_THROW(NimbraExpr::Parse("{Broken"), NimbraParseError);
    EXPECT_EQ(Nimbra::ParserCache::GetCachedNode("{Broken"), nullptr);
    // Parsing again must raise the error again, since the failed text left nothing in the cache.
    EXPECT_THROW(NimbraExpr::Parse("{Broken"), NimbraParseError);
}

TEST(NimbraExprParserTest, TheOperatorTablesFollowTheTokenOrder)
{
    using Nimbra::Token;
    // A higher number binds tighter, which is why 1+2*3 becomes add("1",mul("2","3")). Tokens that
    // are not binary operators give -1.
    EXPECT_EQ(Nimbra::BinaryOperator::GetPrecedence(Token::BinOp_Mul), 6);
    EXPECT_EQ(Nimbra::BinaryOperator::GetPrecedence(Token::BinOp_Or), 1);
    EXPECT_EQ(Nimbra::BinaryOperator::GetPrecedence(Token::UnaryOp_Not), -1);
    EXPECT_EQ(Nimbra::BinaryOperator::GetPrecedence(Token::Literal), -1);
    // The operator and the named function must run the same evaluator, so >= and @greaterequal
    // cannot drift apart.
    EXPECT_EQ(Nimbra::BinaryOperator::GetEvaluator(Token::BinOp_GreaterEqual),
              Nimbra::NimbraExprEvaluator::FindFunction("greaterequal")->Evaluator);
    // Adding or removing a function changes this count, so the number has to be updated with the
    // table.
    EXPECT_EQ(Nimbra::NimbraExprEvaluator::Functions().size(), 27u);
}

}  // namespace
