#include "Scripts/UI/Nimbra/NimbraExprEvaluator.h"

#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringBuilderPool.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace Nimbra::NimbraExprEvaluator {

namespace {

using Node = NimbraExprNode;
using Ctx = NimbraContext;

// The argument a function reads; a missing one is an evaluation error.
const Node& Need(const Node& node, int32_t index)
{
    const Node* arg = node.Arg(index);
    if (arg == nullptr)
        throw NimbraEvalError(
            fmt::format("function '{}' needs argument {} but was given {}", node.Name, index + 1, index));
    return *arg;
}
float Num(const Node& node, int32_t index, Ctx& c)
{
    return NimbraExpr::ToNumber(Need(node, index).Evaluate(c));
}
bool Bool(const Node& node, int32_t index, Ctx& c)
{
    return NimbraExpr::ToBool(Need(node, index).Evaluate(c));
}

NimbraValue NullEvaluator(const Node&, Ctx&)
{
    return {};
}
NimbraValue ConstEvaluator(const Node& n, Ctx&)
{
    return n.Value.has_value() ? NimbraValue(*n.Value) : NimbraValue();
}
NimbraValue AddEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x + Num(n, 1, c);
}
NimbraValue SubEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x - Num(n, 1, c);
}
NimbraValue MulEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x * Num(n, 1, c);
}
NimbraValue DivEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x / Num(n, 1, c);
}
NimbraValue AbsEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x < 0 ? -x : x;
}
NimbraValue MinusEvaluator(const Node& n, Ctx& c)
{
    return -Num(n, 0, c);
}
NimbraValue RoundEvaluator(const Node& n, Ctx& c)
{
    return OstrelLib::LMath::Round(Num(n, 0, c));
}
NimbraValue CeilingEvaluator(const Node& n, Ctx& c)
{
    return OstrelLib::LMath::Ceiling(Num(n, 0, c));
}
NimbraValue FloorEvaluator(const Node& n, Ctx& c)
{
    return OstrelLib::LMath::Floor(Num(n, 0, c));
}
NimbraValue ClampEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    const float min = Num(n, 1, c);
    const float max = Num(n, 2, c);
    return x < min ? min : x > max ? max : x;
}
NimbraValue RandEvaluator(const Node& n, Ctx& c)
{
    const int32_t min = NimbraExpr::ToInteger(Need(n, 0).Evaluate(c));
    const int32_t max = NimbraExpr::ToInteger(Need(n, 1).Evaluate(c));
    return OstrelLib::LRandom::RandInt(min, max);
}
NimbraValue OrEvaluator(const Node& n, Ctx& c)
{
    return Bool(n, 0, c) || Bool(n, 1, c);
}
NimbraValue AndEvaluator(const Node& n, Ctx& c)
{
    return Bool(n, 0, c) && Bool(n, 1, c);
}
NimbraValue NotEvaluator(const Node& n, Ctx& c)
{
    return !Bool(n, 0, c);
}
NimbraValue EqualEvaluator(const Node& n, Ctx& c)
{
    const NimbraValue x = Need(n, 0).Evaluate(c);
    return NimbraExpr::Equals(x, Need(n, 1).Evaluate(c));
}
NimbraValue NotEqualEvaluator(const Node& n, Ctx& c)
{
    const NimbraValue x = Need(n, 0).Evaluate(c);
    return !NimbraExpr::Equals(x, Need(n, 1).Evaluate(c));
}
NimbraValue LessEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x < Num(n, 1, c);
}
NimbraValue LessEqualEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x <= Num(n, 1, c);
}
NimbraValue GreaterEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x > Num(n, 1, c);
}
NimbraValue GreaterEqualEvaluator(const Node& n, Ctx& c)
{
    const float x = Num(n, 0, c);
    return x >= Num(n, 1, c);
}
NimbraValue ConcatEvaluator(const Node& n, Ctx& c)
{
    std::string sb = OstrelLib::LStringBuilderPool::Acquire();
    try {
        for (const Node* arg = n.FirstChild; arg != nullptr; arg = arg->NextSibling) {
            const NimbraValue v = arg->Evaluate(c);
            if (const std::string* text = v.Text())
                sb += *text;
            else
                sb += NimbraExpr::ToString(v);
        }
    } catch (...) {
        OstrelLib::LStringBuilderPool::Release(std::move(sb));
        throw;
    }
    return OstrelLib::LStringBuilderPool::GetStringAndRelease(std::move(sb));
}
NimbraValue ExprEvaluator(const Node& n, Ctx& c)
{
    return n.FirstChild != nullptr ? n.FirstChild->Evaluate(c) : NimbraValue();
}
NimbraValue LookupEvaluator(const Node& n, Ctx& c)
{
    const NimbraValue key = Need(n, 0).Evaluate(c);
    if (key.IsNone())
        return {};
    const Node* paramNode = n.FirstChild->NextSibling;
    NimbraValue first;
    if (paramNode != nullptr)
        first = paramNode->Evaluate(c);
    const std::string* format = first.Text();
    NimbraValue value = c.Lookup(key.Text() != nullptr ? *key.Text() : NimbraExpr::ToString(key),
                                 format != nullptr ? std::string_view(*format) : std::string_view());
    if (value.IsNone())
        return {};
    if (const NimbraCallable* callable = value.AsCallable()) {
        NimbraValue result = Call(*callable, paramNode != nullptr ? &first : nullptr,
                                  paramNode != nullptr ? paramNode->NextSibling : nullptr, c);
        if (!result.IsNone())
            return result;
    }
    return value;
}
NimbraValue IfEvaluator(const Node& n, Ctx& c)
{
    const bool condition = Bool(n, 0, c);
    const Node* thenNode = n.FirstChild->NextSibling;
    if (thenNode == nullptr)
        return condition;
    if (condition)
        return thenNode->Evaluate(c);
    return thenNode->NextSibling != nullptr ? thenNode->NextSibling->Evaluate(c) : NimbraValue();
}
NimbraValue ApplyEvaluator(const Node& n, Ctx& c)
{
    const std::string text = NimbraExpr::ToString(Need(n, 0).Evaluate(c));
    const auto source = c.ActiveDatayard();
    return ApplyParam(text, source.get());
}

// Each evaluator under its name without "Evaluator", lower-cased.
const std::vector<NimbraFunction>& Table()
{
    static const std::vector<NimbraFunction> table = {
        {"null", NullEvaluator},       {"const", ConstEvaluator},
        {"add", AddEvaluator},         {"sub", SubEvaluator},
        {"mul", MulEvaluator},         {"div", DivEvaluator},
        {"abs", AbsEvaluator},         {"minus", MinusEvaluator},
        {"round", RoundEvaluator},     {"ceiling", CeilingEvaluator},
        {"floor", FloorEvaluator},     {"clamp", ClampEvaluator},
        {"rand", RandEvaluator},       {"or", OrEvaluator},
        {"and", AndEvaluator},         {"not", NotEvaluator},
        {"equal", EqualEvaluator},     {"notequal", NotEqualEvaluator},
        {"less", LessEvaluator},       {"lessequal", LessEqualEvaluator},
        {"greater", GreaterEvaluator}, {"greaterequal", GreaterEqualEvaluator},
        {"concat", ConcatEvaluator},   {"expr", ExprEvaluator},
        {"lookup", LookupEvaluator},   {"if", IfEvaluator},
        {"apply", ApplyEvaluator},
    };
    return table;
}

}  // namespace

const std::vector<NimbraFunction>& Functions()
{
    return Table();
}

const NimbraFunction* FindFunction(std::string_view name)
{
    for (const NimbraFunction& f : Table())
        if (f.Name == name)
            return &f;
    return nullptr;
}

NimbraValue Call(const NimbraCallable& callable, const NimbraValue* first, const NimbraExprNode* rest,
                 NimbraContext& context)
{
    if (context.BypassCallExpr())
        return {};
    const std::vector<NimbraParamType>& params = callable.Params();
    std::vector<NimbraValue> args;
    if (params.empty() && !callable.HasResult()) {
        callable.Invoke(args);
        return std::string();
    }
    if (params.size() == 1 && !callable.HasResult() &&
        (params[0] == NimbraParamType::Text || params[0] == NimbraParamType::Any)) {
        args.emplace_back(first != nullptr ? NimbraExpr::ToString(*first) : std::string());
        callable.Invoke(args);
        return std::string();
    }
    args.push_back(first != nullptr ? *first : NimbraValue());
    for (const NimbraExprNode* node = rest; node != nullptr; node = node->NextSibling)
        args.push_back(node->Evaluate(context));
    if (params.size() == 1 && params[0] == NimbraParamType::List)
        return callable.Invoke(args);
    std::vector<NimbraValue> typed;
    typed.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i)
        typed.push_back(
            NimbraExpr::ChangeType(i < args.size() ? std::move(args[i]) : NimbraValue(), params[i]));
    return callable.Invoke(typed);
}

std::string ApplyParam(const std::string& text, const NimbraModel::IDatayard* source)
{
    if (source == nullptr || text.empty())
        return text;
    std::size_t open = text.find('{');
    if (open == std::string::npos)
        return text;
    std::string sb = OstrelLib::LStringBuilderPool::Acquire();
    std::size_t pos = 0;
    while (open != std::string::npos) {
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string::npos)
            break;
        sb.append(text, pos, open - pos);
        const std::string_view name = std::string_view(text).substr(open + 1, close - open - 1);
        NimbraValue value;
        if (!name.empty())
            value = source->Get(name);
        if (!value.IsNone())
            sb += NimbraExpr::ToString(value);
        else
            sb.append(text, open, close - open + 1);
        pos = close + 1;
        open = text.find('{', pos);
    }
    sb.append(text, pos, std::string::npos);
    return OstrelLib::LStringBuilderPool::GetStringAndRelease(std::move(sb));
}

}  // namespace Nimbra::NimbraExprEvaluator
