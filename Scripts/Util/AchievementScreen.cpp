/*
 * Opens the achievement screen from the lobby's battle tab, tells the runner about each take sent
 * and each reward flight, and finds the take buttons for touch scripts. Open adds a listener for
 * outgoing requests and keeps its token, which the destructor uses to remove it. Target and Values
 * look the layer up on each call: Target throws when the screen is closed, while Values reports it
 * as null.
 */
#include "Scripts/Util/AchievementScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/AchievementUI.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <any>

namespace Torka {

AchievementScreen::~AchievementScreen()
{
    // The listener sits on a static event and holds the runner's bare address, so it must not stay
    // behind when this screen goes.
    ServerComm::OnSending().Remove(mSendingToken);
}

AchievementUI* AchievementScreen::Layer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<AchievementUI>() : nullptr;
}

void AchievementScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    // The base must be named here: this class's own Layer hides it and returns the achievement
    // screen, not the lobby.
    LobbyUI* lobby = LobbyScreen::Layer();
    if (lobby == nullptr || !lobby->ChangeTab(LobbyTab::Battle))
        throw ScreenError("achievement: the lobby has no battle tab");
    const BattleUI* tab = lobby->GetTab<BattleUI>();
    const Nimbra::NimbraCallable* button = tab != nullptr && tab->Datayard() != nullptr
                                               ? tab->Datayard()->Get("ShowAchievement").AsCallable()
                                               : nullptr;
    if (button == nullptr)
        throw ScreenError("achievement: the battle tab has no achievement button");
    const ScreenRunner* told = &runner;
    // Added before the button is pressed, so that a request sent while the screen opens is told
    // too.
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        // The any holds a pointer to the request, so the cast gives a pointer to that pointer. It
        // is null when another type is held, and the inner pointer is tested as well before use.
        const auto* take = std::any_cast<const C_Achieve*>(&request);
        if (path != "Achieve" || take == nullptr || *take == nullptr)
            return;
        told->Tell(fmt::format(R"(send {} {{"AchievementId":{},"Step":{}}})", path, (*take)->AchievementId,
                               (*take)->Step));
    });
    std::vector<Nimbra::NimbraValue> none;
    button->Invoke(none);
    if (Layer() == nullptr)
        throw ScreenError("achievement: the achievement screen did not open");
}

void AchievementScreen::AfterFrame()
{
    LobbyScreen::AfterFrame();
    TellFlights();
}

std::optional<Host::Vector3> AchievementScreen::Target(const std::string& kind, const std::string& rest)
{
    if (kind != "achievement")
        return LobbyScreen::Target(kind, rest);
    const std::string target = kind + ":" + rest;
    const AchievementUI* layer = Layer();
    if (layer == nullptr)
        throw ScreenError("target \"" + target + "\": the achievement screen is not open");
    const std::optional<int32_t> id = OstrelLib::LNumberParse::ParseInt<int32_t>(rest);
    // Text that is no number and a number without an item end in the same error: "achievement:abc"
    // gives no id, hence no item.
    Nimbra::NimbraDatayard* item = id ? layer->Item(*id) : nullptr;
    if (item == nullptr)
        throw ScreenError("target \"" + target + "\": no achievement item of that id");
    Host::SceneObject* button =
        Nimbra::NimbraTagFindExt::FindNimbraTag(item->Owner(), AchievementUI::RewardAnchorTag);
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Host::Camera* ui = manager != nullptr ? manager->UICamera() : nullptr;
    if (button == nullptr || ui == nullptr || mRunner == nullptr)
        throw ScreenError("target \"" + target + "\": not on screen");
    // A hidden button still has a position, so without this test a script would touch a spot where
    // no button shows.
    if (!button->ActiveInHierarchy())
        throw ScreenError("target \"" + target + "\": no reward waits (the button is hidden)");
    // The size is set before the projection, so that the point comes out in pixels of the runner's
    // frame.
    ui->SetPixelSize(mRunner->Width(), mRunner->Height());
    Host::Vector3 point = ui->WorldToScreenPoint(button->GetTransform().Position());
    // The depth is dropped; what is returned is a flat position on the screen.
    point.z = 0;
    return point;
}

boost::json::object AchievementScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const AchievementUI* layer = Layer();
    // Both arms are wrapped as json::value because an object and a null pointer share no common
    // type in a conditional.
    values["Achievement"] = layer != nullptr && layer->Datayard() != nullptr
                                ? boost::json::value(NodeValues(layer->Datayard()))
                                : boost::json::value(nullptr);
    // Stays an empty object, not null, when the screen is closed.
    boost::json::object items;
    if (layer != nullptr)
        for (const int32_t id : layer->ItemIds())
            items[std::to_string(id)] = NodeValues(layer->Item(id));
    values["Achievements"] = std::move(items);
    return values;
}

}  // namespace Torka
