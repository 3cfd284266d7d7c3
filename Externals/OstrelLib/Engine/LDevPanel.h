// The developer panel: a layer on the other-layers list (the boot opens it at depth 1000 as "DevPanel")
// holding the developer commands it was given, and the process-wide log and developer button it shows.
// The log keeps the lines it was given, in order, whether or not the layer is open.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace OstrelLib::Engine {

class LDevPanel : public Host::Cloneable<LDevPanel, LUILayerBase>
{
public:
    L_UI_LAYER(LDevPanel)

    // One switch of the panel: its name, its current value and how to set it.
    struct Command
    {
        std::string Name;
        std::function<bool()> IsOn;
        std::function<void(bool)> Set;
    };

    // Builds the panel's command list (replacing the one before).
    void Init(std::vector<Command> commands);
    const std::vector<Command>& Commands() const { return mCommands; }

    // Appends a line to the panel's log.
    static void AddLog(const std::string& text);
    static const std::vector<std::string>& Lines();
    static void ShowDevButton(bool show);
    static bool DevButtonShown();
    static void Reset();

private:
    std::vector<Command> mCommands;
};

}  // namespace OstrelLib::Engine
