// The view on every stat widget of the detail screens and upgrade shows: writes the row's name and
// value ("StatName", "StatValue", "IsNoDmg", "IsShowUpgradeValue"), colours changed rows, shows the gain
// of the next level in blue and, when an upgrade show asks, counts the value up to its next level.
// The view keeps what it shows of its row (value, gain, text), so a model replaced on the next layout
// leaves nothing dangling here.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Component.h"
#include "Host/Object.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CommonStat;
class PopupStat;
class Weapon;

class StatView : public Host::Cloneable<StatView>
{
public:
    static constexpr const char* ChangedColor = "146D03";
    static constexpr const char* NormalColor = "663f15";
    static constexpr const char* ChangedTweenFrom = "429A10";
    static constexpr const char* NormalTweenFrom = "B23F0C";

    StatView() = default;
    // A copy (a cloned widget) starts without a row and without a routine.
    StatView(const StatView& other) : Cloneable(other) {}

    void Init(CommonStat& commonStat, const Weapon* weapon, bool enableLevelUp);
    void Init(PopupStat& popupStat, bool enableLevelUp, bool isPlayCalc);
    // A damage cell: the per-second (or plain) damage text and the gain divided by the attack speed.
    void RefreshPerDmg(const std::string& perDmg, float weaponAtkSpeed);
    // Counts the gain up (with the gain shown), else completes at once.
    void PlayCalcStat();
    // Writes the final value in blue; only once a count-up was asked for.
    void CalcComplete();
    // The count-up as already played: the final value at once (an upgrade show's later weapon tabs).
    void CompleteAtOnce();
    bool IsCompleteCalc() const { return mIsCompleteCalc; }
    bool IsPlayCalc() const { return mIsPlayCalc; }
    bool IsShowUpgrade() const { return mIsShowUpgrade; }

    // clamp(gain × 0.005, 0.3, 1) seconds.
    static float CalcDuration(int32_t gain);

private:
    Host::Routine CalcStat();
    // The widget's datayard, none when the widget has none.
    Nimbra::NimbraDatayard* Datayard() const;
    // enableLevelUp, and the deck tab active or an upgrade show (card or faction) open.
    static bool UpgradeContext(bool enableLevelUp);
    void SetLabelColor(bool tween);
    void WriteValue(const std::string& text);
    // The final value in blue, the view complete (the count-up's last step and CalcComplete).
    void WriteFinal();

    OstrelLib::Engine::LRoutine mRoutine;
    bool mHasCommon = false;
    bool mHasPopup = false;
    float mAmplifyValue = 0;
    std::string mDisplayText;
    float mValue = 0;
    int32_t mGain = 0;
    bool mIsChanged = false;
    bool mIsShowUpgrade = false;
    bool mIsPlayCalc = false;
    bool mIsCompleteCalc = false;
};

}  // namespace Torka
