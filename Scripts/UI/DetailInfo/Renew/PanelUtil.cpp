/*
 * Turns the attribute texts of unit-info rows into bools, levels, display texts and evaluated
 * values. Expressions run in one shared context whose data source wraps the binding root, hiding
 * callables and refusing stores. The element of level-indexed data is chosen by an index on the
 * root's own data-sheet source, so a scope object sets it around a read and then puts 0 back.
 * Context, wrapper and index are shared by all calls, which is why an evaluation must not nest in
 * another or leave the main thread.
 */
#include "Scripts/UI/DetailInfo/Renew/PanelUtil.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaNimbra.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraExpr.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"

#include <cctype>
#include <memory>
#include <stdexcept>

namespace Torka {

namespace {

// The binding root's values without its callables: a value that is a callable reads as none, so an
// expression from a document can neither run nor pass on a published action. Stores are refused. At value
// index -1 a data-sheet reference that gives an empty element is a read before the first level.
class ReadOnlyDatayard : public Nimbra::NimbraModel::IDatayard
{
public:
    Nimbra::NimbraValue Get(std::string_view name) const override
    {
        // Evaluate leaves the source null when there is no binding root; a name then reads as none
        // instead of failing.
        if (mSource == nullptr)
            return {};
        Nimbra::NimbraValue value = mSource->Get(name);
        if (value.AsCallable() != nullptr)
            return {};
        // Only a name that starts with "$" and holds no "#" is checked. At index -1 such a name
        // throws if it gives an empty text, while a non-empty text or a value that is not text
        // passes through.
        if (mValueIndex < 0 && !name.empty() && name.front() == '$' &&
            name.find('#') == std::string_view::npos) {
            const std::string* text = value.Text();
            if (text != nullptr && text->empty())
                throw std::runtime_error("\"" + std::string(name) + "\" is read at level index -1");
        }
        return value;
    }
    void Set(std::string name, Nimbra::NimbraValue) override
    {
        throw OstrelLib::InvalidOperationError("a unit-info expression cannot store '" + name + "'");
    }
    bool Changed() const override { return false; }

    const Nimbra::NimbraModel::IDatayard* mSource = nullptr;
    int mValueIndex = 0;
};

// Sets the value index of the root's data-sheet references for one read and puts 0 back afterwards, also
// when the read fails.
class ValueIndexScope
{
public:
    explicit ValueIndexScope(int valueIndex)
    {
        // Without a root or a data-sheet source mRef stays null, and both constructor and
        // destructor do nothing.
        if (Nimbra::NimbraDatayard* root = NimbraRoot())
            mRef = TorkaNimbra::DataSheetParam(*root);
        if (mRef != nullptr)
            mRef->mFieldValueIndex = valueIndex;
    }
    // A copy would reset the index in its own destructor while the first scope is still reading.
    ValueIndexScope(const ValueIndexScope&) = delete;
    ValueIndexScope& operator=(const ValueIndexScope&) = delete;
    ~ValueIndexScope()
    {
        // Puts back 0, not the earlier index, so an inner scope would leave the rest of an outer
        // one reading at 0.
        if (mRef != nullptr)
            mRef->mFieldValueIndex = 0;
    }
    RefDataSheetParam* Ref() const { return mRef; }

private:
    RefDataSheetParam* mRef = nullptr;
};

}  // namespace

const std::string* PanelUtil::Find(const StatAttributes& map, std::string_view name)
{
    // The returned pointer refers to the text inside the map and lasts only as long as that entry.
    const auto found = map.find(std::string(name));
    return found != map.end() ? &found->second : nullptr;
}

bool PanelUtil::ConvertToBool(const StatAttributes& map, std::string_view name, pugi::xml_node element)
{
    const std::string* text = Find(map, name);
    if (text == nullptr)
        return false;
    // An attribute that is present but empty is not the same as a missing one: it reaches the
    // throw below.
    const std::string lower = OstrelLib::LExtenstion::ToLowerAscii(*text);
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    throw UnitInfoError(element, std::string(name), "\"" + *text + "\" is not a bool (True or False)");
}

void PanelUtil::ThrowBadEnum(pugi::xml_node element, std::string_view name, const std::string& text,
                             std::string_view typeName)
{
    throw UnitInfoError(element, std::string(name),
                        "\"" + text + "\" is not a name of " + std::string(typeName));
}

int PanelUtil::ConvertToLevel(ELevelType value, int cardLevel, int factionLevel)
{
    switch (value) {
    case ELevelType::CardLevel:
        return cardLevel;
    case ELevelType::FactionLevel:
        return factionLevel;
    default:
        return 0;
    }
}

std::string PanelUtil::GetString(const StatAttributes& map, std::string_view name, int index)
{
    const std::string* text = Find(map, name);
    if (text == nullptr)
        return {};
    // Only the first pair of braces counts and the text around it is dropped: "x{abc}y" has open 1
    // and close 5, so "abc" is looked up. A "{" with no "}" after it leaves the whole text to be
    // used as a text id.
    const std::size_t open = text->find('{');
    const std::size_t close = open != std::string::npos ? text->find('}', open + 1) : std::string::npos;
    if (close != std::string::npos) {
        const ValueIndexScope scope(index);
        if (scope.Ref() == nullptr)
            return {};
        return scope.Ref()->Get(std::string_view(*text).substr(open + 1, close - open - 1)).ToString();
    }
    TorkaString* strings = String();
    return strings != nullptr ? strings->Get(*text) : std::string();
}

std::string PanelUtil::IntegrationConvert(const StatAttributes& map, const std::string& value)
{
    // The range table wins when a row has both; the two are not chained.
    if (const std::string* table = Find(map, "rangeConvertToValue"))
        return RangeConvertToValue(*table, value);
    if (const std::string* table = Find(map, "convertToValue"))
        return ConvertToValue(*table, value);
    return value;
}

std::string PanelUtil::RangeConvertToValue(std::string_view tableName, const std::string& value)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->CheckRangeConvertToValue(tableName, value) : value;
}

std::string PanelUtil::ConvertToValue(std::string_view tableName, const std::string& value)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->CheckConvertToValue(tableName, value) : value;
}

Nimbra::NimbraValue PanelUtil::Evaluate(std::string_view text, int valueIndex, std::optional<Levels> levels)
{
    // One context for every document expression (main thread only; no evaluation nests in another).
    static const auto context = [] {
        auto made = std::make_shared<Nimbra::NimbraContext>();
        made->SetBypassCallExpr(true);
        return made;
    }();
    static const auto readOnly = std::make_shared<ReadOnlyDatayard>();

    // Parsed before any shared state is touched, so a parse error needs no cleanup.
    const Nimbra::NimbraExpr expr = Nimbra::NimbraExpr::Parse(text);
    Nimbra::NimbraDatayard* root = NimbraRoot();
    // The wrapper is static and does not own this pointer, so it is cleared after success and
    // after failure; it must not outlast the root's data.
    readOnly->mSource = root != nullptr ? root->Data().get() : nullptr;
    readOnly->mValueIndex = valueIndex;
    context->StartEvaluate(readOnly, nullptr);
    if (levels) {
        context->AddLocalLookup("CardLevel", levels->cardLevel);
        context->AddLocalLookup("FactionLevel", levels->factionLevel);
    }
    // The index is needed in two places: the wrapper uses it to detect -1, the data-sheet source
    // to pick the element. This one is undone when the scope ends, by return or by exception.
    const ValueIndexScope scope(valueIndex);
    Nimbra::NimbraValue value;
    try {
        value = expr.Evaluate(*context);
    } catch (...) {
        // The context outlives expr, so the text under evaluation is dropped here before the same
        // exception goes on to the caller.
        readOnly->mSource = nullptr;
        context->SetEvaluatingText(nullptr);
        throw;
    }
    readOnly->mSource = nullptr;
    return value;
}

std::string PanelUtil::NumberText(float value)
{
    return Nimbra::NimbraExpr::ToString(Nimbra::NimbraValue(value));
}

}  // namespace Torka
