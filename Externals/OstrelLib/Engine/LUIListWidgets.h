// Small list utilities over scene objects: groups switched on and off, a scroll view's grid filled from
// a template item, lists of objects of which one is shown, and three components that only hold data.
#pragma once

#include "Externals/OstrelLib/LReflect.h"
#include "Externals/OstrelLib/LStringTable.h"
#include "Host/Component.h"
#include "Host/HostJson.h"
#include "Host/HostMath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class GridLayout;
class ScrollArea;
class SceneObject;
class Transform;
}  // namespace Host

namespace OstrelLib::Engine {

namespace LUILayerUtil {
void SetActive(bool active, const std::vector<Host::SceneObject*>& objects);
void SetActive(bool active, const std::vector<Host::Component*>& components);
// The object and everything below it on the render layer "Lobby3D".
void SetLobbyLayer(Host::SceneObject& object);
}  // namespace LUILayerUtil

class TorkaScrollView
{
public:
    // The scroll area at the path below the object, its grid "Grid" and the grid's first child, kept
    // inactive as the template of items.
    TorkaScrollView(Host::SceneObject& object, std::string_view path);

    void Add(int32_t count, const std::function<void(int32_t index, Host::SceneObject& item)>& fill);
    template <class T>
    void Add(const std::vector<T>& data,
             const std::function<void(int32_t index, const T& element, Host::SceneObject& item)>& fill)
    {
        Add(static_cast<int32_t>(data.size()),
            [&](int32_t i, Host::SceneObject& item) { fill(i, data[static_cast<std::size_t>(i)], item); });
    }
    Host::SceneObject* AddItem();
    // Every child of the grid but the template, from the last to the first.
    void Clear(bool reposition);
    void SetGridSize(float width, float height);
    void EnsureVisible(Host::SceneObject* /*item*/) {}
    void ScrollTo(Host::SceneObject* /*item*/, float /*ratioFromTop*/, bool /*instantly*/) {}

    Host::ScrollArea* ScrollView() const { return mScroll; }
    Host::GridLayout* Grid() const { return mGrid; }
    Host::SceneObject* ItemTemplate() const { return mItemTemplate; }

private:
    Host::SceneObject& NewItem();
    void Reposition();

    Host::ScrollArea* mScroll = nullptr;
    Host::GridLayout* mGrid = nullptr;
    Host::Transform* mGridTm = nullptr;
    Host::SceneObject* mItemTemplate = nullptr;
};

// Objects of which at most one is shown; entries may be none.
class TorkaRadioUI
{
public:
    TorkaRadioUI() = default;
    explicit TorkaRadioUI(std::vector<Host::SceneObject*> objects) : mUIList(std::move(objects)) {}
    // Each path looked up below the parent; a missing child leaves a none entry.
    TorkaRadioUI(Host::SceneObject& parent, const std::vector<std::string>& paths);

    void Add(Host::SceneObject* object) { mUIList.push_back(object); }
    // -1: none shown; another index outside the list changes nothing and gives none.
    Host::SceneObject* Change(int32_t index);
    Host::SceneObject* Change(Host::SceneObject* object);
    Host::SceneObject* Active() const { return mActive; }
    Host::SceneObject* operator[](int32_t index) const { return mUIList.at(static_cast<std::size_t>(index)); }
    int32_t ActiveIndex() const;

private:
    std::vector<Host::SceneObject*> mUIList;
    Host::SceneObject* mActive = nullptr;
};

class LUIItemList
{
public:
    LUIItemList() = default;
    explicit LUIItemList(std::vector<Host::SceneObject*> objects) : mUIList(std::move(objects)) {}
    LUIItemList(Host::SceneObject& parent, const std::vector<std::string>& paths);

    int32_t Add(Host::SceneObject* object);
    // Shows the entry at the index only; gives it, or none.
    Host::SceneObject* Radio(int32_t index);
    void SetActive(bool active);
    int32_t Count() const { return static_cast<int32_t>(mUIList.size()); }
    Host::SceneObject* operator[](int32_t index) const { return mUIList.at(static_cast<std::size_t>(index)); }
    auto begin() const { return mUIList.begin(); }
    auto end() const { return mUIList.end(); }

private:
    std::vector<Host::SceneObject*> mUIList;
};

class LLocalizeId : public Host::Cloneable<LLocalizeId>
{
public:
    std::string Id;
    std::string Append;
    bool KeepFont = false;
    OSTREL_RECORD(LLocalizeId, (Id)(Append)(KeepFont))
};

class LLocalizeManager
{
public:
    void SetStringTable(std::shared_ptr<const LStringTable> table) { mStrTable = std::move(table); }

private:
    std::shared_ptr<const LStringTable> mStrTable;
};

class LLookAtHelper : public Host::Cloneable<LLookAtHelper>
{
public:
    Host::Vector3 LookAt;
    OSTREL_RECORD(LLookAtHelper, (LookAt))
};

}  // namespace OstrelLib::Engine
