// The floating HP gauge of one party view: the bar of the party's summed hit points (or the leader's
// shield) with a tick every fixed number of hit points, the HP number, level badge and symbol, the elements
// a gauge-kind table shows always, on the first hit or never, the hit flicker, the cloak fade and the
// destroy stack. The layout rules are static so that they hold without a drawn view.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/Curve.h"
#include "Host/HostMath.h"
#include "Scripts/BattleRender/UnitGaugeFX.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class SceneObject;
}

namespace Torka {

class ActorComp;
class HudIcon;
class PartyInstance;
class ProgressStack;
struct UnitGaugeShowData;

class UnitGaugeUI
{
public:
    enum ShowFlag : uint32_t
    {
        Level = 1,
        Gauge = 2,
        HP = 4,
        Symbol = 8,
        All = 255,
    };
    // The gauge's template family: main base, bunker (the other base buildings), other building, unit.
    enum class Kind
    {
        MainBase,
        Bunker,
        Building,
        Unit,
    };
    struct ShowBits
    {
        uint32_t show = 0;
        uint32_t hide = 0;
    };

    // HP number colours packed as integers: RGB (172, 216, 225) for the viewer's team, (225, 172, 172)
    // for the others, and (204, 204, 204) during the hit flicker.
    static constexpr int32_t kMyTeamLabelColor = 11327713;
    static constexpr int32_t kOtherLabelColor = 14789804;
    static constexpr int32_t kFlickerColor = 13421772;
    static constexpr float kFlickerTime = 0.1f;
    static constexpr float kCloakFadeTime = 0.3f;
    // The gauge's x in the HUD container is held within this many UI units of its centre.
    static constexpr float kMaxX = 300;

    // The local x of each tick mark: one every unitValue of total, tick i (from 1) at
    // (i * unitValue / total - 0.5) * barLength; none for a unitValue or total of 0 or less.
    static std::vector<float> TickXs(int32_t total, int32_t unitValue, float barLength);
    static UnitGaugeShowType ShowType(Kind kind, bool myTeam);
    // always adds the element to the shown bits, none to the hidden ones, hit to neither.
    static ShowBits BitsOf(const UnitGaugeShowData& row);
    // The template taken from the UI pool for the kind.
    static const char* TemplateName(Kind kind);
    static int32_t LabelColor(bool myTeam) { return myTeam ? kMyTeamLabelColor : kOtherLabelColor; }
    // The background is 15 UI units wider than the bar for the main base, 6 for the others.
    static float BackgroundWidth(float barLength, Kind kind)
    {
        return barLength + (kind == Kind::MainBase ? 15 : 6);
    }
    // The field y the gauge follows: the party box's minimum edge for a blue viewer, the maximum for red.
    static float GaugeFieldY(float boxMinY, float boxMaxY, bool redViewer)
    {
        return redViewer ? boxMaxY : boxMinY;
    }
    static float ClampX(float x) { return x < -kMaxX ? -kMaxX : (x > kMaxX ? kMaxX : x); }
    // The gauge's lift in UI units from the unit's hpGaugeOffsetY: for the viewer's team 93 - o over the
    // main base, 10 - o over a bunker in team play, else -o; for the others o + 10, less 50 over the main
    // base in replay mode, or less 60 over it in team play when the viewer's team owns an identify skill.
    static float UIOffsetY(Kind kind, bool myTeam, float offsetY, bool teamPlay, bool replay, bool identify);
    // An ace unit's id contains "_Ace": its level shows in #FFD242 with the ace symbol.
    static bool IsAce(const std::string& unitId) { return unitId.find("_Ace") != std::string::npos; }
    // The bar: "Shield_HP_Gauge", else "HP_Gauge_" + "Character" (the viewer's own party), "Ally" (a team
    // mate's) or "Enemy".
    static std::string BarSpriteName(bool shield, bool myParty, bool myTeam);
    // The level badge's background: "Background_Shield_" or "Background_Level_" + "Character"/"Enemy" (+
    // "_HP").
    static std::string LevelBackgroundName(bool shield, bool myTeam);
    // The gauge's glide between two placements: linear over one battle tick.
    static constexpr float kGlideTime = 0.1f;

    explicit UnitGaugeUI(PartyInstance* party);
    ~UnitGaugeUI();
    UnitGaugeUI(const UnitGaugeUI&) = delete;
    UnitGaugeUI& operator=(const UnitGaugeUI&) = delete;
    // The push-back's offset in field units over its elapsed time (the assets' push curve; linear from
    // (0, 0) to (1, 1) until start-up sets it).
    static Host::Curve& PushGaugeCurve();

    // The drawn gauge: the kind's template from the UI pool in the HUD container, the HP number in its
    // team colour, the bar and background widths and one "HP_Gauge_Tick" per tick of the bar.
    void InitView(const HudIcon* hud, int32_t barLength, int32_t unitValue);
    bool NotInitialized() const { return mGo == nullptr; }
    // Places the gauge over the party: the cluster's x and the viewer's edge of the members' box (plus a
    // running push-back), into the HUD container, x held at +-300, lifted by the UI offset. The first
    // placement is at once; later ones glide over one tick. Nothing while the leader is dead or unseen.
    void UpdatePosition();
    // A hit by a pushing weapon: the gauge is pushed away from the attacker along the push curve.
    void PushBack(OstrelLib::DVector2 attackerPos);
    bool PushingBack() const { return mPushBackGauge; }
    // The local position the gauge is placed at (the glide's end).
    Host::Vector3 TargetPosition() const { return mGlideTo; }
    // The symbol shows the captured weapon's sprite.
    void OnPartyCaptureWeapon(const std::string& spriteName);
    const ProgressStack* DestroyStack() const { return mOnDestroyStack.get(); }
    Host::SceneObject* GaugeRoot() const { return mGo; }
    std::size_t TickObjectCount() const { return mTickObjs.size(); }
    // The kind, team and table bits of the gauge; the table's always parts show at once.
    void Setup(Kind kind, bool myTeam, ShowBits bits, int32_t totalHp, bool myParty = false);
    // Every part the table does not hide shows from the first change on; a loss with the flicker flag
    // (a weapon or the shield) flickers, a gain shows the heal or repair icon.
    void OnHpChanged(int32_t fromHp, int32_t toHp, bool hitOrShield);
    void UpdateShowFlag(uint32_t bits, bool force);
    // The developer overlay shows the HP number whatever the show flags say; false leaves it to them.
    void ShowHpText(bool show);
    bool HpTextShown() const { return mHpTextShown || (mShowBits & HP) != 0; }
    // Shield mode while the leader has shield points; the HP number is the live members' sum, the fill the
    // shield over its maximum or the sum over the party's total.
    void UpdateFillAmount();
    // The heal or repair icon of the leader's unit type from the gauge's common data.
    void ShowHPIcon();
    // Extra maximum hit points (a tank ace's): the fill's total and the ticks' total grow by them.
    void IncreaseMaxHp(int32_t hp) { mTotalHP += hp; }
    // The bar's and background's widths from the HP bar row and one tick mark per unitValue of the total
    // (the maximum shield in shield mode, else the party's total hit points), the old marks given back.
    void SetLengthAndTicks();
    // A change of mode (or force) re-ticks the bar: by the maximum shield, or by the total hit points.
    void SetShieldMode(bool shield, int32_t maxShield, bool force = false);
    // The stack display under the gauge, made at the first report (and again once its object is gone).
    void UpdateOnDestroyStack(int32_t stacked, int32_t requiredStack);
    // The party's cloak changed: fades by whether every member is cloaked.
    void UpdateCloak(bool imm);
    // The viewer's team never fades; others fade to 0 (cloaked) or 1 over 0.3 s, at once when immediate.
    void ApplyCloak(bool cloaked, bool imm);
    // Advances the flicker return and the cloak fade by the frame's duration.
    void FrameStep(float dt);
    // After a battle tick: the placement and the icons (rebuilt from the members' effects when due).
    void Tick();
    void Release();

    PartyInstance* Party() const { return mParty; }
    int32_t Stacked() const { return mStacked; }
    int32_t RequiredStack() const { return mRequiredStack; }
    int32_t ShownHp() const { return mShownHp; }
    int32_t TotalHP() const { return mTotalHP; }
    int32_t Ticks() const { return mTicks; }
    bool Released() const { return mReleased; }
    uint32_t Shown() const { return mShowBits; }
    bool ShieldMode() const { return mShieldMode; }
    // The HP number's current colour and whether the overlay flickers.
    int32_t HpLabelColor() const { return mFlickerLeft > 0 ? kFlickerColor : LabelColor(mIsMyTeam); }
    bool Flickering() const { return mFlickerLeft > 0; }
    float Fill() const { return mFill; }
    float Alpha() const { return mAlpha; }
    int32_t HealIconCount() const { return mHealIcons; }
    UnitGaugeFX& FX() { return mGaugeFX; }
    // The tick marks' local x for the bar length.
    std::vector<float> TickMarks(int32_t unitValue, float barLength) const;

private:
    void ApplyView();
    void ApplySprites();
    void ReleaseView();
    const ActorComp* Leader() const;
    OstrelLib::LVector2 GaugeFieldPos() const;

    PartyInstance* mParty = nullptr;
    Host::SceneObject* mGo = nullptr;
    std::vector<Host::SceneObject*> mTickObjs;
    int32_t mBarLength = 0;
    int32_t mUnitValue = 0;
    Kind mKind = Kind::Unit;
    bool mIsMyTeam = false;
    uint32_t mShowBits = 0;
    uint32_t mHideBits = 0;
    int32_t mTotalHP = 0;
    int32_t mMaxShield = 0;
    bool mShieldMode = false;
    float mFill = 1;
    float mFlickerLeft = 0;
    float mAlpha = 1;
    float mAlphaFrom = 1;
    float mAlphaTarget = 1;
    float mAlphaElapsed = 0;
    int32_t mHealIcons = 0;
    UnitGaugeFX mGaugeFX;
    int32_t mStacked = 0;
    int32_t mRequiredStack = 0;
    int32_t mShownHp = 0;
    int32_t mTicks = 0;
    bool mReleased = false;
    bool mHpTextShown = false;
    bool mIsMyParty = false;
    const HudIcon* mHud = nullptr;
    bool mBlendPos = false;
    Host::Vector3 mGlideFrom;
    Host::Vector3 mGlideTo;
    float mGlideElapsed = kGlideTime;
    OstrelLib::LVector2 mPushBackVec;
    float mPushBackElapsed = 0;
    bool mPushBackGauge = false;
    std::unique_ptr<ProgressStack> mOnDestroyStack;
};

}  // namespace Torka
