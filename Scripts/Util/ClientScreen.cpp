#include "Scripts/Util/ClientScreen.h"

#include "Host/Rasterizer.h"
#include "Host/Scene.h"
#include "Host/World.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LogoUI.h"

namespace Torka {

void ClientScreen::Open(ScreenRunner& runner)
{
    mRunner = &runner;
    LogoUI::Create(runner.World().GetScene());
}

boost::json::object ClientScreen::Values() const
{
    return {};
}

std::optional<Host::RenderTarget> ClientScreen::Draw(int32_t width, int32_t height)
{
    if (mRunner == nullptr)
        return std::nullopt;
    Host::RenderTarget target(width, height);
    Host::Rasterizer::RenderAll(mRunner->World().GetScene(), target);
    return target;
}

}  // namespace Torka
