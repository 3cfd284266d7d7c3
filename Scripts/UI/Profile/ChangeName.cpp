/*
 * Runs a player's name change from the first pop-up to the server's reply. An account that has a
 * name and carries the Renamed flag passes a gem price layer first; others go straight to the name
 * pop-up. Changes to the input are cleaned and measured as they come, while a submit is checked
 * locally, confirmed if gems are involved, and then sent. The reply updates the parent datayard
 * and the account before listeners and the callback hear of it. Pop-up, dialog and request
 * callbacks share ownership of the flow through shared_from_this, so a shared_ptr must own it
 * before Show is called.
 */
#include "Scripts/UI/Profile/ChangeName.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <any>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Counts UTF-16 code units, not bytes or visible characters: "é" takes two bytes in UTF-8 but
// counts as 1, while an emoji outside the basic plane counts as 2.
std::size_t Units(const std::string& text)
{
    return OstrelLib::LUtf::ToUtf16(text).size();
}

// Only the space character is trimmed, and inner spaces stay. For "  Al Bo " first is 2 and last
// is 6, so five characters, "Al Bo", are kept.
std::string TrimSpaces(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-space text ends here; substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Gives 0 while the game data or its common block is absent.
int32_t ChangeNameGem()
{
    const auto& data = GetGameData();
    return data && data->CommonData ? data->CommonData->changeNameGem : 0;
}

}  // namespace

// ---- The price pop-up

ChangeName::ChangeNamePurchaseUI::ChangeNamePurchaseUI() = default;

// Copies the base alone, so a clone starts without a flow or datayard until Init sets them.
ChangeName::ChangeNamePurchaseUI::ChangeNamePurchaseUI(const ChangeNamePurchaseUI& other) : Cloneable(other)
{
}

ChangeName::ChangeNamePurchaseUI::~ChangeNamePurchaseUI() = default;

// Binds the layer to the flow and installs its node under the flow's datayard, or under the root
// if that one is gone. With neither, the flow is still kept but no buttons are bound.
void ChangeName::ChangeNamePurchaseUI::Init(const std::shared_ptr<ChangeName>& changeName)
{
    mChangeName = changeName;
    Nimbra::NimbraDatayard* parent = changeName != nullptr ? changeName->mParentDatayard.Get() : nullptr;
    if (parent == nullptr)
        parent = NimbraRoot();
    if (parent == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    node.Set("NeedGem", ChangeNameGem());
    Host::Ref<ChangeNamePurchaseUI> self = this;
    // Both handlers look the layer up through a Ref and ignore clicks while it is closing, so a
    // quick second click can't purchase or close twice.
    node.Set("Close", NimbraValue::Function([self] {
                 if (ChangeNamePurchaseUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    node.Set("Purchase", NimbraValue::Function([self] {
                 if (ChangeNamePurchaseUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnPurchase();
             }));
}

// Takes no gems itself: it compares the client's total with the price and opens the name pop-up.
// The spending is requested later, through UseGem in the server request.
void ChangeName::ChangeNamePurchaseUI::OnPurchase()
{
    // The flow outlives this layer's close.
    const std::shared_ptr<ChangeName> flow = mChangeName;
    Close(false);
    const std::shared_ptr<Account>& account = GetAccount();
    // A total equal to the price is enough: at a price of 100, 100 gems go on and 99 lead to the
    // shop.
    if (account == nullptr || account->TotalGem < ChangeNameGem()) {
        LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
        if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
            manager->PlayBuzzSound();
        return;
    }
    PlayUISound1();
    if (flow != nullptr)
        flow->ShowNamePopup();
}

// ---- The flow

ChangeName::ChangeName(Nimbra::NimbraDatayard* parentDatayard, std::function<void(bool changed)> callback)
    : mParentDatayard(parentDatayard), mCallback(std::move(callback))
{
}

ChangeName::~ChangeName() = default;

void ChangeName::ChangeCorpsMemberName(const std::string& /*newName*/) {}

void ChangeName::Show()
{
    const std::shared_ptr<Account>& account = GetAccount();
    // The price layer needs both a name and the Renamed flag; without either one, mUseGem is left
    // alone and the name pop-up opens directly.
    if (account != nullptr && !account->UserName.empty() && account->GetAccountFlag(AccountFlag::Renamed)) {
        mUseGem = true;
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        if (manager == nullptr)
            return;
        ChangeNamePurchaseUI* price = manager->AddLayer<ChangeNamePurchaseUI>("ChangeName_Purchase_Popup");
        if (price != nullptr)
            price->Init(shared_from_this());
        return;
    }
    ShowNamePopup();
}

void ChangeName::ShowNamePopup()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Nimbra::NimbraDatayard* parent = mParentDatayard.Get();
    if (manager == nullptr || parent == nullptr)
        return;
    PopupUI* popup = PopupUI::OpenAlone(*manager);
    if (popup == nullptr)
        return;
    mPopupUI = popup;
    Nimbra::NimbraDatayard* node = popup->Init("ChangeName", parent);
    const std::shared_ptr<Account>& account = GetAccount();
    const std::string userName = account != nullptr ? account->UserName : std::string();
    if (node != nullptr) {
        node->Set("ValidUserName", !userName.empty());
        node->Set("PurchaseChangeName", mUseGem);
        // Submit starts disabled; OnInputChanged below sets it from the text's length.
        node->Set("AvailableSubmit", false);
    }
    mLabel = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Label>(popup->Owner(), "ChangeNameLabel");
    mInput = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(popup->Owner(), "ChangeNameInputBox");
    // The input's callbacks hold the flow: it lives as long as its pop-up.
    const std::shared_ptr<ChangeName> self = shared_from_this();
    if (Host::InputField* input = mInput.Get()) {
        input->onChange.push_back([self] { self->OnInputChanged(); });
        input->onSubmit.push_back([self] {
            self->OnChangeName();
            if (Host::InputField* field = self->mInput.Get())
                field->HideKeyboard();
        });
        // Set after the callbacks are attached. The direct call that follows fills the label and
        // the submit state even if setting the value reports no change, as with an empty name.
        input->SetValue(userName);
        OnInputChanged();
        input->SelectAll();
    }
    // Held weakly because the entry sits in the parent datayard, not in the pop-up; a shared
    // pointer would keep the flow alive as long as the parent keeps the entry.
    const std::weak_ptr<ChangeName> weak = self;
    parent->Set("ChangeName", NimbraValue::Function([weak] {
                    if (const auto flow = weak.lock())
                        flow->OnChangeName();
                }));
}

void ChangeName::OnInputChanged()
{
    Host::InputField* input = mInput.Get();
    if (input == nullptr)
        return;
    const std::string raw = input->Value();
    // Looked for in the raw text, since cleaning may remove the line feed that signals a submit.
    const bool lineFeed = raw.find('\n') != std::string::npos;
    const std::string cleaned = OstrelLib::LStringValidator::ValidateName(raw, Const::MaxNameLength);
    if (cleaned != raw)
        input->SetValue(cleaned);  // runs this again on the cleaned text, which stays as it is
    if (Host::Label* label = mLabel.Get())
        label->Text = cleaned;
    // Measures the untrimmed text, so "a " already enables the button; OnChangeName trims and
    // applies the real minimum.
    if (PopupUI* popup = mPopupUI.Get())
        if (Nimbra::NimbraDatayard* node = popup->Datayard())
            node->Set("AvailableSubmit", Units(cleaned) > 1);
    if (lineFeed) {
        OnChangeName();
        // Fetched again because OnChangeName may have closed the pop-up that owns the field.
        if (Host::InputField* field = mInput.Get())
            field->HideKeyboard();
    }
}

// Checks the name and sends it. It can run twice for one paid change: the first pass stops at the
// gem dialog, and a Yes there calls it again, repeating the checks before the request goes out.
void ChangeName::OnChangeName()
{
    const Host::Label* label = mLabel.Get();
    const Host::InputField* input = mInput.Get();
    const std::string newName = TrimSpaces(label != nullptr   ? label->Text
                                           : input != nullptr ? input->Value()
                                                              : std::string());
    const std::shared_ptr<Account>& account = GetAccount();
    // An empty name is never "unchanged": the first name may not be closed without one.
    if (account != nullptr && !newName.empty() && newName == account->UserName) {
        // An unchanged name just closes the pop-up, with no request and no callback.
        CloseNamePopup();
        return;
    }
    // The first failed test picks the message. Empty is tested before the minimum length, so a
    // blank name gets its own message instead of the "too short" one.
    const char* broken = nullptr;
    if (newName.empty())
        broken = "NeedInputName";
    else if (Units(newName) < static_cast<std::size_t>(Const::MinNameLength))
        broken = "LimitMinNameLength";
    else if (LobbyUtil::CheckContinuousWhiteSpace(newName))
        broken = "CheckContinuousWhiteSpace";
    else if (LobbyUtil::HaveBanWord(newName))
        broken = "HaveBanWord";
    if (broken != nullptr) {
        LobbyUtil::ShowNotify(SystemMessageOrId(broken), true);
        return;
    }
    if (mUseGem && !mConfirmGem) {
        ConfirmUseGem(newName);
        return;
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Input is blocked before sending; the request's last callback lifts the block.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    const std::shared_ptr<ChangeName> self = shared_from_this();
    C_ChangeName request;
    request.ChangeName = newName;
    // True only after a Yes in the gem dialog, so a free rename sends false.
    request.UseGem = mConfirmGem;
    comm->Send<S_ChangeName>(
        "ChangeName", request,
        [self](const S_ChangeName& reply, const std::any&) { self->OnChangeNameSuccess(reply); },
        [self](int32_t error, const std::any&) { self->OnChangeNameError(error); },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Yes records the consent and resubmits; any other button closes the name pop-up and ends the flow
// without the callback.
void ChangeName::ConfirmUseGem(const std::string& newName)
{
    const OstrelLib::LStringParam param("NewName", newName);
    auto dialog = std::make_shared<YesNoPopupUI>(SystemTextOrId("ChangeName"),
                                                 SystemTextOrId("ConfirmChangeName", &param));
    const std::shared_ptr<ChangeName> self = shared_from_this();
    dialog->Show([self](YesNoPopupUI::Button button) {
        if (button == YesNoPopupUI::Button::Yes) {
            self->mConfirmGem = true;
            self->OnChangeName();
        } else {
            self->CloseNamePopup();
        }
    });
}

// Stores the name, gem total and flags from the reply, not the typed text or a locally computed
// balance.
void ChangeName::OnChangeNameSuccess(const S_ChangeName& reply)
{
    if (Nimbra::NimbraDatayard* parent = mParentDatayard.Get())
        parent->Set("UserName", reply.ChangeName);
    if (const std::shared_ptr<Account>& account = GetAccount()) {
        account->UserName = reply.ChangeName;
        account->TotalGem = reply.TotalGem;
        account->AccountFlags = reply.AccountFlags;
    }
    // Fired after the account is written, so listeners that read it see the new name and total.
    AccountEvents::FireLocalUpdate();
    CloseNamePopup();
    if (mCallback)
        mCallback(true);
}

void ChangeName::OnChangeNameError(int32_t /*error*/)
{
    // The server client showed the negative codes; the refusals of the name show nothing further. The
    // next submit asks for the gems again.
    mConfirmGem = false;
}

// Does nothing if the pop-up never opened or is already gone.
void ChangeName::CloseNamePopup()
{
    if (PopupUI* popup = mPopupUI.Get())
        popup->Close(false);
}

}  // namespace Torka
