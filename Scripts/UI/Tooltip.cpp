/*
 * Records tooltip requests in a static list and keeps the open or closed state of the guide and
 * deck-copy tooltips. Each Show method returns without a record when its target is null; the tag
 * form also opens a real layer through the UI manager. The guide and deck-copy forms act as
 * toggles on their target, and SelectDeckCopyPreset plays the part of a press on one of the three
 * choices. All of this state is static and lasts until ClearCalls empties it.
 */
#include "Scripts/UI/Tooltip.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Object.h"
#include "Host/SceneObject.h"
#include "Scripts/BattleRender/Tooltip_TagUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"

#include <optional>
#include <utility>

namespace Torka {

namespace {

std::vector<Tooltip::Call>& Recorded()
{
    static std::vector<Tooltip::Call> calls;
    return calls;
}

// The open deck-copy tooltip: its target and choice.
struct DeckCopyTooltip
{
    Host::Ref<Host::SceneObject> Target;
    std::function<void(int32_t)> OnSelectPreset;
};

std::optional<DeckCopyTooltip>& OpenDeckCopy()
{
    static std::optional<DeckCopyTooltip> open;
    return open;
}

}  // namespace

void Tooltip::ShowTagTooltip(Host::SceneObject* target, const std::string& text, bool isShowUnitName,
                             const std::string& unitName)
{
    if (target == nullptr)
        return;
    // Recorded before the manager is looked up, so the call is listed even when no layer can be
    // opened.
    Recorded().push_back({"tag", target->Name(), text, isShowUnitName, unitName});
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->RootTm() == nullptr)
        return;
    const auto& gameData = GetGameData();
    const float closeAfter = gameData != nullptr && gameData->ShowUiData != nullptr
                                 ? gameData->ShowUiData->showEnemyInfoDuration
                                 : 0;
    // A failure to add or fill the layer ends as a warning; the caller goes on without a tooltip.
    try {
        if (Tooltip_TagUI* tag = manager->AddLayer<Tooltip_TagUI>())
            tag->Init(*target, text, isShowUnitName, unitName, closeAfter);
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Warn("Tooltip.ShowTagTooltip: {}", e.what());
    }
}

void Tooltip::ShowSkillToolTip(Host::SceneObject* target, const CmdrSkillData* skillData, bool isCopiedSkill)
{
    if (target == nullptr || skillData == nullptr)
        return;
    Recorded().push_back({"skill", target->Name(), skillData->id, isCopiedSkill, {}});
}

void Tooltip::ShowRewardBoxTooltip(Host::SceneObject* target, const RewardBoxData& box)
{
    if (target == nullptr)
        return;
    Recorded().push_back({"box",
                          target->Name(),
                          box.grade + " " + std::string(OstrelLib::LEnum<ArenaType>::ToString(box.arena)),
                          false,
                          {}});
}

void Tooltip::ShowUpgradeToolTipGuideUI(Host::SceneObject* target, const std::string& text)
{
    if (target == nullptr)
        return;
    Recorded().push_back({"upgrade", target->Name(), text, false, {}});
}

namespace {

// The target of the open guide tooltip, or none.
Host::Ref<Host::SceneObject>& OpenGuide()
{
    static Host::Ref<Host::SceneObject> open;
    return open;
}

}  // namespace

void Tooltip::ShowGuideTooltip(Host::SceneObject* target, const std::string& text)
{
    if (target == nullptr)
        return;
    Host::Ref<Host::SceneObject>& open = OpenGuide();
    // Compared before open is changed. Calls on A, A, B record the flags true, false, true and
    // leave B open. The target is not null here, so an empty reference cannot match.
    const bool closing = open.Get() == target;
    open = closing ? nullptr : target;
    Recorded().push_back({"guide", target->Name(), text, !closing, {}});
}

void Tooltip::ShowDeckCopyButtonTooltip(Nimbra::NimbraDatayard* /*node*/, Host::SceneObject* target,
                                        std::function<void(int32_t)> onSelectPreset,
                                        const std::string& prefix)
{
    if (target == nullptr)
        return;
    Recorded().push_back({"deckCopy", target->Name(), prefix, false, {}});
    std::optional<DeckCopyTooltip>& open = OpenDeckCopy();
    // A second call on the same target drops the held callback without calling it. A call on
    // another target replaces both target and callback. The record's flag is false in either case,
    // so DeckCopyTooltipOpen tells the state.
    if (open && open->Target.Get() == target) {
        open.reset();
        return;
    }
    open = DeckCopyTooltip{target, std::move(onSelectPreset)};
}

bool Tooltip::SelectDeckCopyPreset(int32_t preset)
{
    std::optional<DeckCopyTooltip>& open = OpenDeckCopy();
    // A preset outside 0 to 2 leaves the tooltip open for a valid choice.
    if (!open || preset < 0 || preset > 2)
        return false;
    // The callback is moved out and the tooltip closed before the call, so a callback that opens a
    // new deck-copy tooltip does not have it wiped afterwards. An empty callback still closes it
    // and returns true.
    const std::function<void(int32_t)> choice = std::move(open->OnSelectPreset);
    open.reset();
    if (choice)
        choice(preset);
    return true;
}

bool Tooltip::DeckCopyTooltipOpen()
{
    return OpenDeckCopy().has_value();
}

const std::vector<Tooltip::Call>& Tooltip::Calls()
{
    return Recorded();
}

// Clears the open states along with the list, so the next guide or deck-copy call on any target
// counts as an opening.
void Tooltip::ClearCalls()
{
    Recorded().clear();
    OpenDeckCopy().reset();
    OpenGuide() = nullptr;
}

}  // namespace Torka
