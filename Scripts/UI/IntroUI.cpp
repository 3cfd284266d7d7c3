/*
 * Takes the player from the title screen into the lobby. IntroUI::Show resets the session's login
 * and adds the layer, whose LoadingRoutine then works through its steps in order: login request,
 * preloading, lobby creation, ad consent, terms and commander choice. The login answer comes in by
 * callback and meets the routine through mLogin and mLoginPkt. Login errors mostly stop the
 * routine and open a dialog that either exits the game or starts a new intro; RetryConnect is the
 * popup for errors without a dialog of their own.
 */
#include "Scripts/UI/IntroUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LFloatLerp.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Platform/NativeDialog.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/ServerLogin.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/SelectFactionUI.h"
#include "Scripts/UI/TipUI.h"

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The lowest tutorial step that PickFaction treats as a tutorial in progress.
constexpr int32_t kTutorialUnderWay = 102;
constexpr int32_t kPacketErrorServerMaintenance = -994;

// The text of id, or the fallback when the lookup yields nothing.
std::string TextOr(std::string_view id, std::string_view fallback)
{
    std::string text = TextOrEmpty(id);
    return text.empty() ? std::string(fallback) : text;
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void SaveLocalData()
{
    if (const auto& local = GetLocalData())
        local->Save();
}

// Without an account the answer is true, so that CommanderRoutine has nothing to wait for. With
// one, the category must be set and the account must hold commander data for it.
bool CategoryValid()
{
    const auto& account = GetAccount();
    if (!account)
        return true;
    const std::string category = AccountExt::GetCmdrCategory(*account);
    return !category.empty() && account->GetCmdrData(category) != nullptr;
}

void SelectFirstCategory(Faction faction)
{
    const auto& account = GetAccount();
    if (!account)
        return;
    // A faction without a first category leaves the account's choice unchanged.
    if (const auto first = BattleUtil::FirstCategory(faction))
        AccountExt::SetCmdrCategory(*account, first->category);
}

}  // namespace

// ---- RetryConnect

RetryConnect::RetryConnect(Nimbra::NimbraDatayard* parentDatayard, IntroUI* intro)
    : mParentDatayard(parentDatayard), mIntroUI(intro)
{
}

// Needs an object already owned by a shared pointer, because of shared_from_this below. Without a
// layer manager or its normal layer no popup opens.
void RetryConnect::Show()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return;
    // 1.
    if (PopupUI* open = manager->GetLayer<PopupUI>())
        open->Close(true);
    // 2.
    PopupUI* popup = manager->AddLayer<PopupUI>(IntroUI::PopupUIDepth, "Popup");
    mPopupUI = popup;
    Nimbra::NimbraDatayard* node = popup->Init("RetryConnect", mParentDatayard.Get());
    if (node == nullptr)
        return;
    // The retry handler captures this pointer and so keeps the object alive while the popup is
    // bound to it; OnLoginError drops its own pointer as soon as Show returns.
    const std::shared_ptr<RetryConnect> self = shared_from_this();
    // 3.
    node->Set("OnRetry", NimbraValue::Function([self] {
                  // The old intro and the popup are closed before IntroUI::Show opens a new intro,
                  // which logs in from the beginning.
                  if (IntroUI* intro = self->mIntroUI.Get())
                      intro->Close(true);
                  if (PopupUI* open = self->mPopupUI.Get())
                      open->Close(true);
                  if (OstrelLib::Engine::LUILayerManager* layers = UIManager())
                      layers->PlayUISound1();
                  IntroUI::Show();
              }));
    // 4.
    node->Set("OnExit", NimbraValue::Function([] { ExitGame(); }));
    // 5.
    node->Set("OnCustomerSupport", NimbraValue::Function([] {
                  if (OstrelLib::Engine::LUILayerManager* layers = UIManager())
                      layers->PlayUISound1();
                  ClientSettings::OpenURL(SupportMailURL());
              }));
}

// Percent-encodes every byte except letters, digits and - . _ ~ so the text can stand in a URL
// query. A space becomes %20 and a line break %0D%0A; a multi-byte UTF-8 character is encoded byte
// by byte.
std::string RetryConnect::EscapeURL(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The longest possible result, with each byte turned into three characters.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Unsigned, because the shift below indexes kHex: a negative char from a byte of 0x80 or
        // more would index outside it.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
            u == '.' || u == '_' || u == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            // The high half comes first: 0x0D gives 0 and then D.
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0F]);
        }
    }
    return out;
}

std::string RetryConnect::SupportMailURL()
{
    return SupportMailURL(ClientSettings::Current().SupportMailAddress);
}

// Builds a mailto link with a prepared subject and body. The login may not have succeeded when
// this is called, so a missing account just leaves the id and name empty.
std::string RetryConnect::SupportMailURL(std::string_view address)
{
    const auto& account = GetAccount();
    const std::string accountId = account ? account->Id : std::string();
    const std::string userName = account ? account->UserName : std::string();
    const std::string crlf = "\r\n";
    std::string body;
    // Two empty lines at the top leave the player room to write above the separator and the device
    // details.
    body += crlf;
    body += crlf;
    body += std::string(39, '=') + crlf;
    body += TextOrEmpty("System.ServiceMail.DotLine") + crlf;
    body += "Account ID : " + accountId + crlf;
    body += "Name : " + userName + crlf;
    body += "Game Version : " + Version().FullName() + crlf;
    body += "Device : " + Host::Device::DeviceModel() + crlf;
    body += "OS : " + Host::Device::OperatingSystem() + crlf;
    // Only the subject and body are escaped; the address goes in as given. Unescaped, a & or line
    // break in a text would cut the body short or break the link.
    return "mailto:" + std::string(address) +
           "?subject=" + EscapeURL(TextOrEmpty("System.ServiceMail.Title")) + "&body=" + EscapeURL(body);
}

// ---- IntroUI

IntroUI* IntroUI::Show(bool confirmOverride)
{
    // The session is marked as logged out before anything else, even when no layer can be opened
    // and the result is null.
    if (TorkaSession* session = Session())
        session->SetLogin(false, nullptr);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    IntroUI* intro = manager->AddLayer<IntroUI>(IntroDepth, "Intro");
    // The option has to be in place before LoadingRoutine reaches StartLogin, which it does only
    // after its first yield.
    intro->SetLoginOption(confirmOverride);
    return intro;
}

// Closes the faction selection together with the intro that opened it; with no intro open nothing
// is touched.
void IntroUI::Clear()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    IntroUI* intro = manager->GetLayer<IntroUI>();
    if (intro == nullptr)
        return;
    if (SelectFactionUI* faction = manager->GetLayer<SelectFactionUI>())
        faction->Close(true);
    intro->Close(true);
}

void IntroUI::AdjustResolutionAnchor()
{
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

float IntroUI::LoadingPercent() const
{
    return mGaugeLerp ? mGaugeLerp->Value() : 0.0f;
}

// Chooses a faction without asking the player. The first one in map order with a tutorial under
// way wins; failing that, the highest level among those at step 0. With A at step 0 level 3, B at
// step 0 level 5 and C at step 50, the result is B, since C fits neither pass. Faction::none tells
// the caller to ask.
Faction IntroUI::PickFaction(const Account& account)
{
    for (const auto& [faction, part] : account.Factions)
        if (part && part->TutorialPhaseStep >= kTutorialUnderWay)
            return faction;
    Faction best = Faction::none;
    int32_t bestLevel = 0;
    for (const auto& [faction, part] : account.Factions) {
        // The strict comparison keeps the earlier faction on a tie, and starting from 0 rules out
        // a faction of level 0.
        if (part && part->TutorialPhaseStep == 0 && part->FactionLevel.Level > bestLevel) {
            best = faction;
            bestLevel = part->FactionLevel.Level;
        }
    }
    return best;
}

void IntroUI::OnCreate()
{
    // Init comes first because the routine's GaugeTo uses the gauge without a null check.
    Init();
    mLoadingRoutine.Start(this, LoadingRoutine());
}

void IntroUI::Init()
{
    // The gauge publishes every change; it exists without a binding root too (headless).
    mGaugeLerp = std::make_shared<OstrelLib::LFloatLerp>([this](float value) {
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            node->Set("LoadingPercent", value);
    });
    if (Nimbra::NimbraDatayard* root = NimbraRoot()) {
        Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), root);
        mDatayard = &node;
        // Published by hand, as the gauge has not changed yet and so has reported nothing.
        node.Set("LoadingPercent", 0.0f);
    }
    TipUI::FindAndSetShow(*this, true);
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
    if (LobbyUtil::IsDiffrentFromSafeArea() != LobbyUtil::ENotchType::None)
        Host::DeviceScreen::ShowStatusBar(2);
}

void IntroUI::OnUpdate()
{
    if (mGaugeLerp)
        mGaugeLerp->Tick(GetWorld().DeltaTime());
}

void IntroUI::GaugeTo(float end, float duration)
{
    // Keeps each requested target in order, next to the move itself.
    mGaugeEnds.push_back(end);
    mGaugeLerp->LerpTo(end, duration);
}

// Runs the loading steps one after another, with mLoadingState holding the step under way and 9
// once all are done. It handles no login error itself: a failed login leaves it waiting at step 3
// until OnLoginError stops it or closes the intro.
Host::Routine IntroUI::LoadingRoutine()
{
    // 0.
    mLoadingState = 0;
    LobbyUtil::PlayUISound("mainTitle", "UI_MainTitle");
    co_yield nullptr;
    // 1.
    mLoadingState = 1;
    {
        // The answer can arrive after the intro has been closed, so the callbacks go through a Ref
        // and drop it in that case.
        Host::Ref<IntroUI> self(this);
        ServerLogin::StartLogin(
            [self](const S_Login& pkt) {
                if (IntroUI* intro = self.Get())
                    intro->OnLoginSuccess(pkt);
            },
            [self](int32_t error, const std::any& userData) {
                if (IntroUI* intro = self.Get())
                    intro->OnLoginError(error, userData);
            },
            mConfirmOverride);
    }
    co_yield nullptr;
    // 2.
    mLoadingState = 2;
    GaugeTo(0.5f, 2.0f);
    // Preloading runs while the login request is still open, so the two waits overlap instead of
    // adding up.
    co_yield OstrelLib::Engine::LUILayerManager::PreloadLayerTemplates(LobbyUI::GetPreloadResources(), 2);
    // 3.
    mLoadingState = 3;
    // mLogin is a lasting flag, so an answer that came during the preload lets this pass without
    // waiting.
    co_yield Host::Wait::Until([this] { return mLogin; });
    // 4.
    mLoadingState = 4;
    // A lobby that already exists is kept, and the gauge goes straight on to full.
    if (Lobby() == nullptr) {
        GaugeTo(0.8f, 1.0f);
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        LobbyUI* lobby =
            manager != nullptr && manager->NormalTm() != nullptr ? manager->AddLayer<LobbyUI>() : nullptr;
        if (lobby != nullptr) {
            // The layer manager owns the lobby; the slot only points at it.
            SetLobby(std::shared_ptr<ILobbyUI>(std::shared_ptr<void>{}, lobby));
            // The lobby must be fully initialised before the steps go on, as AfterLogin is called
            // on it at the end.
            co_yield lobby->InitAsync();
        }
    }
    GaugeTo(1.0f, 0.5f);
    // As long as the gauge's last move, so the bar has time to fill before the consent step.
    co_yield Host::Wait::Seconds(0.5f);
    // 5.
    mLoadingState = 5;
    co_yield AdConsentRoutine();
    // 6.
    mLoadingState = 6;
    co_yield TermsRoutine();
    // 7.
    mLoadingState = 7;
    co_yield CommanderRoutine();
    // 8.
    mLoadingState = 8;
    Close(false);
    // Lobby() returns the interface, while AfterLogin is called on the concrete LobbyUI, hence the
    // cast and its null check.
    if (auto* lobby = dynamic_cast<LobbyUI*>(Lobby()); lobby != nullptr && mLoginPkt)
        lobby->AfterLogin(*mLoginPkt);
    mLoadingState = 9;
}

// Asks for ad consent at most once per intro. mConsentInfoCheck is both the mark that it is
// settled and the condition the routine waits on.
Host::Routine IntroUI::AdConsentRoutine()
{
    if (mConsentInfoCheck)
        co_return;
    Host::Ref<IntroUI> self(this);
    // Captured by value in both callbacks, because the inner one runs after the outer one has
    // returned.
    const auto done = [self] {
        if (IntroUI* intro = self.Get())
            intro->mConsentInfoCheck = true;
    };
    // 1.
    Host::AdConsent::SetDefaultRequestConfiguration();
    // 2. and 3.
    Host::AdConsent::RequestConsentInfoUpdate(false, [done](const std::string& error) {
        // A failed update counts as settled, and so does an error from the form below, so trouble
        // with consent does not hold up the loading.
        if (!error.empty()) {
            done();
            return;
        }
        Host::AdConsent::LoadAndShowConsentFormIfRequired([done](const std::string&) { done(); });
    });
    // 4.
    co_yield Host::Wait::Until([this] { return mConsentInfoCheck; });
}

// Returns only once the terms are agreed to. An agreement recorded on the account or on this
// device is enough, and is then saved on the device so that later starts find it locally.
Host::Routine IntroUI::TermsRoutine()
{
    const auto& local = GetLocalData();
    const auto& account = GetAccount();
    // 1.
    if ((account && account->GetAccountFlag(AccountFlag::TermsAgreed)) || (local && local->TermsAgreed)) {
        if (local)
            local->TermsAgreed = true;
        SaveLocalData();
        co_return;
    }
    while (true) {
        // 2. The answer lives apart from the routine: a stopped routine's frame is gone.
        struct Answer
        {
            bool closed = false;
            bool positive = false;
        };
        // Made anew in each round, so an earlier refusal does not carry over into the next dialog.
        const auto answer = std::make_shared<Answer>();
        NativeDialog dialog(TextOrEmpty("Game.PrivacyPolicy.Title"),
                            TextOrEmpty("Game.PrivacyPolicy.Content"), TextOrEmpty("System.Button.Confirm"),
                            TextOrEmpty("System.Setting.TermsOfService"));
        // The two middle callbacks record nothing, so a dialog closed without the first answer
        // counts as not agreed. The routine wakes on closed and reads positive only then.
        dialog.Show([answer] { answer->positive = true; }, [] {}, [] {}, [answer] { answer->closed = true; });
        // The frame holds the answer; this compiler's coroutines release a yield's temporary shared capture
        // once too often.
        co_yield Host::Wait::Until([closed = &answer->closed] { return *closed; });
        // 3.
        if (answer->positive) {
            if (const auto& data = GetLocalData())
                data->TermsAgreed = true;
            SaveLocalData();
            co_return;
        }
        // 4.
        const auto& gameData = GameData();
        // Without agreement the terms page is opened, if the game data has its address, and a
        // second later the loop asks again.
        if (gameData && gameData->CommonData)
            ClientSettings::OpenURL(gameData->CommonData->termOfServiceURL);
        co_yield Host::Wait::Seconds(1.0f);
    }
}

// Makes sure the account has a valid commander category before the lobby takes over. An account
// that has one passes straight through.
Host::Routine IntroUI::CommanderRoutine()
{
    // 1.
    const auto& account = GetAccount();
    if (!account || CategoryValid())
        co_return;
    // 2.
    const Faction faction = PickFaction(*account);
    // A faction found by PickFaction is applied silently; the selection screen opens only when
    // there is none.
    if (faction != Faction::none) {
        // 3.
        SelectFirstCategory(faction);
    } else if (OstrelLib::Engine::LUILayerManager* manager = UIManager()) {
        // 4.
        SelectFactionUI* ui = manager->AddLayer<SelectFactionUI>(SelectFactionDepth, "SelectFaction");
        ui->Init(mDatayard.Get(), Faction::none, [](Faction chosen) { SelectFirstCategory(chosen); });
    }
    // 5.
    co_yield Host::Wait::Until([] { return CategoryValid(); });
}

void IntroUI::OnLoginSuccess(const S_Login& pkt)
{
    // The packet is copied because AfterLogin needs it several steps later, and stored before
    // mLogin is set so that the routine finds it once its wait is over.
    mLoginPkt = std::make_shared<S_Login>(pkt);
    mLogin = true;
    if (TorkaSession* session = Session())
        session->SetLogin(true, &pkt);
}

// Sorts login errors by what the player can do about them: update the game, confirm the account,
// or only leave. Any code not listed here gets the retry popup.
void IntroUI::OnLoginError(int32_t error, const std::any& /*userData*/)
{
    switch (error) {
    case static_cast<int32_t>(E_Login::NotSupportedVersion):
        ShowUpdateDialog();
        break;
    case static_cast<int32_t>(E_Login::AccountOverriding):
    case static_cast<int32_t>(E_Login::AccountCreating):
        ShowOverrideDialog(error);
        break;
    case static_cast<int32_t>(E_Login::Banned):
        ShowBannedDialog();
        break;
    case kPacketErrorServerMaintenance:
        // The maintenance screen is already open.
        Close(false);
        break;
    default:
        StopLoading();
        std::make_shared<RetryConnect>(mDatayard.Get(), this)->Show();
        break;
    }
}

// Called before a dialog opens, so that the loading does not carry on behind it. The gauge falls
// back to 0; a new attempt comes from a new intro.
void IntroUI::StopLoading()
{
    mLoadingRoutine.Stop();
    mStopped = true;
    // A move that has not left 0 yet is not ended by setting 0: end it first.
    if (mGaugeLerp) {
        mGaugeLerp->Cancel();
        mGaugeLerp->SetValue(0.0f);
    }
}

void IntroUI::ShowUpdateDialog()
{
    StopLoading();
    Host::Ref<IntroUI> self(this);
    // The texts have English fallbacks, so the dialog stays readable when a lookup yields nothing.
    YesNoPopupUI::Show(TextOr("System.Error.Title", "Error"),
                       TextOr("System.Login.ClientVersion",
                              "The game version is too low. Please update to the latest version."),
                       TextOr("System.Button.Confirm", "Confirm"), {},
                       [self](YesNoPopupUI::Button) {
                           if (const auto& platform = GetPlatform())
                               platform->OpenAppPage();
                           // The one-second delay lets the app page open before the game exits.
                           // The delayed call runs on the intro, so without one the game exits at
                           // once.
                           if (IntroUI* intro = self.Get())
                               intro->mExitRoutine.DelayedCall(intro, 1.0f, [] { ExitGame(); });
                           else
                               ExitGame();
                       },
                       PopupUIDepth, {}, {});
}

// Asks before the login overrides or creates an account. Yes opens a new intro that sends the
// login again with the confirmation set; any other answer first logs out of the platform and
// records the failed login, then starts over without it.
void IntroUI::ShowOverrideDialog(int32_t error)
{
    StopLoading();
    const char* message = error == static_cast<int32_t>(E_Login::AccountOverriding)
                              ? "System.Message.AccountOverride"
                              : "System.Message.NewAccount";
    Host::Ref<IntroUI> self(this);
    YesNoPopupUI::Show(TextOr("System.Error.Title", "Error"), TextOrEmpty(message),
                       TextOr("System.Button.Confirm", "Confirm"), {},
                       [self](YesNoPopupUI::Button button) {
                           if (button != YesNoPopupUI::Button::Yes) {
                               if (const auto& platform = GetPlatform())
                                   platform->Logout();
                               if (const auto& local = GetLocalData())
                                   local->LastPlatformLoginFailed = true;
                               SaveLocalData();
                           }
                           // The stopped intro is closed before its successor is added.
                           if (IntroUI* intro = self.Get())
                               intro->Close(false);
                           IntroUI::Show(button == YesNoPopupUI::Button::Yes);
                       },
                       PopupUIDepth, {}, {});
}

void IntroUI::ShowBannedDialog()
{
    StopLoading();
    const ServerComm* comm = GetServerComm();
    // A last error message of 77 would give the tag #77; without a server connection object only
    // the # remains.
    const std::string tag = "#" + (comm != nullptr ? comm->LastErrorMsg() : std::string());
    const auto param = OstrelLib::LStringParam::Create("MyTag", tag);
    std::string message = TextOrEmpty("System.Text.BanAccountGuide", &param);
    if (message.empty())
        message =
            "Your account has been banned for infringing the terms of service. ({MyTag}) Please write to the "
            "support address with your in-game name.";
    // The lookup was already given the tag as a parameter, but the fallback text above did not
    // pass through it and still contains the marker.
    ReplaceAll(message, "{MyTag}", tag);
    YesNoPopupUI::Show(TextOr("System.Text.NoticeTitle", "Notice"), message,
                       TextOr("System.Button.Confirm", "Confirm"), {},
                       [](YesNoPopupUI::Button) { ExitGame(); }, PopupUIDepth, {}, {});
}

}  // namespace Torka
