// The stat model of a unit-info element: the unit panel with its stat block and weapon block, the weapons
// of the block, and the commander-skill panel (a unit-deploying skill's unit panel, or an attacking skill's
// weapon block). Building raises UnitInfoError on a document error; screens build through
// UnitInfoDocument::BuildUnitPanel / BuildCmdrSkillPanel.
#pragma once

#include "Scripts/UI/DetailInfo/Renew/BaseStat.h"
#include "Scripts/UI/DetailInfo/Renew/PanelUtil.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace Torka {

// Rows in document order, and the same rows by kind.
class StatRows
{
public:
    const std::vector<std::unique_ptr<BaseStat>>& StatStorage() const { return mStatStorage; }
    const std::vector<CommonStat*>& CommonStatStorage() const { return mCommonStatStorage; }
    const std::vector<PopupStat*>& PopupStatStorage() const { return mPopupStatStorage; }
    // Common rows + popup rows.
    int StatCount() const { return static_cast<int>(mCommonStatStorage.size() + mPopupStatStorage.size()); }

protected:
    // One row per child element (elements named "Weapon" are not read).
    void CreateStats(pugi::xml_node parent, const EffectIdList& affectSkillEffectId, int cardLevel,
                     int factionLevel, const std::string& unitId, std::string_view weaponType,
                     float amplifyValue);

    std::vector<std::unique_ptr<BaseStat>> mStatStorage;
    std::vector<CommonStat*> mCommonStatStorage;
    std::vector<PopupStat*> mPopupStatStorage;
};

class StatPanelElement : public StatRows
{
public:
    StatPanelElement(std::string unitId, int cardLevel, int factionLevel);
    void Init(pugi::xml_node statPanelElement, const EffectIdList& affectSkillEffectId);

    const std::string& UnitId() const { return mUnitId; }
    int CardLevel() const { return mCardLevel; }
    int FactionLevel() const { return mFactionLevel; }

private:
    std::string mUnitId;
    int mCardLevel;
    int mFactionLevel;
};

class Weapon : public StatRows
{
public:
    Weapon(int cardLevel, int factionLevel);
    void Init(pugi::xml_node weaponElement, const EffectIdList& affectSkillEffectId);

    std::string TabName() const;
    std::string WeaponName() const;
    std::string WeaponId() const;
    // The "weaponType" text ("weapon", "secondWeapon", "squadWeapon"), empty when missing.
    std::string WeaponType() const;
    bool ShowDpsButton() const { return mShowDpsButton; }
    // The weapon's amplifyMax when "isAmplify" is true and "weaponId" names a weapon; else 0.
    float AmplifyValue() const { return mAmplifyValue; }
    const StatAttributes& Attributes() const { return mAttributes; }
    int CardLevel() const { return mCardLevel; }
    int FactionLevel() const { return mFactionLevel; }

private:
    int mCardLevel;
    int mFactionLevel;
    StatAttributes mAttributes;
    pugi::xml_node mElement;
    bool mShowDpsButton = false;
    float mAmplifyValue = 0;
};

class WeaponPanelElement
{
public:
    WeaponPanelElement(int cardLevel, int factionLevel);
    void Init(pugi::xml_node weaponPanelElement, const EffectIdList& affectSkillEffectId);

    const std::vector<std::unique_ptr<Weapon>>& WeaponStorage() const { return mWeaponStorage; }
    int CardLevel() const { return mCardLevel; }
    int FactionLevel() const { return mFactionLevel; }

private:
    int mCardLevel;
    int mFactionLevel;
    std::vector<std::unique_ptr<Weapon>> mWeaponStorage;
};

class UnitPanel
{
public:
    // The stat block from the first "StatPanel" child, the weapon block from the first "WeaponPanel".
    void Init(pugi::xml_node unitElement, std::string unitId, int cardLevel, int factionLevel,
              EffectIdList affectSkillEffectId);

    const std::string& UnitId() const { return mUnitId; }
    Torka::StatPanelElement* StatPanelElement() const { return mStatPanelElement.get(); }
    Torka::WeaponPanelElement* WeaponPanelElement() const { return mWeaponPanelElement.get(); }
    // The document the rows read their elements from, kept while the panel lives.
    void KeepDocument(std::shared_ptr<const UnitInfoDocument> document) { mDocument = std::move(document); }

private:
    std::shared_ptr<const UnitInfoDocument> mDocument;
    std::string mUnitId;
    std::unique_ptr<Torka::StatPanelElement> mStatPanelElement;
    std::unique_ptr<Torka::WeaponPanelElement> mWeaponPanelElement;
};

class CmdrSkillPanel
{
public:
    // With a "StatPanel" child a unit panel of the skill's "unitId"; else with a "WeaponPanel" child only a
    // weapon block; else neither.
    void Init(pugi::xml_node cmdrSkillElement, int cardLevel, int factionLevel,
              EffectIdList affectSkillEffectId);

    const std::string& UnitId() const { return mUnitId; }
    Torka::UnitPanel* UnitPanel() const { return mUnitPanel.get(); }
    Torka::WeaponPanelElement* WeaponPanelElement() const { return mWeaponPanelElement.get(); }
    // The document the rows read their elements from, kept while the panel lives.
    void KeepDocument(std::shared_ptr<const UnitInfoDocument> document) { mDocument = std::move(document); }

private:
    std::shared_ptr<const UnitInfoDocument> mDocument;
    std::string mUnitId;
    std::unique_ptr<Torka::UnitPanel> mUnitPanel;
    std::unique_ptr<Torka::WeaponPanelElement> mWeaponPanelElement;
};

}  // namespace Torka
