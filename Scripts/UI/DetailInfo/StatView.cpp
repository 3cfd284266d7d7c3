/*
 * Fills one stat widget from a stat row and animates its value to the next level. Both Init
 * overloads copy the row's text, value and gain into the view, and everything written later comes
 * from those copies. PlayCalcStat then runs the count-up routine, or completes at once when no
 * gain is shown. Both ways end in WriteFinal, which raises the completion flag that UpgradeUI
 * polls. mIsPlayCalc stays raised after a count, so a later Init with a common row that still
 * shows an upgrade writes the final value instead of the gain text.
 */
#include "Scripts/UI/DetailInfo/StatView.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/Renew/PanelUtil.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/UpgradeUI.h"
#include "Scripts/UI/DetailInfo/Upgrade_FactionUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraElementWidgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace Torka {

namespace {

using OstrelLib::LMath;

// {0} is the value text and {1} the gain; the colour tags enclose only the gain, so the value
// keeps the label's own colour.
constexpr const char* kGainFormat = "{0} [c][126FB0]{1}[-][/c]";

// CalcStat and WriteFinal search the display text for this spelling of the value, so the
// replacement works only where the row's text contains the number written the same way.
std::string NumberText(float value)
{
    return PanelUtil::NumberText(value);
}

// The system text "IncreaseFront" with "Value" = value.
std::string IncreaseFrontText(const std::string& value)
{
    // Without the string table the bare number is shown, so the gain is still visible.
    TorkaString* strings = String();
    if (strings == nullptr)
        return value;
    const OstrelLib::LStringParam param("Value", value);
    return strings->SystemText("IncreaseFront", &param);
}

std::string WithGain(const std::string& text, const std::string& gain)
{
    return fmt::format(kGainFormat, text, IncreaseFrontText(gain));
}

// The first occurrence of `from` in text replaced by `to`; text unchanged without one.
void ReplaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text would match at position 0 and put the new text in front instead of
    // replacing anything.
    if (from.empty())
        return;
    if (const std::size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
}

}  // namespace

// A gain of 20 gives 0.1 and is raised to 0.3 s, 100 gives 0.5 s, and 300 gives 1.5 and is cut to
// 1 s.
float StatView::CalcDuration(int32_t gain)
{
    return std::clamp(static_cast<float>(gain) * 0.005f, 0.3f, 1.0f);
}

Nimbra::NimbraDatayard* StatView::Datayard() const
{
    return Owner().GetComponent<Nimbra::NimbraDatayard>();
}

bool StatView::UpgradeContext(bool enableLevelUp)
{
    if (!enableLevelUp)
        return false;
    const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby());
    if (lobby != nullptr && lobby->ActiveTab() == static_cast<int32_t>(LobbyTab::Deck))
        return true;
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr &&
           (manager->GetLayer<UpgradeUI>() != nullptr || manager->GetLayer<Upgrade_FactionUI>() != nullptr);
}

// Stops a running count-up first, since that routine would go on writing the previous row's
// numbers into the widget. The weapon may be null, which means no amplified second number.
void StatView::Init(CommonStat& commonStat, const Weapon* weapon, bool enableLevelUp)
{
    mRoutine.Stop();
    mHasCommon = true;
    mHasPopup = false;
    mAmplifyValue = weapon != nullptr ? weapon->AmplifyValue() : 0.0f;
    Nimbra::NimbraDatayard* node = Datayard();
    if (node == nullptr)
        return;
    mDisplayText = commonStat.Display();
    mValue = commonStat.Value();
    mGain = commonStat.LevelUpIncreaseValue();
    mIsChanged = commonStat.IsChangedStat();
    // The gain must be positive here, which gives the loop in CalcStat a target to count up to.
    mIsShowUpgrade =
        UpgradeContext(enableLevelUp) && commonStat.IsLevelUpStat() && !commonStat.CantAttack() && mGain > 0;
    node->Set("IsNoDmg", commonStat.CantAttack());
    node->Set("StatName", commonStat.Name());
    if (mIsPlayCalc && mIsShowUpgrade) {
        CalcComplete();
    } else if (mIsShowUpgrade) {
        // With a gain of 20 and an amplify value of 0.5 the text becomes "20-30": the plain gain,
        // then the gain at full amplification.
        std::string gain = std::to_string(mGain);
        if (mAmplifyValue > 0)
            gain =
                fmt::format("{0}-{1}", mGain, LMath::Round((mAmplifyValue + 1) * static_cast<float>(mGain)));
        WriteValue(WithGain(mDisplayText, gain));
    } else {
        WriteValue(mDisplayText);
    }
    node->Set("IsShowUpgradeValue", mIsShowUpgrade && !mIsPlayCalc);
    SetLabelColor(false);
}

// Unlike the common overload, this one takes the count-up state from its caller, replacing
// whatever the view held.
void StatView::Init(PopupStat& popupStat, bool enableLevelUp, bool isPlayCalc)
{
    mRoutine.Stop();
    mHasCommon = false;
    mHasPopup = true;
    mAmplifyValue = 0;
    Nimbra::NimbraDatayard* node = Datayard();
    if (node == nullptr)
        return;
    mIsPlayCalc = isPlayCalc;
    mDisplayText = popupStat.Display();
    mValue = popupStat.Value();
    mGain = popupStat.LevelUpIncreaseValue();
    mIsChanged = popupStat.IsChangedStat();
    mIsShowUpgrade = UpgradeContext(enableLevelUp) && popupStat.IsLevelUpStat();
    node->Set("StatName", popupStat.Name());
    // Before a count-up the gain of a popup row is written as 1, whatever mGain holds; mGain is
    // used only for the final text.
    if (mIsPlayCalc && mIsShowUpgrade)
        CalcComplete();
    else if (!mIsPlayCalc && mIsShowUpgrade)
        WriteValue(WithGain(mDisplayText, "1"));
    else
        WriteValue(mDisplayText);
    node->Set("IsShowUpgradeValue", mIsShowUpgrade && !mIsPlayCalc);
    SetLabelColor(true);
}

// Popup rows ask for the tween and common rows do not. A label without a TweenColor gets the end
// colour directly, so the colour is right either way.
void StatView::SetLabelColor(bool tween)
{
    const char* to = mIsChanged ? ChangedColor : NormalColor;
    if (Host::SceneObject* label = LobbyUtil::FindDescendant(Owner(), "Label_Duration")) {
        Host::TweenColor* colorTween = tween ? label->GetComponent<Host::TweenColor>() : nullptr;
        if (colorTween != nullptr) {
            colorTween->from = Nimbra::ColorFromText(mIsChanged ? ChangedTweenFrom : NormalTweenFrom);
            colorTween->to = Nimbra::ColorFromText(to);
            // Back to the start, so that a reused widget whose tween has already run plays it
            // again.
            colorTween->SetTweenFactor(0);
            colorTween->PlayForward();
        } else if (auto* widget = label->GetComponent<Host::Label>()) {
            widget->SetColor(Nimbra::ColorFromText(to));
        }
    }
    if (Host::SceneObject* upgrade = LobbyUtil::FindDescendant(Owner(), "Background_Upgrade"))
        if (auto* sprite = upgrade->GetComponent<Host::Sprite>())
            sprite->SetEnabled(mIsShowUpgrade);
}

void StatView::WriteValue(const std::string& text)
{
    if (Nimbra::NimbraDatayard* node = Datayard())
        node->Set("StatValue", text);
}

// Call it after Init, which sets the gain, the amplify value and the upgrade flag read here. A
// gain of 100 at an attack speed of 2 adds 50, or "50-100" with an amplify value of 1.
void StatView::RefreshPerDmg(const std::string& perDmg, float weaponAtkSpeed)
{
    std::string text = perDmg;
    if (mIsShowUpgrade) {
        const float gain = static_cast<float>(mGain);
        std::string perSecond = std::to_string(LMath::Round(gain / weaponAtkSpeed));
        if (mAmplifyValue > 0)
            perSecond =
                fmt::format("{0}-{1}", perSecond, LMath::Round((mAmplifyValue + 1) * gain / weaponAtkSpeed));
        text = WithGain(text, perSecond);
    }
    WriteValue(text);
}

void StatView::PlayCalcStat()
{
    if (mIsShowUpgrade) {
        // Cleared before the routine starts, because UpgradeUI begins polling this flag right
        // after the call and must not see the result of an earlier count.
        mIsCompleteCalc = false;
        mRoutine.Start(this, CalcStat());
        return;
    }
    mIsPlayCalc = true;
    CalcComplete();
}

Host::Routine StatView::CalcStat()
{
    mIsPlayCalc = true;
    if (mHasPopup) {
        // A popup row has no counting steps. WriteFinal is called directly, as CalcComplete would
        // stop mRoutine, the routine this code runs in.
        WriteFinal();
        co_return;
    }
    const float value = mValue;
    const int32_t gain = mGain;
    const float amplify = mAmplifyValue;
    // The second number of an amplified row counts on its own: value 500, gain 100 and amplify 1
    // run from 500 to 600 and from 1000 to 1200.
    const int32_t gain2 = LMath::Round((amplify + 1) * static_cast<float>(gain));
    std::string current = mDisplayText;
    std::string shownText = NumberText(value);
    std::string shown2Text = std::to_string(LMath::Round(value * (amplify + 1)));
    const float duration = CalcDuration(gain);
    float elapsed = 0;
    while (true) {
        elapsed += Host::World::Current().DeltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Halfway through a gain of 100 this is 50, so a value of 500 reads 550 with 50 still to
        // come.
        const int32_t a = LMath::Round(std::lerp(0.0f, static_cast<float>(gain), t));
        const std::string nextText = std::to_string(LMath::Round(value + static_cast<float>(a)));
        ReplaceFirst(current, shownText, nextText);
        // The next step has to find the number written in this one, so the search text moves along
        // with it.
        shownText = nextText;
        std::string remaining = std::to_string(gain - a);
        if (amplify > 0) {
            const int32_t b = LMath::Round(std::lerp(0.0f, static_cast<float>(gain2), t));
            const std::string next2 =
                std::to_string(LMath::Round(value * (amplify + 1) + static_cast<float>(b)));
            ReplaceFirst(current, shown2Text, next2);
            shown2Text = next2;
            remaining += fmt::format("-{0}", gain2 - b);
        }
        WriteValue(WithGain(current, remaining));
        if (Nimbra::NimbraDatayard* node = Datayard())
            node->PropagateChanges(true);
        // At t = 1 the interpolation yields the full gain, so the loop ends with the duration at
        // the latest; rounding can end it a little earlier.
        if (a >= gain)
            break;
        co_yield nullptr;
    }
    WriteFinal();
}

void StatView::CalcComplete()
{
    if (!mIsPlayCalc)
        return;
    mRoutine.Stop();
    WriteFinal();
}

void StatView::CompleteAtOnce()
{
    // CalcComplete returns without doing anything unless this flag is set.
    mIsPlayCalc = true;
    CalcComplete();
}

void StatView::WriteFinal()
{
    // A row without text writes nothing but is still marked complete below, so whoever waits for
    // the view does not wait forever.
    if (!mDisplayText.empty()) {
        const float next = mValue + static_cast<float>(mGain);
        std::string text;
        if (mHasPopup) {
            text = mDisplayText;
            // A popup text keeps the words around its number; the other rows are rewritten from
            // the numbers alone, such as "600-1200" for 600 with an amplify value of 1.
            ReplaceFirst(text, NumberText(mValue), NumberText(next));
            text = fmt::format("[c][126FB0]{0}[-][/c]", text);
        } else if (mAmplifyValue > 0) {
            text = fmt::format("[c][126FB0]{0}-{1}[-][/c]", NumberText(next),
                               LMath::Round(next * (mAmplifyValue + 1)));
        } else {
            text = fmt::format("[c][126FB0]{0}[-][/c]", NumberText(next));
        }
        WriteValue(text);
    }
    if (Nimbra::NimbraDatayard* node = Datayard())
        node->PropagateChanges(true);
    mIsCompleteCalc = true;
}

}  // namespace Torka
