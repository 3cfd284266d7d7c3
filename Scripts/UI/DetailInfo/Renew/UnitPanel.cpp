/*
 * Builds the stat model of a card or commander skill from its XML element. Control runs from a
 * panel's Init to its stat and weapon blocks and on to CreateStats, which makes the row objects in
 * document order. Levels, unit id, weapon data and the skill effect ids are handed down on the
 * way. A malformed element throws through all these Inits; the builders in UnitInfoDocument catch
 * it and drop the unfinished panel.
 */
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"

#include <algorithm>

namespace Torka {

namespace {

// The kind of a row element; any name outside EStatType is a document error.
EStatType StatTypeOf(pugi::xml_node element)
{
    if (const auto type = OstrelLib::LEnum<EStatType>::FromName(element.name()))
        return *type;
    throw UnitInfoError(element, "",
                        "element name \"" + std::string(element.name()) +
                            "\" is not a stat kind (CommonStat, Weapon or PopupStat)");
}

// Treats a missing attribute like an empty one; use PanelUtil::Find where the difference matters.
std::string AttributeText(const StatAttributes& map, std::string_view name)
{
    const std::string* text = PanelUtil::Find(map, name);
    return text != nullptr ? *text : std::string();
}

}  // namespace

void StatRows::CreateStats(pugi::xml_node parent, const EffectIdList& affectSkillEffectId, int cardLevel,
                           int factionLevel, const std::string& unitId, std::string_view weaponType,
                           float amplifyValue)
{
    // Rows are appended and nothing is cleared, so a second call on the same object would add its
    // rows after the first ones. When a child throws, the rows made before it stay.
    for (const pugi::xml_node child : parent.children()) {
        if (child.type() != pugi::node_element)
            continue;
        switch (StatTypeOf(child)) {
        case EStatType::PopupStat: {
            auto row = std::make_unique<PopupStat>(child);
            const std::string onlyWith = row->ShowWhenEffectIdOnly();
            // A row that names no effect id is kept, and so is every row when the list is null. An
            // empty list is different: it hides each row that names an id. With the list {"a"}, a
            // row for "a" stays and a row for "b" is skipped before its Init. The choice is made
            // once, so refilling the list later does not bring a skipped row back.
            if (!onlyWith.empty() && affectSkillEffectId != nullptr &&
                std::find(affectSkillEffectId->begin(), affectSkillEffectId->end(), onlyWith) ==
                    affectSkillEffectId->end())
                continue;
            row->Init(cardLevel, factionLevel);
            // The bare pointer has to be taken before the move, which leaves row null.
            // mStatStorage owns the object; the typed list only points at it, and the object does
            // not move when the storage grows.
            mPopupStatStorage.push_back(row.get());
            mStatStorage.push_back(std::move(row));
            break;
        }
        case EStatType::CommonStat: {
            auto row = std::make_unique<CommonStat>(child, affectSkillEffectId);
            row->Init(cardLevel, factionLevel, unitId, weaponType, amplifyValue);
            mCommonStatStorage.push_back(row.get());
            mStatStorage.push_back(std::move(row));
            break;
        }
        // A Weapon element among the rows is a known name, so it is passed over without a row or
        // an error; an unknown name has already thrown in StatTypeOf.
        default:
            break;
        }
    }
}

StatPanelElement::StatPanelElement(std::string unitId, int cardLevel, int factionLevel)
    : mUnitId(std::move(unitId)), mCardLevel(cardLevel), mFactionLevel(factionLevel)
{
}

void StatPanelElement::Init(pugi::xml_node statPanelElement, const EffectIdList& affectSkillEffectId)
{
    // Rows of a stat block get the unit id but no weapon type and an amplify value of 0; rows of a
    // weapon get the reverse, an empty unit id and the weapon's own data.
    CreateStats(statPanelElement, affectSkillEffectId, mCardLevel, mFactionLevel, mUnitId, {}, 0);
}

Weapon::Weapon(int cardLevel, int factionLevel) : mCardLevel(cardLevel), mFactionLevel(factionLevel) {}

void Weapon::Init(pugi::xml_node weaponElement, const EffectIdList& affectSkillEffectId)
{
    mElement = weaponElement;
    for (const pugi::xml_attribute attribute : weaponElement.attributes())
        mAttributes.emplace(attribute.name(), attribute.value());
    mShowDpsButton = PanelUtil::ConvertToBool(mAttributes, "showDpsButton", weaponElement);
    mAmplifyValue = 0;
    const std::string weaponId = WeaponId();
    const auto& gameData = GetGameData();
    // "isAmplify" is converted first, so a malformed value is an error even without a weapon id or
    // game data. A weapon that is not in the data sheet keeps the amplify value 0.
    if (PanelUtil::ConvertToBool(mAttributes, "isAmplify", weaponElement) && !weaponId.empty() && gameData &&
        gameData->BattleDatasheet) {
        const auto& weapons = gameData->BattleDatasheet->WeaponData;
        if (const auto found = weapons.find(weaponId); found != weapons.end() && found->second != nullptr)
            mAmplifyValue = found->second->amplifyMax;
    }
    CreateStats(weaponElement, affectSkillEffectId, mCardLevel, mFactionLevel, {}, WeaponType(),
                mAmplifyValue);
}

std::string Weapon::TabName() const
{
    // Names do not follow the level: a "{id}" reference is read at index 0.
    return PanelUtil::GetString(mAttributes, "weaponTabName", 0);
}

std::string Weapon::WeaponName() const
{
    return PanelUtil::GetString(mAttributes, "weaponName", 0);
}

std::string Weapon::WeaponId() const
{
    return AttributeText(mAttributes, "weaponId");
}

std::string Weapon::WeaponType() const
{
    return AttributeText(mAttributes, "weaponType");
}

WeaponPanelElement::WeaponPanelElement(int cardLevel, int factionLevel)
    : mCardLevel(cardLevel), mFactionLevel(factionLevel)
{
}

void WeaponPanelElement::Init(pugi::xml_node weaponPanelElement, const EffectIdList& affectSkillEffectId)
{
    for (const pugi::xml_node child : weaponPanelElement.children()) {
        // The node type is tested first because a text node has an empty name, on which StatTypeOf
        // would throw. Known kinds other than Weapon are skipped; unknown names throw.
        if (child.type() != pugi::node_element || StatTypeOf(child) != EStatType::Weapon)
            continue;
        auto weapon = std::make_unique<Weapon>(mCardLevel, mFactionLevel);
        weapon->Init(child, affectSkillEffectId);
        mWeaponStorage.push_back(std::move(weapon));
    }
}

void UnitPanel::Init(pugi::xml_node unitElement, std::string unitId, int cardLevel, int factionLevel,
                     EffectIdList affectSkillEffectId)
{
    mUnitId = std::move(unitId);
    // Both blocks are dropped first, so after a repeated Init an element without one of them does
    // not show the old one.
    mStatPanelElement.reset();
    mWeaponPanelElement.reset();
    if (const pugi::xml_node stats = unitElement.child("StatPanel")) {
        auto block = std::make_unique<Torka::StatPanelElement>(mUnitId, cardLevel, factionLevel);
        block->Init(stats, affectSkillEffectId);
        // Stored only after its Init succeeded, so the member never holds a half-read block.
        mStatPanelElement = std::move(block);
    }
    if (const pugi::xml_node weapons = unitElement.child("WeaponPanel")) {
        auto block = std::make_unique<Torka::WeaponPanelElement>(cardLevel, factionLevel);
        block->Init(weapons, affectSkillEffectId);
        mWeaponPanelElement = std::move(block);
    }
}

void CmdrSkillPanel::Init(pugi::xml_node cmdrSkillElement, int cardLevel, int factionLevel,
                          EffectIdList affectSkillEffectId)
{
    mUnitId = cmdrSkillElement.attribute("unitId").value();
    mUnitPanel.reset();
    mWeaponPanelElement.reset();
    // UnitPanel::Init reads both blocks from the skill's element. With a StatPanel the weapons
    // therefore end up inside mUnitPanel and mWeaponPanelElement stays null; with only a
    // WeaponPanel it is the other way round, and with neither both stay null.
    if (cmdrSkillElement.child("StatPanel")) {
        auto panel = std::make_unique<Torka::UnitPanel>();
        // KeepDocument is not called on the inner panel here; BuildCmdrSkillPanel gives the
        // document to the outer one.
        panel->Init(cmdrSkillElement, mUnitId, cardLevel, factionLevel, std::move(affectSkillEffectId));
        mUnitPanel = std::move(panel);
    } else if (const pugi::xml_node weapons = cmdrSkillElement.child("WeaponPanel")) {
        auto block = std::make_unique<Torka::WeaponPanelElement>(cardLevel, factionLevel);
        block->Init(weapons, affectSkillEffectId);
        mWeaponPanelElement = std::move(block);
    }
}

}  // namespace Torka
