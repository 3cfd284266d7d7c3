/*
 * Drives the HP gauge drawn over one party: it takes a pooled widget tree, fills it from the
 * party's leader and HP sum, and moves it with the party's cluster. Setup stores kind, team and
 * show bits, and has to run before InitView, which picks the template and tick count from them.
 * From then on state changes write members such as mFill, mShowBits and mAlpha, and ApplyView
 * copies these to the widgets. Tick sets a new target position per battle tick, while FrameStep
 * glides, flickers and fades between ticks. Release returns the view and blocks a later InitView.
 */
#include "Scripts/BattleRender/UnitGaugeUI.h"

#include "Externals/OstrelLib/Engine/IntColor.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/CloakComp.h"
#include "Scripts/BattleRender/ClientBattleRenderer.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/PartyInstance.h"
#include "Scripts/BattleRender/ProgressGauges.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CellParsers.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>
#include <cmath>

namespace Torka {

UnitGaugeUI::UnitGaugeUI(PartyInstance* party) : mParty(party) {}

// Defined here because destroying the unique_ptr to ProgressStack needs that type's full
// definition. It does not hand the view back to the pool; Release does.
UnitGaugeUI::~UnitGaugeUI() = default;

Host::Curve& UnitGaugeUI::PushGaugeCurve()
{
    // One curve shared by all gauges and returned by mutable reference, so a change made through
    // it affects every push back.
    static Host::Curve curve = Host::Curve::Linear(0, 0, 1, 1);
    return curve;
}

// The vertical shift in UI units, added after the field position is projected. With offsetY 20, an
// own main base gets 73 and an own bunker in team play -10. An enemy main base starts at 30 and
// drops to -20 in a replay, or to -30 in team play with identify; the replay case wins when both
// hold.
float UnitGaugeUI::UIOffsetY(Kind kind, bool myTeam, float offsetY, bool teamPlay, bool replay, bool identify)
{
    if (myTeam) {
        if (kind == Kind::MainBase)
            return 93 - offsetY;
        if (kind == Kind::Bunker && teamPlay)
            return 10 - offsetY;
        return -offsetY;
    }
    float y = offsetY + 10;
    if (kind == Kind::MainBase && replay)
        y -= 50;
    else if (kind == Kind::MainBase && teamPlay && identify)
        y -= 60;
    return y;
}

// A shield outranks the owner, and the player's own party outranks the team: an allied party
// without a shield gives "HP_Gauge_Ally".
std::string UnitGaugeUI::BarSpriteName(bool shield, bool myParty, bool myTeam)
{
    if (shield)
        return "Shield_HP_Gauge";
    return std::string("HP_Gauge_") + (myParty ? "Character" : (myTeam ? "Ally" : "Enemy"));
}

std::string UnitGaugeUI::LevelBackgroundName(bool shield, bool myTeam)
{
    if (shield)
        return myTeam ? "Background_Shield_Character" : "Background_Shield_Enemy";
    return myTeam ? "Background_Level_Character_HP" : "Background_Level_Enemy_HP";
}

// The x of each full unitValue step along a bar centred on 0. For total 1000, unitValue 300 and
// length 100 there are three ticks, at -20, 10 and 40. When total is an exact multiple, the last
// tick lies on the right end, so 900 with 300 ends at 50.
std::vector<float> UnitGaugeUI::TickXs(int32_t total, int32_t unitValue, float barLength)
{
    std::vector<float> xs;
    // A zero unitValue would divide by zero below, and a zero total would do so in the position
    // formula.
    if (unitValue <= 0 || total <= 0)
        return xs;
    const int32_t count = total / unitValue;
    xs.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 1; i <= count; ++i)
        xs.push_back((static_cast<float>(i * unitValue) / static_cast<float>(total) - 0.5f) * barLength);
    return xs;
}

UnitGaugeShowType UnitGaugeUI::ShowType(Kind kind, bool myTeam)
{
    switch (kind) {
    case Kind::MainBase:
        return myTeam ? UnitGaugeShowType::ally_base : UnitGaugeShowType::enemy_base;
    case Kind::Bunker:
        return myTeam ? UnitGaugeShowType::ally_side : UnitGaugeShowType::enemy_side;
    case Kind::Building:
        return myTeam ? UnitGaugeShowType::ally_building : UnitGaugeShowType::enemy_building;
    case Kind::Unit:
        break;
    }
    return myTeam ? UnitGaugeShowType::ally_unit : UnitGaugeShowType::enemy_unit;
}

// Splits a data row into two masks. A part marked always goes into show and one marked none into
// hide; any other value goes into neither, so that part starts hidden and appears at the first HP
// change, when OnHpChanged asks for All.
UnitGaugeUI::ShowBits UnitGaugeUI::BitsOf(const UnitGaugeShowData& row)
{
    ShowBits bits;
    const auto add = [&bits](UnitGaugeShowValue value, uint32_t bit) {
        if (value == UnitGaugeShowValue::always)
            bits.show |= bit;
        else if (value == UnitGaugeShowValue::none)
            bits.hide |= bit;
    };
    add(row.level, Level);
    add(row.gauge, Gauge);
    add(row.hp, HP);
    add(row.symbol, Symbol);
    return bits;
}

// Units and buildings share the default template.
const char* UnitGaugeUI::TemplateName(Kind kind)
{
    switch (kind) {
    case Kind::MainBase:
        return "HP_Gauge_MainBase";
    case Kind::Bunker:
        return "HP_Gauge_Bunker";
    default:
        return "HP_Gauge_Unit";
    }
}

namespace {

// Looks up a component by child path and gives null when the root, the child or the component is
// absent. Callers can therefore pass mGo unchecked and just test the result.
template <class W> W* Widget(Host::SceneObject* root, const char* path)
{
    Host::SceneObject* obj = root != nullptr ? root->Find(path) : nullptr;
    return obj != nullptr ? obj->GetComponent<W>() : nullptr;
}

}  // namespace

// Builds the view once; a second call, or one after Release, does nothing. The order matters: bar
// length and unit value must be stored before the forced SetShieldMode lays out the ticks, and the
// fill must be known before ApplyView draws it.
void UnitGaugeUI::InitView(const HudIcon* hud, int32_t barLength, int32_t unitValue)
{
    ObjectPool* pool = RenderServices::Pool();
    if (mGo != nullptr || mReleased || pool == nullptr || hud == nullptr || hud->mUIContainer == nullptr)
        return;
    mGo = pool->AcquireUI(TemplateName(mKind), hud->mUIContainer);
    if (mGo == nullptr)
        return;
    mHud = hud;
    mBarLength = barLength;
    mUnitValue = unitValue;
    ApplySprites();
    // Forced, because the layout has to run for a new view even when the shield mode has not
    // changed.
    if (const ActorComp* leader = Leader())
        SetShieldMode(leader->HaveShield(), leader->MaxShield(), true);
    UpdateFillAmount();
    ApplyView();
    // Makes the first UpdatePosition place the gauge directly instead of gliding from wherever the
    // pooled object last stood.
    mBlendPos = false;
    UpdatePosition();
    // Read after the layout and ApplyView, since those set the background width and the symbol's
    // active state that the effect display is given.
    const Host::Sprite* bg = Widget<Host::Sprite>(mGo, "HP_Gauge/Background");
    mGaugeFX.InitView(mGo, mIsMyTeam, bg != nullptr ? static_cast<int32_t>(bg->Width) : 0,
                      mGo->Find("Unit_Symbol") != nullptr && mGo->Find("Unit_Symbol")->ActiveSelf());
    // Immediate, so an enemy party that is already cloaked does not show its gauge and then fade.
    UpdateCloak(true);
}

// Sets what depends on the unit data and team rather than on current HP: level text, ace mark,
// symbol and backgrounds. InitView calls it once per view.
void UnitGaugeUI::ApplySprites()
{
    const ActorComp* leader = Leader();
    const UnitData* data = leader != nullptr ? leader->UnitData() : nullptr;
    if (mGo == nullptr || data == nullptr)
        return;
    if (Host::Label* level = Widget<Host::Label>(mGo, "Rank_Icon/Lv_Label")) {
        level->Text = std::to_string(leader->Level());
        // #FFD242 for an ace, white otherwise.
        level->SetColor(IsAce(data->id) ? Host::Color{1, 210.0f / 255, 66.0f / 255, 1}
                                        : Host::Color{1, 1, 1, 1});
    }
    if (Host::SceneObject* ace = mGo->Find("Rank_Icon/Lv_Label/Ace_Symbol"))
        ace->SetActive(IsAce(data->id));
    if (Host::SceneObject* symbol = mGo->Find("Unit_Symbol")) {
        if (Host::Sprite* sprite = symbol->GetComponent<Host::Sprite>();
            sprite != nullptr && !data->unitSymbol.empty())
            sprite->SpriteName = data->unitSymbol;
        if (Host::Sprite* bg = Widget<Host::Sprite>(symbol, "Background"))
            bg->SpriteName = mIsMyTeam ? "Gauge_Timer_Character" : "Gauge_Timer_Enemy";
        if (data->unitSymbol.empty())
            symbol->SetActive(false);
    }
    // A main base keeps the background sprite of its own template.
    if (mKind != Kind::MainBase)
        if (Host::Sprite* bg = Widget<Host::Sprite>(mGo, "HP_Gauge/Background"))
            bg->SpriteName = mIsMyTeam ? "Background_HP_Gauge_Character" : "Background_HP_Gauge_Enemy";
}

const ActorComp* UnitGaugeUI::Leader() const
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    return party != nullptr ? party->Leader() : nullptr;
}

// The field point the gauge hangs on: the cluster's x, and the box edge chosen for the viewer's
// team. It needs a non-null party, which UpdatePosition ensures through its Leader() check.
OstrelLib::LVector2 UnitGaugeUI::GaugeFieldPos() const
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ClientBattleRenderer* renderer = mParty != nullptr ? mParty->Parent() : nullptr;
    const BattlePlayer* viewer = renderer != nullptr ? renderer->Player() : nullptr;
    const OstrelLib::LVector2 cluster(party->ClusterPos());
    // The cluster box's edge nearest to the viewer: its minimum y for a blue viewer, its maximum for red.
    const OstrelLib::LBoundBox& box = party->ClusterBox();
    return {cluster.X,
            GaugeFieldY(box.Min.Y, box.Max.Y, viewer != nullptr && viewer->Team() == BattleTeam::red)};
}

// Computes where the gauge should be and starts a glide there; FrameStep does the actual moving. A
// dead or missing leader leaves the gauge at its last target.
void UnitGaugeUI::UpdatePosition()
{
    const ActorComp* leader = Leader();
    if (mGo == nullptr || leader == nullptr || leader->RenderData() == nullptr || leader->IsDead() ||
        leader->UnitData() == nullptr)
        return;
    OstrelLib::LVector2 field = GaugeFieldPos();
    // The push is added to the field position before projection, so it follows the map and not the
    // screen. Once the elapsed time passes the curve's length the flag drops, and the next update
    // aims at the plain position again.
    if (mPushBackGauge) {
        const Host::Curve& curve = PushGaugeCurve();
        const float push = curve.Evaluate(mPushBackElapsed);
        field.X += mPushBackVec.X * push;
        field.Y += mPushBackVec.Y * push;
        const ClientBattleRenderer* renderer = mParty->Parent();
        mPushBackElapsed += renderer != nullptr ? renderer->FrameDeltaTime() : 0.0f;
        if (mPushBackElapsed > curve.Length())
            mPushBackGauge = false;
    }
    const ClientBattleRenderer* renderer = mParty->Parent();
    const BattleMachine* bm = renderer != nullptr ? renderer->BM() : nullptr;
    const BattlePlayer* viewer = renderer != nullptr ? renderer->Player() : nullptr;
    const bool teamPlay = bm != nullptr && bm->IsTeamPlayMode();
    bool identify = false;
    // Identify matters just for an enemy main base in team play, the one case where UIOffsetY
    // reads it, so the players are not searched otherwise. One player on the viewer's team with
    // the skill is enough.
    if (bm != nullptr && viewer != nullptr && teamPlay && !mIsMyTeam && mKind == Kind::MainBase)
        for (const auto& player : bm->Players())
            identify = identify ||
                       (player && player->Team() == viewer->Team() && player->Skill().HaveIdentifySkill());
    const float offset = UIOffsetY(mKind, mIsMyTeam, leader->UnitData()->hpGaugeOffsetY, teamPlay,
                                   renderer != nullptr && renderer->ReplayMode(), identify);
    const OstrelLib::LVector3 w = MapConvert::ToWorld(field);
    Host::Vector3 local = mHud->WorldToUIContainer(Host::Vector3(w.X, w.Y, w.Z));
    local.x = ClampX(local.x);
    local.y += offset;
    local.z = 0;
    Host::Transform& tm = mGo->GetTransform();
    mGlideTo = local;
    // A first placement or an inactive gauge jumps to the target. Setting the elapsed time to
    // kGlideTime marks the glide as finished, so FrameStep leaves the position alone.
    if (!mBlendPos || !mGo->ActiveInHierarchy()) {
        mBlendPos = true;
        mGlideFrom = local;
        mGlideElapsed = kGlideTime;
        tm.SetLocalPosition(local);
        return;
    }
    // Starts from the position shown now, not from the previous target, so a glide cut short by a
    // new tick continues without a jump.
    mGlideFrom = tm.LocalPosition();
    mGlideElapsed = 0;
}

// Starts or restarts a push directed away from the attacker. The direction has length 1: from (0,
// 0) to a cluster at (3, 4) it is (0.6, 0.8). An attacker on the cluster's own position gives a
// zero vector, which avoids dividing by zero.
void UnitGaugeUI::PushBack(OstrelLib::DVector2 attackerPos)
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    if (party == nullptr)
        return;
    mPushBackGauge = true;
    mPushBackElapsed = 0;
    const OstrelLib::LVector2 from(attackerPos);
    const OstrelLib::LVector2 to(party->ClusterPos());
    const float dx = to.X - from.X;
    const float dy = to.Y - from.Y;
    const float length = std::sqrt(dx * dx + dy * dy);
    mPushBackVec = length > 0 ? OstrelLib::LVector2(dx / length, dy / length) : OstrelLib::LVector2(0, 0);
}

// Keeps the counts even without a view, then creates the stack display on first use or when its
// gauge object is gone. requiredStack is handed over at creation; later calls pass on just the
// progress.
void UnitGaugeUI::UpdateOnDestroyStack(int32_t stacked, int32_t requiredStack)
{
    mStacked = stacked;
    mRequiredStack = requiredStack;
    if (mGo == nullptr || mHud == nullptr)
        return;
    if (!mOnDestroyStack || mOnDestroyStack->GaugeObj() == nullptr)
        mOnDestroyStack = std::make_unique<ProgressStack>(HudCoord::FieldUnder(*mHud, mGo->GetTransform()),
                                                          mHud, requiredStack);
    mOnDestroyStack->SetProgress(stacked);
}

void UnitGaugeUI::OnPartyCaptureWeapon(const std::string& spriteName)
{
    if (Host::Sprite* symbol = Widget<Host::Sprite>(mGo, "Unit_Symbol"))
        symbol->SpriteName = spriteName;
}

// One battle tick. Without a view only the effect display counts down, so the heal or repair
// icon's time still runs out.
void UnitGaugeUI::Tick()
{
    ++mTicks;
    if (mGo == nullptr) {
        mGaugeFX.Tick();
        return;
    }
    UpdatePosition();
    if (const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr) {
        const ActorComp* leader = party->Leader();
        mGaugeFX.Refresh(*party, leader != nullptr && leader->UnitType() == UnitType::infantry);
    }
    mGaugeFX.Tick();
}

// Sizes the bar and rebuilds the tick marks. TickMarks reads mShieldMode, mMaxShield and mTotalHP,
// so these must be current before the call.
void UnitGaugeUI::SetLengthAndTicks()
{
    ObjectPool* pool = RenderServices::Pool();
    if (mGo == nullptr || pool == nullptr)
        return;
    for (const char* path : {"HP_Gauge/Gauge", "HP_Gauge/Gauge/Shadow"})
        if (Host::Sprite* bar = Widget<Host::Sprite>(mGo, path))
            bar->Width = static_cast<float>(mBarLength);
    if (Host::Sprite* bg = Widget<Host::Sprite>(mGo, "HP_Gauge/Background"))
        bg->Width = BackgroundWidth(static_cast<float>(mBarLength), mKind);
    // The old ticks go back to the pool before new ones are taken; clearing the list alone would
    // leave them on the bar.
    for (Host::SceneObject* tick : mTickObjs)
        pool->ReleaseUI(tick);
    mTickObjs.clear();
    Host::SceneObject* ticks = mGo->Find("HP_Gauge/Ticks");
    if (ticks == nullptr)
        return;
    for (float x : TickMarks(mUnitValue, static_cast<float>(mBarLength)))
        if (Host::SceneObject* tick = pool->AcquireUI("HP_Gauge_Tick", &ticks->GetTransform())) {
            tick->GetTransform().SetLocalPosition(Host::Vector3(x, 0, 0));
            mTickObjs.push_back(tick);
        }
}

// Copies the stored state to the widgets and changes none of it, so it can be called after any
// state change. Without a view it does nothing, and InitView draws the state later.
void UnitGaugeUI::ApplyView()
{
    if (mGo == nullptr)
        return;
    const bool flicker = Flickering();
    if (Host::Label* label = Widget<Host::Label>(mGo, "HP_Gauge/HP_Label")) {
        label->SetColor(OstrelLib::Engine::IntColor(HpLabelColor()));
        label->Text = std::to_string(mShownHp);
    }
    for (const char* path : {"HP_Gauge/Gauge", "HP_Gauge/Gauge/Shadow"})
        if (Host::Sprite* bar = Widget<Host::Sprite>(mGo, path))
            bar->FillAmount = mFill;
    // Outside a flicker the shadow bar has alpha 0; it keeps the same fill as the main bar so that
    // a flicker covers exactly the filled part.
    if (Host::Sprite* shadow = Widget<Host::Sprite>(mGo, "HP_Gauge/Gauge/Shadow"))
        shadow->SetColor(flicker ? Host::Color(OstrelLib::Engine::IntColor(kFlickerColor))
                                 : Host::Color{1, 1, 1, 0});
    if (Host::Sprite* bar = Widget<Host::Sprite>(mGo, "HP_Gauge/Gauge"))
        bar->SpriteName = BarSpriteName(mShieldMode, mIsMyParty, mIsMyTeam);
    if (Host::Sprite* badge = Widget<Host::Sprite>(mGo, "Rank_Icon/Lv_Label/Background"))
        badge->SpriteName = LevelBackgroundName(mShieldMode, mIsMyTeam);
    if (Host::SceneObject* rank = mGo->Find("Rank_Icon")) {
        rank->SetActive((mShowBits & Level) != 0);
        // Left of the background when the bar shows, else in its place.
        const Host::Sprite* bg = Widget<Host::Sprite>(mGo, "HP_Gauge/Background");
        // With a background 100 wide the badge sits at x -52, half the width plus a gap of 2. This
        // relies on SetLengthAndTicks having set the width.
        const float x = (mShowBits & Gauge) != 0 && bg != nullptr ? -bg->Width * 0.5f - 2 : 0.0f;
        Host::Vector3 pos = rank->GetTransform().LocalPosition();
        pos.x = x;
        rank->GetTransform().SetLocalPosition(pos);
    }
    if (Host::SceneObject* bar = mGo->Find("HP_Gauge"))
        bar->SetActive((mShowBits & Gauge) != 0);
    if (Host::SceneObject* hp = mGo->Find("HP_Gauge/HP_Label"))
        hp->SetActive(HpTextShown());
    const ActorComp* leader = Leader();
    const bool hasSymbol =
        leader != nullptr && leader->UnitData() != nullptr && !leader->UnitData()->unitSymbol.empty();
    // The bit alone is not enough: a unit whose data names no symbol keeps the object off, even
    // after OnHpChanged has turned on all bits.
    if (Host::SceneObject* symbol = mGo->Find("Unit_Symbol"))
        symbol->SetActive((mShowBits & Symbol) != 0 && hasSymbol);
    if (Host::Panel* panel = mGo->GetComponent<Host::Panel>())
        panel->Alpha = mAlpha;
}

// Returns the view's pooled objects and clears mGo, after which the drawing methods do nothing.
// The stack display is released first, even if the gauge itself has no view.
void UnitGaugeUI::ReleaseView()
{
    if (mOnDestroyStack) {
        mOnDestroyStack->Release();
        mOnDestroyStack.reset();
    }
    ObjectPool* pool = RenderServices::Pool();
    if (mGo == nullptr || pool == nullptr)
        return;
    // A tag tooltip shown under the gauge closes with it.
    if (Host::SceneObject* anchor = mGo->Find("Anchor_TooltipTag"))
        for (int32_t i = anchor->ChildCount() - 1; i >= 0; --i)
            if (auto* tag = anchor->GetChild(i).GetComponent<Tooltip_TagUI>())
                tag->Close(true);
    for (Host::SceneObject* tick : mTickObjs)
        pool->ReleaseUI(tick);
    mTickObjs.clear();
    // The label colour and panel alpha are put back because the pool may hand this object to
    // another gauge, which would otherwise start tinted or faded.
    if (Host::Label* label = Widget<Host::Label>(mGo, "HP_Gauge/HP_Label"))
        label->SetColor(Host::Color{1, 1, 1, 1});
    if (Host::Panel* panel = mGo->GetComponent<Host::Panel>())
        panel->Alpha = 1;
    pool->ReleaseUI(mGo);
    mGo = nullptr;
}

// Stores the state without drawing it. mHideBits has to be set before UpdateShowFlag, which masks
// the wanted bits with it.
void UnitGaugeUI::Setup(Kind kind, bool myTeam, ShowBits bits, int32_t totalHp, bool myParty)
{
    mKind = kind;
    mIsMyTeam = myTeam;
    mIsMyParty = myParty;
    mHideBits = bits.hide;
    mTotalHP = totalHp;
    UpdateShowFlag(bits.show, true);
}

void UnitGaugeUI::UpdateShowFlag(uint32_t bits, bool force)
{
    // Hidden parts win over any request, so OnHpChanged can ask for All without revealing them.
    bits &= ~mHideBits;
    if (bits == mShowBits && !force)
        return;
    mShowBits = bits;
}

void UnitGaugeUI::ShowHpText(bool show)
{
    if (show == mHpTextShown)
        return;
    mHpTextShown = show;
    ApplyView();
}

// Reacts to a change of the party's HP. A rise, say 100 to 120, shows the heal or repair icon; a
// fall starts the flicker only when hitOrShield is set. ApplyView comes last so that fill, bits
// and flicker appear together.
void UnitGaugeUI::OnHpChanged(int32_t fromHp, int32_t toHp, bool hitOrShield)
{
    if (mReleased)
        return;
    // Holds only while the party has no leader; otherwise UpdateFillAmount replaces it with the
    // party's HP sum.
    mShownHp = toHp;
    UpdateShowFlag(All, false);
    UpdateFillAmount();
    if (toHp > fromHp) {
        ++mHealIcons;
        ShowHPIcon();
    } else if (toHp < fromHp && hitOrShield)
        mFlickerLeft = kFlickerTime;  // a restart replaces the pending return
    ApplyView();
}

// The maximum is stored on every call, but the bar and ticks are laid out again only when the mode
// flips or force is set, which spares the pool on ordinary HP changes.
void UnitGaugeUI::SetShieldMode(bool shield, int32_t maxShield, bool force)
{
    mMaxShield = maxShield;
    if (shield == mShieldMode && !force)
        return;
    mShieldMode = shield;
    SetLengthAndTicks();
}

void UnitGaugeUI::ShowHPIcon()
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    const auto& gameData = GetGameData();
    if (leader == nullptr || !gameData || !gameData->UnitGaugeCommonData)
        return;
    const UnitGaugeCommonData& common = *gameData->UnitGaugeCommonData;
    mGaugeFX.ShowHPIcon(leader->UnitType(), common.hpIconHeal, common.hpIconRepair, common.hpIconDuration);
}

// Takes the fill from the leader's shield in shield mode, else from the party's HP sum: shield 50
// of 200 and HP 300 of 1200 both give 0.25. A maximum of zero gives an empty bar. The HP number
// stays the party's sum in either mode.
void UnitGaugeUI::UpdateFillAmount()
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    if (leader == nullptr)
        return;
    // Must come first, since it sets the mode that picks the formula below.
    SetShieldMode(leader->HaveShield(), leader->MaxShield());
    mShownHp = party->GetHPSum();
    if (mShieldMode)
        mFill = leader->MaxShield() > 0
                    ? static_cast<float>(leader->Shield()) / static_cast<float>(leader->MaxShield())
                    : 0;
    else
        mFill = mTotalHP > 0 ? static_cast<float>(mShownHp) / static_cast<float>(mTotalHP) : 0;
}

std::vector<float> UnitGaugeUI::TickMarks(int32_t unitValue, float barLength) const
{
    return TickXs(mShieldMode ? mMaxShield : mTotalHP, unitValue, barLength);
}

// Own-team gauges never fade. A fade starts from the alpha shown now, so uncloaking halfway
// through a fade reverses without a jump. With imm the alpha equals its target at once and
// FrameStep has nothing left to fade.
void UnitGaugeUI::ApplyCloak(bool cloaked, bool imm)
{
    if (mIsMyTeam || mReleased)
        return;
    mAlphaTarget = cloaked ? 0.0f : 1.0f;
    mAlphaFrom = mAlpha;
    mAlphaElapsed = 0;
    if (imm) {
        mAlpha = mAlphaTarget;
        ApplyView();
    }
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    const ActorComp* leader = party != nullptr ? party->Leader() : nullptr;
    mGaugeFX.UpdateCloak(cloaked, leader != nullptr && leader->UnitType() == UnitType::infantry);
}

void UnitGaugeUI::UpdateCloak(bool imm)
{
    const ActorParty* party = mParty != nullptr ? mParty->Party() : nullptr;
    if (party == nullptr)
        return;
    // Cloaked only when every member is; one member in sight keeps the gauge.
    bool all = !party->Members().empty();
    // A null member or one without a CloakComp counts as in sight, and an empty party counts as
    // not cloaked.
    for (ActorComp* member : party->Members()) {
        const CloakComp* cloak = member != nullptr ? member->Get<CloakComp>() : nullptr;
        all = all && cloak != nullptr && cloak->IsCloaked();
    }
    ApplyCloak(all, imm);
}

// Advances the glide, flicker and fade by dt. The glide is linear and clamped at kGlideTime:
// halfway from x 0 to x 10 it stands at 5, and it ends on the target without overshooting.
void UnitGaugeUI::FrameStep(float dt)
{
    if (mGo != nullptr && mGlideElapsed < kGlideTime) {
        mGlideElapsed = std::min(kGlideTime, mGlideElapsed + dt);
        const float t = mGlideElapsed / kGlideTime;
        mGo->GetTransform().SetLocalPosition(mGlideFrom + (mGlideTo - mGlideFrom) * t);
    }
    // The icons' moves and fades run as routines of their movers: a removed icon goes back to the pool
    // at the end of its fade, the heal or repair icon is deactivated at the end of its own.
    const bool changing = mFlickerLeft > 0 || mAlpha != mAlphaTarget;
    if (mFlickerLeft > 0)
        mFlickerLeft = std::max(0.0f, mFlickerLeft - dt);
    if (mAlpha != mAlphaTarget) {
        mAlphaElapsed += dt;
        const float t = std::min(1.0f, mAlphaElapsed / kCloakFadeTime);
        mAlpha = mAlphaFrom + (mAlphaTarget - mAlphaFrom) * t;
    }
    if (changing)
        ApplyView();
}

// Ends the gauge for good: mReleased turns away later InitView, OnHpChanged and ApplyCloak calls.
// Clearing the flicker and setting alpha equal to its target leaves FrameStep nothing to animate.
void UnitGaugeUI::Release()
{
    ReleaseView();
    mReleased = true;
    mFlickerLeft = 0;
    mAlpha = mAlphaTarget = 1;
    mGaugeFX.Release();
}

}  // namespace Torka
