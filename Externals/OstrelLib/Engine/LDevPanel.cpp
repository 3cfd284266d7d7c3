#include "Externals/OstrelLib/Engine/LDevPanel.h"

namespace OstrelLib::Engine {

namespace {

struct PanelState
{
    std::vector<std::string> lines;
    bool buttonShown = false;
};

PanelState& State()
{
    static PanelState state;
    return state;
}

}  // namespace

void LDevPanel::Init(std::vector<Command> commands)
{
    mCommands = std::move(commands);
}

void LDevPanel::AddLog(const std::string& text)
{
    State().lines.push_back(text);
}
const std::vector<std::string>& LDevPanel::Lines()
{
    return State().lines;
}
void LDevPanel::ShowDevButton(bool show)
{
    State().buttonShown = show;
}
bool LDevPanel::DevButtonShown()
{
    return State().buttonShown;
}
void LDevPanel::Reset()
{
    State() = PanelState{};
}

}  // namespace OstrelLib::Engine
