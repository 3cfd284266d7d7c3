/*
 * Runs start-up once, from the component's creation, and keeps the log hook taken there by its
 * token until destruction.
 */
#include "Scripts/System/TorkaContext.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/Application.h"
#include "Host/Input.h"
#include "Scripts/System/Torka.h"

namespace Torka {

void TorkaContext::OnCreate()
{
    Host::Application::SetTargetFrameRate(TargetFrameRate);
    Host::Application::SetBackgroundLoadingPriority(Host::ThreadPriority::Normal);
    Host::Application::SetVSyncCount(0);
    mLogToken = Host::Application::LogMessageReceived().Add(
        [](const std::string& condition, const std::string& stackTrace, Host::LogType type) {
            SendCrashLog(condition, stackTrace, type);
        });
    // The log hook goes in before Init, so an exception logged during start-up already reaches
    // SendCrashLog; while no account exists its report is named "Unknown_Exception".
    Init(Owner());
}

void TorkaContext::OnUpdate()
{
    if (!Host::Input::GetKeyDown(Host::KeyCode::Escape))
        return;
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->OnBackButton();
}

void TorkaContext::OnDestroy()
{
    Host::Application::LogMessageReceived().Remove(mLogToken);
}

}  // namespace Torka
