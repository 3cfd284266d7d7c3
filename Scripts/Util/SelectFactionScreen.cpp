/*
 * Shows the faction choice as a UI layer, presses its buttons on command and reports its state as
 * JSON. Open adds the layer and gives it a callback that stores the picked faction in the screen
 * object. Do and Values look the layer up again on each call instead of keeping a pointer, so a
 * layer that has gone is noticed. Because the pick lives outside the layer, it can still be
 * reported after the layer closes.
 */
#include "Scripts/Util/SelectFactionScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Camera.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/SelectFactionUI.h"

namespace Torka {

namespace {

std::string FactionLabel(Faction faction)
{
    return OstrelLib::LEnum<Faction>::ToString(faction);
}

}  // namespace

void SelectFactionScreen::Open(ScreenRunner& runner)
{
    OstrelLib::Engine::LUILayerManager& shell = OpenShell(runner, "select-faction");
    const auto& local = GetLocalData();
    // GetCmdrFaction is reached only with a non-empty category; a missing record or an empty
    // category gives Faction::none.
    const Faction current = local != nullptr && !local->CurrentCategory.empty()
                                ? BattleUtil::GetCmdrFaction(local->CurrentCategory)
                                : Faction::none;
    SelectFactionUI* ui = shell.AddLayer<SelectFactionUI>(700, "SelectFaction");
    // The callback holds this, so the screen must outlive the layer's use of it.
    ui->Init(NimbraRoot(), current, [this](Faction faction) { mChosen = faction; });
}

SelectFactionUI* SelectFactionScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<SelectFactionUI>() : nullptr;
}

bool SelectFactionScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    if (action != "select" && action != "close")
        return false;
    SelectFactionUI* ui = Layer();
    if (ui == nullptr)
        throw ScreenError("--do " + action + ": the faction choice has closed");
    if (action == "close") {
        ui->OnClose();
        return true;
    }
    // Tests run in this order so that an absent argument is never dereferenced. "none" is refused
    // by name because it is an enumerator too, not a choice.
    if (!arg || !OstrelLib::LEnum<Faction>::FromName(*arg) || *arg == "none")
        throw ScreenError("--do select=FACTION: give US, GE, SU or GO");
    ui->OnSelectFactionButton(*arg);
    return true;
}

boost::json::object SelectFactionScreen::Values() const
{
    boost::json::object values;
    values["Chosen"] = mChosen ? boost::json::value(FactionLabel(*mChosen)) : boost::json::value(nullptr);
    const SelectFactionUI* ui = Layer();
    values["Open"] = ui != nullptr;
    if (ui == nullptr)
        return values;
    const Faction selected = ui->SelectedFaction();
    values["Faction"] = FactionLabel(selected);
    // Shifted down by one: Faction::none, if it is 0, reads as -1.
    values["CurrentFaction"] = static_cast<int32_t>(selected) - 1;
    values["EnableSelect"] = selected != Faction::none;
    boost::json::object frames;
    // An alliance without a transform is left out of "Frames" rather than written as null.
    for (Alliance alliance : {Alliance::AN, Alliance::AP})
        if (const Host::Transform* tm = ui->AllianceTm(alliance)) {
            const Host::Vector3 at = tm->LocalPosition();
            frames[OstrelLib::LEnum<Alliance>::ToString(alliance)] = boost::json::array{at.x, at.y};
        }
    values["Frames"] = std::move(frames);
    return values;
}

}  // namespace Torka
