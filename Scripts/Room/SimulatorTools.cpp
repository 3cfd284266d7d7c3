/*
 * Turns pointer and key input into chains of popup menus whose entries act on the running battle.
 * Update reads the input, and a secondary click leads to the menu of an actor or of the ground.
 * Spawning runs through SelectUnit, SelectKind and SelectCard, which pass one action along until a
 * card is picked; DeployAnyUnit supplies that action, which spawns the card and records it for the
 * Q key. Menu entries run after the method that built them has returned, so they capture values
 * and check the battle again when pressed. The last card picked under each menu name is shared by
 * the whole process.
 */
#include "Scripts/Room/SimulatorTools.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringFormatter.h"
#include "Host/Input.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayStatus.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SquadWeapon.h"
#include "Scripts/Battle/Component/Turret.h"
#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/Simulator.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/SettingPopups.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace Torka {

using OstrelLib::LVector2;
using OstrelLib::Engine::LDevPanel;

namespace {

constexpr float kFieldHalfHeight = 24;
constexpr int32_t kNuclearDamage = 10000;
constexpr int32_t kDestroyDamage = 100000;
constexpr int32_t kFullHp = 10000;
constexpr int32_t kAddedSeconds = 6000;

// "{0:G5}"-style text: up to that many significant digits.
std::string G(double value, int32_t digits)
{
    return OstrelLib::LNumberText::General(value, digits, OstrelLib::LCulture::Invariant());
}

std::string UnitNameOf(const std::string& unitId)
{
    // Without the string tables the raw id serves as the name, so callers still get a label.
    return String() != nullptr ? String()->UnitName(unitId) : unitId;
}

void HitDirect(ActorComp& actor, int32_t damage)
{
    actor.AddDamageDirect(damage, &actor, nullptr, OstrelLib::DVector2(), false, true);
}

// The weapon block of the unit information text.
std::string WeaponBlock(const std::string& prefix, const WeaponInst& weapon, const AttackComp* mainSlot)
{
    const WeaponData& data = *weapon.data;
    std::string text = prefix + " Weapon: " + data.id + "\r\n";
    text += fmt::format("{}Atk : {}  {}  {}  {}\r\n", prefix, G(weapon.Atk(UnitType::infantry), 5),
                        G(weapon.Atk(UnitType::light), 5), G(weapon.Atk(UnitType::heavy), 5),
                        G(weapon.Atk(UnitType::building), 5));
    text += fmt::format("{}Spd : {}\r\n", prefix, G(data.atkSpeed, 5));
    // The angles come from the slot passed in. GetUnitDetailInfo passes the main slot for each
    // block, so the second and squad blocks show the main turret's directions.
    const Turret* turret = mainSlot != nullptr ? mainSlot->Turret() : nullptr;
    if (turret != nullptr)
        text += fmt::format("LocalDir: {} WorldDir: {} ParentDir: {}\r\n", G(turret->LocalDir().Degree(), 3),
                            G(turret->WorldDir().Degree(), 3), G(turret->ParentDir().Degree(), 3));
    else
        text += "LocalDir:  WorldDir:  ParentDir: \r\n";
    // Joins the non-empty ids with line breaks and ends with one: "a", "", "b" gives two lines. A
    // list without ids adds nothing, so the next heading follows directly.
    const auto idList = [](const std::vector<std::string>& ids) {
        std::string joined;
        for (const std::string& id : ids)
            if (!id.empty())
                joined += (joined.empty() ? "" : "\r\n") + id;
        return joined.empty() ? joined : joined + "\r\n";
    };
    text += "[ Weapon_Effects ]\r\n" + idList(data.effectId);
    text += "[ Weapon_beforeEffects ]\r\n" + idList(data.beforeEffectId);
    text += "[ Weapon_selfEffect ]\r\n" + data.selfEffectId;
    text += "\r\n";
    return text;
}

}  // namespace

// Keeps a bare pointer, so the simulator must outlive this object.
SimulatorTools::SimulatorTools(Simulator* simulator) : mSimulator(simulator) {}

void SimulatorTools::Install()
{
    Simulator::SetToolsFactory(
        [](Simulator& simulator) { return std::make_unique<SimulatorTools>(&simulator); });
}

std::map<std::string, const CardData*>& SimulatorTools::LastSelectedCards()
{
    // A function-local static outlives each overlay, so the next battle can still offer the last
    // cards. The values point at card rows without owning them and hold only as long as those rows
    // live.
    static std::map<std::string, const CardData*> cards;
    return cards;
}

void SimulatorTools::ResetSelections()
{
    // Clears the shared map only; the card that an existing overlay repeats with Q stays set.
    LastSelectedCards().clear();
}

void SimulatorTools::Update()
{
    if (!LDevPanel::IsDevButtonVisible() || mSimulator->BM() == nullptr)
        return;
    const Host::Vector3 pointer = Host::Input::MousePosition();
    if (Host::Input::GetMouseButtonUp(Host::Input::SecondaryButton))
        OnSecondaryClick(HudCoord::ScreenToField(pointer));
    // Does nothing until a menu spawn has set mLastDeployCard. The repeat passes level 1, whereas
    // the menu spawn takes its level from GetCardLevelFromSettingData.
    if (Host::Input::GetKeyDown(Host::KeyCode::Q) && mLastDeployCard != nullptr)
        mSimulator->DeployAny(*mLastDeployCard, 1, OstrelLib::DVector2(HudCoord::ScreenToField(pointer)),
                              mLastDeployAI, nullptr);
}

void SimulatorTools::OnSecondaryClick(LVector2 pos)
{
    // The comparison is strict, so a click at exactly 24 still counts. The machine is checked here
    // too because this public method can be called without going through Update.
    if (std::abs(pos.Y) > kFieldHalfHeight || mSimulator->BM() == nullptr)
        return;
    ActorComp* actor = mSimulator->BM()->Field().QueryNearestActor(
        TargetFilter::all, static_cast<UnitTypeBits>(31), nullptr, OstrelLib::DVector2(pos),
        OstrelLib::fixfloat::Zero, OstrelLib::fixfloat(2), QueryCondition::None);
    if (actor != nullptr)
        ShowMenuOnActor(actor);
    else
        ShowMenu(pos);
}

// The position is captured by value, so a unit lands where the click was, not where the pointer is
// when the last menu entry is pressed. The entries also hold this, so the overlay must still exist
// when one runs.
void SimulatorTools::ShowMenu(LVector2 popupPos)
{
    // The labels read, from the top: simulator, place enemy unit, place allied unit, make all
    // units invincible, destroy all units, pause AI, add time, end. Entries with an empty action
    // are the title and the separators.
    LDevPanel::PopupMenu(
        LDevPanel::MenuEntries<LDevPanel::MenuAction>{
            {"*시뮬레이터*", {}},
            {"적군 유닛 배치", [this, popupPos] { DeployAnyUnit("EnemyUnit", true, popupPos); }},
            {"아군 유닛 배치", [this, popupPos] { DeployAnyUnit("AllyUnit", false, popupPos); }},
            {"---", {}},
            {"모든 유닛 무적", [this] { Invincible(); }},
            {"모든 유닛 파괴", [this] { NuclearLaunch(); }},
            {"----", {}},
            {"AI 일시정지", [this] { mSimulator->AIPause(); }},
            {"시간추가", [this] { AddTime(); }},
            {"종료", [this] { mSimulator->Stop(false); }},
        },
        true);
}

void SimulatorTools::ShowMenuOnActor(ActorComp* actor)
{
    // An actor without unit data gets an empty id here instead of a null dereference.
    const std::string unitId = actor->UnitData() != nullptr ? actor->UnitData()->id : std::string();
    const int32_t key = actor->FieldKey;
    // The unit may die before an entry is pressed: each entry finds it again by its field key.
    const auto act = [this, key](std::function<void(ActorComp&)> f) {
        return [this, key, f] {
            if (mSimulator->BM() == nullptr)
                return;
            // A unit that is gone by now is not found, and the press does nothing.
            if (ActorComp* found = mSimulator->BM()->Field().FindFromFieldKey(key))
                f(*found);
        };
    };
    // The invincibility label is fixed when the menu opens, but its entry flips whatever state the
    // unit has when pressed. The other labels are unit information, HP +10000 and destroy.
    LDevPanel::PopupMenu(
        LDevPanel::MenuEntries<LDevPanel::MenuAction>{
            {"*" + UnitNameOf(unitId) + "*", {}},
            {actor->IsInvincible() ? "무적 해제" : "무적",
             act([](ActorComp& a) { a.SetInvincible(!a.IsInvincible()); })},
            {"유닛 정보", act([this](ActorComp& a) { ShowUnitDetailInfo(&a); })},
            {"HP +10000", act([](ActorComp& a) { a.SetFullHP(kFullHp); })},
            {"파괴", act([](ActorComp& a) { HitDirect(a, kDestroyDamage); })},
        },
        true);
}

void SimulatorTools::ShowUnitDetailInfo(ActorComp* actor)
{
    // Checked again because the developer button may have been hidden between opening the menu and
    // pressing the entry.
    if (!LDevPanel::IsDevButtonVisible() || UIManager() == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(mSimulator->Owner(), NimbraRoot());
    // The popup is given finished text, a snapshot that does not follow the unit afterwards.
    UIManager()->AddLayer<TextScrollPopupUI>()->Init(&node, GetUnitDetailInfo(*actor));
}

// Needs no UI layer and treats the components as optional: a unit without MoveSteer shows speed 0,
// and one without a target leaves that field blank.
std::string SimulatorTools::GetUnitDetailInfo(const ActorComp& actor)
{
    std::string text = fmt::format("Lv.{}    {}\r\n", actor.Level(), actor.DebugName);
    text += fmt::format("HP : {} / {}      ", G(actor.HP(), 5), G(actor.MaxHP(), 5));
    if (actor.MaxShield() > 0)
        text += fmt::format("Shield : {} / {}\r\n", G(actor.Shield(), 5), G(actor.MaxShield(), 5));
    else
        text += "\r\n";
    const double speed =
        actor.MoveSteer() != nullptr ? static_cast<float>(actor.MoveSteer()->MaxSpeed()) : 0.0;
    text += fmt::format("Move Spd: {}   Dir: {} \r\n", G(speed, 5), G(actor.Dir().Degree(), 3));
    const AttackComp* mainSlot = actor.Get<AttackComp>();
    const ActorComp* target = mainSlot != nullptr ? mainSlot->Target() : nullptr;
    text += "Target : " + (target != nullptr ? target->DebugName : std::string()) + "\r\n\r\n";
    // The second and squad weapons are looked up inside this branch, so a unit without an
    // AttackComp lists no weapon at all.
    if (mainSlot != nullptr) {
        if (mainSlot->Weapon() != nullptr)
            text += WeaponBlock("Main", *mainSlot->Weapon(), mainSlot);
        const SecondAttackComp* second = actor.Get<SecondAttackComp>();
        if (second != nullptr && second->Weapon() != nullptr)
            text += WeaponBlock("Second", *second->Weapon(), mainSlot);
        const SquadWeapon* squad = actor.Party() != nullptr ? actor.Party()->SquadWeapon() : nullptr;
        if (squad != nullptr && squad->Weapon() != nullptr)
            text += WeaponBlock("Squard", *squad->Weapon(), mainSlot);
    }
    text += "[ Effects ]\r\n";
    if (actor.EffectComp() != nullptr) {
        std::string ids;
        for (const EffectInst* effect : actor.EffectComp()->GetAttachedEffects())
            ids += (ids.empty() ? "" : "\r\n") + effect->Data().id;
        text += ids;
    }
    text += "\r\n\r\n";
    // Walks the enum's entries instead of a fixed list, so a flag added there shows up without a
    // change here.
    for (const auto& entry : OstrelLib::LEnum<UnitFlag>::Entries())
        if (entry.value != UnitFlag::none && actor.HasFlag(entry.value))
            text += fmt::format("{}_Flag : true\r\n", entry.name);
    return text;
}

void SimulatorTools::DeployAnyUnit(const std::string& name, bool aiPlayer, LVector2 pos)
{
    // The name is just the key under which the choice is remembered; aiPlayer alone decides the
    // side.
    SelectUnit(name, [this, aiPlayer, pos](const CardData& card) {
        mSimulator->DeployAny(card, GetCardLevelFromSettingData(card), OstrelLib::DVector2(pos), aiPlayer,
                              nullptr);
        // Storing the address works because SelectUnit and SelectCard pass references to card
        // rows, not to temporaries. A caller that passed a temporary would leave Q with a dangling
        // pointer.
        mLastDeployCard = &card;
        mLastDeployAI = aiPlayer;
    });
}

void SimulatorTools::SelectUnit(const std::string& lastCardName, std::function<void(const CardData&)> action)
{
    std::vector<std::pair<std::string, std::function<void()>>> entries;
    const CardData* last = nullptr;
    // With nothing remembered under this name, the first card in key order is offered instead:
    // after picking only an enemy unit, the "AllyUnit" menu offers that same card. Taking this
    // shortcut runs the action without storing the card under the new name.
    if (auto found = LastSelectedCards().find(lastCardName); found != LastSelectedCards().end())
        last = found->second;
    else if (!LastSelectedCards().empty())
        last = LastSelectedCards().begin()->second;
    if (last != nullptr)
        entries.emplace_back(UnitNameOf(last->unitId.value_or(last->id)), [action, last] { action(*last); });
    for (Faction faction : BattleUtil::AllFactions)
        entries.emplace_back(std::string(OstrelLib::LEnum<Faction>::ToString(faction)),
                             [this, lastCardName, faction, action] {
                                 SelectKind(lastCardName, static_cast<int32_t>(faction), action);
                             });
    LDevPanel::PopupMenu(entries, true);
}

void SimulatorTools::SelectKind(const std::string& lastCardName, int32_t faction,
                                std::function<void(const CardData&)> action)
{
    // The position in this array is the kind that SelectCard decodes, so the order must not
    // change: 0 to 4 are infantry, vehicle, tank, building and object, and 5 to 8 are the aces of
    // the first four.
    static const char* const kKinds[] = {"보병",        "차량",        "전차",
                                         "건물",        "오브젝트",    "보병 에이스",
                                         "차량 에이스", "전차 에이스", "건물 에이스"};
    std::vector<std::pair<std::string, std::function<void()>>> entries;
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kKinds)); ++k)
        entries.emplace_back(kKinds[k], [this, lastCardName, faction, k, action] {
            SelectCard(lastCardName, faction, k, action);
        });
    LDevPanel::PopupMenu(entries, true);
}

void SimulatorTools::SelectCard(const std::string& lastCardName, int32_t faction, int32_t kind,
                                std::function<void(const CardData&)> action)
{
    const std::shared_ptr<const TorkaGameData> data = GetGameData();
    if (!data || !data->BattleDatasheet)
        return;
    // Kinds from 5 up fold back onto the plain types: kind 6 gives type 1 with ace set, while kind
    // 4 stays type 4 without it.
    const UnitType type = static_cast<UnitType>(kind <= 4 ? kind : kind - 5);
    const bool ace = kind >= 5;
    // The same number is cast to UnitFaction here and to Faction below, so the two enums must
    // agree on the values of the playable factions. The faction's own cards are listed before the
    // shared ones.
    std::vector<UnitFaction> unitFactions = {static_cast<UnitFaction>(faction)};
    for (UnitFaction shared : BattleUtil::GetFriendlySharedUnitFactions(static_cast<Faction>(faction)))
        unitFactions.push_back(shared);
    std::vector<std::pair<std::string, std::function<void()>>> entries;
    std::set<std::string> listed;
    for (UnitFaction unitFaction : unitFactions) {
        const std::string prefix(OstrelLib::LEnum<UnitFaction>::ToString(unitFaction));
        for (const auto& [id, row] : data->BattleDatasheet->CardData) {
            const CardData& card = *row;
            // The faction is recognised by the card id starting with the enum's name, and an ace
            // by the id ending in "Ace", so card ids must keep that pattern to be listed under the
            // right menu.
            if (!card.id.starts_with(prefix) || !card.unitData || card.unitData->type != type ||
                card.id.ends_with("Ace") != ace)
                continue;
            // Keeps labels distinguishable: a card with an empty name as fourth entry becomes
            // "(4)" plus its id, and a name already listed gets the id appended.
            std::string name = UnitNameOf(card.unitId.value_or(card.id));
            if (name.empty())
                name = fmt::format("({}) {}", entries.size() + 1, card.id);
            else if (listed.contains(name))
                name += fmt::format(" ({})", card.id);
            listed.insert(name);
            // The entry keeps a bare pointer while the local shared_ptr ends with this method, so
            // the game data must stay loaded as long as the menu can be used.
            const CardData* chosen = &card;
            entries.emplace_back(name, [lastCardName, chosen, action] {
                LastSelectedCards()[lastCardName] = chosen;
                action(*chosen);
            });
        }
    }
    LDevPanel::PopupMenu(entries, true);
}

// Rarity counts from 1, so rarity 3 reads levels[2] of the first settings row. Missing settings or
// a rarity outside the list leave 0, which is raised to 1.
int32_t SimulatorTools::GetCardLevelFromSettingData(const CardData& cardData) const
{
    const std::shared_ptr<const TorkaGameData> data = GetGameData();
    int32_t level = 0;
    if (data && !data->TestSettingData.empty()) {
        const std::vector<int32_t>& levels = data->TestSettingData.begin()->second->level;
        const int32_t index = static_cast<int32_t>(cardData.rarity) - 1;
        if (index >= 0 && index < static_cast<int32_t>(levels.size()))
            level = levels[index];
    }
    return std::max(level, 1);
}

void SimulatorTools::AddTime()
{
    // The remaining time is set to a fixed value, not increased by it, so pressing twice does not
    // add up.
    if (mSimulator->BM() != nullptr)
        mSimulator->BM()->PlayStatus().SetRemainTime(kAddedSeconds);
}

void SimulatorTools::NuclearLaunch()
{
    if (mSimulator->BM() == nullptr)
        return;
    // The actors are collected before the first hit, so the loop does not depend on the field's
    // own container while damage changes it. Base buildings are spared.
    BattleField::ActorList actors;
    mSimulator->BM()->Field().QueryAllActors(actors);
    for (ActorComp* actor : actors)
        if (!actor->IsBaseBuilding())
            HitDirect(*actor, kNuclearDamage);
}

// Base buildings are included, unlike in NuclearLaunch. Units deployed later are not affected, and
// the state is lifted unit by unit through the actor menu.
void SimulatorTools::Invincible()
{
    if (mSimulator->BM() == nullptr)
        return;
    BattleField::ActorList actors;
    mSimulator->BM()->Field().QueryAllActors(actors);
    for (ActorComp* actor : actors)
        actor->SetInvincible(true);
}

}  // namespace Torka
