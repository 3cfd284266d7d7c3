/*
 * Turns touch drags into horizontal slides between pages and vertical scrolling of the active
 * page. Init comes first, since it empties the page list and works out how many local units a
 * screen pixel is worth; pages and drag sources are added after it. OnDragStart fixes the
 * direction and the starting point, OnDrag moves the container or the page from there, and
 * OnDragEnd uses the last measured speed to choose where to settle. A page's scroll range starts
 * at 0, so clamped scrolling needs SetScrollRange before it moves anything.
 */
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

#include <algorithm>
#include <cmath>

namespace OstrelLib::Engine {

namespace {

LVector2 TouchPos()
{
    const Host::Vector3 p = Host::TouchInput::CurrentTouch().pos;
    return {p.x, p.y};
}

// The UI layer manager's component hosts the slides, else the frame itself.
Host::Component* SlideHost(LSwipeFrame& frame)
{
    const auto managers = Host::World::Current().GetScene().FindComponents<LUILayerManager>();
    return managers.empty() ? static_cast<Host::Component*>(&frame) : managers.front();
}

}  // namespace

// ---- Page

LSwipeFramePage::LSwipeFramePage(LSwipeFrame& owner, int32_t index, Host::SceneObject& pageObj)
    : mOwner(&owner), mIndex(index), mTm(&pageObj)
{
    if (Host::Transform* container = owner.ContainerTm())
        pageObj.SetParent(&container->Owner(), false);
    // With PageWidth 640, page 2 sits at x = 1280 and shows when the container is at -1280. The
    // width is read here once, so a later change does not move pages already added.
    pageObj.GetTransform().SetLocalPosition({owner.PageWidth * static_cast<float>(index), 0, 0});
}

void LSwipeFramePage::SetScrollY(float destY, bool clamp, float scrollDuration)
{
    if (mDisableScroll)
        return;
    // An older scroll still running would keep writing the position against this one.
    mScrollRoutine.Stop();
    if (clamp) {
        // The order matters when the content is shorter than the page and the range is negative:
        // with a range of -50, a destY of 30 ends at -50. std::clamp does not allow such reversed
        // bounds.
        destY = std::max(destY, 0.0f);
        destY = std::min(destY, mScrollRange);
    }
    Host::SceneObject* page = mTm.Get();
    if (page == nullptr)
        return;
    if (scrollDuration <= 0) {
        mScrollY = destY;
        const Host::Vector3 p = page->GetTransform().LocalPosition();
        page->GetTransform().SetLocalPosition({p.x, destY, p.z});
        return;
    }
    const Host::Vector3 start = page->GetTransform().LocalPosition();
    // Holds the progress of the last call between calls of the lambda, which itself gets the total
    // progress from 0 to 1.
    auto previous = std::make_shared<float>(0.0f);
    Host::Ref<Host::SceneObject> ref = page;
    mScrollRoutine.FloatLerp(mOwner, 0, 1, scrollDuration, [this, destY, start, previous, ref](float f) {
        // The spring is fed the progress made since the last call, not the total. mScrollY is
        // updated at each step, so a scroll that interrupts this one starts from where the page
        // really is.
        mScrollY = Host::SpringLerp(mScrollY, destY, 3, f - *previous);
        *previous = f;
        if (Host::SceneObject* o = ref.Get())
            o->GetTransform().SetLocalPosition({start.x, mScrollY, start.z});
    });
}

void LSwipeFramePage::SetScrollRange(const Host::Transform& contentTm, float margin)
{
    const Host::SceneObject* page = mTm.Get();
    if (page == nullptr)
        return;
    const Host::Bounds b = Host::Widget::CalculateRelativeWidgetBounds(page->GetTransform(), contentTm, true);
    // With PageHeight 360, a content bottom at -500 and a margin of 20, the range is -180 + 520 =
    // 340. A bottom at -100 gives -60. The page itself does not move until the next SetScrollY.
    mScrollRange = -mOwner->PageHeight / 2 - (b.Min().y - margin);
}

void LSwipeFramePage::EnsureVisible(const Host::Transform& contentTm, float margin, float scrollDuration)
{
    const Host::SceneObject* page = mTm.Get();
    if (page == nullptr)
        return;
    const Host::Bounds b = Host::Widget::CalculateRelativeWidgetBounds(page->GetTransform(), contentTm, true);
    // The lower edge of the visible band in the page's own coordinates: scrolling up by 100 with
    // PageHeight 360 puts it at -280.
    const float bandBottom = -mOwner->PageHeight / 2 - mScrollY;
    float bandTop = mOwner->PageHeight / 2 - mScrollY;
    // Positive when the content reaches below the band: a bottom at -300 with margin 10 against an
    // edge at -280 gives 30, the extra scroll needed.
    const float d = bandBottom - (b.Min().y - margin);
    if (d > 0)
        bandTop += d;
    const float c = bandTop - (b.Max().y + margin);
    SetScrollY(mScrollY + std::max(d, 0.0f) + std::min(c, 0.0f), true, scrollDuration);
}

void LSwipeFramePage::RefreshBgImageHeight(Host::Transform* imageTm)
{
    if (imageTm == nullptr)
        return;
    Host::Widget* widget = imageTm->Owner().GetComponent<Host::Widget>();
    if (widget == nullptr)
        return;
    // Uses the scroll range, so call this again after SetScrollRange: a range of 340 and a
    // PageHeight of 360 give 340 + 810 = 1150.
    widget->Height = std::trunc(mScrollRange + 2.25f * mOwner->PageHeight);
    imageTm->SetLocalPosition({0, 800, 0});
}

// ---- Frame

Host::Transform* LSwipeFrame::ContainerTm() const
{
    Host::SceneObject* c = Owner().Find(Container);
    return c != nullptr ? &c->GetTransform() : nullptr;
}

void LSwipeFrame::Init(Host::Camera* uiCam, std::function<void(int32_t)> onPageSwiping)
{
    // Destroys the pages, so references from AddPage and pointers from GetPage are dead after
    // this. mActivePage points into the list and is cleared with it.
    mPages.clear();
    mActivePage = nullptr;
    mOnPageSwiping = std::move(onPageSwiping);
    mUICamera = uiCam;
    Host::Transform* container = ContainerTm();
    if (uiCam != nullptr && container != nullptr) {
        // The difference of two points one pixel apart is the world size of a pixel, which the
        // container turns into local units. At a scale of 0.5, a drag of 100 pixels moves a page
        // by 50. The scale is not refreshed until the next Init.
        const Host::Vector3 w = uiCam->ScreenToWorldPoint({1, 1, 0}) - uiCam->ScreenToWorldPoint({0, 0, 0});
        const Host::Vector3 local = container->InverseTransformVector(w);
        mScreenToLocalScale = {local.x, local.y};
    }
}

void LSwipeFrame::AttachDragSource(Host::SceneObject& source)
{
    const auto colliders = source.GetComponentsInChildren<Host::BoxCollider>(false);
    if (colliders.empty())
        return;
    // The drag actions are stored outside the frame and may be called after it is destroyed, so
    // they hold a testable reference instead of this.
    Host::Ref<LSwipeFrame> self = this;
    LClickable::SetDragAction(
        colliders.front()->Owner(), "",
        [self] {
            if (LSwipeFrame* f = self.Get())
                f->OnDragStart();
        },
        [self](LVector2 delta) {
            if (LSwipeFrame* f = self.Get())
                f->OnDrag(delta);
        },
        [self] {
            if (LSwipeFrame* f = self.Get())
                f->OnDragEnd();
        });
}

LSwipeFramePage& LSwipeFrame::AddPage(Host::SceneObject& pageObj)
{
    mPages.push_back(std::make_unique<LSwipeFramePage>(*this, static_cast<int32_t>(mPages.size()), pageObj));
    // Each added page makes the first one active again, so add all pages before sliding to
    // another.
    mActivePage = mPages.front().get();
    return *mPages.back();
}

LSwipeFramePage* LSwipeFrame::GetPage(int32_t index) const
{
    return index >= 0 && index < PageCount() ? mPages[static_cast<std::size_t>(index)].get() : nullptr;
}

void LSwipeFrame::SlideToPage(int32_t pageIndex, float slideDuration)
{
    if (mPages.empty())
        return;
    pageIndex = std::clamp(pageIndex, 0, PageCount() - 1);
    // mSlideToIndex is the target of the running slide, or -1 when none runs. Asking for the same
    // target again does not restart the slide.
    if (mSlideToIndex == pageIndex)
        return;
    mSlideRoutine.Stop();
    // The active page changes at once, not at the end of the slide. OnDragEnd relies on this to
    // see whether its callback chose a page.
    mActivePage = GetPage(pageIndex);
    Host::Transform* container = ContainerTm();
    if (container == nullptr)
        return;
    // Starts from the container's present place, so a slide begun after a drag or in the middle of
    // another slide does not jump.
    const float from = container->LocalPosition().x;
    const float to = -PageWidth * static_cast<float>(pageIndex);
    if (std::fabs(from - to) < 0.00001f)
        return;
    mSlideToIndex = pageIndex;
    Host::Ref<Host::SceneObject> ref = &container->Owner();
    mSlideRoutine.FloatLerp(
        SlideHost(*this), 0, 1, slideDuration,
        [this, ref, from, to](float t) {
            if (Host::SceneObject* c = ref.Get())
                c->GetTransform().SetLocalPosition({from + (to - from) * SlideCurve.Evaluate(t), 0, 0});
        },
        [this] { mSlideToIndex = -1; });
}

void LSwipeFrame::SampleSpeed(bool always)
{
    const double now = Host::World::Current().UnscaledTime();
    const double elapsed = now - mSpeedTime;
    // During a drag the speed is measured over at least 0.1 s, which evens out jitter between
    // frames: 60 pixels in 0.1 s give 600 per second.
    if (!always && elapsed < 0.1)
        return;
    const LVector2 pos = TouchPos();
    // Two samples at the same time would divide by zero, so the previous speed stays.
    if (elapsed > 0)
        mSpeed = {static_cast<float>((pos.X - mSpeedPos.X) / elapsed),
                  static_cast<float>((pos.Y - mSpeedPos.Y) / elapsed)};
    mSpeedPos = pos;
    mSpeedTime = now;
}

void LSwipeFrame::OnDragStart()
{
    if (mDisabled || Host::ScrollArea::IsAnyDragging())
        return;
    const Host::Vector3 delta = Host::TouchInput::CurrentTouch().delta;
    // The direction is chosen once and holds for the whole drag. A tie, including no movement at
    // all, counts as vertical.
    mDragDir = std::fabs(delta.x) > std::fabs(delta.y) ? DragDir::Horz : DragDir::Vert;
    mDragPivot = TouchPos();
    Host::Transform* container = ContainerTm();
    // The value that the drag offsets: the container's x or the page's scroll. OnDrag adds the
    // whole distance from the pivot to it, so rounding does not build up from event to event.
    mDragStart = mDragDir == DragDir::Horz ? (container != nullptr ? container->LocalPosition().x : 0.0f)
                                           : (mActivePage != nullptr ? mActivePage->ScrollY() : 0.0f);
    mSpeed = {0, 0};
    mSpeedPos = TouchPos();
    mSpeedTime = Host::World::Current().UnscaledTime();
    Host::ScrollArea::gameScrollIsHorzDragging = mDragDir == DragDir::Horz;
    Host::ScrollArea::gameScrollIsVertDragging = mDragDir != DragDir::Horz;
}

void LSwipeFrame::OnDrag(LVector2 /*delta*/)
{
    if (mDisabled || mDragDir == DragDir::None)
        return;
    if (Host::ScrollArea::IsAnyDragging()) {
        // Another scroll area has taken the touch, so the remaining events of this drag are
        // ignored.
        mDragDir = DragDir::None;
        return;
    }
    mDragPos = TouchPos();
    if (mDragDir == DragDir::Vert) {
        if (mActivePage != nullptr)
            mActivePage->SetScrollY(mDragStart + (mDragPos.Y - mDragPivot.Y) * mScreenToLocalScale.Y, true,
                                    0);
    } else if (PageCount() >= 2 && mActivePage != nullptr) {
        const float d = mDragPos.X - mDragPivot.X;
        const bool first = mActivePage->Index() == 0;
        const bool last = mActivePage->Index() == PageCount() - 1;
        // The first page cannot be pulled to the right nor the last one to the left, so no empty
        // space shows beyond the ends.
        if (!((d > 0 && first) || (d < 0 && last)))
            if (Host::Transform* container = ContainerTm())
                container->SetLocalPosition({mDragStart + d * mScreenToLocalScale.X, 0, 0});
    }
    SampleSpeed(false);
}

void LSwipeFrame::OnDragEnd()
{
    if (mDisabled || mDragDir == DragDir::None)
        return;
    // Forced, so that a finger held still before lifting brings the speed down and does not count
    // as a flick.
    SampleSpeed(true);
    if (mDragDir == DragDir::Vert) {
        // A flick at 600 pixels per second scrolls 600 x 0.3 x 0.5 = 90 further within 0.3 s. At
        // 300 or less the page stays where the drag left it.
        if (std::fabs(mSpeed.Y) > 300 && mActivePage != nullptr)
            mActivePage->SetScrollY(mActivePage->ScrollY() + mSpeed.Y * 0.3f * 0.5f, true, 0.3f);
    } else if (mActivePage != nullptr) {
        const float width = mUICamera ? static_cast<float>(mUICamera->PixelWidth()) : 640.0f;
        // Speed in screen widths per second, so a flick takes the same share of the screen at any
        // resolution: -1500 on a width of 640 is about -2.3 and goes to the next page.
        const float r = mSpeed.X / width;
        const int32_t active = mActivePage->Index();
        int32_t target;
        if (r < -2)
            target = active + 1;
        else if (r > 2)
            target = active - 1;
        else {
            Host::Transform* container = ContainerTm();
            const float x = container != nullptr ? container->LocalPosition().x : 0.0f;
            // Without a flick the distance decides. On page 1 with PageWidth 640, a container at
            // -840 is 0.3125 pages off, and 0.3125 / 0.3 truncates to 1, so page 2 is the target.
            // At -800 the result is 0 and page 1 stays.
            target = active +
                     static_cast<int32_t>(std::trunc((x / PageWidth + static_cast<float>(active)) / -0.3f));
        }
        target = std::clamp(target, 0, PageCount() - 1);
        LSwipeFramePage* remembered = mActivePage;
        if (mOnPageSwiping)
            mOnPageSwiping(target);
        // The target is only offered to the callback, which has to call SlideToPage itself to
        // accept it. If the active page is unchanged afterwards, the container slides back to it.
        if (mActivePage == remembered)
            SlideToPage(remembered->Index(), 0.3f);
    }
    mDragDir = DragDir::None;
    Host::ScrollArea::gameScrollIsHorzDragging = false;
    Host::ScrollArea::gameScrollIsVertDragging = false;
}

}  // namespace OstrelLib::Engine
