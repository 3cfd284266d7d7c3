/*
 * Resolves names to values along a chain of data nodes and bridges that chain to the string
 * table's placeholders. A lookup climbs from a node through its parents and can end at the table,
 * whose text may hold placeholders that are looked up again from the context's active node. The
 * adapters convert values in each direction, and the sources over tables and placeholders refuse
 * writes.
 */
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"

namespace Nimbra::NimbraModel {

NimbraValue Datayard::Get(std::string_view name) const
{
    if (mCustomDatayard) {
        NimbraValue custom = mCustomDatayard->Get(name);
        if (!custom.IsNone())
            return custom;
    }
    if (auto it = mItems.find(name); it != mItems.end())
        return it->second;
    return mParent ? mParent->Get(name) : NimbraValue();
}

void Datayard::Set(std::string name, NimbraValue value)
{
    // Stored before the notification, so a listener already reads the new value.
    mItems.insert_or_assign(std::move(name), std::move(value));
    SetChanged(true);
}

void Datayard::SetChanged(bool changed)
{
    mChanged = changed;
    if (changed && mContext)
        mContext->NotifyDatayardChanged(*this);
}

// A fixed table is wrapped in a source that always returns it, so Get has a single path for both
// constructors.
StringTableDatayard::StringTableDatayard(std::shared_ptr<NimbraContext> context,
                                         std::shared_ptr<const OstrelLib::LStringTable> table)
    : mContext(context), mTable([table = std::move(table)] { return table; })
{
}

StringTableDatayard::StringTableDatayard(std::shared_ptr<NimbraContext> context, TableSource source)
    : mContext(context), mTable(std::move(source))
{
}

NimbraValue StringTableDatayard::Get(std::string_view name) const
{
    const std::shared_ptr<const OstrelLib::LStringTable> table = mTable ? mTable() : nullptr;
    if (!table)
        return std::string();
    // A text whose placeholder names itself would otherwise come back here without end.
    static thread_local int32_t nesting = 0;
    // The context is held weakly; once it is gone, or has no active node, the text comes back with
    // its placeholders unfilled.
    const auto context = mContext.lock();
    const auto active = context ? context->ActiveDatayard() : nullptr;
    if (!active || nesting >= kMaxNesting)
        return table->GetString(name, nullptr);
    const DatayardStringParam param(*active);
    ++nesting;
    // The count must drop on an exception too: a leaked level would persist on this thread and,
    // after enough failures, leave every later text unfilled.
    try {
        std::string text = table->GetString(name, &param);
        --nesting;
        return text;
    } catch (...) {
        --nesting;
        throw;
    }
}

void StringTableDatayard::Set(std::string name, NimbraValue)
{
    throw OstrelLib::InvalidOperationError("the string table is read-only: cannot store '" + name + "'");
}

NimbraValue StringParamDatayard::Get(std::string_view name) const
{
    return mSource ? FromStringValue(mSource->Get(name)) : NimbraValue();
}

void StringParamDatayard::Set(std::string name, NimbraValue)
{
    throw OstrelLib::InvalidOperationError("a placeholder source is read-only: cannot store '" + name + "'");
}

OstrelLib::LStringValue DatayardStringParam::Get(std::string_view name) const
{
    return ToStringValue(mSource.Get(name));
}

const EventTrigger EventTrigger::Value{};

}  // namespace Nimbra::NimbraModel
