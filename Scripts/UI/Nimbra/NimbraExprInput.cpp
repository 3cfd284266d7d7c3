#include "Scripts/UI/Nimbra/NimbraExprInput.h"

#include "Externals/OstrelLib/LUtf.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <fmt/format.h>

#include <algorithm>

namespace Nimbra {

const std::array<Token, NimbraExprInput::TokenMapCount>& NimbraExprInput::TokenMap()
{
    static const std::array<Token, TokenMapCount> map = [] {
        std::array<Token, TokenMapCount> m{};
        m.fill(Token::Literal);
        m['\0'] = Token::Eof;
        m['{'] = Token::BraceOpen;
        m['}'] = Token::BraceClose;
        m[':'] = Token::Colon;
        m[','] = Token::Comma;
        m['('] = Token::ParenOpen;
        m[')'] = Token::ParenClose;
        m['+'] = Token::BinOp_Add;
        m['-'] = Token::BinOp_Sub;
        m['*'] = Token::BinOp_Mul;
        m['/'] = Token::BinOp_Div;
        m['='] = Token::BinOp_Equal;
        m['!'] = Token::BinOp_NotEqual;
        m['<'] = Token::BinOp_Less;
        m['>'] = Token::BinOp_Greater;
        m['&'] = Token::BinOp_And;
        m['|'] = Token::BinOp_Or;
        return m;
    }();
    return map;
}

bool NimbraExprInput::IsTokenChar(char ch)
{
    switch (ch) {
    case '{':
    case '}':
    case '(':
    case ')':
    case ':':
    case ',':
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '!':
    case '<':
    case '>':
    case '&':
    case '|':
    case '"':
    case EofChar:
        return true;
    default:
        return false;
    }
}

NimbraExprInput::NimbraExprInput(std::string_view text) : mStr(text)
{
    mStr.push_back(EofChar);
    if (!text.empty() && text.front() == '=') {
        mBraceDepth = 1;
        mPos = 0;
    }
    Consume();
}

int32_t NimbraExprInput::Column() const
{
    const auto before = std::string_view(mStr).substr(0, static_cast<std::size_t>(std::max(mPos, 0)));
    return 1 + static_cast<int32_t>(OstrelLib::LUtf::ToUtf32(before).size());
}

void NimbraExprInput::Consume()
{
    const int32_t last = static_cast<int32_t>(mStr.size()) - 1;
    if (mPos < last)
        ++mPos;
    char ch = Char();
    if (mBraceDepth <= 0) {
        mToken = ch == '{' ? Token::BraceOpen : ch == EofChar ? Token::Eof : Token::Literal;
        return;
    }
    while (ch == '\t' || ch == '\n' || ch == ' ')
        ch = mStr[static_cast<std::size_t>(++mPos)];
    mToken = ReadToken(ch);
}

Token NimbraExprInput::ReadToken(char ch)
{
    const auto code = static_cast<unsigned char>(ch);
    if (code >= TokenMapCount)
        return Token::Literal;
    const Token token = TokenMap()[code];
    const bool nextIsEqual = mStr[static_cast<std::size_t>(mPos) + (ch == EofChar ? 0 : 1)] == '=';
    switch (ch) {
    case '=':
        if (nextIsEqual)
            ++mPos;
        return Token::BinOp_Equal;
    case '!':
        if (nextIsEqual) {
            ++mPos;
            return Token::BinOp_NotEqual;
        }
        return Token::UnaryOp_Not;
    case '<':
        if (nextIsEqual) {
            ++mPos;
            return Token::BinOp_LessEqual;
        }
        return Token::BinOp_Less;
    case '>':
        if (nextIsEqual) {
            ++mPos;
            return Token::BinOp_GreaterEqual;
        }
        return Token::BinOp_Greater;
    default:
        return token;
    }
}

std::string NimbraExprInput::Describe() const
{
    if (mToken == Token::Eof)
        return Char() == EofChar && mPos == static_cast<int32_t>(mStr.size()) - 1 ? "end of text"
                                                                                  : "a NUL character";
    return fmt::format("'{}'", Char());
}

void NimbraExprInput::Fail(const std::string& reason) const
{
    throw NimbraParseError(std::string(Text()), Column(), reason);
}

void NimbraExprInput::Expect(Token token)
{
    if (mToken == token) {
        Consume();
        return;
    }
    const char* wanted = token == Token::BraceClose   ? "'}'"
                         : token == Token::ParenClose ? "')'"
                                                      : "another token";
    Fail(fmt::format("expected {} but found {}", wanted, Describe()));
}

std::optional<std::string> NimbraExprInput::ReadString()
{
    if (mToken != Token::Literal)
        return std::nullopt;
    const auto start = static_cast<std::size_t>(mPos);
    if (mBraceDepth <= 0) {
        std::size_t end = start;
        while (mStr[end] != '{' && mStr[end] != EofChar)
            ++end;
        mPos = static_cast<int32_t>(end);
        mToken = ReadToken(mStr[end]);
        return mStr.substr(start, end - start);
    }
    if (Char() == '"')
        return ReadQuoteString();
    std::size_t end = start;
    while (!IsTokenChar(mStr[end]))
        ++end;
    std::size_t cut = end;
    while (cut > start && (mStr[cut - 1] == '\t' || mStr[cut - 1] == '\n' || mStr[cut - 1] == ' '))
        --cut;
    mPos = static_cast<int32_t>(end);
    mToken = ReadToken(mStr[end]);
    return mStr.substr(start, cut - start);
}

std::string NimbraExprInput::ReadQuoteString()
{
    const auto start = static_cast<std::size_t>(mPos) + 1;
    const std::size_t close = mStr.find('"', start);
    if (close == std::string::npos || close >= mStr.size() - 1)
        Fail("missing closing quote");
    mPos = static_cast<int32_t>(close);
    Consume();
    return mStr.substr(start, close - start);
}

}  // namespace Nimbra
