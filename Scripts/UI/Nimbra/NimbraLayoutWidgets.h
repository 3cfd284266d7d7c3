// The widgets that shape structure: the swipe area that turns a drag into one action, the flow layout
// that stacks its children, and the grid that instantiates list items, each with a datayard of its own.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Host/HostMath.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"

#include <string>
#include <vector>

namespace Nimbra {

// Judges a drag on its object's collider by its distance from the press in screen widths (both axes,
// so the threshold is one distance in pixels): past Threshold to the left, right, down or up runs that
// direction's action once per drag, on every move or, with ActionOnRelease, when the finger lifts.
class NimbraSwiper : public Host::Cloneable<NimbraSwiper, NimbraWidget>
{
public:
    std::string OnLeftSwipe;
    std::string OnRightSwipe;
    std::string OnUpSwipe;
    std::string OnDownSwipe;
    float Threshold = 0.25f;
    bool ActionOnRelease = false;
    OSTREL_RECORD(NimbraSwiper,
                  (OnLeftSwipe)(OnRightSwipe)(OnUpSwipe)(OnDownSwipe)(Threshold)(ActionOnRelease))

    NimbraSwiper() = default;
    NimbraSwiper(const NimbraSwiper& other)
        : Cloneable(other), OnLeftSwipe(other.OnLeftSwipe), OnRightSwipe(other.OnRightSwipe),
          OnUpSwipe(other.OnUpSwipe), OnDownSwipe(other.OnDownSwipe), Threshold(other.Threshold),
          ActionOnRelease(other.ActionOnRelease)
    {
    }

protected:
    void Init() override;

private:
    void Judge();

    NimbraExpr mOnLeftExpr;
    NimbraExpr mOnRightExpr;
    NimbraExpr mOnUpExpr;
    NimbraExpr mOnDownExpr;
    Host::Vector3 mDragPivot;
    bool mDragging = false;
};

// clang-format off
#define NIMBRA_FLOW_DIR_LIST(X) X(Vertical, 0) X(Horizontal, 1)
OSTREL_ENUM(FlowDirT, int32_t, NIMBRA_FLOW_DIR_LIST)
// clang-format on

// Stacks the children of its object along one axis by their widget bounds, Margin apart, from
// StartOffset (centred on it with CenterAlign). A refresh asks for one layout at the end of the frame,
// however many refreshes came.
class NimbraFlowLayout : public Host::Cloneable<NimbraFlowLayout, NimbraWidget>
{
public:
    FlowDirT FlowDir = FlowDirT::Vertical;
    bool CenterAlign = false;
    bool IncludeInactiveItems = false;
    float StartOffset = 0;
    float Margin = 0;
    float SmoothMove = 0;
    OSTREL_RECORD(NimbraFlowLayout,
                  (FlowDir)(CenterAlign)(IncludeInactiveItems)(StartOffset)(Margin)(SmoothMove))

    void Refresh() override;
    // Lays the children out now.
    void Reposition();

protected:
    void OnLateUpdate() override;

private:
    void MoveChild(Host::Transform& child, Host::Vector3 target);
};

// Instantiates list items under its object, each installed as a datayard under the grid's node on
// which the screen publishes the item's values. Templates are objects of the project's asset folders:
// set directly, or named (ItemTemplateName, ItemTemplateNames) and loaded when the grid is linked.
class NimbraGrid : public Host::Cloneable<NimbraGrid, NimbraWidget>
{
public:
    std::string Name;
    std::string ItemTemplateName;
    std::vector<std::string> ItemTemplateNames;
    OSTREL_RECORD(NimbraGrid, (Name)(ItemTemplateName)(ItemTemplateNames))

    const Host::SceneObject* ItemTemplate = nullptr;
    std::vector<const Host::SceneObject*> ItemTemplateList;

    NimbraGrid() = default;
    NimbraGrid(const NimbraGrid& other)
        : Cloneable(other), Name(other.Name), ItemTemplateName(other.ItemTemplateName),
          ItemTemplateNames(other.ItemTemplateNames), ItemTemplate(other.ItemTemplate),
          ItemTemplateList(other.ItemTemplateList)
    {
    }

    // A new item from ItemTemplateList[templateIndex] (ItemTemplate when the index is not in the
    // list), placed at the grid's origin with scale one; none without ItemTemplate or before the grid
    // is linked.
    NimbraDatayard* AddItem(int32_t templateIndex = 0);
    // Remembers an object as one of the grid's children; nothing else.
    void AddItemDirect(Host::SceneObject& object);
    // Destroys every child object of the grid and forgets the added items (not the direct children).
    void ClearItems();
    // The toolkit grid on the object repositions its children, else the toolkit table; else nothing.
    void Reposition();
    const std::vector<Host::Ref<NimbraDatayard>>& AddedItems() const { return mAddedItems; }
    const std::vector<Host::Ref<Host::SceneObject>>& Children() const { return mChildren; }

protected:
    void Init() override;

private:
    std::vector<Host::Ref<Host::SceneObject>> mChildren;
    std::vector<Host::Ref<NimbraDatayard>> mAddedItems;
};

namespace NimbraDatayardExt {

// The first grid at or below the node's object (hierarchy order, inactive included) named exactly
// `name`, or nullptr.
NimbraGrid* FindGrid(const NimbraDatayard& datayard, std::string_view name);

}  // namespace NimbraDatayardExt

}  // namespace Nimbra
