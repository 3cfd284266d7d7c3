#include "Scripts/BattleRender/UnitGaugeFX.h"

#include "Scripts/Battle/Const.h"

#include <algorithm>

namespace Torka {

std::vector<float> UnitGaugeFX::IconXs(int32_t count, bool infantry)
{
    const int32_t n = std::min(count, MaxVisibleIcons);
    std::vector<float> xs;
    if (n <= 0)
        return xs;
    float x = static_cast<float>(1 - n) * IconSpacing * 0.5f;
    if (infantry)
        x = std::max(x, 0.0f);
    for (int32_t i = 0; i < n; ++i, x += IconSpacing)
        xs.push_back(x);
    return xs;
}

std::string UnitGaugeFX::FlashBarName(GaugeFlashType type, bool symbolVisible)
{
    const std::string suffix = symbolVisible ? "_Symbol" : "_Flat";
    switch (type) {
    case GaugeFlashType::buff:
        return "Buff" + suffix;
    case GaugeFlashType::debuff:
        return "Debuff" + suffix;
    default:
        return {};
    }
}

void UnitGaugeFX::SetIcons(const std::vector<std::string>& names, bool infantry)
{
    if (!mInitialized)
        return;
    std::set<std::string> next;
    for (const std::string& name : names)
        if (!name.empty())
            next.insert(name);
    for (const std::string& name : names)
        if (!name.empty() && !mIconNames.contains(name) &&
            std::ranges::none_of(mIconList, [&](const IconData& d) { return d.Icon == name; }))
            mIconList.push_back({name});
    for (const std::string& name : mIconNames)
        if (!next.contains(name)) {
            const auto it = std::ranges::find_if(mIconList, [&](const IconData& d) { return d.Icon == name; });
            if (it != mIconList.end())
                mIconList.erase(it);
        }
    mIconNames = std::move(next);
    ArrangeIcons(infantry);
}

void UnitGaugeFX::ArrangeIcons(bool infantry)
{
    const std::vector<float> xs = IconXs(static_cast<int32_t>(mIconList.size()), infantry);
    for (std::size_t i = 0; i < mIconList.size(); ++i) {
        IconData& icon = mIconList[i];
        icon.visible = i < xs.size();
        if (icon.visible)
            icon.x = xs[i];
        icon.glow = icon.visible && mIconAlpha > 0;
    }
}

void UnitGaugeFX::ShowGaugeFlash(GaugeFlashType type, bool symbolVisible)
{
    if (type == mFlashType)
        return;
    mFlashType = type;
    mFlashBar = FlashBarName(type, symbolVisible);
}

void UnitGaugeFX::ShowHPIcon(UnitType unitType, const std::string& healIcon, const std::string& repairIcon,
                             float duration)
{
    if (!mInitialized)
        return;
    if (mHPIcon.empty())
        mHPIcon = unitType == UnitType::infantry ? healIcon : repairIcon;
    mHPIconRemainTime = duration;
    if (duration <= 0)
        return;
    mHPIconShown = true;
}

void UnitGaugeFX::Tick()
{
    if (!mInitialized || mHPIconRemainTime <= 0)
        return;
    mHPIconRemainTime -= static_cast<float>(Const::TickDeltaTime);
    if (mHPIconRemainTime <= 0) {
        mHPIconRemainTime = 0;
        mHPIconShown = false;
    }
}

void UnitGaugeFX::UpdateCloak(bool cloaked, bool infantry)
{
    mIconAlpha = cloaked ? 0.0f : 1.0f;
    ArrangeIcons(infantry);
}

void UnitGaugeFX::Release()
{
    mInitialized = false;
    mIconList.clear();
    mIconNames.clear();
    mFlashType = GaugeFlashType::none;
    mFlashBar.clear();
    mHPIconShown = false;
}

}  // namespace Torka
