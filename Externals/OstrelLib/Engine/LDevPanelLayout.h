// The layout of one developer-panel area ("Commands" for the grid, "Popup" for the menu): items copied
// from the panel's first child fill rows of mColumns cells from the top, a row past mPageMaxY opens a
// page, the "ScrollBar" below the panel picks the page shown, and sticker items stay at the bottom.
// Positions are worked in layout units from the panel's top-left corner, y growing downwards as a
// negative offset: an item's (x, y) is its top-left corner, the scroll bar's its left edge's middle.
// Host widgets are centred on their objects, so an object sits half its size further in.
#pragma once

#include "Host/Object.h"

#include <cstdint>
#include <vector>

namespace Host {
class SceneObject;
class ScrollBar;
class Widget;
}  // namespace Host

namespace OstrelLib::Engine {

struct LDevCommandAttribute;

class PanelLayout
{
public:
    PanelLayout(Host::SceneObject& cmdObj, int32_t columns, int32_t marginX, int32_t marginY,
                int32_t panelMargin);

    // A new item in the next free cell (the attribute's line and page breaks first); none without an
    // item template.
    Host::SceneObject* AddItem(const LDevCommandAttribute* item = nullptr);
    void LineBreak();
    void PageBreak();
    // Moves the last page's items to the bottom edge, where they stay on every page, and takes their
    // rows from paging.
    void AttachToBottom();
    // Destroys the paged items (not the attached ones); the page limit and the scroll bar stay.
    void ClearContents();
    void ShowPage(int32_t page);
    // One scroll-bar step per page; page 0 shown.
    void UpdateScroll();
    void SetVisible(bool visible);
    bool IsVisible() const;

    int32_t ItemWidth() const { return mItemWidth; }
    int32_t ItemHeight() const { return mItemHeight; }
    int32_t PageMaxY() const { return mPageMaxY; }
    int32_t PageCount() const { return static_cast<int32_t>(mPages.size()); }
    const std::vector<std::vector<Host::Ref<Host::SceneObject>>>& Pages() const { return mPages; }
    const std::vector<Host::Ref<Host::SceneObject>>& Attached() const { return mAttached; }
    Host::SceneObject* PanelObject() const { return mPanel.Get(); }
    Host::ScrollBar* GetScrollBar() const { return mScrollBar.Get(); }

private:
    // Puts the object's top-left corner (pivotLeftMiddle: its left edge's middle) at (x, y) of the
    // layout.
    void Place(Host::SceneObject& object, int32_t x, int32_t y, bool pivotLeftMiddle) const;
    int32_t PanelWidth() const;
    int32_t PanelHeight() const;

    Host::Ref<Host::SceneObject> mCmdObj;
    Host::Ref<Host::SceneObject> mPanel;
    Host::Ref<Host::SceneObject> mItemTemplate;
    Host::Ref<Host::ScrollBar> mScrollBar;
    int32_t mColumns = 1;
    int32_t mMarginX = 0;
    int32_t mMarginY = 0;
    int32_t mPanelMargin = 0;
    int32_t mItemWidth = 0;
    int32_t mItemHeight = 0;
    int32_t mPageMaxY = 0;
    int32_t mCurrentColumn = 0;
    int32_t mCurrentY = 0;
    std::vector<std::vector<Host::Ref<Host::SceneObject>>> mPages;
    std::vector<Host::Ref<Host::SceneObject>> mAttached;
};

}  // namespace OstrelLib::Engine
