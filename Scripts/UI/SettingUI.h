// The settings screen, opened from the lobby's settings button: the device-local options (music and
// sound off, the display language), the credits, the terms, privacy and translation-report pages, the
// game-service sign-in, device linking, the support mail, account deletion and the build number. Every
// change is saved at once; the screen keeps no state of its own besides the press counter of its title.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class DeleteAccount;

class SettingUI : public Host::Cloneable<SettingUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(SettingUI)

    // Presses on "SettingClick" that open the developer code entry.
    static constexpr int32_t DevButtonPresses = 5;

    SettingUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    SettingUI(const SettingUI& other);
    ~SettingUI() override;

    // Raised after the music flag changed (the lobby starts or stops its music) and after the sound flag
    // changed.
    static OstrelLib::LEvent<>& OnChangedBGMFlag();
    static OstrelLib::LEvent<>& OnChangedSoundFlag();

    // Opens the layer on the normal stack and initialises it under dataParent; none without a layer
    // manager.
    static SettingUI* Open(Nimbra::NimbraDatayard* dataParent);

    // Installs the node under dataParent (the binding root when none), binds the screen's actions and
    // publishes the status keys.
    void Init(Nimbra::NimbraDatayard* dataParent);
    // Publishes "Language", "NoBGM", "NoSound", "PlatformType", "PlatformLoggedIn" and "BuildInfo".
    void UpdateStatus();
    // Sends "StringTable" with the stored hash of the language's table; the answer's texts are merged
    // into the string tables. Failures are silent: the language stays switched with the tables held.
    void RefreshStringTable(const std::string& langCode);

    // The actions of the binding keys.
    void OnSelectBGM();
    void OnSelectSound();
    void OnSelectLanguage();
    void OnSelectCredit();
    // Game-service sign-in or sign-out; nothing at all off the game-service platform.
    void OnSelectPlatform();
    // Counts the press; every fifth resets the count and opens the developer code entry.
    void OnSettingClick();
    void OnSelectDeviceLink();
    void OnCustomerSupport();
    void OnDeleteAccount();
    // The language popup's choice: the language is switched; only a real change re-publishes, raises the
    // local account update and fetches the language's texts.
    void OnSelectLanguageCode(const std::string& code);

    // "mailto:" + the server's support address + the subject and the body with the account, the version
    // and the device, URI-escaped.
    static std::string SupportMailURL();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t DevButtonClicked() const { return mDevButtonClicked; }
    const std::shared_ptr<DeleteAccount>& AccountDeletion() const { return mDeleteAccount; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    int32_t mDevButtonClicked = 0;
    // Alive while its pop-up may answer; replaced by the next deletion or dropped with the screen.
    std::shared_ptr<DeleteAccount> mDeleteAccount;
};

}  // namespace Torka
