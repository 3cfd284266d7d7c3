// One node of the binding tree: a component on a screen's (or a list item's) scene object. Screen code
// publishes values and callables on it; the widgets linked below it evaluate against it, and names it
// lacks are looked up in its ancestors, then the root's sources (the string table at the bottom).
// Every store marks its node changed and reserves a pass on the root; once a frame the root walks the
// active tree and refreshes the widgets of the nodes whose data, or an ancestor's, changed.
//
// Faults of a screen stay with their widget: a text that does not parse at linking is logged with the
// object path and field and leaves only that widget unbound; a widget whose refresh fails is logged with
// its path and expression and the pass goes on.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraValue.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Nimbra {

class NimbraContext;
class NimbraWidget;

class NimbraDatayard : public Host::Cloneable<NimbraDatayard>
{
public:
    // The object's name when installed; "NimbraRoot" for the root.
    std::string Name;
    OSTREL_RECORD(NimbraDatayard, (Name))

    NimbraDatayard() = default;
    // A copy (a template's instance) is a node of its own, not yet linked.
    NimbraDatayard(const NimbraDatayard& other) : Cloneable(other), Name(other.Name) {}
    ~NimbraDatayard() override;

    // The node on `object` (added when missing) linked under `parent` with everything below it, its
    // data marked changed. A node linked before keeps its first parent. No parent is an ArgumentError.
    static NimbraDatayard& Install(Host::SceneObject& object, NimbraDatayard* parent);
    // Links the widgets and nodes at and below `object` under `parent`, creating no node.
    static void Link(Host::SceneObject& object, NimbraDatayard* parent);

    // The value along the chain, or none (and none before the node is linked).
    NimbraValue Get(std::string_view name) const;
    // Stores on this node; an unlinked node is an InvalidOperationError.
    void Set(std::string name, NimbraValue value);

    const std::shared_ptr<NimbraContext>& Context() const { return mContext; }
    const std::shared_ptr<NimbraModel::Datayard>& Data() const { return mData; }
    NimbraDatayard* Parent() const { return mParent.Get(); }
    bool IsRoot() const { return mIsRoot; }

    // Makes this component the root of a tree over `dataParent` (the sources below the tree).
    void InitRoot(std::shared_ptr<NimbraContext> context,
                  std::shared_ptr<const NimbraModel::IDatayard> dataParent);
    // Reserves a pass for this node's next frame: forced when true, normal otherwise; the last one
    // before the pass decides.
    void ReservePropagate(bool forcePropagate) { mPropagateReserved = forcePropagate ? 2 : 1; }
    int32_t PropagateReserved() const { return mPropagateReserved; }
    // A pass over this node's subtree now.
    void PropagateChanges(bool force);
    // The first node of that name below this one, depth first in link order, or nullptr.
    NimbraDatayard* FindDatayard(std::string_view name) const;
    // Removes every value of the node without marking it changed.
    void ClearData();

    // Runs the first matching event handler in depth-first order; false when there is none.
    bool TriggerEvent(std::string_view eventName, const std::vector<NimbraValue>& args = {});
    // Runs the matching handlers of this node and below (only the first with onlyFirst); true when one ran.
    bool BroadcastEvent(std::string_view eventName, bool onlyFirst,
                        const std::vector<NimbraValue>& args = {});
    // Refreshes at once the visibility widgets of this node and of every node below it.
    void UpdateVisibleNow();

    void OnChildDestory(NimbraDatayard& child);
    void OnWidgetDestroy(NimbraWidget& widget);

    // The widgets and child nodes still alive, in link order.
    std::vector<NimbraWidget*> Widgets() const;
    std::vector<NimbraDatayard*> Children() const;

protected:
    void OnEnable() override { mPropagateReserved = 1; }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    friend class NimbraWidget;

    // Links this node under `parent` once; a node with a parent keeps it.
    void Init(NimbraDatayard& parent);
    static void LinkChildren(Host::SceneObject& object, NimbraDatayard* parent);
    void AddWidget(NimbraWidget& widget);
    void RemoveWidget(NimbraWidget& widget);
    // Starts the widget's evaluation and refreshes it; a failure is logged and the pass goes on.
    void RefreshWidget(NimbraWidget& widget);
    void Detach();

    Host::Ref<NimbraDatayard> mParent;
    std::shared_ptr<NimbraModel::Datayard> mData;
    std::shared_ptr<NimbraContext> mContext;
    tsl::ordered_map<NimbraWidget*, Host::Ref<NimbraWidget>> mWidgets;
    tsl::ordered_map<NimbraDatayard*, Host::Ref<NimbraDatayard>> mChildren;
    int32_t mPropagateReserved = 0;
    bool mIsRoot = false;
    OstrelLib::LEvent<const NimbraModel::IDatayard&>::Token mChangedToken = 0;
};

// Binds key to a call of the member on owner; once owner is destroyed the call does nothing.
template <class T, class... Args>
void BindAction(NimbraDatayard& node, std::string key, T& owner, void (T::*action)(Args...))
{
    Host::Ref<T> self = &owner;
    node.Set(std::move(key), NimbraValue::Function([self, action](Args... args) {
                 if (T* target = self.Get())
                     (target->*action)(args...);
             }));
}

}  // namespace Nimbra
