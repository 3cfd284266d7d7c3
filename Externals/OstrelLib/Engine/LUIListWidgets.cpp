/*
 * Resolves scene objects by path once, keeps raw pointers to them, and lets later calls tolerate
 * the ones that were not found. A scroll view clones its hidden template through NewItem for Add
 * and AddItem, hangs the clones under the grid and lays it out again with Reposition; Clear
 * removes the clones but spares the template, so the view can be refilled. The two list classes
 * share the Children helper. TorkaRadioUI remembers which object it showed last, while LUIItemList
 * keeps no such state.
 */
#include "Externals/OstrelLib/Engine/LUIListWidgets.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

namespace OstrelLib::Engine {

// ---- LUILayerUtil ----

void LUILayerUtil::SetActive(bool active, const std::vector<Host::SceneObject*>& objects)
{
    for (Host::SceneObject* o : objects)
        if (o != nullptr)
            o->SetActive(active);
}

// Switches the whole object that owns the component, not just the component itself.
void LUILayerUtil::SetActive(bool active, const std::vector<Host::Component*>& components)
{
    for (Host::Component* c : components)
        if (c != nullptr)
            c->Owner().SetActive(active);
}

void LUILayerUtil::SetLobbyLayer(Host::SceneObject& object)
{
    LExtenstionScene::SetLayerRecusively(object, object.GetWorld().Layers().IndexOf("Lobby3D"));
}

// ---- TorkaScrollView ----

TorkaScrollView::TorkaScrollView(Host::SceneObject& object, std::string_view path)
{
    // A missing scroll area, grid or first child leaves its pointer null; the methods below test
    // for that and then do nothing for the absent part.
    Host::SceneObject* scroll = LExtenstionScene::FindChild(object, path);
    mScroll = scroll != nullptr ? scroll->GetComponent<Host::ScrollArea>() : nullptr;
    Host::SceneObject* grid = scroll != nullptr ? LExtenstionScene::FindChild(*scroll, "Grid") : nullptr;
    if (grid != nullptr) {
        mGrid = grid->GetComponent<Host::GridLayout>();
        mGridTm = &grid->GetTransform();
        if (mGridTm->ChildCount() > 0) {
            mItemTemplate = &mGridTm->GetChild(0).Owner();
            mItemTemplate->SetActive(false);
        }
    }
    if (mScroll != nullptr)
        mScroll->ResetPosition();
}

// Callers must have tested mItemTemplate for null. The template is kept inactive, so the clone has
// to be switched on here.
Host::SceneObject& TorkaScrollView::NewItem()
{
    Host::SceneObject& item = mItemTemplate->GetWorld().GetScene().Instantiate(*mItemTemplate);
    item.SetActive(true);
    return item;
}

void TorkaScrollView::Reposition()
{
    if (mGrid != nullptr)
        mGrid->Reposition();
    if (mScroll != nullptr)
        mScroll->ResetPosition();
}

// Each item is filled before it is attached to the grid, so fill must not rely on the item's
// parent. The layout runs once after the loop, also when count is 0, which resets the scroll
// position.
void TorkaScrollView::Add(int32_t count, const std::function<void(int32_t, Host::SceneObject&)>& fill)
{
    if (mItemTemplate == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        Host::SceneObject& item = NewItem();
        fill(i, item);
        item.SetParent(&mGridTm->Owner(), false);
    }
    Reposition();
}

Host::SceneObject* TorkaScrollView::AddItem()
{
    if (mItemTemplate == nullptr)
        return nullptr;
    Host::SceneObject& item = NewItem();
    item.SetParent(&mGridTm->Owner(), false);
    Reposition();
    return &item;
}

void TorkaScrollView::Clear(bool reposition)
{
    if (mGridTm == nullptr)
        return;
    // Runs backwards because detaching a child shifts the ones after it: with the template at 0
    // and three items, i goes 3, 2, 1 and then skips 0.
    for (int32_t i = mGridTm->ChildCount() - 1; i >= 0; --i) {
        Host::SceneObject& child = mGridTm->GetChild(i).Owner();
        if (&child == mItemTemplate)
            continue;
        // Detached first, so the grid no longer counts the item when Reposition lays out what is
        // left.
        child.SetParent(nullptr);
        child.GetWorld().GetScene().Destroy(child);
    }
    if (reposition)
        Reposition();
}

void TorkaScrollView::SetGridSize(float width, float height)
{
    if (mGrid == nullptr)
        return;
    // Stores the sizes without calling Reposition; a later Add, AddItem or Clear(true) does that.
    mGrid->CellWidth = width;
    mGrid->CellHeight = height;
}

// ---- TorkaRadioUI ----

namespace {

// Keeps a null entry for a path that is not found, so that the result's index i still belongs to
// paths[i].
std::vector<Host::SceneObject*> Children(Host::SceneObject& parent, const std::vector<std::string>& paths)
{
    std::vector<Host::SceneObject*> out;
    for (const std::string& p : paths)
        out.push_back(LExtenstionScene::FindChild(parent, p));
    return out;
}

}  // namespace

TorkaRadioUI::TorkaRadioUI(Host::SceneObject& parent, const std::vector<std::string>& paths)
    : mUIList(Children(parent, paths))
{
}

// A null result has several causes: -1, an index outside the list, or a none entry at a valid
// index.
Host::SceneObject* TorkaRadioUI::Change(int32_t index)
{
    if (index == -1)
        return Change(static_cast<Host::SceneObject*>(nullptr));
    if (index < 0 || index >= static_cast<int32_t>(mUIList.size()))
        return nullptr;
    return Change(mUIList[static_cast<std::size_t>(index)]);
}

// An object that is not in the list hides every entry and is still stored as the active one. With
// an empty list the stored object stays as it was.
Host::SceneObject* TorkaRadioUI::Change(Host::SceneObject* object)
{
    if (mUIList.empty())
        return nullptr;
    mActive = object;
    for (Host::SceneObject* o : mUIList)
        if (o != nullptr)
            o->SetActive(o == mActive);
    return mActive;
}

int32_t TorkaRadioUI::ActiveIndex() const
{
    for (std::size_t i = 0; i < mUIList.size(); ++i)
        if (mUIList[i] == mActive)
            return static_cast<int32_t>(i);
    return -1;
}

// ---- LUIItemList ----

LUIItemList::LUIItemList(Host::SceneObject& parent, const std::vector<std::string>& paths)
    : mUIList(Children(parent, paths))
{
}

int32_t LUIItemList::Add(Host::SceneObject* object)
{
    mUIList.push_back(object);
    return Count() - 1;
}

// Any index outside the list hides all entries, unlike TorkaRadioUI::Change, where only -1 does
// so: with three entries, Radio(3) leaves none shown.
Host::SceneObject* LUIItemList::Radio(int32_t index)
{
    for (std::size_t i = 0; i < mUIList.size(); ++i)
        if (mUIList[i] != nullptr)
            mUIList[i]->SetActive(static_cast<int32_t>(i) == index);
    if (index < 0 || index >= Count())
        return nullptr;
    return mUIList[static_cast<std::size_t>(index)];
}

void LUIItemList::SetActive(bool active)
{
    for (Host::SceneObject* o : mUIList)
        if (o != nullptr)
            o->SetActive(active);
}

}  // namespace OstrelLib::Engine
