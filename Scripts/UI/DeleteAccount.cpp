/*
 * Puts a typed confirmation in front of the account deletion request. Show opens the pop-up,
 * stores the drawn number as text and binds two callbacks: one compares the typed text after a
 * change, the other is the delete action on the parent node. Both meet in mVerified, which Show
 * clears, OnInputChanged sets and OnDeleteAccount tests. A verified action leads to a yes/no
 * prompt, then to SendDelete, and a successful reply ends in OnDeleted.
 */
#include "Scripts/UI/DeleteAccount.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The two constants belong together: the number is padded to kDigits and the input accepts kDigits
// characters, so a longer number could not be typed in full.
constexpr int32_t kMaxNumber = 999999;
constexpr int32_t kDigits = 6;

// One draw function shared by all instances; while it is empty, Show falls back to the random
// generator.
std::function<int32_t()>& Draw()
{
    static std::function<int32_t()> draw;
    return draw;
}

// The server has deleted the account: the device forgets it (keeping its language and sign-in flag) and
// the client starts over with a fresh login, from the main-thread queue.
void OnDeleted(const S_LoadAccount& reply)
{
    LocalDataSerializer::ResetLocalData();
    // Fetched after the reset, so that the save writes the reset state to the device.
    if (const auto& local = GetLocalData())
        local->Save();
    OstrelLib::Engine::LMainThreadRunnable::Init();
    // The account is captured by value because the task may run after the reply reference has
    // ended. The session is looked up inside the task, as it may be gone by then.
    OstrelLib::Engine::LMainThreadRunnable::Enqueue([account = reply.Account] {
        AccountExt::ApplyToTorkaAccount(account);
        if (TorkaSession* session = Session())
            session->StartLogin(true);
    });
}

}  // namespace

DeleteAccount::DeleteAccount(Nimbra::NimbraDatayard* parentDatayard)
    : mParentDatayard(parentDatayard), mAlive(std::make_shared<DeleteAccount*>(this))
{
}

DeleteAccount::~DeleteAccount() = default;

void DeleteAccount::SetDraw(std::function<int32_t()> draw)
{
    Draw() = std::move(draw);
}

// Returns before touching an open pop-up when the manager or the parent node is missing.
void DeleteAccount::Show()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Nimbra::NimbraDatayard* parent = mParentDatayard.Get();
    if (manager == nullptr || parent == nullptr)
        return;
    // 1. One generic pop-up at a time.
    PopupUI* popup = PopupUI::OpenAlone(*manager);
    if (popup == nullptr)
        return;
    mPopupUI = popup;
    Nimbra::NimbraDatayard* node = popup->Init("DeleteAccount", parent);
    // 2. The number to type, zeros in front kept.
    const int32_t number = Draw() ? Draw()() : OstrelLib::LRandom::RandInt(0, kMaxNumber);
    // The second argument fills the nested width, so 42 becomes "000042".
    mVerifyingDigits = fmt::format("{:0{}d}", number, kDigits);
    // A second Show must not inherit the verification of an earlier number.
    mVerified = false;
    if (node != nullptr) {
        node->Set("VerifyingDigits", mVerifyingDigits);
        node->Set("AvailableDeleteAccount", false);
    }
    // 3.
    const std::weak_ptr<DeleteAccount*> alive = mAlive;
    mInput =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(popup->Owner(), "VerifyingDigitsInputBox");
    if (Host::InputField* input = mInput.Get()) {
        input->SetKeyboardType(Host::InputField::KeyboardType::NumberPad);
        input->SetValidation(Host::InputField::Validation::Integer);
        input->CharacterLimit = kDigits;
        input->onChange.push_back([alive] {
            if (const auto self = alive.lock())
                (*self)->OnInputChanged();
        });
    }
    // 4.
    parent->Set("DeleteAccount", NimbraValue::Function([alive] {
                    if (const auto self = alive.lock())
                        (*self)->OnDeleteAccount();
                }));
    manager->PlayUISound1();
}

// Compares text, not numbers: "42" does not match "000042". A missing input field counts as
// unverified.
void DeleteAccount::OnInputChanged()
{
    const Host::InputField* input = mInput.Get();
    mVerified = input != nullptr && input->Value() == mVerifyingDigits;
    if (PopupUI* popup = mPopupUI.Get())
        if (Nimbra::NimbraDatayard* node = popup->Datayard())
            node->Set("AvailableDeleteAccount", mVerified);
}

void DeleteAccount::OnDeleteAccount()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    // The flag is tested here as well, so the action does not depend on the node's
    // AvailableDeleteAccount value.
    if (!mVerified) {
        LobbyUtil::ShowNotify(TextOrId("System.Message.DeleteAccount_Error"), true);
        if (manager != nullptr)
            manager->PlayBuzzSound();
        return;
    }
    if (manager != nullptr)
        manager->PlayUISound1();
    // The yes callback captures nothing, so it still works if this object is destroyed while the
    // prompt is open.
    YesNoPopupUI::Show(TextOrId("System.Option.DeleteAccount"),
                       TextOrId("System.Option.DeleteAccount_Real_Desc"), [] { SendDelete(); });
}

void DeleteAccount::SendDelete()
{
    // Checked before the UI is blocked, since the unblocking is left to a callback of the request.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // The local data is reset only once the server has deleted the account: a failed deletion keeps the
    // stored account id for the next login.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_LoadAccount>(
        "DeleteAccount", C_LoadAccount{},
        [](const S_LoadAccount& reply, const std::any&) { OnDeleted(reply); },
        [](int32_t /*error*/, const std::any&) { LobbyUtil::ShowGenericError(); },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace Torka
