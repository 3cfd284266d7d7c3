/*
 * Handles swipes, stacked layout and list items for the widgets of a binding tree. The swiper
 * registers drag handlers that record the press position and later judge the distance from it,
 * running at most one action per drag. The flow layout uses its own enabled flag as a pending
 * request: a refresh sets it, and the late update lays the children out and clears it. The grid
 * loads its templates on linking, then clones them into children that each get a datayard under
 * the grid's own.
 */
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <cmath>

namespace Nimbra {

namespace Ext = OstrelLib::Engine::LExtenstionScene;

// ---- Swiper

namespace {

// The pixel width of the camera that draws the object's layer (the UI camera), 640 without one.
float ScreenWidth(const Host::SceneObject& object)
{
    const Host::Camera* best = nullptr;
    // Among the enabled cameras that draw the layer the greatest Depth wins; on a tie the first
    // one found is kept.
    for (const Host::Camera* c : object.GetScene().FindComponents<Host::Camera>())
        if (c->Enabled() && c->DrawsLayer(object.Layer()) && (best == nullptr || c->Depth > best->Depth))
            best = c;
    return best != nullptr ? static_cast<float>(best->PixelWidth()) : 640.0f;
}

}  // namespace

void NimbraSwiper::Init()
{
    mOnLeftExpr = ParseField("OnLeftSwipe", OnLeftSwipe);
    mOnRightExpr = ParseField("OnRightSwipe", OnRightSwipe);
    mOnUpExpr = ParseField("OnUpSwipe", OnUpSwipe);
    mOnDownExpr = ParseField("OnDownSwipe", OnDownSwipe);
    // Without any action no drag handlers are registered on the object.
    if (!mOnLeftExpr && !mOnRightExpr && !mOnUpExpr && !mOnDownExpr)
        return;
    // The handlers may outlive the widget, so they hold a Ref and check it on each call instead of
    // capturing `this`.
    const Host::Ref<NimbraSwiper> self(this);
    auto start = [self] {
        if (NimbraSwiper* swiper = self.Get()) {
            swiper->mDragPivot = Host::TouchInput::CurrentTouch().pos;
            swiper->mDragging = true;
        }
    };
    auto judge = [self] {
        if (NimbraSwiper* swiper = self.Get())
            swiper->Judge();
    };
    if (ActionOnRelease)
        OstrelLib::Engine::LClickable::SetDragAction(Owner(), "", start, {}, judge);
    else
        OstrelLib::Engine::LClickable::SetDragAction(Owner(), "", start,
                                                     [judge](OstrelLib::LVector2) { judge(); }, {});
}

void NimbraSwiper::Judge()
{
    if (!mDragging)
        return;
    // Both distances are divided by the width: at 640 pixels and a Threshold of 0.25, a drag must
    // pass 160 pixels on either axis.
    const Host::Vector3 touch = Host::TouchInput::CurrentTouch().pos;
    const float width = ScreenWidth(Owner());
    const float dx = (touch.x - mDragPivot.x) / width;
    const float dy = (touch.y - mDragPivot.y) / width;
    const NimbraExpr* expr = nullptr;
    // The horizontal axis is tested first and wins on a diagonal: dx 0.3 with dy 0.5 counts as
    // right. A positive dy counts as up.
    if (dx < -Threshold)
        expr = &mOnLeftExpr;
    else if (dx > Threshold)
        expr = &mOnRightExpr;
    else if (dy < -Threshold)
        expr = &mOnDownExpr;
    else if (dy > Threshold)
        expr = &mOnUpExpr;
    // Returning here leaves mDragging set, so the same drag can still trigger an action on a later
    // move.
    if (expr == nullptr || !*expr)
        return;
    StartEvaluate();
    // Cleared before the action runs, so further moves of this drag, even ones arriving during the
    // action, do nothing until the next press.
    mDragging = false;
    Evaluate(*expr);
}

// ---- Flow layout

void NimbraFlowLayout::Refresh()
{
    SetEnabled(true);
}

void NimbraFlowLayout::OnLateUpdate()
{
    Reposition();
    SetEnabled(false);
}

void NimbraFlowLayout::Reposition()
{
    const bool horizontal = FlowDir == FlowDirT::Horizontal;
    Host::Transform& self = GetTransform();
    struct Item
    {
        Host::Transform* tm;
        Host::Bounds bounds;
    };
    // Children are measured in a first pass and moved in a second, because centring needs the
    // total length before the first child can be placed.
    std::vector<Item> items;
    float total = 0;
    for (Host::Transform* child : Ext::Children(self)) {
        if (!child->Owner().ActiveSelf() && !IncludeInactiveItems)
            continue;
        const Host::Bounds b =
            Host::Widget::CalculateRelativeWidgetBounds(self, *child, IncludeInactiveItems);
        if (!items.empty())
            total += Margin;
        total += horizontal ? b.Size().x : b.Size().y;
        items.push_back({child, b});
    }
    float cursor = StartOffset;
    // The horizontal cursor grows and the vertical one falls, hence the signs. Heights 40 and 60
    // with Margin 10 total 110: from StartOffset 0 the cursor starts at 55, the first child spans
    // 55 to 15 and the second 5 to -55.
    if (CenterAlign)
        cursor += horizontal ? -total / 2 : total / 2;
    for (const Item& item : items) {
        // The bounds are in the layout's space: the child's edge lies this far from its own position.
        const Host::Vector3 position = item.tm->LocalPosition();
        Host::Vector3 target = position;
        if (horizontal) {
            // Only the distance between position and edge is used, so a child still moving from an
            // earlier layout is placed correctly. At position 10 with its left edge at -15 the
            // distance is 25, so a cursor at 0 gives position 25. The other axis keeps its value.
            target.x = cursor + (position.x - item.bounds.Min().x);
            cursor += item.bounds.Size().x + Margin;
        } else {
            target.y = cursor - (item.bounds.Max().y - position.y);
            cursor -= item.bounds.Size().y + Margin;
        }
        MoveChild(*item.tm, target);
    }
}

void NimbraFlowLayout::MoveChild(Host::Transform& child, Host::Vector3 target)
{
    const Host::Vector3 start = child.LocalPosition();
    // Compares squared lengths, so a child within 0.00001 units of its target is left alone and no
    // needless animation starts.
    if ((target - start).SqrMagnitude() < 1e-10f)
        return;
    if (SmoothMove <= 0) {
        child.SetLocalPosition(target);
        return;
    }
    // The child may be destroyed while the animation runs, so each step looks it up again through
    // the Ref.
    const Host::Ref<Host::SceneObject> moved(&child.Owner());
    Ext::FloatLerp(this, 0, 1, SmoothMove, [moved, start, target](float t) {
        // The square root makes the move start fast and slow down: at a quarter of the progress
        // the child is already halfway.
        if (Host::SceneObject* object = moved.Get())
            object->GetTransform().SetLocalPosition(start + (target - start) * std::sqrt(t));
    });
}

// ---- Grid

void NimbraGrid::Init()
{
    // A name replaces a template that was set directly; with no name, the direct one stays.
    if (!ItemTemplateName.empty())
        ItemTemplate = OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(ItemTemplateName);
    if (!ItemTemplateNames.empty()) {
        ItemTemplateList.clear();
        // One entry is stored per name in the same order, so AddItem's templateIndex counts along
        // ItemTemplateNames.
        for (const std::string& name : ItemTemplateNames)
            ItemTemplateList.push_back(OstrelLib::Engine::LAssetBundle::Load<Host::SceneObject>(name));
    }
}

NimbraDatayard* NimbraGrid::AddItem(int32_t templateIndex)
{
    // ItemTemplate is required even when the index selects an entry of the list.
    if (ItemTemplate == nullptr || Datayard() == nullptr)
        return nullptr;
    const Host::SceneObject* source = ItemTemplate;
    // An index outside the list, or an entry that is null, falls back to ItemTemplate: with two
    // entries, -1 and 5 both do.
    if (templateIndex >= 0 && static_cast<std::size_t>(templateIndex) < ItemTemplateList.size() &&
        ItemTemplateList[static_cast<std::size_t>(templateIndex)] != nullptr)
        source = ItemTemplateList[static_cast<std::size_t>(templateIndex)];
    Host::SceneObject* item = OstrelLib::LUtil::Instantiate(*source);
    if (item == nullptr)
        return nullptr;
    item->SetParent(&Owner(), false);
    if (!item->ActiveSelf())  // stored templates are kept inactive
        item->SetActive(true);
    // Set after parenting, so the values are relative to the grid and replace whatever the
    // template carried.
    item->GetTransform().SetLocalPosition({0, 0, 0});
    item->GetTransform().SetLocalScale({1, 1, 1});
    NimbraDatayard& node = NimbraDatayard::Install(*item, Datayard());
    mAddedItems.emplace_back(&node);
    return &node;
}

void NimbraGrid::AddItemDirect(Host::SceneObject& object)
{
    mChildren.emplace_back(&object);
}

void NimbraGrid::ClearItems()
{
    for (Host::SceneObject* child : Ext::Children(Owner()))
        Ext::Destroy(*child);
    // The entries refer to objects just destroyed, so AddedItems starts empty for the next fill.
    mAddedItems.clear();
}

// Neither AddItem nor ClearItems calls this; the caller does so once its items are in place,
// otherwise new items stay stacked at the origin.
void NimbraGrid::Reposition()
{
    if (auto* grid = GetComponent<Host::GridLayout>())
        grid->Reposition();
    else if (auto* table = GetComponent<Host::TableLayout>())
        table->Reposition();
}

NimbraGrid* NimbraDatayardExt::FindGrid(const NimbraDatayard& datayard, std::string_view name)
{
    // The search covers the whole subtree, so a grid inside a list item can match too if no
    // earlier one has the name.
    for (NimbraGrid* grid : datayard.Owner().GetComponentsInChildren<NimbraGrid>(true))
        if (grid->Name == name)
            return grid;
    return nullptr;
}

}  // namespace Nimbra
