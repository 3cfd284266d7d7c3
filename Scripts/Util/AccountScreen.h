// `torka screen device-link` and `delete-account`: the lobby with the device link screen or the account
// deletion pop-up opened over it, as the settings screen opens them.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

class DeleteAccount;
class DeviceLinkUI;

// The device link screen over the lobby; the dump's "DeviceLink" holds the screen's values and the code
// typed ("Input"), "Dialog" the open confirm dialog's message (null when none).
class DeviceLinkScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    void Open(ScreenRunner& runner) override;
    // "signed-in=ID": the device's game service signs in as the player ID (the sign-in gate then lets
    // the buttons through); the lobby's actions otherwise.
    bool Do(const std::string& action, const std::optional<std::string>& arg) override;
    boost::json::object Values() const override;

private:
    DeviceLinkUI* LinkLayer() const;
};

// The account deletion pop-up over the lobby, its number drawn from the shared generator seeded with
// --seed (1 when not given); the dump's "DeleteAccount" holds the pop-up's values, the digits typed
// ("Input") and "Verified", "Dialog" the open confirm dialog's message (null when none).
class DeleteAccountScreen : public LobbyScreen
{
public:
    explicit DeleteAccountScreen(const ScreenArgs& args);
    ~DeleteAccountScreen() override;
    void Open(ScreenRunner& runner) override;
    boost::json::object Values() const override;

private:
    std::optional<int32_t> mSeed;
    std::shared_ptr<DeleteAccount> mDeleteAccount;
};

}  // namespace Torka
