#include "Scripts/Util/TitleScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/AssetStore.h"
#include "Host/PlatformSdk.h"
#include "Host/Rasterizer.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraComponents.h"

namespace Torka {

void TitleScreen::Open(ScreenRunner& runner)
{
    mRunner = &runner;
    if (!mAssetRoot.empty())
        Host::AssetStore::SetBuiltInRoot(mAssetRoot);
    Nimbra::RegisterTemplateComponents();
    EnsureUIRoot(runner.World().GetScene());
    runner.InitUILayers();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        throw ScreenError("title: the client has no UI layers");
    if (manager->GetLayer<LobbyFunc>() == nullptr)
        manager->AddLayer<LobbyFunc>(900, "LobbyFunc")->Init();
    IntroUI::Show();
}

IntroUI* TitleScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<IntroUI>() : nullptr;
}

boost::json::object TitleScreen::Values() const
{
    boost::json::object values;
    const IntroUI* intro = Layer();
    values["Open"] = intro != nullptr;
    values["LoadingPercent"] = intro != nullptr ? boost::json::value(intro->LoadingPercent()) : nullptr;
    values["LoadingState"] = intro != nullptr ? boost::json::value(intro->LoadingState()) : nullptr;
    values["NativeDialog"] =
        Host::NativeDialog::IsOpen() ? boost::json::value(Host::NativeDialog::OpenTitle()) : nullptr;
    values["Confirm"] = YesNoPopupUI::Top() != nullptr;
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    values["RetryConnect"] = manager != nullptr && manager->GetLayer<PopupUI>() != nullptr;
    values["Lobby"] = Lobby() != nullptr;
    return values;
}

std::optional<Host::RenderTarget> TitleScreen::Draw(int32_t width, int32_t height)
{
    if (mRunner == nullptr)
        return std::nullopt;
    Host::RenderTarget target(width, height);
    Host::Rasterizer::RenderAll(mRunner->World().GetScene(), target);
    return target;
}

}  // namespace Torka
