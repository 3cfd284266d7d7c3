// The tokenizer of binding texts. A text is a template (literal text with `{...}` holes) or, when it
// begins with '=', an expression. Outside braces only '{' is special; inside braces (and in an
// expression) the operators, parentheses, ':' and ',' are tokens, blanks between them are skipped and
// a double quote starts a quoted literal. The tokenizer works in place on the text with one token of
// look-ahead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Nimbra {

// The kinds of token. The binary operators are the run 8 to 19, in the order of the operator tables.
// (The end token is `Eof`: the C library reserves the name EOF for a macro.)
enum class Token : int32_t
{
    Literal = 0,
    BraceOpen = 1,
    BraceClose = 2,
    Eof = 3,
    Colon = 4,
    Comma = 5,
    ParenOpen = 6,
    ParenClose = 7,
    BinOp_Add = 8,
    BinOp_Sub = 9,
    BinOp_Mul = 10,
    BinOp_Div = 11,
    BinOp_Equal = 12,
    BinOp_NotEqual = 13,
    BinOp_Less = 14,
    BinOp_LessEqual = 15,
    BinOp_Greater = 16,
    BinOp_GreaterEqual = 17,
    BinOp_And = 18,
    BinOp_Or = 19,
    UnaryOp_Not = 20,
};

class NimbraExprInput
{
public:
    // The end mark appended to every text.
    static constexpr char EofChar = '\0';
    static constexpr int32_t TokenMapCount = 128;

    // The token of each ASCII character before two-character operators are looked at.
    static const std::array<Token, TokenMapCount>& TokenMap();
    // True for the characters that end an unquoted literal inside braces.
    static bool IsTokenChar(char ch);

    // Reads the first token. A text beginning with '=' is an expression: the '=' is skipped.
    explicit NimbraExprInput(std::string_view text);

    Token Peek() const { return mToken; }
    char Char() const { return mStr[static_cast<std::size_t>(mPos)]; }
    int32_t Pos() const { return mPos; }
    // The text being read (without its end mark).
    std::string_view Text() const { return std::string_view(mStr).substr(0, mStr.size() - 1); }
    // 1-based column of the current character, counted in characters.
    int32_t Column() const;

    // Moves to the next token.
    void Consume();
    // The token of `ch` at the current position; a two-character operator moves onto its second
    // character.
    Token ReadToken(char ch);
    // Consumes `token`, or raises a parse error naming it.
    void Expect(Token token);
    bool CheckConsumeAll() const { return mToken == Token::Eof; }
    // The text of the current literal (none when the current token is not one), moving past it.
    std::optional<std::string> ReadString();
    // The quoted literal at the current double quote; a missing closing quote is a parse error.
    std::string ReadQuoteString();
    void IndentBrace(int32_t delta) { mBraceDepth += delta; }
    int32_t BraceDepth() const { return mBraceDepth; }

    // Raises a parse error at the current position.
    [[noreturn]] void Fail(const std::string& reason) const;
    // How the current token reads in a message: "'}'", "end of text".
    std::string Describe() const;

private:
    std::string mStr;
    int32_t mPos = -1;
    Token mToken = Token::Eof;
    int32_t mBraceDepth = 0;
};

}  // namespace Nimbra
