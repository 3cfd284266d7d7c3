/*
 * Lays out stats in numbered anchors that are found by tag, and drives the damage-per-second
 * button of a weapon. A static counter hands out the anchor numbers; the anchor's existing widget
 * is reused or a new one instantiated, and a StatView on it shows the stat. Because the counter is
 * shared, it has to be restarted before a unit layout, while LayOutWeapon restarts it itself.
 * LayOutWeapon also clears leftover widgets and binds the button, whose press and release rewrite
 * the first damage cells in place.
 */
#include "Scripts/UI/DetailInfo/DetailInfoUI.h"

#include "Externals/OstrelLib/Engine/LClickable.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace Torka {

namespace {

constexpr const char* kUnitAnchorTag = "AnchorStatInfo";
constexpr const char* kWeaponAnchorTag = "AnchorStatWeaponInfo";
constexpr const char* kStatInfo = "Widgets/Stat_Info";
constexpr const char* kStatSpecialInfo = "Widgets/Stat_Special_Info";
constexpr const char* kStatInfoAtk = "Widgets/Stat_Info_Atk";
constexpr const char* kEffective = "Widgets/Effective";
// The button rewrites at most weapon anchors 01 to 04, matching damage values to anchors by
// position.
constexpr int32_t kDamageCells = 4;
// Anchors of the weapon block that keep their widgets across tab changes.
constexpr int32_t kKeptWeaponAnchors = 4;

// Pads the index to two digits: 3 gives "AnchorStatInfo_03" for the unit tag, 12 gives
// "AnchorStatInfo_12".
std::string AnchorTag(const char* tag, int32_t index)
{
    return fmt::format("{0}_{1:02}", tag, index);
}

std::shared_ptr<const BattleDatasheet> SharedBattleSheet()
{
    const auto& data = GameData();
    return data != nullptr ? data->BattleDatasheet : nullptr;
}

// The whole text has to be a number: "1.5" gives 1.5, while "1.5s" and an empty text give 0.
float ParseFloat(const std::string& text)
{
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

// Same whole-text rule for integers: "120" gives 120, while "12.5" or a number too large for 32
// bits gives 0.
int32_t IntOr0(const std::string& text)
{
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The first unit type, in type order, whose name occurs in the stat type.
std::optional<UnitType> DamageTarget(const std::string& statType)
{
    for (UnitType type :
         {UnitType::infantry, UnitType::light, UnitType::heavy, UnitType::building, UnitType::object})
        if (statType.find(OstrelLib::LEnum<UnitType>::ToString(type)) != std::string::npos)
            return type;
    // No match marks a stat that is not damage, which InitAtkPerSec leaves out of its list.
    return std::nullopt;
}

std::string StatValueText(std::string_view unit)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->StatValue(unit) : std::string(unit);
}

}  // namespace

// Starts at 1 because the anchor tags count from "_01".
int32_t DetailInfoUI::mStatAnchorIndex = 1;

void DetailInfoUI::RestartAnchorIndex()
{
    mStatAnchorIndex = 1;
}

int32_t DetailInfoUI::StatAnchorIndex()
{
    return mStatAnchorIndex;
}

// The counter advances even when the tag is not found. With anchor 03 missing, the third stat is
// dropped and the fourth still goes to 04.
Host::Transform* DetailInfoUI::GetAnchor(Nimbra::NimbraDatayard& datayard, bool isWeapon)
{
    const std::string tag = AnchorTag(isWeapon ? kWeaponAnchorTag : kUnitAnchorTag, mStatAnchorIndex++);
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(datayard.Owner(), tag);
    return anchor != nullptr ? &anchor->GetTransform() : nullptr;
}

// An anchor that already has a child keeps that widget, so a repeated layout refreshes it instead
// of stacking a second one. isPopup matters only when a widget is instantiated; a reused one keeps
// its kind, whichever stat now lands there.
Nimbra::NimbraDatayard* DetailInfoUI::CreateStatObj(Nimbra::NimbraDatayard& datayard, Host::Transform& anchor,
                                                    bool isPopup)
{
    anchor.Owner().SetActive(true);
    Host::SceneObject* stat =
        anchor.ChildCount() > 0
            ? &anchor.GetChild(0).Owner()
            : OstrelLib::LUtil::Instantiate(isPopup ? kStatSpecialInfo : kStatInfo, &anchor);
    if (stat == nullptr)
        return nullptr;
    return &Nimbra::NimbraDatayard::Install(*stat, &datayard);
}

Nimbra::NimbraDatayard* DetailInfoUI::InitStat(Nimbra::NimbraDatayard& datayard, bool isWeapon,
                                               std::function<void()> onShowPopupData)
{
    Host::Transform* anchor = GetAnchor(datayard, isWeapon);
    if (anchor == nullptr)
        return nullptr;
    // Having a handler is what selects the widget with the sub-info button; an empty function
    // gives the plain one.
    const bool withSubInfo = static_cast<bool>(onShowPopupData);
    Nimbra::NimbraDatayard* stat = CreateStatObj(datayard, *anchor, withSubInfo);
    if (stat != nullptr && withSubInfo)
        stat->Set("OnClickSubInfo", Nimbra::NimbraValue::Function([onShowPopupData] {
                      if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
                          manager->PlayUISound2();
                      onShowPopupData();
                  }));
    return stat;
}

void DetailInfoUI::RefreshOneStat(Nimbra::NimbraDatayard& datayard, BaseStat& stat, const Weapon* weapon,
                                  bool enableLevelUp, std::vector<StatView*>* views,
                                  const OnShowPopupData& onShowPopupData, bool isPlayCalc)
{
    // Returns before an anchor is claimed, so a weapon entry among the stats leaves no gap in the
    // numbering.
    if (stat.Type() == EStatType::Weapon)
        return;
    const bool isWeapon = weapon != nullptr;
    StatView* view = nullptr;
    if (auto* common = dynamic_cast<CommonStat*>(&stat)) {
        Nimbra::NimbraDatayard* widget = InitStat(datayard, isWeapon, {});
        if (widget == nullptr)
            return;
        view = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<StatView>(widget->Owner());
        view->Init(*common, weapon, enableLevelUp);
    } else if (auto* popup = dynamic_cast<PopupStat*>(&stat)) {
        std::function<void()> subInfo;
        // The click keeps a raw pointer to the stat, so the panel that owns it has to live as long
        // as the widget can be clicked. Without a handler the stat is still shown, but as a plain
        // widget.
        if (onShowPopupData)
            subInfo = [onShowPopupData, popup] { onShowPopupData(*popup); };
        Nimbra::NimbraDatayard* widget = InitStat(datayard, isWeapon, std::move(subInfo));
        if (widget == nullptr)
            return;
        view = &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<StatView>(widget->Owner());
        view->Init(*popup, enableLevelUp, isPlayCalc);
    }
    // Collecting the views is optional; callers that do not refresh them later pass null.
    if (view != nullptr && views != nullptr)
        views->push_back(view);
}

Nimbra::NimbraDatayard* DetailInfoUI::CreateAtkInfoObj(Nimbra::NimbraDatayard& datayard,
                                                       Host::Transform& anchor)
{
    Host::SceneObject* info = anchor.ChildCount() > 0 ? &anchor.GetChild(0).Owner()
                                                      : OstrelLib::LUtil::Instantiate(kStatInfoAtk, &anchor);
    if (info == nullptr)
        return nullptr;
    return &Nimbra::NimbraDatayard::Install(*info, &datayard);
}

// Empties the weapon anchors after the fourth, so that their widgets are instantiated anew for the
// next weapon's stats, which may need the other widget kind. The block is the parent's first
// child; its "Weapon_Stat" child holds the anchors, or the block itself when there is none.
void DetailInfoUI::InitWeaponStat(Host::Transform* parent)
{
    if (parent == nullptr || parent->ChildCount() == 0)
        return;
    Host::SceneObject& first = parent->GetChild(0).Owner();
    Host::SceneObject* container = first.Find("Weapon_Stat");
    if (container == nullptr)
        container = &first;
    int32_t anchors = 0;
    for (int32_t i = 0; i < container->ChildCount(); ++i) {
        // Anchors are recognised here by object name, which is spelled differently from the tag
        // GetAnchor searches for.
        Host::SceneObject& anchor = container->GetChild(i);
        if (anchor.Name().find("Anchor_Stat_WeaponInfo") == std::string::npos)
            continue;
        // The increment comes first so that empty anchors count too; otherwise an empty anchor
        // among the first four would shift which ones are kept.
        if (++anchors <= kKeptWeaponAnchors || anchor.ChildCount() == 0)
            continue;
        // Taken off the anchor now, so the next layout instantiates a fresh widget there.
        Host::SceneObject& stale = anchor.GetChild(0);
        stale.SetActive(false);
        stale.SetParent(nullptr, false);
        stale.GetScene().Destroy(stale);
    }
}

// The attack speed is a divisor, so it acts as the time between attacks: damage 120 with 2
// projectiles at 1.5 gives 240 / 1.5 = 160. A projectile count below 1 counts as 1, and the 64-bit
// product keeps large values from overflowing before the division.
int32_t DetailInfoUI::DamagePerSecond(int32_t damage, int32_t projectileCount, float atkSpeed)
{
    const int64_t product = static_cast<int64_t>(damage) * std::max(projectileCount, 1);
    return OstrelLib::LMath::Round(static_cast<float>(product) / atkSpeed);
}

void DetailInfoUI::InitAtkPerSec(Nimbra::NimbraDatayard& datayard, const Weapon& weapon)
{
    // Set before the early returns, so a block reused from another weapon does not keep that
    // weapon's flag.
    datayard.Set("IsShowDpsBtn", weapon.ShowDpsButton());
    if (!weapon.ShowDpsButton())
        return;
    const std::shared_ptr<const BattleDatasheet> sheet = SharedBattleSheet();
    if (sheet == nullptr)
        return;
    const auto found = sheet->WeaponData.find(weapon.WeaponId());
    if (found == sheet->WeaponData.end() || found->second == nullptr)
        return;
    const WeaponData& data = *found->second;

    // The sheet's value is the starting point; an "atkSpeed" stat of the weapon replaces it with
    // its value after skill effects.
    float atkSpeed = data.atkSpeed;
    std::vector<int32_t> damages;
    for (const CommonStat* stat : weapon.CommonStatStorage()) {
        const std::string statType = stat->GetStatType();
        if (statType == "atkSpeed")
            atkSpeed = ParseFloat(stat->AffectStat(stat->Value()));
        // A target type the weapon ignores is stored as 0 instead of being skipped, because the
        // position in the list picks the cell. With the second type ignored, 40, 0, 25 keeps 25 in
        // the third cell.
        if (const std::optional<UnitType> target = DamageTarget(statType))
            damages.push_back(BattleExtension::Contains(data.ignore, *target)
                                  ? 0
                                  : IntOr0(stat->AffectStat(stat->Value())));
    }

    const int32_t projectileCount = data.projectileCount;
    const float amplify = weapon.AmplifyValue();
    Host::Ref<Nimbra::NimbraDatayard> node = &datayard;
    // The press function works on copies taken now, so a change to the weapon's stats reaches the
    // button only through another layout. The node is held by Ref because it may be gone by the
    // time of a press.
    OstrelLib::Engine::LClickable::SetPressAction(
        datayard.Owner(), "Button_AtkPerSec",
        [node, damages, projectileCount, atkSpeed, amplify](bool pressed) {
            Nimbra::NimbraDatayard* target = node.Get();
            if (target == nullptr)
                return;
            std::vector<int32_t> values = damages;
            // Conversion starts from the stored per-hit damage each time, so a release writes the
            // original numbers back and repeated presses do not compound.
            if (pressed)
                for (int32_t& value : values)
                    value = DamagePerSecond(value, projectileCount, atkSpeed);
            OnShowAtkValue(pressed, *target, values, atkSpeed, amplify);
        });
}

void DetailInfoUI::OnShowAtkValue(bool active, Nimbra::NimbraDatayard& datayard,
                                  std::span<const int32_t> values, float atkSpeed, float amplifyValue)
{
    const std::size_t cells = std::min<std::size_t>(values.size(), kDamageCells);
    TorkaString* strings = String();
    for (std::size_t i = 0; i < cells; ++i) {
        // Value i belongs to anchor i + 1. This relies on the damage stats being the weapon's
        // first stats, in the same order as they were laid out.
        Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(
            datayard.Owner(), AnchorTag(kWeaponAnchorTag, static_cast<int32_t>(i) + 1));
        if (anchor == nullptr || anchor->ChildCount() == 0)
            continue;
        Host::SceneObject& cell = anchor->GetChild(0);
        const int32_t value = values[i];
        std::string text = std::to_string(value);
        // An amplifying weapon shows a range from the base to the amplified value: 100 with an
        // amplify value of 0.5 gives "100-150".
        if (amplifyValue > 0)
            text = fmt::format("{0}-{1}", value,
                               OstrelLib::LMath::Round((amplifyValue + 1) * static_cast<float>(value)));
        if (strings != nullptr) {
            if (active)
                text = strings->AddUnitOfValue(text, "perSecond");
            text = strings->ApplyDecimalSeparator(std::move(text));
        }
        // Comes after the formatting so that a zero shows the no-damage text alone, without a
        // range or unit.
        if (value == 0)
            text = StatValueText("noDamage");
        OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<StatView>(cell).RefreshPerDmg(
            text, active ? atkSpeed : 1.0f);
        // The tween plays on the press only, and not for cells that show no damage.
        if (active && value != 0)
            if (Host::Tween* tween = anchor->GetComponent<Host::Tween>())
                OstrelLib::LUtil::PingPongTweenOnce(*tween);
    }
}

void DetailInfoUI::ShowKeyPoint(Nimbra::NimbraDatayard& parent, Host::Transform* anchor,
                                const std::string& keyPoint, bool instantiate)
{
    // Set before the early return, so an empty key point also clears the flag left by an earlier
    // one.
    parent.Set("HaveKeyPoint", !keyPoint.empty());
    if (keyPoint.empty() || anchor == nullptr)
        return;
    Nimbra::NimbraDatayard* node = nullptr;
    // With instantiate a new block is added on each call; otherwise the first node found under the
    // anchor is reused, and nothing is written when there is none.
    if (instantiate) {
        Host::SceneObject* block = OstrelLib::LUtil::Instantiate(kEffective, anchor);
        if (block == nullptr)
            return;
        block->GetTransform().SetLocalPosition({0, 0, 0});
        block->SetActive(true);
        node = &Nimbra::NimbraDatayard::Install(*block, &parent);
    } else {
        const std::vector<Nimbra::NimbraDatayard*> found =
            anchor->Owner().GetComponentsInChildren<Nimbra::NimbraDatayard>(true);
        if (found.empty())
            return;
        node = found.front();
    }
    TorkaString* strings = String();
    node->Set("KeyPoint", strings != nullptr ? strings->KeyPoint(keyPoint) : keyPoint);
}

// Both values are written for a missing panel too, which resets a node that showed another unit.
// The anchor counter is not restarted here; the caller does that first.
bool DetailInfoUI::ShowUnitStats(Nimbra::NimbraDatayard& datayard, const StatPanelElement* stats,
                                 bool enableLevelUp, std::vector<StatView*>* views,
                                 const OnShowPopupData& onShowPopupData)
{
    datayard.Set("HasUnitStat", stats != nullptr);
    datayard.Set("StatCount", stats != nullptr ? stats->StatCount() : 0);
    if (stats == nullptr)
        return false;
    RefreshStat(datayard, stats->StatStorage(), nullptr, enableLevelUp, views, onShowPopupData, false);
    return true;
}

// Returns whether there is a weapon element, not whether it holds weapons: an empty one returns
// true with a count of 0. Tab names go to "WeaponType_0", "WeaponType_1" and so on.
bool DetailInfoUI::ShowWeaponTabs(Nimbra::NimbraDatayard& datayard, const WeaponPanelElement* weapons)
{
    const std::size_t count = weapons != nullptr ? weapons->WeaponStorage().size() : 0;
    datayard.Set("HasWeapon", weapons != nullptr);
    datayard.Set("HasWeaponCount", static_cast<int32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        datayard.Set(fmt::format("WeaponType_{0}", i), weapons->WeaponStorage()[i]->TabName());
    return weapons != nullptr;
}

Nimbra::NimbraDatayard* DetailInfoUI::LayOutWeapon(Nimbra::NimbraDatayard& datayard, Host::Transform& anchor,
                                                   const Weapon& weapon, bool enableLevelUp,
                                                   const OnShowPopupData& onShowPopupData)
{
    Nimbra::NimbraDatayard* atkInfo = CreateAtkInfoObj(datayard, anchor);
    if (atkInfo == nullptr)
        return nullptr;
    // Needs the block created above, since it works on the anchor's first child. It runs before
    // RefreshStat, which fills the emptied anchors again.
    InitWeaponStat(&anchor);
    // The first weapon stat has to land in anchor 01, because the damage button later addresses
    // the cells by fixed numbers.
    RestartAnchorIndex();
    RefreshStat(*atkInfo, weapon.StatStorage(), &weapon, enableLevelUp, nullptr, onShowPopupData, false);
    InitAtkPerSec(*atkInfo, weapon);
    return atkInfo;
}

// "2" gives 2, while "2x", an empty text or an overflowing number gives 0. A negative number
// passes through, so callers check the range.
int32_t DetailInfoUI::TabIndex(const std::string& text)
{
    int32_t index = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    return ec == std::errc() && end == text.data() + text.size() ? index : 0;
}

}  // namespace Torka
