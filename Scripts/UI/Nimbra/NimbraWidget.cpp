/*
 * Links a widget to a node and its context, and evaluates its expressions there. SetDatayard
 * stores both and runs Init on the first link; after that Evaluate works against the stored
 * context. Unbind and the destructor tell the node that the widget leaves. An event handler adds
 * its arguments as local names before it evaluates its action.
 */
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include "Host/SceneObject.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <fmt/format.h>

namespace Nimbra {

std::string ObjectPath(const Host::SceneObject& object)
{
    std::vector<const Host::SceneObject*> chain;
    for (const Host::SceneObject* o = &object; o != nullptr; o = o->Parent())
        chain.push_back(o);
    std::string path;
    // The chain runs from the object up to the root, so it is read backwards to put the root
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->Name();
    }
    return path;
}

NimbraWidget::~NimbraWidget()
{
    if (NimbraDatayard* datayard = mDatayard.Get())
        datayard->OnWidgetDestroy(*this);
}

void NimbraWidget::SetDatayard(NimbraDatayard& datayard)
{
    NimbraDatayard* previous = mDatayard.Get();
    // Linking again to the same node must not remove the widget from it.
    if (previous != nullptr && previous != &datayard)
        previous->RemoveWidget(*this);
    mDatayard = &datayard;
    mContext = datayard.Context();
    if (!mInitialized) {
        Init();
        // Set only after Init returns, so after a parse error the next link runs Init again.
        mInitialized = true;
    }
}

void NimbraWidget::Unbind()
{
    if (NimbraDatayard* datayard = mDatayard.Get())
        datayard->RemoveWidget(*this);
    mDatayard = nullptr;
    mContext.reset();
}

void NimbraWidget::StartEvaluate()
{
    NimbraDatayard* datayard = mDatayard.Get();
    if (mContext && datayard != nullptr)
        mContext->StartEvaluate(datayard->Data(), this);
}

NimbraExpr NimbraWidget::ParseField(std::string_view field, const std::string& text)
{
    try {
        return NimbraExpr::Parse(text);
    } catch (NimbraParseError& e) {
        // Parse is given only the text, so the field name is added here before the same exception
        // goes on.
        e.SetField(std::string(field));
        throw;
    }
}

NimbraValue NimbraWidget::Evaluate(const NimbraExpr& expr) const
{
    if (!expr || !mContext)
        return {};
    return expr.Evaluate(*mContext);
}

void NimbraEventHandler::Init()
{
    mActionExpr = ParseField("ActionExpr", ActionExpr);
}

void NimbraEventHandler::Handle(const std::vector<NimbraValue>& args)
{
    if (!mActionExpr || Context() == nullptr)
        return;
    StartEvaluate();
    for (std::size_t i = 0; i < args.size(); ++i)
        Context()->AddLocalLookup(fmt::format("Arg{}", i), args[i]);
    Evaluate(mActionExpr);
}

}  // namespace Nimbra
