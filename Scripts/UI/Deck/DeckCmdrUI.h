// The commander-skill panel inside the deck tab (its view is the child node "DeckCmdr" of the deck page,
// shown through "DeckCmdrOpened"). It lists the commander's active skills (one line each) and passive
// skills (two choices a depth), shows which ones the deck preset uses, and edits the preset's skill list
// in place: the active choice (change mode with two slots, replacement with one, append below the slot
// count), the exchange of the two actives, the passive choice by depth and the passive descriptions.
// Locked lines and depths open their unlock popups. Every change is committed through the deck tab.
#pragma once

#include "Host/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class DeckUI;
struct BattleDatasheet;
struct CmdrData;
struct CmdrSkillData;
struct DeckData;

class DeckCmdrUI
{
public:
    using SkillPtr = std::shared_ptr<CmdrSkillData>;

    // The commander's skills, grouped.
    struct SkillData
    {
        std::string CmdrCategory;
        // Kind active, by line ascending; equal lines keep data-sheet order.
        std::vector<SkillPtr> ActiveSkills;
        // Kind passive, grouped by depth, each group in data-sheet order, the groups by the depth of their
        // first row; group n (from 1) is depth n.
        std::vector<std::vector<SkillPtr>> PassiveSkills;

        static SkillData Build(const BattleDatasheet& sheet, const std::string& category);
    };

    DeckCmdrUI(DeckUI& deck, Nimbra::NimbraDatayard* deckDatayard);
    ~DeckCmdrUI();

    bool Opened() const { return mOpened; }
    void OnOpenButton();
    void OnCloseButton();
    // Takes the commander and deck from the deck tab and publishes both lists.
    void OnAccountUpdated();
    void InitPassiveSkilInfo();
    void RefreshPassiveSkillInfo(bool isInit);

    // Toggles the active skill in the deck (removal refused while a lobby tutorial phase runs); a new one
    // beyond the slot count enters change mode (two slots) or replaces the first active (other counts).
    void SelectActiveSkill(const SkillPtr& skillData);
    // A tap on an active skill: its menu when the line is unlocked, else the unlock popup.
    void OnSelectActiveSkill(const std::string& skillId);
    // A tap on a passive skill: a selected one toggles its description, an unlocked one is chosen, a
    // locked depth opens the unlock popup.
    void OnSelectPassiveSkill(const std::string& skillId);
    // Puts the skill in place of the deck's skill of the same depth, or appends it.
    void SelectPassiveSkill(const SkillPtr& skill);
    // Swaps the deck's first two active skills; nothing with fewer than two.
    void OnExchangeSkillButton();
    void ChangeSkillMode(const std::vector<std::string>& activeSkillList, const std::string& selectedSkillId,
                         int32_t line);
    // Puts selectedSkillId in the place of usedSkill and commits.
    void OnChangeSkill(const std::string& usedSkill, const std::string& selectedSkillId);
    void OnClickShowAllPassiveDesc();
    void TogglePassiveSkillInfo(const std::string& skillId);
    // The skill detail of a known active skill.
    void ShowActiveSkillInfo(const std::string& skillId, std::function<void()> onUse);
    // The success action of a selection's commit while a lobby tutorial phase runs.
    void OnTutorialSelectSkill();

    // Line (active) or depth 1..4 with the commander's bit set.
    bool IsUnlocked(int32_t number, bool isActive) const;
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::optional<SkillData>& Skills() const { return mSkillData; }
    bool ShowAllPassiveDesc() const { return mShowAllPassiveDesc; }

private:
    void PublishOpened(bool opened);
    void Commit(std::function<void()> onSuccess = {});
    std::vector<std::string>* DeckSkills();
    static SkillPtr FindSkill(const std::string& skillId);
    int32_t SlotCount() const;
    // The group of the passive skill's depth and its depth (0 when not listed).
    int32_t PassiveDepthOf(const std::string& skillId) const;

    DeckUI& mDeck;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mDeckDatayard;
    bool mOpened = false;
    std::shared_ptr<CmdrData> mCmdrData;
    std::shared_ptr<DeckData> mDeckData;
    std::optional<SkillData> mSkillData;
    bool mShowAllPassiveDesc = false;
};

}  // namespace Torka
