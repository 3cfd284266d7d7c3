/*
 * Finds commander skills by id and presses them, locates their buttons on screen and reports the
 * panel's state, on top of what DeckScreen does. Panel() walks from the lobby to the Deck tab to
 * the panel on each call, so no pointer to it is kept between calls. Open has to run first,
 * because the other methods work on the panel it brings up. Do and Target look an id up in the
 * panel's skill data, active skills before passive ones; Do then calls the panel's handler, while
 * Target derives node names and projects the button's position. Values reads the same tagged nodes
 * and adds them to the deck's values.
 */
#include "Scripts/Util/CmdrSkillScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Deck/DeckCmdrUI.h"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraModel.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <string_view>

namespace Torka {

namespace {

// Highest node number that Values looks for, used for active lines and passive depths alike; a
// node numbered 5 would not be reported.
constexpr int32_t kNodes = 4;

// Looks at direct children only, not deeper ones. The first match wins, and null means there is no
// child of that name.
Host::SceneObject* FindChild(Host::SceneObject& root, std::string_view name)
{
    for (int32_t i = 0; i < root.ChildCount(); ++i)
        if (root.GetChild(i).Name() == name)
            return &root.GetChild(i);
    return nullptr;
}

}  // namespace

// Null as soon as one link of the chain is missing. A non-null result does not mean the panel is
// showing, which is why Open tests Opened() as well.
DeckCmdrUI* CmdrSkillScreen::Panel() const
{
    const LobbyUI* lobby = Layer();
    const DeckUI* tab = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    return tab != nullptr ? tab->CmdrUI() : nullptr;
}

void CmdrSkillScreen::Open(ScreenRunner& runner)
{
    // The base call comes first: it brings up the lobby and switches it to the Deck tab, and
    // throws if there is no such tab.
    DeckScreen::Open(runner);
    const LobbyUI* lobby = Layer();
    DeckUI* tab = lobby != nullptr ? lobby->GetTab<DeckUI>() : nullptr;
    // A missing tab needs no error of its own here: Panel() then returns null too, and the check
    // below throws.
    if (tab != nullptr)
        tab->OnOpenCmdrButton();
    DeckCmdrUI* panel = Panel();
    // The press reports nothing back, so its outcome is read from the panel itself.
    if (panel == nullptr || panel->Datayard() == nullptr || !panel->Opened())
        throw ScreenError("cmdr-skills: the Deck tab's commander-skill panel did not open");
}

bool CmdrSkillScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "skill")
        return DeckScreen::Do(action, arg);
    DeckCmdrUI* panel = Panel();
    // Skills() is tested here because both searches below dereference it.
    if (panel == nullptr || !panel->Skills())
        throw ScreenError("--do skill: the commander-skill panel is not open");
    // With no argument the id is empty and normally matches nothing, so the call ends in the throw
    // at the bottom.
    const std::string id = arg.value_or("");
    // An id found in both lists would count as active. Returning right after the handler also
    // keeps the loop from going on over the list once panel code has run.
    for (const auto& skill : panel->Skills()->ActiveSkills)
        if (skill->id == id) {
            panel->OnSelectActiveSkill(id);
            return true;
        }
    // Passive skills are stored as groups of skills, hence the second loop.
    for (const auto& group : panel->Skills()->PassiveSkills)
        for (const auto& skill : group)
            if (skill->id == id) {
                panel->OnSelectPassiveSkill(id);
                return true;
            }
    throw ScreenError("--do skill=" + id + ": the commander has no skill of that id");
}

// Gives a pixel position within the runner's frame. A skill that cannot be located throws, while a
// kind that DeckScreen does not know either comes back as nullopt.
std::optional<Host::Vector3> CmdrSkillScreen::Target(const std::string& kind, const std::string& rest)
{
    if (kind != "skill")
        return DeckScreen::Target(kind, rest);
    const std::string target = kind + ":" + rest;
    DeckCmdrUI* panel = Panel();
    Nimbra::NimbraDatayard* node = panel != nullptr ? panel->Datayard() : nullptr;
    if (node == nullptr || !panel->Skills())
        throw ScreenError("target \"" + target + "\": the commander-skill panel is not open");
    std::string nodeName;
    std::string buttonName;
    for (const auto& skill : panel->Skills()->ActiveSkills)
        if (skill->id == rest && nodeName.empty()) {
            nodeName = "ActiveSkill_" + std::to_string(skill->line);
            buttonName = "Skill";
        }
    const auto& groups = panel->Skills()->PassiveSkills;
    // Indices start at 0 but node names at 1, so the third skill of the second group (d = 1, i =
    // 2) gives "PassiveSkill_2" and "Skill_3". The break leaves only the inner loop; the nodeName
    // test ends the outer one, and skips it altogether after an active match.
    for (size_t d = 0; d < groups.size() && nodeName.empty(); ++d)
        for (size_t i = 0; i < groups[d].size(); ++i)
            if (groups[d][i]->id == rest) {
                nodeName = "PassiveSkill_" + std::to_string(d + 1);
                buttonName = "Skill_" + std::to_string(i + 1);
                break;
            }
    if (nodeName.empty())
        throw ScreenError("target \"" + target + "\": the commander has no skill of that id");
    // The button is searched for under its own line or depth node, because a name like "Skill_1"
    // is used again in each passive group.
    Nimbra::NimbraDatayard* skillNode = Nimbra::NimbraTagFindExt::FindDatayard(*node, nodeName);
    Host::SceneObject* button = skillNode != nullptr ? FindChild(skillNode->Owner(), buttonName) : nullptr;
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Host::Camera* ui = manager != nullptr ? manager->UICamera() : nullptr;
    if (button == nullptr || ui == nullptr || mRunner == nullptr)
        throw ScreenError("target \"" + target + "\": not on screen");
    // The camera takes the runner's size before projecting, so that the point is in pixels of that
    // frame.
    ui->SetPixelSize(mRunner->Width(), mRunner->Height());
    Host::Vector3 point = ui->WorldToScreenPoint(button->GetTransform().Position());
    point.z = 0;
    return point;
}

boost::json::object CmdrSkillScreen::Values() const
{
    boost::json::object values = DeckScreen::Values();
    const DeckCmdrUI* panel = Panel();
    const Nimbra::NimbraDatayard* node = panel != nullptr ? panel->Datayard() : nullptr;
    // The key is written even without a panel, so a reader finds null instead of a missing entry.
    if (node == nullptr) {
        values["CmdrSkills"] = nullptr;
        return values;
    }
    // The node's own keys go in first; "Opened", "Active" and "Passive" are assigned afterwards
    // and would replace keys of the same name.
    boost::json::object skills = LobbyScreen::NodeValues(node);
    skills["Opened"] = panel->Opened();
    boost::json::array active;
    boost::json::array passive;
    for (int32_t n = 1; n <= kNodes; ++n) {
        if (const Nimbra::NimbraDatayard* line =
                Nimbra::NimbraTagFindExt::FindDatayard(*node, "ActiveSkill_" + std::to_string(n));
            line != nullptr && line->Data() != nullptr && !line->Data()->GetItems().empty())
            active.emplace_back(LobbyScreen::NodeValues(line));
        if (const Nimbra::NimbraDatayard* depth =
                Nimbra::NimbraTagFindExt::FindDatayard(*node, "PassiveSkill_" + std::to_string(n));
            depth != nullptr && depth->Data() != nullptr && !depth->Data()->GetItems().empty())
            passive.emplace_back(LobbyScreen::NodeValues(depth));
    }
    skills["Active"] = std::move(active);
    skills["Passive"] = std::move(passive);
    values["CmdrSkills"] = std::move(skills);
    // The popups the panel opens, while open.
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const PopupUI* unlock = manager != nullptr ? manager->GetLayer<PopupUI>() : nullptr;
    // Both branches are wrapped in a json value because the conditional operator needs one common
    // type.
    values["UnlockPopup"] = unlock != nullptr && unlock->Datayard() != nullptr
                                ? boost::json::value(LobbyScreen::NodeValues(unlock->Datayard()))
                                : boost::json::value(nullptr);
    const Gem_PopupUI* gems = manager != nullptr ? manager->GetLayer<Gem_PopupUI>() : nullptr;
    values["GemPopup"] = gems != nullptr && gems->Datayard() != nullptr
                             ? boost::json::value(LobbyScreen::NodeValues(gems->Datayard()))
                             : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
