/*
 * Opens the lobby with the developer panel's grid over it and presses panel items by their label.
 * Do tries the text as a label and then as a member name; each try starts on the page shown and
 * goes on to other pages by moving a scroll bar. Open also gives DevCommand a watcher that tells
 * the runner a line for each exchange. That watcher is static state holding a reference to the
 * runner, so the destructor must take it away again.
 */
#include "Scripts/Util/DevPanelScreen.h"

#include "Externals/OstrelLib/Engine/LDevPanel.h"
#include "Externals/OstrelLib/Engine/LDevPanelLayout.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/Torka.h"

#include <boost/json.hpp>

#include <algorithm>

namespace Torka {

namespace {

using OstrelLib::Engine::LDevPanel;

// The grid label of the member named `name`; none when no listed member has that name.
std::optional<std::string> DevMemberLabel(const std::string& name)
{
    // A member without an Attribute has no label to press and is passed over even when its name
    // matches.
    for (const auto& member : DevCommand::DevMembers())
        if (member.MemberName == name && member.Attribute)
            return member.Attribute->Name;
    return std::nullopt;
}

// Turns the layout's scroll bar to each of its pages in turn until `label` is pressed there.
bool DevPressOnPages(const OstrelLib::Engine::PanelLayout* layout, const std::string& label)
{
    Host::ScrollBar* bar = layout != nullptr ? layout->GetScrollBar() : nullptr;
    const int32_t pages = layout != nullptr ? layout->PageCount() : 0;
    // With fewer than two pages there is nothing to turn to, and the caller has already tried the
    // page shown. The test also keeps the division by pages - 1 below from dividing by zero.
    if (bar == nullptr || pages < 2)
        return false;
    for (int32_t page = 0; page < pages; ++page) {
        // Spreads the pages evenly over 0 to 1: three pages give 0, 0.5 and 1. The casts matter,
        // as integer division would give 0 for all but the last. The bar stays where the label was
        // found, or on the last page when it was not.
        bar->SetValue(static_cast<float>(page) / static_cast<float>(pages - 1));
        if (LDevPanel::Press(label))
            return true;
    }
    return false;
}

}  // namespace

bool DevPanelScreen::PressOnAnyPage(const std::string& label)
{
    // Tried before any bar is moved, so an item already in view is pressed without changing the
    // page.
    if (LDevPanel::Press(label))
        return true;
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const LDevPanel* panel = manager != nullptr ? manager->GetLayer<LDevPanel>() : nullptr;
    if (panel == nullptr)
        return false;
    const auto* popup = panel->PopupPanel();
    // While a popup is visible only its pages are turned; the grid's bar is left alone and a label
    // on another grid page is not found.
    if (popup != nullptr && popup->IsVisible())
        return DevPressOnPages(popup, label);
    return DevPressOnPages(panel->CommandPanel(), label);
}

DevPanelScreen::~DevPanelScreen()
{
    // The watcher captured the runner by reference, and DevCommand would otherwise go on calling
    // it after this screen is gone.
    DevCommand::SetWatcher({});
}

std::string DevPanelScreen::ExchangeLine(const C_Dev& request, const S_Dev* answer,
                                         std::optional<int32_t> error)
{
    // Keys in sorted order, as the dump writes them.
    boost::json::object sent;
    sent["Command"] = request.Command;
    sent["IntArg"] = request.IntArg;
    // A missing StrArg is written as null, which keeps it apart from an empty string.
    sent["StrArg"] = request.StrArg ? boost::json::value(*request.StrArg) : boost::json::value(nullptr);
    std::string line = "Dev " + boost::json::serialize(sent) + " -> ";
    // A null answer marks a failed exchange: code 7 ends the line with "-> error 7", and a failure
    // without a code is written as 0.
    if (answer == nullptr)
        return line + "error " + std::to_string(error.value_or(0));
    boost::json::object got;
    got["Result"] = answer->Result;
    got["TotalGold"] = answer->Account != nullptr ? boost::json::value(answer->Account->TotalGold)
                                                  : boost::json::value(nullptr);
    return line + boost::json::serialize(got);
}

void DevPanelScreen::Open(ScreenRunner& runner)
{
    mRunner = &runner;
    // What the login decided about the toggle button, before the panel's own start hides it.
    const bool developer = LDevPanel::IsDevButtonVisible();
    LobbyScreen::Open(runner);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        throw ScreenError("dev-panel: the scene has no layer manager");
    // A panel that already exists is kept, so there is never a second one from here. Init comes
    // only after the layer has been added.
    if (manager->GetLayer<LDevPanel>() == nullptr) {
        manager->AddLayer<LDevPanel>(1000, "DevPanel");
        LDevPanel::Init<DevCommand>();
    }
    // Puts back the state read before the lobby's start-up.
    LDevPanel::ShowDevButton(developer);
    LDevPanel::SetPanelVisible(true, false);
    DevCommand::SetWatcher(
        [&runner](const C_Dev& request, const S_Dev* answer, std::optional<int32_t> error) {
            runner.Tell(ExchangeLine(request, answer, error));
        });
}

bool DevPanelScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    // Joins again what was split at "=": action "A" with argument "B" looks for "A=B", so labels
    // holding that sign can be pressed.
    const std::string label = arg ? action + "=" + *arg : action;
    const std::optional<std::string> member = DevMemberLabel(label);
    // The text as a label wins over the member of that name, whose label is tried only when the
    // first search fails on every page it turns to.
    if (!PressOnAnyPage(label) && !(member && PressOnAnyPage(*member))) {
        std::string shown;
        for (const std::string& each : LDevPanel::VisibleLabels())
            shown += (shown.empty() ? "" : ", ") + ("\"" + each + "\"");
        throw ScreenError("--do " + label + ": the developer panel shows no item of that label (it shows " +
                          (shown.empty() ? std::string("none") : shown) + ")");
    }
    // A request in transfer holds the runner's clock: a few frames take its answer in.
    if (mRunner != nullptr)
        mRunner->RunUntil(mRunner->Time() + 0.2);
    return true;
}

boost::json::object DevPanelScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    values["DevButton"] = LDevPanel::IsDevButtonVisible();
    boost::json::array labels;
    for (const std::string& label : LDevPanel::VisibleLabels())
        labels.emplace_back(label);
    values["DevLabels"] = std::move(labels);
    return values;
}

}  // namespace Torka
