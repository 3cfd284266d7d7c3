#include "Externals/OstrelLib/Engine/LDevPanelLayout.h"

#include "Externals/OstrelLib/Engine/LDevCommands.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"

#include <algorithm>
#include <cmath>

namespace OstrelLib::Engine {

namespace {

// The touch area follows the widget's new size.
void RefitDevPanelCollider(Host::SceneObject& object, float width, float height)
{
    if (auto* box = object.GetComponent<Host::BoxCollider>()) {
        box->Center = {0, 0, box->Center.z};
        box->Size = {width, height, box->Size.z};
    }
}

}  // namespace

PanelLayout::PanelLayout(Host::SceneObject& cmdObj, int32_t columns, int32_t marginX, int32_t marginY,
                         int32_t panelMargin)
    : mCmdObj(cmdObj), mColumns(std::max(columns, 1)), mMarginX(marginX), mMarginY(marginY),
      mPanelMargin(panelMargin), mPages(1)
{
    mPanel = LExtenstionScene::FindChild(cmdObj, "Panel");
    Host::SceneObject* panel = mPanel.Get();
    if (panel != nullptr && panel->ChildCount() > 0) {
        mItemTemplate = &panel->GetChild(0);
        mItemTemplate.Get()->SetActive(false);
    }
    if (panel != nullptr)
        mScrollBar = LExtenstionScene::FindChild<Host::ScrollBar>(*panel, "ScrollBar");
    const Host::Widget* item = mItemTemplate ? mItemTemplate.Get()->GetComponent<Host::Widget>() : nullptr;
    mItemWidth = (PanelWidth() - 2 * mPanelMargin) / mColumns;
    mItemHeight = (item != nullptr ? static_cast<int32_t>(item->Height) : 0) + 2 * mMarginY;
    mPageMaxY = PanelHeight() - 2 * mPanelMargin - 2 * mItemHeight;
    if (Host::ScrollBar* bar = mScrollBar.Get()) {
        const int32_t width = PanelWidth() - 2 * mPanelMargin - 2 * mMarginX;
        if (auto* widget = bar->Owner().GetComponent<Host::Widget>()) {
            widget->Width = static_cast<float>(width);
            RefitDevPanelCollider(bar->Owner(), widget->Width, widget->Height);
        }
        Place(bar->Owner(), mPanelMargin + mMarginX, mPanelMargin + mItemHeight / 2 - PanelHeight(), true);
        bar->SetBarSize(bar->BarSize);
    }
}

int32_t PanelLayout::PanelWidth() const
{
    const Host::Widget* w = mPanel ? mPanel.Get()->GetComponent<Host::Widget>() : nullptr;
    return w != nullptr ? static_cast<int32_t>(w->Width) : 0;
}

int32_t PanelLayout::PanelHeight() const
{
    const Host::Widget* w = mPanel ? mPanel.Get()->GetComponent<Host::Widget>() : nullptr;
    return w != nullptr ? static_cast<int32_t>(w->Height) : 0;
}

void PanelLayout::Place(Host::SceneObject& object, int32_t x, int32_t y, bool pivotLeftMiddle) const
{
    const Host::Widget* w = object.GetComponent<Host::Widget>();
    const float width = w != nullptr ? w->Width : 0;
    const float height = w != nullptr ? w->Height : 0;
    const float left = -static_cast<float>(PanelWidth()) * 0.5f;
    const float top = static_cast<float>(PanelHeight()) * 0.5f;
    object.GetTransform().SetLocalPosition(
        {left + static_cast<float>(x) + width * 0.5f,
         top + static_cast<float>(y) - (pivotLeftMiddle ? 0 : height * 0.5f), 0});
}

Host::SceneObject* PanelLayout::AddItem(const LDevCommandAttribute* item)
{
    if (item != nullptr) {
        if (item->LineBreak)
            LineBreak();
        if (item->PageBreak)
            PageBreak();
    }
    if (mCurrentColumn == mColumns) {
        mCurrentColumn = 0;
        mCurrentY += mItemHeight;
    }
    if (mCurrentY > mPageMaxY)
        PageBreak();
    Host::SceneObject* templ = mItemTemplate.Get();
    Host::SceneObject* panel = mPanel.Get();
    if (templ == nullptr || panel == nullptr)
        return nullptr;
    Host::SceneObject& object = panel->GetScene().Instantiate(*templ, panel);
    object.SetActive(true);
    object.GetTransform().SetLocalRotation(Host::Quaternion::Identity());
    const auto width = static_cast<float>(mItemWidth - 2 * mMarginX);
    const auto height = static_cast<float>(mItemHeight - 2 * mMarginY);
    if (auto* widget = object.GetComponent<Host::Widget>()) {
        widget->Width = width;
        widget->Height = height;
    }
    if (auto* label = LExtenstionScene::FindChild<Host::Widget>(object, "Label"))
        label->Width = width;
    RefitDevPanelCollider(object, width, height);
    Place(object, mPanelMargin + mMarginX + mCurrentColumn * mItemWidth,
          -(mPanelMargin + mMarginY + mCurrentY), false);
    ++mCurrentColumn;
    mPages.back().emplace_back(object);
    return &object;
}

void PanelLayout::LineBreak()
{
    mCurrentColumn = 0;
    mCurrentY += mItemHeight + mItemHeight / 2;
}

void PanelLayout::PageBreak()
{
    mPages.emplace_back();
    mCurrentColumn = 0;
    mCurrentY = 0;
}

void PanelLayout::AttachToBottom()
{
    const int32_t y = mCurrentY;
    const int32_t m = mPageMaxY;
    for (const auto& ref : mPages.back()) {
        Host::SceneObject* object = ref.Get();
        if (object == nullptr)
            continue;
        Host::Vector3 p = object->GetTransform().LocalPosition();
        p.y += static_cast<float>(y - mItemHeight - m);
        object->GetTransform().SetLocalPosition(p);
        mAttached.push_back(ref);
    }
    mPageMaxY = m - y - mItemHeight;
    if (Host::ScrollBar* bar = mScrollBar.Get())
        Place(bar->Owner(), mMarginX + mPanelMargin, y - m - mPanelMargin - mItemHeight / 2, true);
    mPages.assign(1, {});
    mCurrentColumn = 0;
    mCurrentY = 0;
}

void PanelLayout::ClearContents()
{
    for (const auto& page : mPages)
        for (const auto& ref : page)
            if (Host::SceneObject* object = ref.Get()) {
                // Gone from sight and touch now; freed at the end of the frame.
                object->SetActive(false);
                LExtenstionScene::Destroy(*object);
            }
    mPages.assign(1, {});
    mCurrentColumn = 0;
    mCurrentY = 0;
}

void PanelLayout::ShowPage(int32_t page)
{
    page = std::clamp(page, 0, PageCount() - 1);
    for (int32_t i = 0; i < PageCount(); ++i)
        for (const auto& ref : mPages[static_cast<std::size_t>(i)])
            if (Host::SceneObject* object = ref.Get())
                object->SetActive(i == page);
}

void PanelLayout::UpdateScroll()
{
    if (Host::ScrollBar* bar = mScrollBar.Get()) {
        const Host::Ref<Host::ScrollBar> barRef = bar;
        bar->onChange = {[this, barRef] {
            if (Host::ScrollBar* b = barRef.Get())
                ShowPage(static_cast<int32_t>(std::lround(b->Value * static_cast<float>(PageCount() - 1))));
        }};
        bar->NumberOfSteps = PageCount();
        bar->SetBarSize(1.0f / static_cast<float>(PageCount()));
        bar->SetValue(0);
    }
    ShowPage(0);
}

void PanelLayout::SetVisible(bool visible)
{
    if (Host::SceneObject* object = mCmdObj.Get())
        object->SetActive(visible);
}

bool PanelLayout::IsVisible() const
{
    const Host::SceneObject* object = mCmdObj.Get();
    return object != nullptr && object->ActiveSelf();
}

}  // namespace OstrelLib::Engine
