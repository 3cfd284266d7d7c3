// `torka screen logo`: the boot as the logo screen runs it in the signed-in client's world, on a UI root
// of its own when the scene has none: the permanent layers, then the title screen faded in and the logo
// object gone.
#pragma once

#include "Scripts/Util/ScreenRunner.h"

#include <filesystem>

namespace Torka {

class LogoScreen : public SceneScreen
{
public:
    using SceneScreen::SceneScreen;

    // Makes the logo object; its boot starts with the next frame.
    void Open(ScreenRunner& runner) override;
    // "Layers": {NAME: {"depth", "active"}} of the boot's layers that are open (DevPanel, Hud, LobbyFunc,
    // Intro); "Booted": whether the boot has ended.
    boost::json::object Values() const override;

private:
};

}  // namespace Torka
