// Paging between side-by-side pages by horizontal drags and scrolling the active page by vertical ones:
// speed-based flicks, a distance threshold of 0.3 page widths for a page change, a curve-shaped slide to
// the chosen page and a spring-shaped scroll. The drags come from attached drag sources (LClickable).
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Camera.h"
#include "Host/Component.h"
#include "Host/Curve.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OstrelLib::Engine {

class LSwipeFrame;

class LSwipeFramePage
{
public:
    // Parents the page object under the owner's container at (PageWidth x index, 0, 0).
    LSwipeFramePage(LSwipeFrame& owner, int32_t index, Host::SceneObject& pageObj);

    int32_t Index() const { return mIndex; }
    float ScrollY() const { return mScrollY; }
    float ScrollRange() const { return mScrollRange; }
    Host::SceneObject* Object() const { return mTm.Get(); }

    // With clamp, destY is raised to 0 and then lowered to the range; over scrollDuration (scaled) by the
    // toolkit's spring, at once for 0 or less.
    void SetScrollY(float destY, bool clamp, float scrollDuration);
    // The range that brings the content's bottom plus margin to the page's bottom edge.
    void SetScrollRange(const Host::Transform& contentTm, float margin);
    // Scrolls so that the content with margin shows (its top wins when it is taller than the page).
    void EnsureVisible(const Host::Transform& contentTm, float margin, float scrollDuration);
    void RefreshBgImageHeight(Host::Transform* imageTm);
    void SetDisableScroll(bool disable) { mDisableScroll = disable; }

private:
    LSwipeFrame* mOwner;
    int32_t mIndex;
    Host::Ref<Host::SceneObject> mTm;
    float mScrollY = 0;
    float mScrollRange = 0;
    LRoutine mScrollRoutine;
    bool mDisableScroll = false;
};

class LSwipeFrame : public Host::Cloneable<LSwipeFrame>
{
public:
    enum class DragDir : int32_t
    {
        None = 0,
        Horz = 1,
        Vert = 2
    };

    std::string Container;  // path of the pages' container below the frame's object
    float PageWidth = 640;
    float PageHeight = 360;
    Host::Curve SlideCurve = Host::Curve::Linear(0, 0, 1, 1);
    OSTREL_RECORD(LSwipeFrame, (Container)(PageWidth)(PageHeight))

    LSwipeFrame() = default;
    LSwipeFrame(const LSwipeFrame& other)
        : Cloneable(other), Container(other.Container), PageWidth(other.PageWidth),
          PageHeight(other.PageHeight), SlideCurve(other.SlideCurve)
    {
    }

    void Init(Host::Camera* uiCam, std::function<void(int32_t)> onPageSwiping);
    // Routes the drags of the first box collider on the source or its active descendants to the frame.
    void AttachDragSource(Host::SceneObject& source);
    LSwipeFramePage& AddPage(Host::SceneObject& pageObj);
    LSwipeFramePage* GetPage(int32_t index) const;
    LSwipeFramePage* ActivePage() const { return mActivePage; }
    int32_t PageCount() const { return static_cast<int32_t>(mPages.size()); }
    void SlideToPage(int32_t pageIndex, float slideDuration);
    void SetDisabled(bool disabled) { mDisabled = disabled; }
    bool Disabled() const { return mDisabled; }
    Host::Transform* ContainerTm() const;
    LVector2 ScreenToLocalScale() const { return mScreenToLocalScale; }

    void OnDragStart();
    void OnDrag(LVector2 delta);
    void OnDragEnd();

private:
    void SampleSpeed(bool always);

    std::vector<std::unique_ptr<LSwipeFramePage>> mPages;
    LSwipeFramePage* mActivePage = nullptr;
    LVector2 mScreenToLocalScale{1, 1};
    std::function<void(int32_t)> mOnPageSwiping;
    DragDir mDragDir = DragDir::None;
    LVector2 mDragPivot;
    LVector2 mDragPos;
    float mDragStart = 0;
    LVector2 mSpeedPos;
    double mSpeedTime = 0;
    LVector2 mSpeed;
    LRoutine mSlideRoutine;
    int32_t mSlideToIndex = -1;
    bool mDisabled = false;
    Host::Ref<Host::Camera> mUICamera;
};

}  // namespace OstrelLib::Engine
