/*
 * Drives the promotion pop-up through a binding node: Init publishes the starting keys and ties
 * the node's actions to the handlers, which then read the account and the promotion table afresh
 * on each press. The play and reward buttons send the same request type, the reward one with a
 * code filled in. Both block the UI before sending, apply the returned account on success and
 * unblock in the last callback. Those callbacks hold a Ref and test it, because the layer may be
 * gone when the reply arrives.
 */
#include "Scripts/UI/CodePromotionUI.h"

#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Host/Application.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <charconv>
#include <memory>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Running it on its own result changes nothing, which matters because the input's change handler
// applies it to the field's text again and again.
std::string NormalizePromotionCode(std::string_view text)
{
    using namespace OstrelLib::LExtenstion;
    return Trim(ToUpper(Trim(text)));
}

// The whole text as a decimal integer; none otherwise.
std::optional<int32_t> ParseAmount(std::string_view text)
{
    int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end pointer has to be checked
    // too: "50" gives 50, while "50x" stops at the x and gives none. A leading space or plus sign
    // and a number too large for 32 bits also give none; a minus sign is accepted.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

CodePromotionUI::CodePromotionUI() = default;

// Copies just the base part. The package name, the in-flight flag and the time of the last check
// start from their defaults as well, so a copy needs its own Init.
CodePromotionUI::CodePromotionUI(const CodePromotionUI& other) : Cloneable(other) {}

CodePromotionUI::~CodePromotionUI() = default;

// Does not call Init: the caller does that on the returned layer, which until then has no node, no
// input and an empty package name.
CodePromotionUI* CodePromotionUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<CodePromotionUI>(Template) : nullptr;
}

// The pointer belongs to the game data table, so callers use it within the call and copy what they
// need later.
const CrossPromotionData* CodePromotionUI::Row(const std::string& packageName)
{
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->CrossPromotionData.find(packageName);
    return found != data->CrossPromotionData.end() ? found->second.get() : nullptr;
}

void CodePromotionUI::Init(Nimbra::NimbraDatayard* datayard, const std::string& packageName)
{
    mPackageName = packageName;
    Nimbra::NimbraDatayard* parent = datayard != nullptr ? datayard : NimbraRoot();
    // Without a parent only the package name is kept. mDatayard and mCodeInput stay null, and the
    // handlers that need them return early.
    if (parent == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), parent);
    mDatayard = &node;
    Host::Ref<CodePromotionUI> self = this;

    mCodeInput = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(Owner(), "CodeInputBox");
    if (Host::InputField* input = mCodeInput.Get()) {
        input->PlaceholderColor = Host::Color{0.5f, 0.5f, 0.5f, 1};
        input->Placeholder = TextOrId("Contents.Promotion.EnterRewardCode");
        input->onChange.push_back([self] {
            CodePromotionUI* ui = self.Get();
            Host::InputField* in = ui != nullptr ? ui->mCodeInput.Get() : nullptr;
            if (in == nullptr)
                return;
            // Looked up before the text is rewritten, since normalizing may trim the line break
            // away and the enter key would go unnoticed.
            const bool enter = in->Value().find('\n') != std::string::npos;
            in->SetValue(NormalizePromotionCode(in->Value()));
            // The enter key only puts the keyboard away: the reward button sends.
            if (enter)
                in->HideKeyboard();
        });
    }
    // Has to come after mDatayard is set; before that it would return without publishing the key.
    PublishPlayButton();
    node.Set("VisibleCodeButton", true);
    Nimbra::BindAction(node, "OnPlayButton", *this, &CodePromotionUI::OnPlayButton);
    Nimbra::BindAction(node, "OnGetRewardButton", *this, &CodePromotionUI::OnGetRewardButton);
    Nimbra::BindAction(node, "OnViewCodeButton", *this, &CodePromotionUI::OnViewCodeButton);
    Nimbra::BindAction(node, "OnPromotionCode", *this, &CodePromotionUI::OnPromotionCode);
    Nimbra::BindAction<OstrelLib::Engine::LUILayerBase>(node, "Close", *this,
                                                        &OstrelLib::Engine::LUILayerBase::OnBackButton);
}

void CodePromotionUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
}

// An account or promotion record that is missing counts as not clicked, so the button stays
// visible.
void CodePromotionUI::PublishPlayButton()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const std::shared_ptr<Account>& account = GetAccount();
    const bool clicked = account != nullptr && account->CodePromotionInfo != nullptr &&
                         account->CodePromotionInfo->IsClickPromotionButton(mPackageName);
    node->Set("VisiblePlayButton", !clicked);
}

void CodePromotionUI::OnPlayButton()
{
    PlayUISound2();
    const std::shared_ptr<Account>& account = GetAccount();
    // Once the click is on record no request is sent, and the press goes straight to the link.
    if (account != nullptr && account->CodePromotionInfo != nullptr &&
        account->CodePromotionInfo->IsClickPromotionButton(mPackageName)) {
        OpenCrossApp();
        return;
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    C_CrossPromotion request;
    request.AppPackageName = mPackageName;
    Host::Ref<CodePromotionUI> self = this;
    comm->Send<S_CrossPromotion>(
        "PromotionClick", request,
        [self](const S_CrossPromotion& reply, const std::any&) {
            CodePromotionUI* ui = self.Get();
            if (ui == nullptr)
                return;
            // The account goes first: PublishPlayButton reads the click from it and would
            // otherwise leave the button visible.
            AccountExt::ApplyToTorkaAccount(reply.Account);
            ui->PublishPlayButton();
            ui->OpenCrossApp();
        },
        // A failed click leaves the play button and does not open the other game.
        [](int32_t, const std::any&) {}, [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void CodePromotionUI::OpenCrossApp()
{
    const CrossPromotionData* row = Row(mPackageName);
    if (row == nullptr)
        return;
    OstrelLib::Engine::LMainThreadRunnable::Init();
    // The link is copied into the task, because the task runs later and must not depend on the
    // table row still being there.
    OstrelLib::Engine::LMainThreadRunnable::Enqueue(
        [link = row->baseLink] { ClientSettings::OpenURL(link); });
}

void CodePromotionUI::OnViewCodeButton()
{
    PlayUISound2();
    // Looks up this application's own identifier, not mPackageName: the code on display is the one
    // this game gives out, while the link and the reward come from the other game's row.
    const CrossPromotionData* own = Row(std::string(Host::Application::Identifier));
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (own == nullptr || node == nullptr)
        return;
    node->Set("VisibleCodeButton", false);
    node->Set("PromotionCode", own->promotionCode);
}

void CodePromotionUI::OnPromotionCode()
{
    const CrossPromotionData* own = Row(std::string(Host::Application::Identifier));
    if (own == nullptr)
        return;
    PlayUISound2();
    OstrelLib::Engine::LEngineUtil::CopyToClipboard(own->promotionCode);
    LobbyUtil::ShowNotify(TextOrId("Contents.Promotion.CodeCopiedToClipboard"), true);
}

void CodePromotionUI::OnGetRewardButton()
{
    PlayUISound2();
    // One request at a time, and the next not before 2 s after the last one ended.
    if (mRewardInFlight || OstrelLib::LDateTime::Now() - mCodeCheckTime < RewardCheckSeconds)
        return;
    const Host::InputField* input = mCodeInput.Get();
    if (input == nullptr || input->Value().empty())
        return;
    std::string code = input->Value();
    std::erase_if(code, [](char c) { return c == '\r' || c == '\n'; });
    const std::shared_ptr<Account>& account = GetAccount();
    if (account != nullptr && account->CodePromotionInfo != nullptr) {
        const auto& used = account->CodePromotionInfo->PackageUsedPromotionCode;
        const auto found = used.find(mPackageName);
        // Spares a round trip when the code equals the one the account has stored for this
        // package. Any other code goes to the server, which decides.
        if (found != used.end() && found->second.UsedCodeName == code) {
            LobbyUtil::ShowNotify(TextOrId("Contents.Promotion.UsedCode"), true);
            return;
        }
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // Set before Send and cleared in the last callback, so success and failure both free the
    // button again. If it were cleared in the success callback alone, one wrong code would block
    // further tries.
    mRewardInFlight = true;
    C_CrossPromotion request;
    request.AppPackageName = mPackageName;
    request.PromotionCode = code;
    Host::Ref<CodePromotionUI> self = this;
    comm->Send<S_CrossPromotion>(
        "PromotionReward", request,
        [self](const S_CrossPromotion& reply, const std::any&) {
            CodePromotionUI* ui = self.Get();
            if (ui == nullptr)
                return;
            AccountExt::ApplyToTorkaAccount(reply.Account);
            ui->OnReward();
        },
        [](int32_t, const std::any&) {
            LobbyUtil::ShowNotify(TextOrId("Contents.Promotion.WrongRewardCode"), true);
        },
        [self](const std::any&) {
            LobbyFunc::UnblockUI();
            // OnReward may already have closed the layer by now, so the Ref is tested again before
            // the members are touched.
            if (CodePromotionUI* ui = self.Get()) {
                ui->mRewardInFlight = false;
                ui->mCodeCheckTime = OstrelLib::LDateTime::Now();
            }
        });
}

void CodePromotionUI::OnReward()
{
    const CrossPromotionData* row = Row(mPackageName);
    if (row == nullptr) {
        Close(false);
        return;
    }
    // "Kind|Amount": the server has granted it; the flight shows it.
    const std::string_view cell = row->reward;
    const std::size_t bar = cell.find('|');
    // "Gem|50" splits into "Gem" and "50". Without a bar, substr takes the whole cell as the kind
    // and the amount text is empty, which ParseAmount rejects. The views point into the row's
    // string and are not kept beyond this call.
    const std::string_view kind = cell.substr(0, bar);
    const std::string_view amountText =
        bar == std::string_view::npos ? std::string_view() : cell.substr(bar + 1);
    const std::optional<int32_t> amount = ParseAmount(amountText);
    if (!amount) {
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning, "CrossPromotionData \"" + row->id +
                                                                         "\": the reward \"" + row->reward +
                                                                         "\" has no number after \"|\"");
        return;
    }
    // Without a "RectTag" object the flight starts from the zero position.
    Host::Vector3 from{};
    if (Host::SceneObject* rect = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "RectTag"))
        from = rect->GetTransform().Position();
    // A kind other than "Gem" or "Gold" plays no flight; the layer still closes.
    if (LobbyMotion* motion = GetLobbyMotion()) {
        if (kind == "Gem")
            motion->PlayGemMotion(*amount, from);
        else if (kind == "Gold")
            motion->PlayGoldMotion(*amount, from);
    }
    Close(false);
}

}  // namespace Torka
