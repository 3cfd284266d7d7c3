/*
 * Resolves the names an expression uses while it is evaluated for a widget. StartEvaluate sets the
 * datayard and drops the locals of the previous run, AddLocalLookup then adds names for this run,
 * and Lookup asks the locals first and the datayard second. The two conversions at the end carry
 * values to the formatter and back.
 */
#include "Scripts/UI/Nimbra/NimbraContext.h"

#include "Scripts/UI/Nimbra/NimbraExpr.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

namespace Nimbra {

void NimbraContext::StartEvaluate(std::weak_ptr<const NimbraModel::IDatayard> datayard, NimbraWidget* widget)
{
    mActiveDatayard = std::move(datayard);
    mActiveWidget = widget;
    mLocalLookup.clear();
}

void NimbraContext::AddLocalLookup(std::string name, NimbraValue value)
{
    // Replacing in place keeps each name in the list once, so Lookup can stop at its first match.
    for (auto& [n, v] : mLocalLookup) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    mLocalLookup.emplace_back(std::move(name), std::move(value));
}

NimbraValue NimbraContext::Lookup(std::string_view key, std::string_view format) const
{
    NimbraValue value;
    bool local = false;
    for (const auto& [n, v] : mLocalLookup) {
        // A local that holds none does not hide the datayard's value of the same key. The datayard
        // is held weakly: once it is gone, the result is none.
        if (n == key && !v.IsNone()) {
            value = v;
            local = true;
            break;
        }
    }
    if (!local) {
        if (const auto datayard = mActiveDatayard.lock())
            value = datayard->Get(key);
    }
    // A format the formatter does not know leaves the value as it is, with its type.
    if (!format.empty() && !value.IsNone() && mFormatter.Knows(format))
        value = FromStringValue(mFormatter.Format(ToStringValue(value), format));
    return value;
}

OstrelLib::LStringValue ToStringValue(const NimbraValue& value)
{
    return std::visit(
        [&](const auto& v) -> OstrelLib::LStringValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>)
                return OstrelLib::LStringValue(v);
            else
                return OstrelLib::LStringValue(NimbraExpr::ToString(value));
        },
        value.Value());
}

NimbraValue FromStringValue(const OstrelLib::LStringValue& value)
{
    return std::visit(
        [](const auto& v) -> NimbraValue {
            using T = std::decay_t<decltype(v)>;
            // uint64_t becomes a double, which is exact up to 2^53; larger values may be rounded.
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, uint64_t>)
                return NimbraValue(static_cast<double>(v));
            else
                return NimbraValue(v);
        },
        value.Value());
}

}  // namespace Nimbra
