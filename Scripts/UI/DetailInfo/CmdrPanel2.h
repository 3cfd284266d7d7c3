// The read-only summary of one commander deck preset, published into a node its owner gives: the
// category and its basic skill, the eight cards with the levels shown, the average MP cost, the two
// active and four passive skill slots, and the actions that open a card's or a skill's detail. The deck
// tab, the battle tab, the quick deck chooser, the profile and the challenge troop popup each own one.
// It is where the level shown for a lent card or a shared-faction card is clamped; that rule is this
// panel's own and differs from the deck tab's and the battle's when a faction level lies below a
// rarity's start level.
#pragma once

#include "Host/Object.h"
#include "Scripts/Battle/CmdrCardChange.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CardData;
struct CmdrSkillData;

class CmdrPanel2
{
public:
    // Keeps the four values; publishes nothing. No node: the panel publishes nothing at all.
    CmdrPanel2(std::shared_ptr<AccountFaction> factionData,
               std::vector<SharedCardUnitFaction> sharedCardUnitFactions, Nimbra::NimbraDatayard* datayard,
               BattleModeBits battleModeBits);
    ~CmdrPanel2();
    CmdrPanel2(const CmdrPanel2&) = delete;
    CmdrPanel2& operator=(const CmdrPanel2&) = delete;

    // Clears the node and publishes preset presetIndex of the category's commander (preset 0 when the
    // index is not a stored one); rebuilds the card-change table from the deck's skills.
    void UpdateData(std::shared_ptr<AccountFaction> factionData, const std::string& category,
                    int32_t presetIndex, bool showActiveAce, bool showAceMark);

    // The actions of the published keys.
    void OnShowDetailUnitInfo(const std::string& cardId, int32_t adjustLevel, bool isActiveAce,
                              bool showAceMark);
    void OnShowDetailActiveSkillInfo(int32_t lineNum, const std::shared_ptr<CmdrSkillData>& skillData,
                                     int32_t factionLevel);
    void OnShowDetailPassiveSkillInfo(int32_t lineNum, bool isLocked);

    // The level shown for a card ("Level_" + n): 10 in a fixed-level battle; a lent card at its lend
    // level, or max(faction level, start level) when that exceeds the faction level; else the inventory
    // level, clamped to [start level, faction level] for a shared unit faction's card. Needs faction data.
    int32_t GetShowLevel(const CardData& card) const;
    // No level row above the level and the level is the maximum 15.
    static bool IsMaxLevel(CardRarity rarity, int32_t level);
    // The level a card's detail passes for a lent card: its lend level when the faction has reached it,
    // else max(start level, faction level); 0 for a card that is not lent.
    int32_t GetAdjustLevel(const CardData& card) const;
    // The level the active skills compare with the slots' open levels: 10 in a fixed-level battle.
    int32_t FactionLevelForSkills() const;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const CmdrCardChange& CardChange() const { return mCardChange; }
    const std::shared_ptr<AccountFaction>& FactionData() const { return mFactionData; }
    BattleModeBits GetBattleModeBits() const { return mBattleModeBits; }
    const std::vector<SharedCardUnitFaction>& SharedCardUnitFactions() const
    {
        return mSharedCardUnitFactions;
    }

private:
    bool HasMode(BattleModeBits bit) const;
    int32_t FactionLevel() const;
    // The first valid inventory entry of the card: the faction's, the ally faction's, the panel's shared
    // unit factions' (filled from the account when empty), every shared unit faction of the account.
    CardInvenInfo FindCardInven(const std::string& cardId);
    // The published actions hold a weak handle, so a node that outlives its panel calls nothing.
    void SetAction(const std::string& key, std::function<void(CmdrPanel2&)> action);
    // The slot actions take the slot number.
    void SetSlotAction(const std::string& key, std::function<void(CmdrPanel2&, int32_t)> action);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    CmdrCardChange mCardChange;
    std::shared_ptr<AccountFaction> mFactionData;
    BattleModeBits mBattleModeBits = BattleModeBits::none;
    std::vector<SharedCardUnitFaction> mSharedCardUnitFactions;
    std::shared_ptr<CmdrPanel2*> mSelf;
};

}  // namespace Torka
