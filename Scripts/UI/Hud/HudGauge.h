// The point bar of a hand: the MP gauge of the card hand, the CP gauge of the skill hand. The bar and its
// label step by whole points with a small overshoot, while the shadow bar under it follows the charge
// continuously; separators split the bar into one cell per point of the maximum.
#pragma once

#include "Externals/OstrelLib/LFloatLerp.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Host {
class Label;
class SceneObject;
class Sprite;
}  // namespace Host

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

class HudGauge
{
public:
    // The objects under root: points label, maximum label, bar (with "Shadow" and the separator template
    // "SeperateLine" under it) and the pulse scaler; "Effect" under root is the full-charge effect. A
    // missing object is left out.
    HudGauge(Host::SceneObject* root, std::string_view pointLabelPath, std::string_view maxLabelPath,
             std::string_view gaugePath, std::string_view scalerPath);
    // The fill callbacks point at this gauge.
    HudGauge(const HudGauge&) = delete;
    HudGauge& operator=(const HudGauge&) = delete;

    void Init();
    void SetGauge(float point, int32_t maxPoint);
    void SetMaxPoint(int32_t max);
    void Update(float deltaTime);
    // Scaler back to rest; nothing shown yet.
    void Reset();
    void TickIcon();
    // The width of the cost marker for `cost` points: cost x bar width / maximum (integer division) + 10;
    // 10 without a maximum.
    float GetGaugeWidthForCost(int32_t cost) const;

    OstrelLib::Engine::LTickScaler* TickScaler() const { return mScaler; }
    int32_t Point() const { return mPoint; }
    int32_t MaxPoint() const { return mMaxPoint; }
    Host::Sprite* Gauge() const { return mGauge; }
    Host::Sprite* ShadowGauge() const { return mShadowGauge; }
    const std::vector<Host::SceneObject*>& Lines() const { return mLines; }

private:
    int32_t mPoint = -1;
    int32_t mMaxPoint = -1;
    OstrelLib::Engine::LTickScaler* mScaler = nullptr;
    Host::Label* mLabel = nullptr;
    Host::Label* mMaxLabel = nullptr;
    Host::Sprite* mGauge = nullptr;
    Host::Sprite* mShadowGauge = nullptr;
    Host::SceneObject* mLineTemplate = nullptr;
    std::vector<Host::SceneObject*> mLines;
    Host::SceneObject* mFullChargeEffectObj = nullptr;
    std::unique_ptr<OstrelLib::LFloatLerp> mGaugeLerp;
    std::unique_ptr<OstrelLib::LFloatLerp> mShadowGaugeLerp;
};

}  // namespace Torka
