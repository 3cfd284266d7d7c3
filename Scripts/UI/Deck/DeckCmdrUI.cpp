/*
 * Turns taps on the commander-skill panel into edits of the deck preset's skill list and publishes
 * the result as datayard values. The constructor binds the view's actions, and each of them
 * reaches the panel through OnPanel, so a tap after the tab has gone does nothing.
 * OnAccountUpdated fetches commander and deck from the tab, regroups the skills when the category
 * changes and writes both lists; selection and unlock checks work on the pointers it stored. Edits
 * change the stored deck's list in place and then go through Commit to the deck tab. Taps on
 * locked entries go to DeckCmdrPopupUI instead.
 */
#include "Scripts/UI/Deck/DeckCmdrUI.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/ContextMenu.h"
#include "Scripts/UI/Deck/DeckCmdrPopupUI.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/DetailInfo/DetailInfoSkillUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Tutorial/Tutorial.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Highest line and depth number. IsUnlocked rejects anything above it, and RefreshPassiveSkillInfo
// loops up to it.
constexpr int32_t kMaxLine = 4;
// The preset keeps active and passive ids in one list. An id that contains this mark anywhere
// counts as active, which is how slots are counted and the two actives are found for an exchange.
constexpr const char* kActiveMark = "_A_";
constexpr const char* kContextMenuTemplate = "Pre_CmdrPopup";

bool IsActiveId(const std::string& id)
{
    return id.find(kActiveMark) != std::string::npos;
}

bool LobbyTutorialRuns()
{
    const Tutorial* tutorial = GetTutorial();
    return tutorial != nullptr && tutorial->ActiveLobby() != nullptr;
}

// Runs the action on the deck tab's panel while the tab lives.
template <class F> std::function<void()> OnPanel(Host::Ref<DeckUI> deck, F action)
{
    // The panel is looked up through the tab on each run and never captured, so the action reaches
    // whichever panel the tab holds at that time.
    return [deck, action] {
        if (DeckUI* tab = deck.Get())
            if (DeckCmdrUI* panel = tab->CmdrUI())
                action(*panel);
    };
}

std::string PassiveInfoKey(int32_t line, int32_t depth)
{
    return fmt::format("PassiveSkillInfoId_{0}_{1}", line, depth);
}

}  // namespace

// Collects one commander's skills in a single pass and sorts afterwards. Passive rows met with
// depths 2, 1, 2 first form the groups {2, 2} and {1}; the sort then puts the group of depth 1 in
// front.
DeckCmdrUI::SkillData DeckCmdrUI::SkillData::Build(const BattleDatasheet& sheet, const std::string& category)
{
    SkillData data;
    data.CmdrCategory = category;
    // Runs parallel to PassiveSkills: depths[i] is the depth of group i. Both must grow together,
    // because the position found here is used as the group's index. The sort below ends that
    // pairing, so it is not used after the loop.
    std::vector<int32_t> depths;
    for (const auto& [id, skill] : sheet.CmdrSkillData) {
        if (skill == nullptr || skill->category != category)
            continue;
        if (skill->kind == CmdrSkillKind::active) {
            data.ActiveSkills.push_back(skill);
        } else if (skill->kind == CmdrSkillKind::passive) {
            const auto found = std::find(depths.begin(), depths.end(), skill->depth);
            if (found == depths.end()) {
                depths.push_back(skill->depth);
                data.PassiveSkills.push_back({skill});
            } else {
                data.PassiveSkills[static_cast<size_t>(found - depths.begin())].push_back(skill);
            }
        }
    }
    std::stable_sort(data.ActiveSkills.begin(), data.ActiveSkills.end(),
                     [](const SkillPtr& a, const SkillPtr& b) { return a->line < b->line; });
    // A group is created with its first skill already in it, so front() exists for each one.
    std::stable_sort(data.PassiveSkills.begin(), data.PassiveSkills.end(),
                     [](const auto& a, const auto& b) { return a.front()->depth < b.front()->depth; });
    return data;
}

DeckCmdrUI::DeckCmdrUI(DeckUI& deck, Nimbra::NimbraDatayard* deckDatayard) : mDeck(deck)
{
    mDeckDatayard = deckDatayard;
    Nimbra::NimbraDatayard* node =
        deckDatayard != nullptr ? Nimbra::NimbraTagFindExt::FindDatayard(*deckDatayard, "DeckCmdr") : nullptr;
    if (node == nullptr) {
        // mDatayard stays empty on this path. Later calls test it and skip their publishing, so
        // the panel object itself remains usable.
        OstrelLib::LDebug::Warn(
            "the deck page has no node \"DeckCmdr\": the commander-skill panel shows nothing");
        return;
    }
    mDatayard = node;
    Host::Ref<DeckUI> self = &deck;
    const auto bind = [&](const char* key, auto action) { node->Set(key, NimbraValue::Function(action)); };
    bind("ExchangeSkill", OnPanel(self, [](DeckCmdrUI& p) { p.OnExchangeSkillButton(); }));
    bind("Save", OnPanel(self, [](DeckCmdrUI& p) { p.OnCloseButton(); }));
    bind("OnSelectActiveSkill", [self](const std::string& id) {
        // The wrapped action is called at once, inside the handler, so capturing id by reference
        // does not outlive the argument.
        OnPanel(self, [&id](DeckCmdrUI& p) { p.OnSelectActiveSkill(id); })();
    });
    bind("OnSelectPassiveSkill", [self](const std::string& id) {
        OnPanel(self, [&id](DeckCmdrUI& p) { p.OnSelectPassiveSkill(id); })();
    });
    bind("ShowDesc", OnPanel(self, [](DeckCmdrUI& p) { p.OnClickShowAllPassiveDesc(); }));
    // This needs mDatayard and mDeckDatayard already assigned, as it writes to both nodes.
    PublishOpened(false);
    node->Set("IsChangeSkillMode", false);
    bind("ExitChangeMode", OnPanel(self, [](DeckCmdrUI& p) {
             if (Nimbra::NimbraDatayard* n = p.Datayard())
                 n->Set("IsChangeSkillMode", false);
         }));
    // Writes the first values of the description keys, so it has to follow the assignment of
    // mDatayard.
    InitPassiveSkilInfo();
    LobbyUI* lobby = deck.Lobby();
    Host::SceneObject* background =
        Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), "CmdrBackgroundModal");
    if (lobby != nullptr && lobby->SwipeFrame() != nullptr && background != nullptr)
        lobby->SwipeFrame()->AttachDragSource(*background);
}

DeckCmdrUI::~DeckCmdrUI() = default;

void DeckCmdrUI::PublishOpened(bool opened)
{
    // The state is published as the text "1" or "0", not as a bool, to the panel's node and the
    // deck page alike.
    const std::string value = opened ? "1" : "0";
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("DeckCmdrOpened", value);
    if (Nimbra::NimbraDatayard* deckNode = mDeckDatayard.Get())
        deckNode->Set("DeckCmdrOpened", value);
}

DeckCmdrUI::SkillPtr DeckCmdrUI::FindSkill(const std::string& skillId)
{
    // The search covers the whole data sheet, not only this commander's skills, so deck ids
    // outside the built groups can be resolved too.
    const auto& data = GetGameData();
    if (data == nullptr || data->BattleDatasheet == nullptr)
        return nullptr;
    const auto found = data->BattleDatasheet->CmdrSkillData.find(skillId);
    return found != data->BattleDatasheet->CmdrSkillData.end() ? found->second : nullptr;
}

int32_t DeckCmdrUI::SlotCount() const
{
    const LobbyUI* lobby = mDeck.Lobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // Without a lobby or faction the count is 0. SelectActiveSkill still accepts a first active
    // skill then, because it applies the limit only when one is already in the deck.
    return faction != nullptr ? faction->ActiveSkillSlotCount : 0;
}

std::vector<std::string>* DeckCmdrUI::DeckSkills()
{
    if (mDeckData == nullptr)
        return nullptr;
    // An absent list is created here so that callers can append to it. Code that only reads goes
    // to mDeckData->Skills directly and leaves it absent. The returned pointer lies inside the
    // current deck object, so do not keep it past a change of mDeckData.
    if (!mDeckData->Skills)
        mDeckData->Skills.emplace();
    return &*mDeckData->Skills;
}

bool DeckCmdrUI::IsUnlocked(int32_t number, bool isActive) const
{
    // Lines and depths count from 1 while the commander's bits count from 0: number 1 asks for bit
    // 0 and number 4 for bit 3. Number 0, number 5 or a missing commander all read as locked.
    return number >= 1 && number <= kMaxLine && mCmdrData != nullptr &&
           mCmdrData->IsOpenedSkill(number - 1, isActive);
}

void DeckCmdrUI::Commit(std::function<void()> onSuccess)
{
    // Edits have already changed the stored deck by the time this runs; the tab is asked to commit
    // them. Without an argument there is no success action.
    mDeck.CommitDeckChanges(std::move(onSuccess));
}

// ---- Lists

void DeckCmdrUI::OnAccountUpdated()
{
    // Both pointers are refreshed before the node is checked, because the unlock checks and edits
    // use them even when there is no view to fill.
    mCmdrData = mDeck.CmdrData();
    mDeckData = mDeck.DeckData();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (mDeckData == nullptr)
        return;
    const auto& data = GetGameData();
    // The groups depend only on the category, so they are rebuilt on the first call and when the
    // deck belongs to another commander, not on each account update.
    if (data != nullptr && data->BattleDatasheet != nullptr &&
        (!mSkillData || mSkillData->CmdrCategory != mDeckData->Category))
        mSkillData = SkillData::Build(*data->BattleDatasheet, mDeckData->Category);
    if (node == nullptr || !mSkillData)
        return;
    // Stands in for a deck without a skill list, so that nothing is selected and the deck itself
    // stays unchanged.
    const std::vector<std::string> empty;
    const std::vector<std::string>& skills = mDeckData->Skills ? *mDeckData->Skills : empty;
    const auto inDeck = [&skills](const std::string& id) {
        return std::find(skills.begin(), skills.end(), id) != skills.end();
    };

    int32_t selected = 0;
    for (const SkillPtr& skill : mSkillData->ActiveSkills) {
        const std::shared_ptr<CmdrOpenData> open = BattleUtil::GetCmdrOpenData("activeLine", skill->line);
        Nimbra::NimbraDatayard* line =
            Nimbra::NimbraTagFindExt::FindDatayard(*node, "ActiveSkill_" + std::to_string(skill->line));
        // A skill whose line has no node in the view is skipped entirely, and so is not counted in
        // SelectedCount either.
        if (line == nullptr)
            continue;
        const bool isSelected = inDeck(skill->id);
        line->Set("SkillId", skill->id);
        line->Set("SkillIcon", skill->icon);
        line->Set("IsSelected", isSelected);
        line->Set("SkillCP", skill->cpCost);
        line->Set("IsLocked", !IsUnlocked(skill->line, true));
        // A line without a price row shows 0 as both level and price.
        line->Set("OpenLevel", open != nullptr ? open->openLevel : 0);
        line->Set("NeedGold", open != nullptr ? open->needGold : 0);
        if (isSelected)
            ++selected;
    }
    node->Set("ActiveSkillSlotCount", SlotCount());
    node->Set("SelectedCount", selected);

    bool anyUnlocked = false;
    for (size_t d = 0; d < mSkillData->PassiveSkills.size(); ++d) {
        // The number is the group's position plus 1, not the rows' own depth value. The price row,
        // the view node and the commander's bit are all chosen by it: d = 0 uses "passiveDepth_1",
        // "PassiveSkill_1" and bit 0.
        const auto depth = static_cast<int32_t>(d + 1);
        const std::shared_ptr<CmdrOpenData> open = BattleUtil::GetCmdrOpenData("passiveDepth", depth);
        Nimbra::NimbraDatayard* group =
            Nimbra::NimbraTagFindExt::FindDatayard(*node, "PassiveSkill_" + std::to_string(depth));
        const bool unlocked = IsUnlocked(depth, false);
        // Counted before the node check, so the description button depends on what is unlocked and
        // not on which group nodes the view has.
        anyUnlocked = anyUnlocked || unlocked;
        if (group == nullptr)
            continue;
        group->Set("IsLocked", !unlocked);
        group->Set("OpenLevel", open != nullptr ? open->openLevel : 0);
        group->Set("NeedGold", open != nullptr ? open->needGold : 0);
        const auto& rows = mSkillData->PassiveSkills[d];
        for (size_t i = 0; i < rows.size(); ++i) {
            // The choices of a depth are numbered from 1, so two rows fill the suffixes _1 and _2.
            const std::string n = std::to_string(i + 1);
            group->Set("SkillId_" + n, rows[i]->id);
            group->Set("SkillIcon_" + n, rows[i]->icon);
            group->Set("IsSelected_" + n, inDeck(rows[i]->id));
        }
    }
    node->Set("IsShowPassiveDescBtn", anyUnlocked);
}

// ---- Opening and closing

void DeckCmdrUI::OnOpenButton()
{
    // A second open request while the panel is open is ignored, without sound or republishing.
    if (mOpened)
        return;
    mDeck.PlayUISound1();
    // The flag is set and published before the scroll range is updated, so Opened() already gives
    // the new state during that call.
    mOpened = true;
    PublishOpened(true);
    mDeck.SetScrollRange();
    // Closing the panel does not end change mode, so a mode left over from the previous visit is
    // cleared here.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsChangeSkillMode", false);
    RefreshPassiveSkillInfo(false);
    OnAccountUpdated();
    UserGuide::CheckCmdrPassiveChoice();
}

// The view's "Save" action ends here, yet nothing is committed: each edit was already committed
// when it was made. Closing only updates the opened state, the scroll range and the guide.
void DeckCmdrUI::OnCloseButton()
{
    if (!mOpened)
        return;
    mDeck.PlayUISound2();
    mOpened = false;
    PublishOpened(false);
    mDeck.SetScrollRange();
    UserGuide::HideCmdrPassiveChoice();
}

// ---- Active skills

void DeckCmdrUI::OnSelectActiveSkill(const std::string& skillId)
{
    // A tap on an active skill brings descriptions opened one by one back to the shared show-all
    // state.
    RefreshPassiveSkillInfo(false);
    const SkillPtr skill = FindSkill(skillId);
    if (skill == nullptr)
        return;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    Nimbra::NimbraDatayard* lineNode =
        node != nullptr
            ? Nimbra::NimbraTagFindExt::FindDatayard(*node, "ActiveSkill_" + std::to_string(skill->line))
            : nullptr;
    Host::Ref<DeckUI> deck = &mDeck;
    if (IsUnlocked(skill->line, true)) {
        LobbyUtil::PlayUISound("choiceCardSkillLobby");
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        if (manager == nullptr)
            return;
        // An older skill menu is closed first, so that two of them never stand open together.
        if (ContextMenuSkill* open = manager->GetLayer<ContextMenuSkill>())
            open->Close(true);
        auto* menu = manager->AddLayer<ContextMenuSkill>(kContextMenuTemplate);
        const auto use = OnPanel(deck, [skill](DeckCmdrUI& p) { p.SelectActiveSkill(skill); });
        // The detail view receives the same use action as the menu, so the skill can be selected
        // from either place. Both actions hold the skill by shared pointer and keep it alive until
        // then.
        const auto detail =
            OnPanel(deck, [skill, use](DeckCmdrUI& p) { p.ShowActiveSkillInfo(skill->id, use); });
        // The panel's node serves as the parent when the view has no node for this line.
        menu->Init(lineNode != nullptr ? lineNode : node, skill, detail, use);
        return;
    }
    // The unlock animation starts only after the server's reply, when the line's node may no
    // longer exist.
    Host::Ref<Nimbra::NimbraDatayard> lineRef = lineNode;
    // The deck's category is preferred; the skill's own is used while no deck is loaded.
    DeckCmdrPopupUI::ShowUnlockActivePopup(mDeckData != nullptr ? mDeckData->Category : skill->category,
                                           skill, node, [lineRef] {
                                               if (Nimbra::NimbraDatayard* line = lineRef.Get())
                                                   line->TriggerEvent("ActiveUnlock", {NimbraValue(true)});
                                           });
}

void DeckCmdrUI::SelectActiveSkill(const SkillPtr& skillData)
{
    std::vector<std::string>* skills = DeckSkills();
    if (skillData == nullptr || skills == nullptr)
        return;
    const std::string& id = skillData->id;
    const auto found = std::find(skills->begin(), skills->end(), id);
    if (found != skills->end()) {
        if (LobbyTutorialRuns())
            return;
        skills->erase(found);
    } else {
        std::vector<std::string> actives;
        // Passive ids share the list, so the actives are filtered out before they are compared
        // with the slot count.
        std::copy_if(skills->begin(), skills->end(), std::back_inserter(actives), IsActiveId);
        const int32_t slots = SlotCount();
        // With two slots and two actives the player has to choose which one goes. With one slot
        // the first active is replaced at once. With two slots and one active, or with no active
        // at all, the code falls through and appends.
        if (!actives.empty() && static_cast<int32_t>(actives.size()) >= slots) {
            if (slots == 2)
                ChangeSkillMode(actives, id, skillData->line);
            else
                OnChangeSkill(actives.front(), id);
            // No commit on this path: OnChangeSkill commits by itself, and change mode waits for
            // the player's choice.
            return;
        }
        skills->push_back(id);
    }
    Host::Ref<DeckUI> deck = &mDeck;
    // Only removing or appending a skill reports to the tutorial. Replacements commit through
    // OnChangeSkill, which passes no success action.
    Commit(OnPanel(deck, [](DeckCmdrUI& p) { p.OnTutorialSelectSkill(); }));
}

void DeckCmdrUI::ChangeSkillMode(const std::vector<std::string>& activeSkillList,
                                 const std::string& selectedSkillId, int32_t line)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Entering change mode leaves the deck as it is. The mode only publishes the two candidates
    // and the new skill; the edit follows when the view calls OnChangeSkill.
    node->Set("IsChangeSkillMode", true);
    node->Set("SelectedSkillLine", line);
    Host::Ref<DeckUI> deck = &mDeck;
    // Bound anew for each new skill, because the view passes back only the id to be replaced. The
    // selected id is copied, as the caller's string may be gone by the time of the tap.
    node->Set("OnChangeSkill", NimbraValue::Function([deck, selectedSkillId](const std::string& usedSkill) {
                  OnPanel(deck, [&](DeckCmdrUI& p) { p.OnChangeSkill(usedSkill, selectedSkillId); })();
              }));
    for (size_t k = 0; k < activeSkillList.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        // An id without a data-sheet row still appears as a choice, with an empty icon.
        const SkillPtr skill = FindSkill(activeSkillList[k]);
        node->Set("ActiveSkill_" + n, activeSkillList[k]);
        node->Set("ActiveSkillIcon_" + n, skill != nullptr ? skill->icon : std::string());
    }
    node->Set("SkillId", selectedSkillId);
    if (const SkillPtr skill = FindSkill(selectedSkillId)) {
        node->Set("SkillIcon", skill->icon);
        node->Set("SkillCP", skill->cpCost);
    }
}

void DeckCmdrUI::OnChangeSkill(const std::string& usedSkill, const std::string& selectedSkillId)
{
    // Change mode ends before the deck is checked, so the view leaves it even if there is no deck
    // to edit.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsChangeSkillMode", false);
    std::vector<std::string>* skills = DeckSkills();
    if (skills == nullptr)
        return;
    // The new id takes over the old one's position, so the order of the two actives stays as the
    // player arranged it.
    const auto found = std::find(skills->begin(), skills->end(), usedSkill);
    if (found != skills->end())
        *found = selectedSkillId;
    Commit();
}

void DeckCmdrUI::OnExchangeSkillButton()
{
    std::vector<std::string>* skills = DeckSkills();
    if (skills == nullptr)
        return;
    std::vector<size_t> actives;
    // Positions are gathered, not ids, and the search stops at two. In a list of passive, A,
    // passive, B the positions are 1 and 3; swapping them gives passive, B, passive, A and leaves
    // the passives in place.
    for (size_t i = 0; i < skills->size() && actives.size() < 2; ++i)
        if (IsActiveId((*skills)[i]))
            actives.push_back(i);
    if (actives.size() < 2)
        return;
    mDeck.PlayUISound1();
    std::swap((*skills)[actives[0]], (*skills)[actives[1]]);
    Commit();
}

void DeckCmdrUI::ShowActiveSkillInfo(const std::string& skillId, std::function<void()> onUse)
{
    const SkillPtr skill = FindSkill(skillId);
    if (skill == nullptr || skill->kind != CmdrSkillKind::active)
        return;
    RefreshPassiveSkillInfo(false);
    DetailInfoSkillUI* detail = DetailInfoSkillUI::Open();
    if (detail == nullptr)
        return;
    const LobbyUI* lobby = mDeck.Lobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // Read without DeckSkills, so that opening the details does not create a list in the deck.
    const std::vector<std::string>* skills =
        mDeckData != nullptr && mDeckData->Skills ? &*mDeckData->Skills : nullptr;
    const bool used =
        skills != nullptr && std::find(skills->begin(), skills->end(), skillId) != skills->end();
    // The level passed is 0 when no faction is available.
    detail->Init(skill, faction != nullptr ? faction->FactionLevel.Level : 0, std::move(onUse), used, true,
                 true, false);
}

void DeckCmdrUI::OnTutorialSelectSkill()
{
    Tutorial* tutorial = GetTutorial();
    // Outside a lobby tutorial this does nothing, which lets SelectActiveSkill attach it to every
    // commit it makes itself.
    if (tutorial == nullptr || tutorial->ActiveLobby() == nullptr)
        return;
    mDeck.PlayUISound2();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (DetailInfoSkillUI* detail = manager->GetLayer<DetailInfoSkillUI>();
            detail != nullptr && !detail->IsClosing())
            detail->Close(false);
    // The tutorial is told last, after the open skill detail has been asked to close.
    tutorial->ActiveLobby()->OnPacketSuccess();
}

// ---- Passive skills

int32_t DeckCmdrUI::PassiveDepthOf(const std::string& skillId) const
{
    if (!mSkillData)
        return 0;
    // The result is the group's position from 1, matching the numbers OnAccountUpdated publishes.
    // That leaves 0 free to mean that the skill is in no group.
    for (size_t d = 0; d < mSkillData->PassiveSkills.size(); ++d)
        for (const SkillPtr& skill : mSkillData->PassiveSkills[d])
            if (skill->id == skillId)
                return static_cast<int32_t>(d + 1);
    return 0;
}

void DeckCmdrUI::OnSelectPassiveSkill(const std::string& skillId)
{
    const SkillPtr skill = FindSkill(skillId);
    if (skill == nullptr)
        return;
    const std::vector<std::string>* skills =
        mDeckData != nullptr && mDeckData->Skills ? &*mDeckData->Skills : nullptr;
    // Selection is tested before the lock, so a skill already in the deck toggles its description
    // whatever the state of its depth.
    if (skills != nullptr && std::find(skills->begin(), skills->end(), skillId) != skills->end()) {
        TogglePassiveSkillInfo(skillId);
        return;
    }
    // The group's number is the depth the panel shows; a skill outside the groups has its row's depth.
    const int32_t group = PassiveDepthOf(skillId);
    const int32_t depth = group > 0 ? group : skill->depth;
    if (IsUnlocked(depth, false)) {
        mDeck.PlayUISound1();
        SelectPassiveSkill(skill);
        return;
    }
    // The popup needs the group's list, and group - 1 would be no valid index for 0. A positive
    // group also proves that mSkillData holds a value, which the call below relies on.
    if (group <= 0)
        return;
    UserGuide::CompleteCmdrPassiveChoice();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    Host::Ref<Nimbra::NimbraDatayard> depthRef =
        node != nullptr
            ? Nimbra::NimbraTagFindExt::FindDatayard(*node, "PassiveSkill_" + std::to_string(depth))
            : nullptr;
    DeckCmdrPopupUI::ShowUnlockPassivePopup(mDeckData != nullptr ? mDeckData->Category : skill->category,
                                            mSkillData->PassiveSkills[static_cast<size_t>(group - 1)], node,
                                            [depthRef] {
                                                // Both choices of the depth are unlocked together,
                                                // so each gets its own event.
                                                if (Nimbra::NimbraDatayard* n = depthRef.Get()) {
                                                    n->TriggerEvent("PassiveUnlock_1", {NimbraValue(true)});
                                                    n->TriggerEvent("PassiveUnlock_2", {NimbraValue(true)});
                                                }
                                            });
}

void DeckCmdrUI::SelectPassiveSkill(const SkillPtr& skill)
{
    std::vector<std::string>* skills = DeckSkills();
    if (skill == nullptr || skills == nullptr)
        return;
    // Deck ids are resolved through the data sheet to compare depths, and an id without a row
    // never matches. If the deck holds one choice of depth 2, picking the other overwrites it in
    // place, so the list does not grow.
    const auto sameDepth = std::find_if(skills->begin(), skills->end(), [&skill](const std::string& id) {
        const SkillPtr row = FindSkill(id);
        return row != nullptr && row->depth == skill->depth;
    });
    if (sameDepth != skills->end())
        *sameDepth = skill->id;
    else
        skills->push_back(skill->id);
    Commit();
}

// ---- Passive descriptions

void DeckCmdrUI::RefreshPassiveSkillInfo(bool isInit)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    for (int32_t depth = 1; depth <= kMaxLine; ++depth) {
        // Locked depths keep their values, so showing all descriptions does not open theirs. The
        // initial pass must ignore the lock: in the constructor no commander is known yet,
        // IsUnlocked is false for every depth, and no key would get a first value.
        if (!isInit && !IsUnlocked(depth, false))
            continue;
        // Two choices for each of four depths make eight keys on the initial pass.
        for (int32_t line = 1; line <= 2; ++line)
            node->Set(PassiveInfoKey(line, depth), mShowAllPassiveDesc);
    }
}

void DeckCmdrUI::InitPassiveSkilInfo()
{
    // The flag has to be reset first, because the refresh below writes its value into the keys.
    mShowAllPassiveDesc = false;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowAllPassiveDesc", false);
    RefreshPassiveSkillInfo(true);
}

void DeckCmdrUI::OnClickShowAllPassiveDesc()
{
    // The flag flips even without a view. The refresh then overwrites descriptions toggled one by
    // one in the unlocked depths, so all of them follow the button.
    mShowAllPassiveDesc = !mShowAllPassiveDesc;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("IsShowAllPassiveDesc", mShowAllPassiveDesc);
    RefreshPassiveSkillInfo(false);
}

void DeckCmdrUI::TogglePassiveSkillInfo(const std::string& skillId)
{
    const SkillPtr skill = FindSkill(skillId);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (skill == nullptr || skill->kind != CmdrSkillKind::passive || node == nullptr)
        return;
    mDeck.PlayUISound1();
    const std::string key = PassiveInfoKey(skill->line, skill->depth);
    const NimbraValue value = node->Get(key);
    // The stored value may be a bool or text. The texts "true", "True" and "1" count as shown and
    // turn to hidden; other text such as "0", and a missing value, turn to shown.
    bool shown = true;
    if (const bool* b = value.Get<bool>())
        shown = !*b;
    else if (const std::string* text = value.Text(); text != nullptr && !text->empty())
        shown = !(*text == "true" || *text == "True" || *text == "1");
    // Written back as a bool, whatever form was read.
    node->Set(key, shown);
}

}  // namespace Torka
