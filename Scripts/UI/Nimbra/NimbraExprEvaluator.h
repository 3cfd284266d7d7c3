// The meaning of parse trees: the table of the 27 functions that nodes name (the operators among
// them), lookups with their calls of published callables, and the filling of placeholders by `apply`.
#pragma once

#include "Scripts/UI/Nimbra/NimbraExprParser.h"

#include <string>
#include <string_view>
#include <vector>

namespace Nimbra {

namespace NimbraModel {
class IDatayard;
}

struct NimbraFunction
{
    std::string_view Name;
    EvaluateDelegate Evaluator;
};

namespace NimbraExprEvaluator {

// The function of a lower-cased name, or nullptr.
const NimbraFunction* FindFunction(std::string_view name);
// Every function, in table order.
const std::vector<NimbraFunction>& Functions();

// `text` with each "{name}" whose name the source gives a value other than none replaced by that
// value's text form; empty names, unknown names and a '{' without a '}' after it stay as written.
std::string ApplyParam(const std::string& text, const NimbraModel::IDatayard* source);

// Calls a callable found by a lookup: `first` is the lookup's first parameter (when it had one),
// `rest` the node of its second parameter (the lookup's third argument) or nullptr. Yields none when
// calls are bypassed or the callable has no result, the empty text for the two action shapes.
NimbraValue Call(const NimbraCallable& callable, const NimbraValue* first, const NimbraExprNode* rest,
                 NimbraContext& context);

}  // namespace NimbraExprEvaluator
}  // namespace Nimbra
