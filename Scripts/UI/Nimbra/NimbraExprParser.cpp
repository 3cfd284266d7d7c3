/*
 * Turns a binding text into a tree of function-call nodes and keeps finished trees for reuse by
 * text. OperatorTree climbs operator precedence over operands from Concat, which joins adjacent
 * terms from Term; Term goes back to the expression level for braces and parentheses. Constants,
 * operators, joined terms and lookups all become nodes with an evaluator from the function table,
 * so evaluation needs no syntax. Nodes link to each other by raw pointers into the tree that owns
 * them, and the cache keeps every tree it is given for the rest of the process.
 */
#include "Scripts/UI/Nimbra/NimbraExprParser.h"

#include "Scripts/UI/Nimbra/NimbraExprEvaluator.h"

#include <fmt/format.h>

#include <array>
#include <unordered_map>

namespace Nimbra {

// Walks the sibling chain, so the cost grows with the index. An index past the last argument gives
// null, and a negative one gives the first argument because the loop does not run.
const NimbraExprNode* NimbraExprNode::Arg(int32_t index) const
{
    const NimbraExprNode* node = FirstChild;
    for (int32_t i = 0; i < index && node != nullptr; ++i)
        node = node->NextSibling;
    return node;
}

std::string NimbraExprNode::ToString() const
{
    // Having a Value, not the name "const", is what marks a constant here. Quotes inside the text
    // are not escaped, so the result is meant for reading and cannot always be parsed back.
    if (Value.has_value())
        return fmt::format("\"{}\"", *Value);
    std::string out(Name);
    out += '(';
    for (const NimbraExprNode* arg = FirstChild; arg != nullptr; arg = arg->NextSibling) {
        if (arg != FirstChild)
            out += ',';
        out += arg->ToString();
    }
    out += ')';
    return out;
}

NimbraExprNode& NimbraExprTree::Const(std::string text)
{
    // The tree's deque never moves its elements when it grows at the end, so references and child
    // pointers to earlier nodes stay valid while more are added.
    NimbraExprNode& node = NewNode();
    node.Value = std::move(text);
    // The result is used without a null check: the function table must hold "const", and likewise
    // "concat" for Concat.
    const NimbraFunction* f = NimbraExprEvaluator::FindFunction("const");
    node.Evaluator = f->Evaluator;
    node.Name = f->Name;
    return node;
}

NimbraExprNode& NimbraExprTree::Binary(Token token, NimbraExprNode& lhs, NimbraExprNode& rhs)
{
    NimbraExprNode& node = NewNode();
    node.FirstChild = &lhs;
    // Links the operands into the argument chain, overwriting any sibling lhs had. An operand can
    // therefore belong to one parent only.
    lhs.NextSibling = &rhs;
    node.Evaluator = BinaryOperator::GetEvaluator(token);
    node.Name = BinaryOperator::GetName(token);
    return node;
}

NimbraExprNode& NimbraExprTree::Concat(NimbraExprNode* firstChild)
{
    NimbraExprNode& node = NewNode();
    node.FirstChild = firstChild;
    const NimbraFunction* f = NimbraExprEvaluator::FindFunction("concat");
    node.Evaluator = f->Evaluator;
    node.Name = f->Name;
    return node;
}

NimbraExprNode& NimbraExprTree::Func(std::string_view name, NimbraExprNode* firstChild,
                                     const NimbraExprInput& input)
{
    // Only ASCII letters are folded, independent of the locale; other bytes must match the table
    // exactly.
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const NimbraFunction* f = NimbraExprEvaluator::FindFunction(lower);
    if (f == nullptr)
        throw NimbraParseError(std::string(input.Text()), input.Column(),
                               fmt::format("Function '{}' not found", lower));
    NimbraExprNode& node = NewNode();
    node.FirstChild = firstChild;
    node.Evaluator = f->Evaluator;
    // Name is a view, so it must come from the table entry: a view of the local `lower` would
    // dangle once this method returns.
    node.Name = f->Name;
    return node;
}

namespace BinaryOperator {
namespace {
constexpr int32_t kFirst = static_cast<int32_t>(Token::BinOp_Add);
constexpr int32_t kLast = static_cast<int32_t>(Token::BinOp_Or);
// Both tables are indexed by the token's distance from BinOp_Add, so their order must match the
// Token enum, whose binary operators must be contiguous. A higher number binds tighter: mul and
// div at 6, or at 1.
constexpr std::array<int32_t, 12> kPrecedence = {5, 5, 6, 6, 3, 3, 4, 4, 4, 4, 2, 1};
constexpr std::array<std::string_view, 12> kNames = {"add",     "sub",          "mul",  "div",
                                                     "equal",   "notequal",     "less", "lessequal",
                                                     "greater", "greaterequal", "and",  "or"};
}  // namespace

int32_t GetPrecedence(Token token)
{
    const auto t = static_cast<int32_t>(token);
    return t >= kFirst && t <= kLast ? kPrecedence[static_cast<std::size_t>(t - kFirst)] : -1;
}

std::string_view GetName(Token token)
{
    // For a token below the operators the negative distance becomes a huge unsigned index, so at()
    // throws std::out_of_range on either side of the range.
    return kNames.at(static_cast<std::size_t>(static_cast<int32_t>(token) - kFirst));
}

EvaluateDelegate GetEvaluator(Token token)
{
    // Filled once, on the first call. Every entry of kNames must exist in the function table,
    // since the lookup result is dereferenced unchecked.
    static const std::array<EvaluateDelegate, 12> evaluators = [] {
        std::array<EvaluateDelegate, 12> e{};
        for (std::size_t i = 0; i < e.size(); ++i)
            e[i] = NimbraExprEvaluator::FindFunction(kNames[i])->Evaluator;
        return e;
    }();
    return evaluators.at(static_cast<std::size_t>(static_cast<int32_t>(token) - kFirst));
}

}  // namespace BinaryOperator

// Hands the tree over by moving mTree out, so a parser can parse only once.
std::unique_ptr<NimbraExprTree> NimbraExprParser::Parse()
{
    NimbraExprNode& root = Expr();
    if (!mInput.CheckConsumeAll())
        mInput.Fail(fmt::format("unexpected {} after the end of the expression", mInput.Describe()));
    // The reader can report the end before the real end of the text, at an embedded NUL; comparing
    // the position with the size keeps the rest from being silently ignored.
    if (mInput.Pos() != static_cast<int32_t>(mInput.Text().size()))
        mInput.Fail("unexpected NUL character");
    mTree->SetRoot(&root);
    return std::move(mTree);
}

NimbraExprNode& NimbraExprParser::OperatorTree(int32_t minPrecedence)
{
    NimbraExprNode* left = &Concat();
    while (true) {
        const Token op = mInput.Peek();
        const int32_t precedence = BinaryOperator::GetPrecedence(op);
        // Tokens that are not binary operators have precedence -1, below every minimum passed in,
        // so they end the loop unconsumed and are left to the caller.
        if (precedence < minPrecedence)
            return *left;
        mInput.Consume();
        // The +1 makes operators of equal precedence group to the left: a sub b sub c gives
        // sub(sub(a,b),c). For a add b mul c, the right side is read with minimum 6, mul has 6 and
        // is taken there, giving add(a,mul(b,c)).
        NimbraExprNode& right = OperatorTree(precedence + 1);
        left = &mTree->Binary(op, *left, right);
    }
}

NimbraExprNode& NimbraExprParser::Concat()
{
    // Tried only at the start of an operand, which is how a minus sign here means negation while
    // one after an operand is seen by OperatorTree as subtraction.
    if (NimbraExprNode* unary = Unary())
        return *unary;
    NimbraExprNode* first = Term();
    if (first == nullptr)
        return mTree->Const("");
    // A concat node is made only from the second term on; a lone term is returned as it is.
    NimbraExprNode* second = Term();
    if (second == nullptr)
        return *first;
    first->NextSibling = second;
    NimbraExprNode* last = second;
    while (NimbraExprNode* next = Term()) {
        last->NextSibling = next;
        last = next;
    }
    return mTree->Concat(first);
}

NimbraExprNode* NimbraExprParser::Unary()
{
    const Token token = mInput.Peek();
    if (token != Token::UnaryOp_Not && token != Token::BinOp_Sub)
        return nullptr;
    mInput.Consume();
    // The operand is a single term, so the sign binds tighter than any binary operator: minus a
    // mul b gives mul(minus(a),b).
    NimbraExprNode* operand = Term();
    return &mTree->Func(token == Token::UnaryOp_Not ? "not" : "minus", operand, mInput);
}

// Returns null without consuming anything when the next token starts no term; Concat relies on
// this to find the end of its run.
NimbraExprNode* NimbraExprParser::Term()
{
    switch (mInput.Peek()) {
    case Token::Literal:
        return &mTree->Const(*mInput.ReadString());
    case Token::BraceOpen: {
        // Braces and parentheses share this counter. Every recursion back to Expr passes through
        // one of them, so it also bounds the call stack: level 64 is accepted, level 65 fails.
        if (++mDepth > kMaxDepth)
            mInput.Fail("nested too deeply");
        // The level changes before each brace is consumed, so the opening brace is consumed at the
        // inner level and the closing one at the outer level.
        mInput.IndentBrace(1);
        mInput.Consume();
        NimbraExprNode& node = Brace();
        mInput.IndentBrace(-1);
        mInput.Expect(Token::BraceClose);
        --mDepth;
        return &node;
    }
    case Token::ParenOpen: {
        if (++mDepth > kMaxDepth)
            mInput.Fail("nested too deeply");
        mInput.Consume();
        NimbraExprNode& node = Expr();
        mInput.Expect(Token::ParenClose);
        --mDepth;
        return &node;
    }
    default:
        return nullptr;
    }
}

NimbraExprNode& NimbraExprParser::Brace()
{
    if (mInput.Char() == '@') {
        mInput.Consume();
        const std::optional<std::string> name = mInput.ReadString();
        if (!name.has_value())
            mInput.Fail(fmt::format("expected a function name after '@' but found {}", mInput.Describe()));
        NimbraExprNode* args = nullptr;
        if (mInput.Peek() == Token::Colon) {
            mInput.Consume();
            args = &Params();
        }
        return mTree->Func(*name, args, mInput);
    }
    NimbraExprNode& key = Expr();
    if (mInput.Peek() == Token::Colon) {
        mInput.Consume();
        // The key becomes the first argument of lookup and the parameters follow it, so a key with
        // parameters p and q gives lookup(key,p,q).
        key.NextSibling = &Params();
    }
    return mTree->Func("lookup", &key, mInput);
}

NimbraExprNode& NimbraExprParser::Params()
{
    NimbraExprNode& first = Expr();
    NimbraExprNode* last = &first;
    while (mInput.Peek() == Token::Comma) {
        mInput.Consume();
        NimbraExprNode& next = Expr();
        last->NextSibling = &next;
        last = &next;
    }
    return first;
}

namespace ParserCache {
namespace {
struct Entry
{
    std::unique_ptr<NimbraExprTree> tree;
};
// The transparent hash, with std::equal_to<>, lets the map be searched by string_view without
// building a std::string.
struct TextHash
{
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
std::unordered_map<std::string, Entry, TextHash, std::equal_to<>>& Cache()
{
    static std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> cache;
    return cache;
}
}  // namespace

std::pair<const NimbraExprNode*, const std::string*> Find(std::string_view text)
{
    auto& cache = Cache();
    auto it = cache.find(text);
    if (it == cache.end())
        return {nullptr, nullptr};
    // The key's address can be handed out because unordered_map does not move its elements on a
    // rehash, and entries are never erased.
    return {it->second.tree->Root(), &it->first};
}

const NimbraExprNode* GetCachedNode(std::string_view text)
{
    return Find(text).first;
}

std::pair<const NimbraExprNode*, const std::string*> AddCache(std::string text,
                                                              std::unique_ptr<NimbraExprTree> tree)
{
    auto& cache = Cache();
    auto it = cache.find(text);
    if (it == cache.end())
        it = cache.emplace(std::move(text), Entry{}).first;
    // A replaced tree stays alive: expressions parsed before may still point into it.
    static std::deque<std::unique_ptr<NimbraExprTree>> replaced;
    // On replacement the entry keeps its original key, so text pointers given out earlier stay
    // valid along with the old tree.
    if (it->second.tree)
        replaced.push_back(std::move(it->second.tree));
    it->second.tree = std::move(tree);
    return {it->second.tree->Root(), &it->first};
}

}  // namespace ParserCache

}  // namespace Nimbra
