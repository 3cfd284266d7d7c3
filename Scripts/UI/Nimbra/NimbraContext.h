// The evaluation context of one binding tree: the node names are looked up against, the widget that
// started the evaluation, the local names of one evaluation, the formatter of format names, and the
// event by which data nodes report a store.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LStringFormatter.h"
#include "Host/Object.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Nimbra {

class NimbraWidget;
namespace NimbraModel {
class IDatayard;
}

class NimbraContext
{
public:
    NimbraContext() = default;
    NimbraContext(const NimbraContext&) = delete;
    NimbraContext& operator=(const NimbraContext&) = delete;

    // Only the built-in format names are known to it.
    const OstrelLib::LStringFormatter& Formatter() const { return mFormatter; }
    // The node of the current evaluation (none once it is gone).
    std::shared_ptr<const NimbraModel::IDatayard> ActiveDatayard() const { return mActiveDatayard.lock(); }
    // The widget that started the last evaluation; it stays set afterwards so that a callable can find
    // the control that triggered it.
    NimbraWidget* ActiveWidget() const { return mActiveWidget.Get(); }
    // While true a lookup that finds a callable yields the callable instead of calling it.
    bool BypassCallExpr() const { return mBypassCallExpr; }
    void SetBypassCallExpr(bool bypass) { mBypassCallExpr = bypass; }

    // Sets the node and widget of an evaluation and clears the local names.
    void StartEvaluate(std::weak_ptr<const NimbraModel::IDatayard> datayard, NimbraWidget* widget);
    // Sets or replaces a local name of this evaluation.
    void AddLocalLookup(std::string name, NimbraValue value);
    // A local name whose value is not none, else the active node's chain (none without a node); then,
    // with a format that the formatter knows, the value formatted.
    NimbraValue Lookup(std::string_view key, std::string_view format) const;

    // Raised with the data node on every store.
    OstrelLib::LEvent<const NimbraModel::IDatayard&> OnDatayardChanged;
    void NotifyDatayardChanged(const NimbraModel::IDatayard& datayard) { OnDatayardChanged.Raise(datayard); }

    // The text being evaluated, or of the innermost evaluation that failed; null when none.
    const std::string* EvaluatingText() const { return mEvaluatingText; }
    void SetEvaluatingText(const std::string* text) { mEvaluatingText = text; }

private:
    OstrelLib::LStringFormatter mFormatter;
    std::weak_ptr<const NimbraModel::IDatayard> mActiveDatayard;
    Host::Ref<NimbraWidget> mActiveWidget;
    std::vector<std::pair<std::string, NimbraValue>> mLocalLookup;
    bool mBypassCallExpr = false;
    const std::string* mEvaluatingText = nullptr;
};

// The value as a placeholder value of the text tables, and back.
OstrelLib::LStringValue ToStringValue(const NimbraValue& value);
NimbraValue FromStringValue(const OstrelLib::LStringValue& value);

}  // namespace Nimbra
