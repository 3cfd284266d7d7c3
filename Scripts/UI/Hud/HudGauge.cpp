/*
 * Drives a segmented point bar from a fractional point count and a maximum. SetGauge picks the
 * targets: the shadow bar tracks the exact ratio, while the main bar and its label move when the
 * whole number changes. Two interpolators write the sprite fills, and Update must keep running for
 * them to advance. The last whole number and the last maximum serve as a cache; Reset sets both to
 * -1, so the next SetGauge lays out the separators and writes the label again.
 */
#include "Scripts/UI/Hud/HudGauge.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LTickScaler.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

template <class T> T* ChildAt(Host::SceneObject* root, std::string_view path)
{
    Host::SceneObject* object = root != nullptr ? root->Find(path) : nullptr;
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// A fill amount in 0..1; a non-number shows as empty.
float Fill(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

constexpr float kStepOvershoot = 0.02f;
constexpr float kStepDuration = 0.05f;

}  // namespace

HudGauge::HudGauge(Host::SceneObject* root, std::string_view pointLabelPath, std::string_view maxLabelPath,
                   std::string_view gaugePath, std::string_view scalerPath)
{
    // Without a root the parts stay null; the methods below test each part before using it.
    if (root == nullptr)
        return;
    mLabel = ChildAt<Host::Label>(root, pointLabelPath);
    mMaxLabel = ChildAt<Host::Label>(root, maxLabelPath);
    mGauge = ChildAt<Host::Sprite>(root, gaugePath);
    if (Host::SceneObject* scalerObj = root->Find(scalerPath))
        mScaler = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<OstrelLib::Engine::LTickScaler>(
            *scalerObj);
    if (Host::SceneObject* bar = root->Find(gaugePath)) {
        if (Host::SceneObject* shadow = bar->Find("Shadow"))
            mShadowGauge = shadow->GetComponent<Host::Sprite>();
        // The template itself stays hidden; SetMaxPoint shows clones of it.
        mLineTemplate = bar->Find("SeperateLine");
        if (mLineTemplate != nullptr)
            mLineTemplate->SetActive(false);
    }
    mFullChargeEffectObj = root->Find("Effect");
}

// Both callbacks capture this gauge. A second call replaces the interpolators, so any motion in
// progress is dropped.
void HudGauge::Init()
{
    mGaugeLerp = std::make_unique<OstrelLib::LFloatLerp>([this](float v) {
        if (mGauge != nullptr)
            mGauge->FillAmount = Fill(v);
    });
    mShadowGaugeLerp = std::make_unique<OstrelLib::LFloatLerp>([this](float v) {
        if (mShadowGauge != nullptr)
            mShadowGauge->FillAmount = Fill(v);
    });
}

void HudGauge::SetGauge(float point, int32_t maxPoint)
{
    if (mGaugeLerp == nullptr)
        Init();
    if (maxPoint != mMaxPoint)
        SetMaxPoint(maxPoint);
    // A maximum of zero does not break the bar: 0/0 is not a number and shows empty, 5/0 is
    // infinite and is clamped to full.
    const float ratio = Fill(point / static_cast<float>(maxPoint));
    // A rising charge glides over one battle tick; a drop, as after a use, is taken over at once.
    if (ratio >= mShadowGaugeLerp->Value())
        mShadowGaugeLerp->LerpTo(ratio, static_cast<float>(Const::TickDeltaTime));
    else
        mShadowGaugeLerp->SetValue(ratio);

    const auto whole = static_cast<int32_t>(std::floor(point));
    // With a maximum of 10, going from 2.9 to 3.0 sets the bar to 0.32, pulses the icon and
    // settles to 0.30 in 0.05 seconds. A loss starts 0.02 below its target instead and does not
    // pulse.
    if (whole != mPoint) {
        if (whole > mPoint) {
            mGaugeLerp->SetValue(ratio + kStepOvershoot);
            TickIcon();
        } else {
            mGaugeLerp->SetValue(ratio - kStepOvershoot);
        }
        mPoint = whole;
        if (mLabel != nullptr)
            mLabel->Text = std::to_string(whole);
        mGaugeLerp->LerpTo(ratio, kStepDuration);
    }
    if (mFullChargeEffectObj != nullptr)
        mFullChargeEffectObj->SetActive(mGaugeLerp->Value() >= 1.0f);
}

void HudGauge::SetMaxPoint(int32_t max)
{
    mMaxPoint = max;
    if (mMaxLabel != nullptr) {
        const std::string maxText = String() != nullptr ? String()->Get("Battle.Text.Max") : "Max";
        mMaxLabel->Text = fmt::format("{0} {1}", maxText, max);
    }
    if (mLineTemplate == nullptr)
        return;
    // A maximum of 10 needs 9 separators. Clones are kept when the maximum falls and merely hidden
    // below, so a later rise can use them again.
    while (static_cast<int32_t>(mLines.size()) < max - 1) {
        Host::SceneObject* line = OstrelLib::LUtil::Instantiate(*mLineTemplate);
        if (line == nullptr)
            break;
        line->SetParent(mLineTemplate->Parent(), false);
        mLines.push_back(line);
    }
    const float width = mGauge != nullptr ? mGauge->Width : 0.0f;
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        const bool shown = static_cast<int32_t>(i) < max - 1;
        mLines[i]->SetActive(shown);
        // For a bar 200 wide and a maximum of 10, the first separator lands at 200 * 1 / 10 - 100
        // = -80.
        if (shown) {
            Host::Transform& tm = mLines[i]->GetTransform();
            Host::Vector3 p = tm.LocalPosition();
            // From the bar's left edge: the bar's widget is centred on its object.
            p.x = width * static_cast<float>(i + 1) / static_cast<float>(max) - width / 2;
            tm.SetLocalPosition(p);
        }
    }
}

void HudGauge::Update(float deltaTime)
{
    if (mShadowGaugeLerp != nullptr)
        mShadowGaugeLerp->Tick(deltaTime);
    if (mGaugeLerp != nullptr)
        mGaugeLerp->Tick(deltaTime);
}

void HudGauge::Reset()
{
    if (mScaler != nullptr)
        mScaler->Reset();
    mPoint = -1;
    mMaxPoint = -1;
}

void HudGauge::TickIcon()
{
    if (mScaler != nullptr)
        mScaler->Tick();
}

float HudGauge::GetGaugeWidthForCost(int32_t cost) const
{
    // Guarded: without a maximum the marker keeps only its margin.
    const auto width = static_cast<int32_t>(mGauge != nullptr ? mGauge->Width : 0.0f);
    // Multiplying before the integer division keeps the precision: cost 3 on a bar 200 wide with
    // maximum 10 gives 600 / 10 = 60, and 70 with the margin.
    const int32_t share = mMaxPoint > 0 ? cost * width / mMaxPoint : 0;
    return static_cast<float>(share + 10);
}

}  // namespace Torka
