/*
 * Runs the settings screen: sound switches, language, account links, support and credits. Open
 * adds the layer and calls Init, which binds each button to a key of the data node. Handlers that
 * change a setting write it to its owner, such as the local data, the string table or the
 * platform, and then call UpdateStatus, which reads everything back and republishes it. The screen
 * therefore keeps no copy of the settings themselves.
 */
#include "Scripts/UI/SettingUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/DevCommand.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/DeleteAccount.h"
#include "Scripts/UI/DeviceLinkUI.h"
#include "Scripts/UI/IntroUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/SettingPopups.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Seconds before the input block shows its message while the game service signs in.
constexpr float kSignInMessageDelay = 4;

// The pointer belongs to the game data and is null while there is none, so callers fetch it again
// on each use and do not store it.
const CommonData* Common()
{
    const auto& data = GameData();
    return data != nullptr ? data->CommonData.get() : nullptr;
}

// Takes a pointer to the member instead of the URL, so the address is read at the moment of the
// press, from the game data held then. Without game data the press does nothing.
void OpenCommonURL(std::string CommonData::*field)
{
    if (const CommonData* common = Common())
        ClientSettings::OpenURL(common->*field);
}

// Toggles the local flag and saves at once; false without local data.
bool ToggleFlag(LocalBitFlags flag)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (local == nullptr)
        return false;
    LocalBitFlagsExt::Toggle(*local, flag);
    local->Save();
    return true;
}

// Without local data a flag counts as off, so NoBgm and NoSound then read as not muted.
bool LocalFlagOn(LocalBitFlags flag)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    return local != nullptr && LocalBitFlagsExt::IsOn(*local, flag);
}

// Saved at once, so the result is kept for the next start even if the game ends right after.
void SetLastPlatformLoginFailed(bool failed)
{
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        local->LastPlatformLoginFailed = failed;
        local->Save();
    }
}

}  // namespace

SettingUI::SettingUI() = default;
SettingUI::SettingUI(const SettingUI& other) : Cloneable(other) {}
SettingUI::~SettingUI() = default;

// The event is a function-local static: one for the whole program, created on first use. Listeners
// can subscribe without an open settings screen, and their subscriptions do not depend on any one
// instance.
OstrelLib::LEvent<>& SettingUI::OnChangedBGMFlag()
{
    static OstrelLib::LEvent<> changed;
    return changed;
}

OstrelLib::LEvent<>& SettingUI::OnChangedSoundFlag()
{
    static OstrelLib::LEvent<> changed;
    return changed;
}

SettingUI* SettingUI::Open(Nimbra::NimbraDatayard* dataParent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    SettingUI* screen = manager->AddLayer<SettingUI>();
    screen->Init(dataParent);
    return screen;
}

void SettingUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Host::Ref<SettingUI> self = this;
    // The helper refers to the local node and is used only inside Init. The stored function copies
    // just the Ref and the method pointer, so a press after the screen is destroyed does nothing.
    const auto bind = [&node, self](const char* key, void (SettingUI::*action)()) {
        node.Set(key, NimbraValue::Function([self, action] {
                     if (SettingUI* screen = self.Get())
                         (screen->*action)();
                 }));
    };
    bind("Close", &SettingUI::OnBackButton);
    bind("SelectBGM", &SettingUI::OnSelectBGM);
    bind("SelectSound", &SettingUI::OnSelectSound);
    bind("SelectLanguage", &SettingUI::OnSelectLanguage);
    bind("SelectCredit", &SettingUI::OnSelectCredit);
    // The three link actions capture nothing, since they need the game data and not the screen.
    node.Set("SelectTermOfService",
             NimbraValue::Function([] { OpenCommonURL(&CommonData::termOfServiceURL); }));
    node.Set("SelectPrivacyPolicy",
             NimbraValue::Function([] { OpenCommonURL(&CommonData::privacyPolicyURL); }));
    node.Set("SelectTranslationReport",
             NimbraValue::Function([] { OpenCommonURL(&CommonData::translationReportURL); }));
    bind("SelectPlatform", &SettingUI::OnSelectPlatform);
    bind("SettingClick", &SettingUI::OnSettingClick);
    bind("SelectDeviceLink", &SettingUI::OnSelectDeviceLink);
    bind("OnCustomerSupport", &SettingUI::OnCustomerSupport);
    bind("OnDeleteAccount", &SettingUI::OnDeleteAccount);
    UpdateStatus();
}

// Publishes the whole state each time, so any handler can call it without knowing which value has
// changed. Without a platform the type is None and the login flag is false.
void SettingUI::UpdateStatus()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const TorkaString* strings = String();
    node->Set("Language",
              ChangeLanguagePopupUI::LanguageName(strings != nullptr ? strings->LangCode() : std::string()));
    node->Set("NoBGM", LocalFlagOn(LocalBitFlags::NoBgm));
    node->Set("NoSound", LocalFlagOn(LocalBitFlags::NoSound));
    const std::shared_ptr<Platform>& platform = GetPlatform();
    node->Set("PlatformType", std::string(OstrelLib::LEnum<PlatformType>::ToString(
                                  platform != nullptr ? platform->Type() : PlatformType::None)));
    node->Set("PlatformLoggedIn", platform != nullptr && platform->IsLoggedIn());
    node->Set("BuildInfo", "Version: " + Version().FullName());
}

// Sends the hash of the language's table with the request and applies the values that come back.
void SettingUI::RefreshStringTable(const std::string& langCode)
{
    TorkaString* strings = String();
    ServerComm* comm = GetServerComm();
    if (strings == nullptr || comm == nullptr)
        return;
    C_StringTable request;
    request.LangHash = strings->GetLangHash(langCode);
    // The reply can arrive after the screen has closed, so the handler does not capture it and
    // looks up the string table afresh.
    comm->Send<S_StringTable>("StringTable", request, [](const S_StringTable& reply, const auto&) {
        if (TorkaString* table = String())
            table->ApplyChanges(&reply.Values);
    });
}

// The flag is a negative one: setting NoBgm turns the music off. The event is raised after the
// flag is toggled and saved, so listeners that read it see the new state. Without local data only
// the click sound plays.
void SettingUI::OnSelectBGM()
{
    PlayUISound1();
    if (!ToggleFlag(LocalBitFlags::NoBgm))
        return;
    UpdateStatus();
    OnChangedBGMFlag().Raise();
}

void SettingUI::OnSelectSound()
{
    PlayUISound1();
    if (!ToggleFlag(LocalBitFlags::NoSound))
        return;
    UpdateStatus();
    OnChangedSoundFlag().Raise();
}

void SettingUI::OnSelectLanguage()
{
    PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    // The pop-up outlives this call and could outlive the screen, hence the Ref in its callback.
    Host::Ref<SettingUI> self = this;
    manager->AddLayer<ChangeLanguagePopupUI>()->Init(mDatayard.Get(), [self](const std::string& code) {
        if (SettingUI* screen = self.Get())
            screen->OnSelectLanguageCode(code);
    });
}

// The string table must switch first, as the later steps read texts from it; if it refuses the
// code, nothing else happens. The screen and its listeners are updated before the server is asked,
// so they need not wait for the reply.
void SettingUI::OnSelectLanguageCode(const std::string& code)
{
    TorkaString* strings = String();
    if (strings == nullptr || !strings->ChangeLanguage(code))
        return;
    UpdateStatus();
    AccountEvents::FireLocalUpdate();
    RefreshStringTable(code);
}

void SettingUI::OnSelectCredit()
{
    PlayUISound1();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->AddLayer<CreditUI>()->Init(mDatayard.Get());
}

// Acts as a switch for the game service: signs out when signed in and signs in otherwise. Other
// platform types are ignored without a sound.
void SettingUI::OnSelectPlatform()
{
    const std::shared_ptr<Platform> platform = GetPlatform();
    if (platform == nullptr || platform->Type() != PlatformType::GameService)
        return;
    PlayUISound1();
    if (platform->IsLoggedIn()) {
        // Signing out always succeeds locally; the next login skips the game service.
        platform->Logout();
        // Signing out is recorded like a failed login, since this flag is what keeps the next
        // login from using the service again.
        SetLastPlatformLoginFailed(true);
        UpdateStatus();
        return;
    }
    LobbyFunc::BlockUI(kSignInMessageDelay);
    Host::Ref<SettingUI> self = this;
    // The callback is handed to the platform itself, so it holds only a weak pointer; a shared one
    // could make the platform keep itself alive.
    const std::weak_ptr<Platform> signingIn = platform;
    platform->Login([self, signingIn](bool ok) {
        // The block is lifted before anything can return, so a failed login or a closed screen
        // does not leave input blocked. The result is saved even if the screen is gone.
        LobbyFunc::UnblockUI();
        SetLastPlatformLoginFailed(!ok);
        if (SettingUI* screen = self.Get())
            screen->UpdateStatus();
        const std::shared_ptr<Platform> signedIn = signingIn.lock();
        if (!ok || signedIn == nullptr)
            return;
        // A platform id the account does not hold yet is bound by a new login.
        const std::string id = signedIn->UserInfo().Id;
        const std::shared_ptr<Account>& account = GetAccount();
        // A new login is started only for a valid id that the loaded account lacks. With an id
        // that is already bound, signing in ends here with just the refreshed status.
        if (!id.empty() && PlatformId::IsValid(id) && account != nullptr && !account->IsBoundPlatformId(id))
            if (TorkaSession* session = Session())
                session->StartLogin(false);
    });
}

void SettingUI::OnSettingClick()
{
    // Counts presses up to DevButtonPresses: if that were 5, four presses would only count, and
    // the fifth would open the code entry and start again from 0. Time between presses does not
    // matter.
    if (++mDevButtonClicked < DevButtonPresses)
        return;
    mDevButtonClicked = 0;
    DevCommand::ShowEnterCode();
}

void SettingUI::OnSelectDeviceLink()
{
    PlayUISound1();
    if (DeviceLinkUI* link = DeviceLinkUI::Open())
        link->Init(mDatayard.Get());
}

void SettingUI::OnCustomerSupport()
{
    PlayUISound1();
    ClientSettings::OpenURL(SupportMailURL());
}

void SettingUI::OnDeleteAccount()
{
    // Held in a member so that the object lives on after this method returns. Another press
    // replaces it with a new one.
    mDeleteAccount = std::make_shared<DeleteAccount>(mDatayard.Get());
    mDeleteAccount->Show();
}

// Without game data the address passed on is empty, and the helper still builds the URL from it.
std::string SettingUI::SupportMailURL()
{
    const CommonData* common = Common();
    return RetryConnect::SupportMailURL(common != nullptr ? common->serviceMailURL : std::string());
}

}  // namespace Torka
