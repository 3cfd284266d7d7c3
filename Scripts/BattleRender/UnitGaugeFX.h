// The effect icons, flash bar and heal or repair icon of a party's HP gauge. It keeps one icon per
// distinct effect icon name in the order they came, shows at most three in a centred row (an infantry
// row starts at the centre), picks the flash bar by type and symbol, and counts the heal or repair icon
// down in battle ticks. After a tick in which an effect came, went or may have changed, it gathers the
// effects of the live members again and rebuilds icons and flash from them; effect texts float above
// the gauge once while their effect stays attached.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Torka {

class ActorParty;
struct EffectData;
class SmoothMove;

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
        Host::SceneObject* IconObj = nullptr;
        SmoothMove* IconMover = nullptr;
        Host::SceneObject* GlowObj = nullptr;
    };
    // What the gathered effects show: their distinct icon names in order, their text ids, and the flash
    // of the last effect that flashes.
    struct Summary
    {
        std::vector<std::string> icons;
        std::set<std::string> texts;
        GaugeFlashType flash = GaugeFlashType::none;
    };

    static bool IsBounceAttackEffect(const EffectData& data);
    static bool IsBounceAttackEffectAngledArmor(const EffectData& data);
    static bool IsCriticalAttackEffect(const EffectData& data);
    // The data of the attached effects of every live member whose condition is absent or true, members
    // in party order, each distinct data once at its first gathering.
    static std::vector<const EffectData*> GatherEffects(const ActorParty& party);
    static Summary Summarize(std::span<const EffectData* const> effects);

    // The local x of each of the first min(count, 3) icons: centred, or from 0 for an infantry leader.
    static std::vector<float> IconXs(int32_t count, bool infantry);
    // The flash bar shown for the type: "Buff_Flat", "Buff_Symbol", "Debuff_Flat", "Debuff_Symbol" or
    // none (an empty name) for GaugeFlashType::none.
    static std::string FlashBarName(GaugeFlashType type, bool symbolVisible);

    void Init()
    {
        mInitialized = true;
        mNeedRefresh = true;
    }
    // The drawn parts under the gauge object: the icon anchors ("IconAnchor_Ally" or "_Enemy",
    // "IconAnchor_Target", "IconAnchor_HP"), the four flash bars and the text labels, laid out by the
    // gauge's background width.
    void InitView(Host::SceneObject* gauge, bool myTeam, int32_t gaugeWidth, bool symbolVisible);
    // After a battle tick: when something may have changed, gathers the members' effects and rebuilds.
    void Refresh(const ActorParty& party, bool infantry);
    void Rebuild(std::span<const EffectData* const> effects, bool infantry);
    // Keeps the bounce and critical text ids; a new text shows at once; a flash or a new icon asks for
    // a rebuild.
    void OnEffectAttach(const EffectData& data);
    void OnEffectApply(const EffectData& data);
    void OnBounceAttack() { ShowStoredText(mBounceAttackTextId); }
    void OnBounceAttackByAngledArmor() { ShowStoredText(mBounceAttackByAngledArmorTextId); }
    void OnCriticalAttack() { ShowStoredText(mCriticalAttackTextId); }
    // A member went or an effect was detached, moved or refreshed: rebuild after the next tick.
    void SetNeedRefresh() { mNeedRefresh = true; }
    bool NeedRefresh() const { return mNeedRefresh; }
    // Rebuilds from the icon names of the effects now attached (each name counted once): new names get
    // an icon at the end of the list, gone names lose theirs; then the row is arranged.
    void SetIcons(const std::vector<std::string>& names, bool infantry);
    void ShowGaugeFlash(GaugeFlashType type, bool symbolVisible);
    // A heal shows the heal icon on infantry, the repair icon on other units, for duration seconds.
    void ShowHPIcon(UnitType unitType, const std::string& healIcon, const std::string& repairIcon,
                    float duration);
    // One battle tick: the heal or repair icon's time drops by 0.1 s and it hides at 0.
    void Tick();
    void UpdateCloak(bool cloaked, bool infantry);
    void Release();

    const std::vector<IconData>& Icons() const { return mIconList; }
    // Removed icons still fading out.
    const std::vector<IconData>& LeavingIcons() const { return mLeaving; }
    // The alpha an icon object shows now (0 without a sprite).
    static float IconAlphaOf(const Host::SceneObject* obj);
    // Every text id shown, in order.
    const std::vector<std::string>& ShownTexts() const { return mShownTexts; }
    const std::string& FlashBar() const { return mFlashBar; }
    const std::string& HPIcon() const { return mHPIcon; }
    bool HPIconShown() const { return mHPIconShown; }
    float IconAlpha() const { return mIconAlpha; }

private:
    void ArrangeIcons(bool infantry);
    void AddTextEffect(const std::string& textId);
    void ShowStoredText(const std::string& textId)
    {
        if (mInitialized && !textId.empty())
            AddTextEffect(textId);
    }
    void AddIconObject(IconData& icon);
    void ReleaseIconObject(IconData& icon);
    void RemoveIcon(IconData icon);
    // The end of a removed icon's fade: back to the pool.
    void OnIconLeft(Host::SceneObject* obj);

    bool mInitialized = false;
    bool mNeedRefresh = false;
    bool mIsMyTeam = false;
    bool mSymbolVisible = false;
    Host::SceneObject* mGo = nullptr;
    Host::SceneObject* mIconParent = nullptr;
    Host::SceneObject* mIconTargetParent = nullptr;
    Host::SceneObject* mHPIconParent = nullptr;
    Host::SceneObject* mHPIconObj = nullptr;
    std::array<Host::SceneObject*, 4> mFlashBarObj{};
    std::set<std::string> mTextList;
    std::vector<std::string> mShownTexts;
    std::string mBounceAttackTextId;
    std::string mBounceAttackByAngledArmorTextId;
    std::string mCriticalAttackTextId;
    OstrelLib::Engine::LRoutine mTextRoutine;
    std::set<std::string> mIconNames;
    std::vector<IconData> mIconList;
    std::vector<IconData> mLeaving;
    SmoothMove* mHPIconMover = nullptr;
    GaugeFlashType mFlashType = GaugeFlashType::none;
    std::string mFlashBar;
    std::string mHPIcon;
    bool mHPIconShown = false;
    float mHPIconRemainTime = 0;
    float mIconAlpha = 1;
};

}  // namespace Torka
