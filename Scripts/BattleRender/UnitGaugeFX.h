// The effect icons, flash bar and heal or repair icon of a party's HP gauge. It keeps one icon per
// distinct effect icon name in the order they came, shows at most three in a centred row (an infantry
// row starts at the centre), picks the flash bar by type and symbol, and counts the heal or repair icon
// down in battle ticks.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <set>
#include <string>
#include <vector>

namespace Torka {

class UnitGaugeFX
{
public:
    static constexpr int32_t MaxVisibleIcons = 3;
    static constexpr float FadeDuration = 0.3f;
    static constexpr float IconSpacing = 1.2f;
    static constexpr const char* IconPath = "UI/Icon/";

    struct IconData
    {
        std::string Icon;
        bool visible = false;
        float x = 0;
        bool glow = false;
    };

    // The local x of each of the first min(count, 3) icons: centred, or from 0 for an infantry leader.
    static std::vector<float> IconXs(int32_t count, bool infantry);
    // The flash bar shown for the type: "Buff_Flat", "Buff_Symbol", "Debuff_Flat", "Debuff_Symbol" or
    // none (an empty name) for GaugeFlashType::none.
    static std::string FlashBarName(GaugeFlashType type, bool symbolVisible);

    void Init() { mInitialized = true; }
    // Rebuilds from the icon names of the effects now attached (each name counted once): new names get
    // an icon at the end of the list, gone names lose theirs; then the row is arranged.
    void SetIcons(const std::vector<std::string>& names, bool infantry);
    void ShowGaugeFlash(GaugeFlashType type, bool symbolVisible);
    // A heal shows the heal icon on infantry, the repair icon on other units, for duration seconds.
    void ShowHPIcon(UnitType unitType, const std::string& healIcon, const std::string& repairIcon, float duration);
    // One battle tick: the heal or repair icon's time drops by 0.1 s and it hides at 0.
    void Tick();
    void UpdateCloak(bool cloaked, bool infantry);
    void Release();

    const std::vector<IconData>& Icons() const { return mIconList; }
    const std::string& FlashBar() const { return mFlashBar; }
    const std::string& HPIcon() const { return mHPIcon; }
    bool HPIconShown() const { return mHPIconShown; }
    float IconAlpha() const { return mIconAlpha; }

private:
    void ArrangeIcons(bool infantry);

    bool mInitialized = false;
    std::set<std::string> mIconNames;
    std::vector<IconData> mIconList;
    GaugeFlashType mFlashType = GaugeFlashType::none;
    std::string mFlashBar;
    std::string mHPIcon;
    bool mHPIconShown = false;
    float mHPIconRemainTime = 0;
    float mIconAlpha = 1;
};

}  // namespace Torka
