// Lays out the stat widgets, the weapon block and its damage-per-second toggle for every card and skill
// detail screen. One process-wide anchor counter numbers the widgets of a block: a screen restarts it
// before each block and every anchor taken advances it, so a block's rows take the anchors 01, 02, ...
// in row order ("AnchorStatInfo_NN" for unit rows, "AnchorStatWeaponInfo_NN" for weapon rows).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Host {
class Transform;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BaseStat;
class PopupStat;
class StatPanelElement;
class StatView;
class Weapon;
class WeaponPanelElement;

class DetailInfoUI
{
public:
    using OnShowPopupData = std::function<void(PopupStat&)>;

    DetailInfoUI() = delete;

    static void RestartAnchorIndex();
    static int32_t StatAnchorIndex();

    // Takes the current anchor number (advancing it) and finds its tag below the datayard's object,
    // inactive objects included; null when there is none.
    static Host::Transform* GetAnchor(Nimbra::NimbraDatayard& datayard, bool isWeapon);
    // Activates the anchor, reuses its first child or instantiates the stat widget, and gives it a
    // datayard under `datayard`.
    static Nimbra::NimbraDatayard* CreateStatObj(Nimbra::NimbraDatayard& datayard, Host::Transform& anchor,
                                                 bool isPopup);
    // The next anchor's stat widget; with a callback its sub-info button ("OnClickSubInfo") plays the
    // second UI sound and calls it. Null without an anchor.
    static Nimbra::NimbraDatayard* InitStat(Nimbra::NimbraDatayard& datayard, bool isWeapon,
                                            std::function<void()> onShowPopupData);
    // One widget per common or popup row, in order (weapon anchors when a weapon is given); each row's
    // StatView is appended to `views` when given.
    template <class Stats>
    static void RefreshStat(Nimbra::NimbraDatayard& datayard, const Stats& stats, const Weapon* weapon,
                            bool enableLevelUp, std::vector<StatView*>* views,
                            const OnShowPopupData& onShowPopupData, bool isPlayCalc)
    {
        for (const auto& stat : stats)
            RefreshOneStat(datayard, *stat, weapon, enableLevelUp, views, onShowPopupData, isPlayCalc);
    }
    static void RefreshOneStat(Nimbra::NimbraDatayard& datayard, BaseStat& stat, const Weapon* weapon,
                               bool enableLevelUp, std::vector<StatView*>* views,
                               const OnShowPopupData& onShowPopupData, bool isPlayCalc);
    // Reuses the anchor's first child or instantiates "Widgets/Stat_Info_Atk"; its datayard.
    static Nimbra::NimbraDatayard* CreateAtkInfoObj(Nimbra::NimbraDatayard& datayard,
                                                    Host::Transform& anchor);
    // Clears the widgets of the fifth and later "Anchor_Stat_WeaponInfo" anchors of the weapon block.
    static void InitWeaponStat(Host::Transform* parent);
    // The damage-per-second toggle of a weapon block ("IsShowDpsBtn", "Button_AtkPerSec").
    static void InitAtkPerSec(Nimbra::NimbraDatayard& datayard, const Weapon& weapon);
    // Writes the damage cells 1 to 4; a cell without a value is left as it is.
    static void OnShowAtkValue(bool active, Nimbra::NimbraDatayard& datayard, std::span<const int32_t> values,
                               float atkSpeed, float amplifyValue);
    // round(damage × max(projectileCount, 1) / atkSpeed): integer product, single-precision quotient,
    // halves to the even neighbour.
    static int32_t DamagePerSecond(int32_t damage, int32_t projectileCount, float atkSpeed);
    // "HaveKeyPoint" and, with an id, "KeyPoint" on a new "Widgets/Effective" under the anchor
    // (instantiate) or on the datayard found under it.
    static void ShowKeyPoint(Nimbra::NimbraDatayard& parent, Host::Transform* anchor,
                             const std::string& keyPoint, bool instantiate);

    // The blocks every detail screen lays out the same way:
    // "HasUnitStat", "StatCount" and the unit rows from anchor 1 on (false, 0 without a stat block).
    static bool ShowUnitStats(Nimbra::NimbraDatayard& datayard, const StatPanelElement* stats,
                              bool enableLevelUp, std::vector<StatView*>* views,
                              const OnShowPopupData& onShowPopupData);
    // "HasWeapon", "HasWeaponCount" and each weapon's tab name as "WeaponType_{0}" (false, 0 without a
    // weapon block).
    static bool ShowWeaponTabs(Nimbra::NimbraDatayard& datayard, const WeaponPanelElement* weapons);
    // One weapon under the anchor: its attack-info object, the stale rows cleared, its rows from anchor 1
    // on and its damage-per-second toggle. The attack-info datayard, or null.
    static Nimbra::NimbraDatayard* LayOutWeapon(Nimbra::NimbraDatayard& datayard, Host::Transform& anchor,
                                                const Weapon& weapon, bool enableLevelUp,
                                                const OnShowPopupData& onShowPopupData);
    // A tab index sent as text by a template; 0 when it is not a number.
    static int32_t TabIndex(const std::string& text);

private:
    static int32_t mStatAnchorIndex;
};

}  // namespace Torka
