// The data side of a binding tree: the data node behind every datayard (its values, an optional
// source asked first, and the parent source that lookups which miss go on to), the read-only source
// over the string table at the bottom of the chain, and the adapters between these sources and the
// text tables' placeholder sources.
#pragma once

#include "Externals/OstrelLib/LStringParam.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <tsl/ordered_map.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Nimbra {

class NimbraContext;

namespace NimbraModel {

// A data node: values by name.
class IDatayard
{
public:
    virtual ~IDatayard() = default;
    // The value of `name` along the node's chain, or none.
    virtual NimbraValue Get(std::string_view name) const = 0;
    virtual void Set(std::string name, NimbraValue value) = 0;
    virtual bool Changed() const = 0;
};

class Datayard : public IDatayard
{
public:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Items = tsl::ordered_map<std::string, NimbraValue, TextHash, std::equal_to<>>;

    Datayard(std::shared_ptr<NimbraContext> context, std::shared_ptr<const IDatayard> parent)
        : mContext(std::move(context)), mParent(std::move(parent))
    {
    }

    // The custom source's value when it has one; else the node's own value, even a stored none (which
    // hides the ancestors'); else the parent source's.
    NimbraValue Get(std::string_view name) const override;
    // Stores or replaces the value and marks the node changed, whether or not the value differs.
    void Set(std::string name, NimbraValue value) override;
    bool Changed() const override { return mChanged; }
    // Stores the flag; a true flag raises the context's OnDatayardChanged with this node.
    void SetChanged(bool changed);

    const Items& GetItems() const { return mItems; }
    const std::shared_ptr<const IDatayard>& StringParam() const { return mParent; }
    void SetParent(std::shared_ptr<const IDatayard> parent) { mParent = std::move(parent); }
    void SetCustomDatayard(std::shared_ptr<const IDatayard> source) { mCustomDatayard = std::move(source); }
    // Removes every value; the node is not marked changed.
    void Clear() { mItems.clear(); }

private:
    std::shared_ptr<NimbraContext> mContext;
    std::shared_ptr<const IDatayard> mCustomDatayard;
    Items mItems;
    std::shared_ptr<const IDatayard> mParent;
    bool mChanged = false;
};

// The string table as the bottom of the chain: the text of an id with its placeholders filled from
// the context's active node, the empty text for every id the table lacks. Read-only.
class StringTableDatayard : public IDatayard
{
public:
    // Texts nested through placeholders deeper than this are given without their placeholders filled.
    static constexpr int32_t kMaxNesting = 8;
    using TableSource = std::function<std::shared_ptr<const OstrelLib::LStringTable>()>;

    StringTableDatayard(std::shared_ptr<NimbraContext> context,
                        std::shared_ptr<const OstrelLib::LStringTable> table);
    // Over whatever table `source` gives at each lookup (the active language's).
    StringTableDatayard(std::shared_ptr<NimbraContext> context, TableSource source);

    NimbraValue Get(std::string_view name) const override;
    // Always an InvalidOperationError.
    void Set(std::string name, NimbraValue value) override;
    bool Changed() const override { return false; }

private:
    std::weak_ptr<NimbraContext> mContext;
    TableSource mTable;
};

// A placeholder source of the text tables as a data node (the data-sheet references, say).
class StringParamDatayard : public IDatayard
{
public:
    explicit StringParamDatayard(std::shared_ptr<const OstrelLib::IStringParam> source)
        : mSource(std::move(source))
    {
    }
    NimbraValue Get(std::string_view name) const override;
    // Always an InvalidOperationError.
    void Set(std::string name, NimbraValue value) override;
    bool Changed() const override { return false; }
    const std::shared_ptr<const OstrelLib::IStringParam>& Source() const { return mSource; }

private:
    std::shared_ptr<const OstrelLib::IStringParam> mSource;
};

// A data node as a placeholder source of the text tables.
class DatayardStringParam : public OstrelLib::IStringParam
{
public:
    explicit DatayardStringParam(const IDatayard& source) : mSource(source) {}
    OstrelLib::LStringValue Get(std::string_view name) const override;

private:
    const IDatayard& mSource;
};

// A marker with one shared instance; nothing stores or tests it.
class EventTrigger
{
public:
    static const EventTrigger Value;
};

}  // namespace NimbraModel
}  // namespace Nimbra
