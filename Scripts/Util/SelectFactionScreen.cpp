#include "Scripts/Util/SelectFactionScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/AssetStore.h"
#include "Host/Camera.h"
#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"
#include "Scripts/UI/SelectFactionUI.h"

namespace Torka {

namespace {

std::string Name(Faction faction)
{
    return OstrelLib::LEnum<Faction>::ToString(faction);
}

}  // namespace

void SelectFactionScreen::Open(ScreenRunner& runner)
{
    mRunner = &runner;
    if (!mAssetRoot.empty())
        Host::AssetStore::SetBuiltInRoot(mAssetRoot);
    Nimbra::RegisterTemplateComponents();
    EnsureUIRoot(runner.World().GetScene());
    runner.InitUILayers();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        throw ScreenError("select-faction: the client has no UI layers");
    if (manager->GetLayer<LobbyFunc>() == nullptr)
        manager->AddLayer<LobbyFunc>(900, "LobbyFunc")->Init();
    const auto& local = GetLocalData();
    const Faction current = local != nullptr && !local->CurrentCategory.empty()
                                ? BattleUtil::GetCmdrFaction(local->CurrentCategory)
                                : Faction::none;
    SelectFactionUI* ui = manager->AddLayer<SelectFactionUI>(700, "SelectFaction");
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
    if (!arg || !OstrelLib::LEnum<Faction>::FromName(*arg) || *arg == "none")
        throw ScreenError("--do select=FACTION: give US, GE, SU or GO");
    ui->OnSelectFactionButton(*arg);
    return true;
}

boost::json::object SelectFactionScreen::Values() const
{
    boost::json::object values;
    values["Chosen"] = mChosen ? boost::json::value(Name(*mChosen)) : boost::json::value(nullptr);
    const SelectFactionUI* ui = Layer();
    values["Open"] = ui != nullptr;
    if (ui == nullptr)
        return values;
    const Faction selected = ui->SelectedFaction();
    values["Faction"] = Name(selected);
    values["CurrentFaction"] = static_cast<int32_t>(selected) - 1;
    values["EnableSelect"] = selected != Faction::none;
    boost::json::object frames;
    for (Alliance alliance : {Alliance::AN, Alliance::AP})
        if (const Host::Transform* tm = ui->AllianceTm(alliance)) {
            const Host::Vector3 at = tm->LocalPosition();
            frames[OstrelLib::LEnum<Alliance>::ToString(alliance)] = boost::json::array{at.x, at.y};
        }
    values["Frames"] = std::move(frames);
    return values;
}

std::optional<Host::RenderTarget> SelectFactionScreen::Draw(int32_t width, int32_t height)
{
    if (mRunner == nullptr)
        return std::nullopt;
    Host::RenderTarget target(width, height);
    Host::Rasterizer::RenderAll(mRunner->World().GetScene(), target);
    return target;
}

}  // namespace Torka
