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
}

namespace Torka {

class LogoUI : public Host::Cloneable<LogoUI>
{
public:
    // The sound clip played once at the start (empty: none) and the pulse played with it (none: none).
    std::string LogoSound;
    Host::Ref<OstrelLib::Engine::LTickScaler> TickScaler;

    // Makes the logo object "Logo" with this component in `scene` (of a started client: Torka::Init has
    // run); its start routine begins with the next frame.
    static LogoUI& Create(Host::Scene& scene);
    // Whether the boot of this process has reached the title screen's fade-in and ended.
    static bool Booted();

protected:
    void OnCreate() override;

private:
    Host::Routine StartRoutine();
    Host::Routine InitRoutine();

    OstrelLib::Engine::LRoutine mRoutine;
};

}  // namespace Torka
