/*
 * Starts the name change flow over the lobby and keeps it in mChangeName, from which Values later
 * reads the input and the gem flags. A listener on outgoing requests, added in Open and removed in
 * the destructor, tells the runner about the rename request. The price pop-up and the confirm
 * dialog are not held here: Values looks each of them up when it is called.
 */
#include "Scripts/Util/ChangeNameScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Profile/ChangeName.h"

#include <boost/json.hpp>
#include <fmt/format.h>

#include <any>

namespace Torka {

ChangeNameScreen::~ChangeNameScreen()
{
    // Zero means that Open never got as far as adding the listener.
    if (mSendingToken != 0)
        ServerComm::OnSending().Remove(mSendingToken);
}

void ChangeNameScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby == nullptr || lobby->Datayard() == nullptr)
        throw ScreenError("change-name: the lobby did not open");
    const ScreenRunner* told = &runner;
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        // This form of any_cast gives null when the request is of another type, so other requests
        // drop out below without an exception.
        const auto* change = std::any_cast<const C_ChangeName*>(&request);
        if (path != "ChangeName" || change == nullptr || *change == nullptr)
            return;
        // The name goes through the JSON serializer, so a quote inside it is escaped: a"b is told
        // as "a\"b".
        told->Tell(fmt::format(R"(send {} {{"ChangeName":{},"UseGem":{}}})", path,
                               boost::json::serialize(boost::json::value((*change)->ChangeName)),
                               (*change)->UseGem ? "true" : "false"));
    });
    // Started only once the listener is in place, so that the flow cannot send its request untold.
    // One frame then runs with the flow started before Open returns.
    mChangeName = LobbyUtil::ShowChangeNamePopup({}, true, lobby->Datayard());
    runner.Frame();
}

boost::json::object ChangeNameScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    // The flow can exist without a name pop-up, as when the price is asked first; "ChangeName" is
    // then null although mChangeName is set.
    const PopupUI* popup = mChangeName != nullptr ? mChangeName->GetPopupUI() : nullptr;
    if (popup != nullptr && popup->Datayard() != nullptr && !popup->IsClosing()) {
        boost::json::object name = NodeValues(popup->Datayard());
        const Host::InputField* input = mChangeName->Input();
        name["Input"] = input != nullptr ? boost::json::value(input->Value()) : boost::json::value(nullptr);
        name["UseGem"] = mChangeName->UseGem();
        name["ConfirmGem"] = mChangeName->ConfirmGem();
        values["ChangeName"] = std::move(name);
    } else {
        values["ChangeName"] = nullptr;
    }
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const auto* price = manager != nullptr ? manager->GetLayer<ChangeName::ChangeNamePurchaseUI>() : nullptr;
    values["ChangeNamePurchase"] = price != nullptr && !price->IsClosing() && price->Datayard() != nullptr
                                       ? boost::json::value(NodeValues(price->Datayard()))
                                       : boost::json::value(nullptr);
    const auto& account = GetAccount();
    // Also false when there is no account.
    values["Renamed"] = account != nullptr && account->GetAccountFlag(AccountFlag::Renamed);
    const YesNoPopupUI* dialog = YesNoPopupUI::Top();
    values["Dialog"] =
        dialog != nullptr ? boost::json::value(dialog->Message()) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
