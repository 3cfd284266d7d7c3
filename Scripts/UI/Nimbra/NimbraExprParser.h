// Parse trees of binding texts: their nodes, the operator tables, the recursive-descent parser with
// precedence climbing, and the process-wide cache that shares one tree between all widgets of a text.
#pragma once

#include "Scripts/UI/Nimbra/NimbraExprInput.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Nimbra {

class NimbraContext;
class NimbraExprNode;

// Evaluates one node against the context.
using EvaluateDelegate = NimbraValue (*)(const NimbraExprNode& node, NimbraContext& context);

// One node of a parse tree; trees are built once and never changed afterwards. A node's arguments are
// the chain FirstChild, FirstChild->NextSibling, ...
class NimbraExprNode
{
public:
    const NimbraExprNode* FirstChild = nullptr;
    const NimbraExprNode* NextSibling = nullptr;
    // The text of a constant node.
    std::optional<std::string> Value;
    EvaluateDelegate Evaluator = nullptr;
    // The function the node calls ("const", "add", "lookup", ...), for messages and the tree's text.
    std::string_view Name;

    NimbraValue Evaluate(NimbraContext& context) const { return Evaluator(*this, context); }
    // The argument at `index`, or nullptr.
    const NimbraExprNode* Arg(int32_t index) const;
    // The tree as text: a constant in double quotes, a call as name(arguments) ("add(\"1\",\"2\")").
    std::string ToString() const;
};

// The nodes of one tree, which own them; the root is the first node made last.
class NimbraExprTree
{
public:
    NimbraExprNode& NewNode() { return mNodes.emplace_back(); }
    NimbraExprNode& Const(std::string text);
    NimbraExprNode& Binary(Token token, NimbraExprNode& lhs, NimbraExprNode& rhs);
    NimbraExprNode& Concat(NimbraExprNode* firstChild);
    // A function of the evaluator's table by lower-cased name; a name not in it raises
    // "Function '<name>' not found" through `input`.
    NimbraExprNode& Func(std::string_view name, NimbraExprNode* firstChild, const NimbraExprInput& input);

    const NimbraExprNode* Root() const { return mRoot; }
    void SetRoot(const NimbraExprNode* root) { mRoot = root; }

private:
    std::deque<NimbraExprNode> mNodes;
    const NimbraExprNode* mRoot = nullptr;
};

namespace BinaryOperator {
// The precedence of a binary operator token, -1 for any other token.
int32_t GetPrecedence(Token token);
// The evaluator of a binary operator token (the token must be one).
EvaluateDelegate GetEvaluator(Token token);
// The function name of a binary operator token ("add", ..., "or").
std::string_view GetName(Token token);
}  // namespace BinaryOperator

class NimbraExprParser
{
public:
    // Braces and parentheses nest at most this deep; deeper is a parse error.
    static constexpr int32_t kMaxDepth = 64;

    explicit NimbraExprParser(std::string_view text) : mInput(text) {}
    // The whole text as one tree; a parse error is raised as NimbraParseError.
    std::unique_ptr<NimbraExprTree> Parse();

private:
    NimbraExprNode& Expr() { return OperatorTree(0); }
    NimbraExprNode& OperatorTree(int32_t minPrecedence);
    NimbraExprNode& Concat();
    NimbraExprNode* Unary();
    NimbraExprNode* Term();
    NimbraExprNode& Brace();
    NimbraExprNode& Params();

    NimbraExprInput mInput;
    std::unique_ptr<NimbraExprTree> mTree = std::make_unique<NimbraExprTree>();
    int32_t mDepth = 0;
};

// Trees by trimmed text, for the life of the process.
namespace ParserCache {
const NimbraExprNode* GetCachedNode(std::string_view text);
// Stores (or replaces) the tree of `text`; returns its root and the cached text's lasting copy.
std::pair<const NimbraExprNode*, const std::string*> AddCache(std::string text,
                                                              std::unique_ptr<NimbraExprTree> tree);
// The cached root and text of `text`, or nulls.
std::pair<const NimbraExprNode*, const std::string*> Find(std::string_view text);
}  // namespace ParserCache

}  // namespace Nimbra
