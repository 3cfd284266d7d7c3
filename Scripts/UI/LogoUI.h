// The logo screen: the component of the logo object in the first scene. Started by the engine, its start
// routine runs the rest of the boot over frames: the string tables, the main asset pack, the UI layer
// stack with its permanent layers (developer panel, HUD, LobbyFunc), the sounds, the scene data and the
// platform; then it opens the title screen at depth 600, fades it in over 0.5 s and destroys its own
// object. Nothing else calls it.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <string>

namespace Host {
class Scene;
class SceneObject;
}  // namespace Host
namespace OstrelLib::Engine {
class LTickScaler;
class LUILayerManager;
}  // namespace OstrelLib::Engine

namespace Torka {

class LogoUI : public Host::Cloneable<LogoUI>
{
public:
    // The pack of the main assets, asked of the platform's asset-pack service.
    static constexpr const char* MainAssetPack = "resourcemain";

    // The sound clip played once at the start (empty: none) and the pulse played with it (none: none).
    std::string LogoSound;
    Host::Ref<OstrelLib::Engine::LTickScaler> TickScaler;

    // Makes the logo object "Logo" with this component in `scene` (of a started client: Torka::Init has
    // run); its start routine begins with the next frame. A new boot: Booted() is false until it ends.
    static LogoUI& Create(Host::Scene& scene);
    // From now on every account update reaches the open layers (LUILayerManager::FireAccountUpdated);
    // replaces an earlier relay, so the boot and a screen that opens without it install one each.
    static void RelayAccountUpdates();
    // Whether the boot of this process has reached the title screen's fade-in and ended.
    static bool Booted();

    // The boot's UI step, shared with the programs that open screens without the logo: binds the layer
    // manager to the current scene's UI root "Widgets" with the template folder "Widgets", installs the
    // lobby's UI sounds and makes the binding root (Torka::NimbraRoot) on the UI root. Nothing when the
    // manager is bound already or the scene has no UI root. Gives the manager once bound, else none.
    static OstrelLib::Engine::LUILayerManager* InitUI();

protected:
    void OnCreate() override;

private:
    Host::Routine StartRoutine();
    Host::Routine InitRoutine();
    Host::Routine InitAssetBundle();
    Host::Routine InitUIRoutine();
    Host::Routine InitSounds();

    OstrelLib::Engine::LRoutine mRoutine;
};

}  // namespace Torka
