/*
 * Opens the device link and account deletion screens on top of the lobby for scripted runs and
 * reports their state as JSON. Each Open lets LobbyScreen open the lobby first, adds its own layer
 * or pop-up, and runs one frame; a part that did not open ends in a ScreenError. Values extends
 * the lobby's values with a section for the screen and the top dialog's message, and writes null
 * for whatever is closed.
 */
#include "Scripts/Util/AccountScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/DeleteAccount.h"
#include "Scripts/UI/DeviceLinkUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/Util/HeadlessClient.h"

namespace Torka {

namespace {

// Null means that no dialog is up, which a reader can tell from a dialog with an empty message.
boost::json::value DialogMessage()
{
    const YesNoPopupUI* dialog = YesNoPopupUI::Top();
    return dialog != nullptr ? boost::json::value(dialog->Message()) : boost::json::value(nullptr);
}

// Null stands for a missing field, an empty string for a field with nothing in it.
boost::json::value InputText(const Host::InputField* input)
{
    return input != nullptr ? boost::json::value(input->Value()) : boost::json::value(nullptr);
}

}  // namespace

// ---- device-link

void DeviceLinkScreen::Open(ScreenRunner& runner)
{
    // Has to come first, because the layer is bound to the lobby's node below.
    LobbyScreen::Open(runner);
    const LobbyUI* lobby = Layer();
    DeviceLinkUI* layer = DeviceLinkUI::Open();
    if (lobby == nullptr || layer == nullptr)
        throw ScreenError("device-link: the lobby or the device link screen did not open");
    layer->Init(lobby->Datayard());
    // One frame: the bindings show the screen's own buttons before a first action presses one.
    runner.Frame();
}

// Looked up on each call instead of kept, so a layer that an action has closed reads as null.
DeviceLinkUI* DeviceLinkScreen::LinkLayer() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<DeviceLinkUI>() : nullptr;
}

bool DeviceLinkScreen::Do(const std::string& action, const std::optional<std::string>& arg)
{
    // Other actions are left to the lobby screen, so its whole set works here too.
    if (action != "signed-in")
        return LobbyScreen::Do(action, arg);
    if (!arg || arg->empty())
        throw ScreenError("--do signed-in: give signed-in=ID, the game service's player id");
    const std::shared_ptr<Platform>& platform = GetPlatform();
    if (platform == nullptr)
        throw ScreenError("--do signed-in: the client has no platform layer");
    PlatformUserInfo user;
    user.Id = PlatformId::Google(*arg);
    // The answer has to be in place before Login starts, since the sign-in is settled from it.
    GameServicePlatform::SetSignInAnswer(user);
    platform->Login([](bool) {});
    // The sign-in answers on later frames, through the main-thread queue: the next action sees it done.
    for (int frame = 0; frame < 60 && HeadlessClient::PlatformBusy(); ++frame)
        Host::World::Current().Frame(1.0f / 60);
    // The wait ends once the platform is idle, or after 60 frames, one second of game time; true
    // says that the action was handled.
    return true;
}

boost::json::object DeviceLinkScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const DeviceLinkUI* layer = LinkLayer();
    if (layer != nullptr && layer->Datayard() != nullptr) {
        boost::json::object link = NodeValues(layer->Datayard());
        // The typed code is read from the input field itself and added to the node's values.
        link["Input"] = InputText(layer->CodeInput());
        values["DeviceLink"] = std::move(link);
    } else {
        values["DeviceLink"] = nullptr;
    }
    values["Dialog"] = DialogMessage();
    return values;
}

// ---- delete-account

DeleteAccountScreen::DeleteAccountScreen(const ScreenArgs& args) : LobbyScreen(args), mSeed(args.Seed) {}

DeleteAccountScreen::~DeleteAccountScreen() = default;

void DeleteAccountScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    const LobbyUI* lobby = Layer();
    if (lobby == nullptr || lobby->Datayard() == nullptr)
        throw ScreenError("delete-account: the lobby did not open");
    // Without a given seed 1 is used, so runs repeat by default. Going through int64_t keeps the
    // sign bits of a negative seed: -1 becomes the largest uint64_t.
    const auto seed = static_cast<uint64_t>(static_cast<int64_t>(mSeed.value_or(1)));
    // Seeded before Show, so that whatever the pop-up draws from LRandom is the same for the same
    // seed.
    OstrelLib::LRandom::Seed(seed, seed);
    // Kept in a member because Values reads the pop-up, the input and the verified state through
    // it.
    mDeleteAccount = std::make_shared<DeleteAccount>(lobby->Datayard());
    mDeleteAccount->Show();
    if (mDeleteAccount->Popup() == nullptr)
        throw ScreenError("delete-account: the deletion pop-up did not open");
    runner.Frame();
}

boost::json::object DeleteAccountScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    // Asked again each time, as the pop-up can be gone while mDeleteAccount still exists.
    const PopupUI* popup = mDeleteAccount != nullptr ? mDeleteAccount->Popup() : nullptr;
    if (popup != nullptr && popup->Datayard() != nullptr) {
        boost::json::object deletion = NodeValues(popup->Datayard());
        deletion["Input"] = InputText(mDeleteAccount->Input());
        deletion["Verified"] = mDeleteAccount->Verified();
        values["DeleteAccount"] = std::move(deletion);
    } else {
        values["DeleteAccount"] = nullptr;
    }
    values["Dialog"] = DialogMessage();
    return values;
}

}  // namespace Torka
