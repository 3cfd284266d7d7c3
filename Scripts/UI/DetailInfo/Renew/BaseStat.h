// The stat rows of a unit-info document: the common base (attributes, value and level-up gain from the
// "value" expression, value index), the plain rows a commander's skills may change, and the popup rows that
// open a text or unit sub-popup.
#pragma once

#include "Scripts/Battle/WeaponInst.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/UI/DetailInfo/Renew/PanelUtil.h"
#include "Scripts/UI/DetailInfo/Renew/StatEnums.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

class UnitPanel;

class BaseStat
{
public:
    // Keeps every attribute of the element.
    BaseStat(pugi::xml_node element, EStatType type);
    BaseStat(const BaseStat&) = delete;
    BaseStat& operator=(const BaseStat&) = delete;
    virtual ~BaseStat();

    EStatType Type() const { return mType; }
    float Value() const { return mValue; }
    int LevelUpIncreaseValue() const { return mLevelUpIncreaseValue; }
    bool IsLevelUpStat() const { return mLevelUpStat; }
    // 0-based element of level-indexed data the row reads.
    int ValueIndex() const { return mValueIndex; }
    ELevelType LevelType() const { return mLevelType; }
    int CardLevel() const { return mCardLevel; }
    int FactionLevel() const { return mFactionLevel; }
    const StatAttributes& Attributes() const { return mAttributes; }
    pugi::xml_node Element() const { return mElement; }

    virtual std::string Display() const = 0;
    virtual std::string Name() const;
    virtual bool IsChangedStat() const;

    float mValue = 0;

protected:
    // Reads the attributes every row has ("levelUpStat", "changeStatColor", "levelType") and the value
    // index they give; a malformed one raises UnitInfoError.
    void ReadCommon();
    // Computes Value and LevelUpIncreaseValue from the attribute (a level name after "#", else an
    // expression read at the value index, again at the next level for the gain).
    void Parse(std::string_view attribute);
    // The template's "+"-separated pieces; the value's number text when the row has no "display".
    std::vector<std::string> DisplayPieces() const;

    pugi::xml_node mElement;
    StatAttributes mAttributes;
    EStatType mType;
    int mLevelUpIncreaseValue = 0;
    int mValueIndex = 0;
    int mCardLevel = 0;
    int mFactionLevel = 0;
    bool mLevelUpStat = false;
    bool mChangeStatColor = false;
    ELevelType mLevelType = ELevelType::None;
};

class CommonStat : public BaseStat
{
public:
    CommonStat(pugi::xml_node element, EffectIdList affectSkillEffectId);

    // weaponType is the weapon's "weaponType" text (empty in a stat block).
    void Init(int cardLevel, int factionLevel, std::string unitId, std::string_view weaponType,
              float amplifyValue);

    std::string Display() const override;
    bool IsChangedStat() const override;
    bool CantAttack() const { return mCantAttack; }
    std::string GetStatType() const;
    EffectType GetEffectType() const { return mEffectType; }
    // The origin after the permanent commander-skill effects of the list that work on this row, as text.
    std::string AffectStat(float origin) const;

    const std::string& UnitId() const { return mUnitId; }
    Torka::WeaponType GetWeaponType() const { return mWeaponType; }
    float AmplifyValue() const { return mAmplifyValue; }

private:
    EffectIdList mAffectSkillEffectId;
    EffectType mEffectType = EffectType::none;
    bool mCantAttack = false;
    mutable bool mChanged = false;
    std::string mUnitId;
    Torka::WeaponType mWeaponType = Torka::WeaponType::none;
    float mAmplifyValue = 0;
};

class PopupStat : public BaseStat
{
public:
    explicit PopupStat(pugi::xml_node element);
    ~PopupStat() override;

    void Init(int cardLevel, int factionLevel);

    std::string Display() const override;
    // The text reference "desc" at the row's value index.
    std::string Desc() const;
    std::string UnitId() const;
    // The panel of the row's own element for a unit sub-popup, built on the first request (null when the
    // element cannot be read, warned once).
    Torka::UnitPanel* UnitPanel(EffectIdList affectSkillEffectId);
    EPopupStatType PopupStatType() const { return mPopupStatType; }
    std::string ShowWhenEffectIdOnly() const;

private:
    EPopupStatType mPopupStatType = EPopupStatType::None;
    std::unique_ptr<Torka::UnitPanel> mUnitPanel;
    bool mUnitPanelBuilt = false;
};

}  // namespace Torka
