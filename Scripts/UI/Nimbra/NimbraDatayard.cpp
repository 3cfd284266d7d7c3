/*
 * Ties scene objects into a tree of data nodes and drives the refresh passes over it. Linking
 * walks an object's subtree depth first, gives an unlinked node data chained to its parent's, and
 * hangs widgets on the nearest node at or above them. A store goes into a node's own data; the
 * event of the shared context then only sets a flag on the root, whose next update makes the pass.
 * A node has to be linked, or made the root, before it can take a store, since its data is created
 * there.
 */
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/SceneObject.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraPropertyWidgets.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <fmt/format.h>

namespace Nimbra {

namespace {

// The live entries of a link-ordered set; the set may change while the caller walks the copy.
template <class T> std::vector<T*> Live(const tsl::ordered_map<T*, Host::Ref<T>>& set)
{
    std::vector<T*> out;
    out.reserve(set.size());
    for (const auto& [key, ref] : set)
        if (T* t = ref.Get())
            out.push_back(t);
    return out;
}

// Adding an item that is already linked leaves its position alone, so linking twice neither
// duplicates it nor changes the link order that walks and searches follow. An entry under the same
// address whose reference is dead belongs to an earlier object; it is dropped and the new item
// goes to the end.
template <class T> void AddTo(tsl::ordered_map<T*, Host::Ref<T>>& set, T& item)
{
    auto it = set.find(&item);
    if (it != set.end()) {
        if (it->second.Get() == &item)
            return;
        set.erase(it);  // a dead entry whose memory the new item took
    }
    set.emplace(&item, Host::Ref<T>(item));
}

}  // namespace

NimbraDatayard::~NimbraDatayard()
{
    Detach();
}

void NimbraDatayard::OnDestroy()
{
    Detach();
}

// Runs from OnDestroy, from the destructor and at the start of InitRoot, so it must be repeatable:
// the cleared parent and the zero token turn a second call into a no-op. The root's handler
// captures this node's address, which is why it has to be removed before the node goes away.
void NimbraDatayard::Detach()
{
    if (NimbraDatayard* parent = mParent.Get())
        parent->OnChildDestory(*this);
    mParent = nullptr;
    if (mIsRoot && mContext && mChangedToken != 0)
        mContext->OnDatayardChanged.Remove(mChangedToken);
    mChangedToken = 0;
}

NimbraDatayard& NimbraDatayard::Install(Host::SceneObject& object, NimbraDatayard* parent)
{
    if (parent == nullptr)
        throw OstrelLib::ArgumentError(
            fmt::format("Nimbra: cannot install '{}' without a parent node", ObjectPath(object)));
    NimbraDatayard& datayard = OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<NimbraDatayard>(object);
    datayard.Name = object.Name();
    LinkChildren(object, parent);
    // The data exists only after LinkChildren has found the node on its object and initialised it,
    // so the mark cannot be set earlier.
    datayard.mData->SetChanged(true);
    return datayard;
}

void NimbraDatayard::Link(Host::SceneObject& object, NimbraDatayard* parent)
{
    if (parent == nullptr)
        throw OstrelLib::ArgumentError(
            fmt::format("Nimbra: cannot link '{}' without a parent node", ObjectPath(object)));
    LinkChildren(object, parent);
}

void NimbraDatayard::LinkChildren(Host::SceneObject& object, NimbraDatayard* parent)
{
    // A node found here becomes the parent for the widgets beside it and for all that lies below.
    // The comparison with parent lets a node's own object be linked again, to pick up new widgets,
    // without the node becoming its own child.
    if (NimbraDatayard* own = object.GetComponent<NimbraDatayard>(); own != nullptr && own != parent) {
        own->Init(*parent);
        parent = own;
    }
    if (!parent->mData)
        throw OstrelLib::InvalidOperationError(fmt::format(
            "Nimbra: cannot link '{}' under a node that is not linked itself", ObjectPath(object)));
    for (NimbraWidget* widget : object.GetComponents<NimbraWidget>()) {
        // AddWidget comes second so that a widget whose text fails to parse never enters the
        // node's set and is not visited by passes. Other exception types are not caught here and
        // end the whole linking walk.
        try {
            widget->SetDatayard(*parent);
            parent->AddWidget(*widget);
        } catch (const NimbraParseError& e) {
            OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error,
                                   fmt::format("Nimbra: cannot parse '{}' in {}.{}: {}", e.Text(),
                                               ObjectPath(object), e.Field(), e.Reason()));
            widget->Unbind();
        }
    }
    for (int32_t i = 0; i < object.ChildCount(); ++i)
        LinkChildren(object.GetChild(i), parent);
}

void NimbraDatayard::Init(NimbraDatayard& parent)
{
    // Linking an already linked subtree again stops here, which keeps the node's data and the
    // values stored in it. Once the parent has been destroyed the reference reads null, and a new
    // link gives the node fresh, empty data.
    if (mParent.Get() != nullptr || mIsRoot)
        return;
    mParent = &parent;
    AddTo(parent.mChildren, *this);
    mContext = parent.mContext;
    mData = std::make_shared<NimbraModel::Datayard>(mContext, parent.mData);
}

void NimbraDatayard::InitRoot(std::shared_ptr<NimbraContext> context,
                              std::shared_ptr<const NimbraModel::IDatayard> dataParent)
{
    // Must run before mContext is replaced, because the old handler's token belongs to the old
    // context's event.
    Detach();
    mIsRoot = true;
    Name = "NimbraRoot";
    mContext = std::move(context);
    mData = std::make_shared<NimbraModel::Datayard>(mContext, std::move(dataParent));
    // The handler only sets a flag, so ten stores in one frame still cost one pass.
    mChangedToken =
        mContext->OnDatayardChanged.Add([this](const NimbraModel::IDatayard&) { mPropagateReserved = 1; });
}

NimbraValue NimbraDatayard::Get(std::string_view name) const
{
    return mData ? mData->Get(name) : NimbraValue();
}

void NimbraDatayard::Set(std::string name, NimbraValue value)
{
    if (!mData)
        throw OstrelLib::InvalidOperationError(
            fmt::format("Nimbra: cannot store '{}' on '{}', which is not linked", name, ObjectPath(Owner())));
    mData->Set(std::move(name), std::move(value));
}

void NimbraDatayard::OnUpdate()
{
    if (mPropagateReserved == 0)
        return;
    // A reservation of 2 forces a refresh of unchanged nodes too; 1 refreshes by the changed
    // marks. The flag is cleared before the pass, so a reservation made by something the pass runs
    // survives until the next frame.
    const bool force = mPropagateReserved == 2;
    mPropagateReserved = 0;
    PropagateChanges(force);
}

void NimbraDatayard::RefreshWidget(NimbraWidget& widget)
{
    try {
        widget.StartEvaluate();
        widget.Refresh();
    } catch (const std::exception& e) {
        // The context still holds the text of the failed expression at this point. It is reset
        // below after success and failure alike, so that a later failure is not logged with this
        // widget's text.
        const std::string* text = mContext ? mContext->EvaluatingText() : nullptr;
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error,
                               fmt::format("Nimbra: cannot refresh {} for '{}': {}",
                                           ObjectPath(widget.Owner()),
                                           text != nullptr ? *text : std::string(), e.what()));
    }
    if (mContext)
        mContext->SetEvaluatingText(nullptr);
}

void NimbraDatayard::PropagateChanges(bool force)
{
    if (!mData)
        return;
    Host::SceneObject& object = Owner();
    // An inactive object is skipped with its whole subtree, but its own visibility widget is
    // refreshed first, since that may be what switches the object on. If it stays inactive, the
    // early return leaves the changed mark set, so stores made while hidden are picked up by a
    // later pass that finds it active.
    if (!object.ActiveInHierarchy()) {
        if (auto* visible = object.GetComponent<NimbraVisible>();
            visible != nullptr && visible->Datayard() != nullptr)
            RefreshWidget(*visible);
        if (!object.ActiveInHierarchy())
            return;
    }
    const bool changed = mData->Changed();
    if (changed || force)
        for (NimbraWidget* widget : Live(mWidgets))
            RefreshWidget(*widget);
    // Names missing on a child are looked up in its ancestors, so a change here forces the nodes
    // below. If this node changed and a child did not, the child gets force = true and refreshes;
    // if only the child changed, it gets false and refreshes by its own mark, and this node's
    // widgets are left alone.
    for (NimbraDatayard* child : Live(mChildren))
        child->PropagateChanges(force || changed);
    mData->SetChanged(false);
}

// A child's whole subtree is searched before its next sibling. With children A and B, where A has
// a child also named B, a search for B returns the one under A. The node itself is not compared.
NimbraDatayard* NimbraDatayard::FindDatayard(std::string_view name) const
{
    for (NimbraDatayard* child : Live(mChildren)) {
        if (child->Name == name)
            return child;
        if (NimbraDatayard* found = child->FindDatayard(name))
            return found;
    }
    return nullptr;
}

void NimbraDatayard::ClearData()
{
    if (mData)
        mData->Clear();
}

bool NimbraDatayard::TriggerEvent(std::string_view eventName, const std::vector<NimbraValue>& args)
{
    return BroadcastEvent(eventName, true, args);
}

// Handlers on this node come before those of its children, in link order. Whether an object is
// active is not tested here, and an exception from a handler ends the broadcast and reaches the
// caller.
bool NimbraDatayard::BroadcastEvent(std::string_view eventName, bool onlyFirst,
                                    const std::vector<NimbraValue>& args)
{
    bool ran = false;
    for (NimbraWidget* widget : Live(mWidgets)) {
        auto* handler = dynamic_cast<NimbraEventHandler*>(widget);
        if (handler == nullptr || handler->EventName != eventName)
            continue;
        handler->Handle(args);
        ran = true;
        if (onlyFirst)
            return true;
    }
    for (NimbraDatayard* child : Live(mChildren)) {
        // The call stands left of the || on purpose: the other way round, one handler that ran
        // would keep the remaining children from being called.
        ran = child->BroadcastEvent(eventName, onlyFirst, args) || ran;
        if (onlyFirst && ran)
            return true;
    }
    return ran;
}

// Neither reads nor clears the changed marks, so the normal pass still does its full work
// afterwards. It also descends into inactive objects, which PropagateChanges would skip.
void NimbraDatayard::UpdateVisibleNow()
{
    for (NimbraWidget* widget : Live(mWidgets))
        if (auto* visible = dynamic_cast<NimbraVisible*>(widget))
            RefreshWidget(*visible);
    for (NimbraDatayard* child : Live(mChildren))
        child->UpdateVisibleNow();
}

void NimbraDatayard::OnChildDestory(NimbraDatayard& child)
{
    mChildren.erase(&child);
}

void NimbraDatayard::OnWidgetDestroy(NimbraWidget& widget)
{
    RemoveWidget(widget);
}

void NimbraDatayard::AddWidget(NimbraWidget& widget)
{
    AddTo(mWidgets, widget);
}

void NimbraDatayard::RemoveWidget(NimbraWidget& widget)
{
    mWidgets.erase(&widget);
}

std::vector<NimbraWidget*> NimbraDatayard::Widgets() const
{
    return Live(mWidgets);
}

std::vector<NimbraDatayard*> NimbraDatayard::Children() const
{
    return Live(mChildren);
}

}  // namespace Nimbra
