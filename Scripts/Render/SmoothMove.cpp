/*
 * Drives an object's local transform and alpha towards target values. MoveTo, ScaleTo and AlphaTo
 * first make sure Initialize has cached the transform and the fade targets, then either hand a
 * routine a function that writes the in-between values or write the end values directly. Both
 * MoveTo overloads and ScaleTo share mMoveRoutine while fades use mAlphaRoutine, so a move and a
 * fade can overlap. GetAlpha and SetAlpha pick their target in the same order: panel, widget,
 * single renderer, then the list that EnableAdditionalRenderers fills.
 */
#include "Scripts/Render/SmoothMove.h"

#include "Externals/OstrelLib/LMath.h"
#include "Host/Drawable.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/System/TorkaAssets.h"

namespace Torka {

namespace {

constexpr const char* kAlphaProperty = "_Alpha";
// Squared distance below which a local position or scale counts as already reached.
constexpr float kSamePlace = 1e-10f;

Host::Vector3 ToVector3(const OstrelLib::LVector3& v)
{
    return Host::Vector3(v.X, v.Y, v.Z);
}

const Host::Curve& DefaultCurve()
{
    // Static, so the reference returned below stays valid after the call.
    static const Host::Curve linear = Host::Curve::Linear(0, 0, 1, 1);
    const TorkaAssets* assets = RenderServices::Assets();
    return assets != nullptr ? assets->SpeedyScroll : linear;
}

}  // namespace

// mTm doubles as the "already initialised" mark, so the lookups run once per object. Widgets or
// drawables added below the object later are not picked up here.
void SmoothMove::Initialize()
{
    if (mTm != nullptr)
        return;
    Host::SceneObject& obj = Owner();
    mTm = &obj.GetTransform();
    mPanel = obj.GetComponent<Host::Panel>();
    // The argument true takes inactive children in as well, so an element that is still hidden can
    // be faded.
    const auto widgets = obj.GetComponentsInChildren<Host::Widget>(true);
    mWidget = widgets.empty() ? nullptr : widgets.front();
    const auto renderers = obj.GetComponentsInChildren<Host::Drawable>(true);
    mRenderer = renderers.empty() ? nullptr : renderers.front();
    if (mRenderer != nullptr)
        mPropBlock = mRenderer->GetPropertyBlock();
}

bool SmoothMove::IsActive() const
{
    return Owner().ActiveInHierarchy();
}

// A null destParent means "keep the current parent", which is how ScaleTo uses MoveTo.
void SmoothMove::Reparent(Host::Transform* destParent, bool worldPositionStays)
{
    if (destParent == nullptr)
        return;
    Owner().SetParent(&destParent->Owner(), worldPositionStays);
    if (mWidget != nullptr)
        Host::UIToolkit::ParentChanged(Owner());
}

Host::Vector3 SmoothMove::LocalPos() const
{
    return Owner().GetTransform().LocalPosition();
}

void SmoothMove::MoveTo(Host::Transform* destParent, Host::Vector3 destPos, Host::Vector3 destScale,
                        float duration, const Host::Curve* curve, Action onFinish)
{
    Initialize();
    // The limit is on the squared distance: an offset of 0.001 gives 1e-6, still above 1e-10, and
    // is animated. A null parent counts as already reached.
    const bool there = (destParent == nullptr || destParent == mTm->Parent()) &&
                       (mTm->LocalPosition() - destPos).SqrMagnitude() < kSamePlace &&
                       (mTm->LocalScale() - destScale).SqrMagnitude() < kSamePlace;
    if (duration > MinDuration && !there) {
        // Keeping the world position avoids a visible jump when the parent changes. The start
        // values are read afterwards, so they are in the new parent's space like destPos and
        // destScale.
        Reparent(destParent, true);
        // Asked after reparenting, because the new parent decides whether the object is active in
        // the hierarchy.
        if (IsActive()) {
            const Host::Vector3 startPos = mTm->LocalPosition();
            const Host::Vector3 startScale = mTm->LocalScale();
            // A copy, which the lambda captures by value, so the caller's curve need not outlive
            // this call.
            const Host::Curve moveCurve = curve != nullptr ? *curve : DefaultCurve();
            Host::Transform* tm = mTm;
            mMoveRoutine.FloatLerp(
                this, 0, 1, duration,
                [=](float t) {
                    const float a = moveCurve.Evaluate(t);
                    // Unclamped, so a curve may overshoot: with a = 1.1, a move from 0 to 10
                    // stands at 11.
                    tm->SetLocalPosition(Host::Vector3::LerpUnclamped(startPos, destPos, a));
                    tm->SetLocalScale(Host::Vector3::LerpUnclamped(startScale, destScale, a));
                },
                std::move(onFinish));
            return;
        }
    }
    Reparent(destParent, false);
    mTm->SetLocalPosition(destPos);
    mTm->SetLocalScale(destScale);
    if (onFinish)
        onFinish();
}

void SmoothMove::MoveTo(Host::Transform* destParent,
                        std::shared_ptr<const OstrelLib::LSpline::ISplineSampler> spline,
                        Host::Vector3 destScale, float duration, Action onFinish)
{
    Initialize();
    if (duration > MinDuration) {
        Reparent(destParent, true);
        if (IsActive()) {
            const Host::Vector3 startScale = mTm->LocalScale();
            Host::Transform* tm = mTm;
            mMoveRoutine.FloatLerp(
                this, 0, 1, duration,
                [=](float t) {
                    // The captured shared_ptr keeps the spline alive for as long as the routine
                    // holds this function.
                    tm->SetLocalPosition(ToVector3(spline->Sample(t)));
                    tm->SetLocalScale(Host::Vector3::LerpUnclamped(startScale, destScale, t));
                },
                std::move(onFinish));
            return;
        }
    }
    Reparent(destParent, false);
    // Without animation the object goes straight to the spline's end point.
    mTm->SetLocalPosition(ToVector3(spline->Sample(1)));
    mTm->SetLocalScale(destScale);
    if (onFinish)
        onFinish();
}

void SmoothMove::ScaleTo(Host::Vector3 destScale, float duration)
{
    Initialize();
    // The current position is passed as the target, so only the scale changes.
    MoveTo(nullptr, mTm->LocalPosition(), destScale, duration, nullptr, {});
}

void SmoothMove::AlphaTo(float destAlpha, float duration, Action onFinish)
{
    Initialize();
    const float current = GetAlpha();
    if (OstrelLib::LMath::IsEqual(current, destAlpha)) {
        if (onFinish)
            onFinish();
        return;
    }
    if (duration > MinDuration && IsActive()) {
        // Starts from the alpha in effect now, so a fade that replaces another continues without a
        // jump.
        mAlphaRoutine.FloatLerp(
            this, current, destAlpha, duration, [this](float a) { SetAlpha(a); }, std::move(onFinish));
        return;
    }
    SetAlpha(destAlpha);
    if (onFinish)
        onFinish();
}

float SmoothMove::GetAlpha()
{
    Initialize();
    if (mPanel != nullptr)
        return mPanel->Alpha;
    if (mWidget != nullptr)
        return mWidget->GetAlpha();
    // Read from the block kept here, the same one SetAlpha writes before handing it to the
    // drawable.
    if (mRenderer != nullptr)
        return mPropBlock.GetFloat(kAlphaProperty);
    if (!mMoreRenderers.empty())
        return mMoreRenderers.front().second.GetFloat(kAlphaProperty);
    return 0;
}

void SmoothMove::SetAlpha(float alpha)
{
    Initialize();
    if (mPanel != nullptr) {
        mPanel->Alpha = alpha;
    } else if (mWidget != nullptr) {
        mWidget->SetAlpha(alpha);
    } else if (mRenderer != nullptr) {
        mPropBlock.SetFloat(kAlphaProperty, alpha);
        mRenderer->SetPropertyBlock(mPropBlock);
    } else {
        for (auto& [renderer, block] : mMoreRenderers) {
            block.SetFloat(kAlphaProperty, alpha);
            renderer->SetPropertyBlock(block);
        }
    }
}

void SmoothMove::Stop()
{
    mMoveRoutine.Stop();
    mAlphaRoutine.Stop();
}

// Moves the fade from the single renderer to a list holding all of them. A panel or widget still
// takes precedence in GetAlpha and SetAlpha.
void SmoothMove::EnableAdditionalRenderers()
{
    Initialize();
    if (mRenderer == nullptr)
        return;
    const auto renderers = Owner().GetComponentsInChildren<Host::Drawable>(true);
    if (renderers.size() < 2)
        return;
    mMoreRenderers.clear();
    // The first renderer brings its current block along, so an alpha already set on it is kept.
    // The loop therefore starts at 1.
    mMoreRenderers.emplace_back(mRenderer, mPropBlock);
    for (std::size_t i = 1; i < renderers.size(); ++i)
        mMoreRenderers.emplace_back(renderers[i], renderers[i]->GetPropertyBlock());
    // Clearing mRenderer sends GetAlpha and SetAlpha on to the list, and makes a second call
    // return early.
    mRenderer = nullptr;
    mPropBlock.Clear();
}

}  // namespace Torka
