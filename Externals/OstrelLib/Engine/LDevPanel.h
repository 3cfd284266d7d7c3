// The developer panel's log and its button. The panel's own screen comes with the developer tools; this
// keeps the lines it was given, in order.
#pragma once

#include <string>
#include <vector>

namespace OstrelLib::Engine {

class LDevPanel
{
public:
    LDevPanel() = delete;

    // Appends a line to the panel's log.
    static void AddLog(const std::string& text);
    static const std::vector<std::string>& Lines();
    static void ShowDevButton(bool show);
    static bool DevButtonShown();
    static void Reset();
};

}  // namespace OstrelLib::Engine
