#include "Scripts/UI/LogoUI.h"

#include "Host/Scene.h"
#include "Host/SceneObject.h"

namespace Torka {

namespace {
bool& BootedFlag()
{
    static bool booted = false;
    return booted;
}
}  // namespace

LogoUI& LogoUI::Create(Host::Scene& scene)
{
    return scene.CreateObject("Logo").AddComponent<LogoUI>();
}

bool LogoUI::Booted()
{
    return BootedFlag();
}

void LogoUI::OnCreate() {}

Host::Routine LogoUI::StartRoutine()
{
    co_yield nullptr;
}

Host::Routine LogoUI::InitRoutine()
{
    co_yield nullptr;
}

}  // namespace Torka
