/*
 * Runs the form with which a player founds a corps, from filling it in to sending the
 * "CreateCorps" request. Init must come first: it finds the tagged object, installs its node,
 * binds the button actions and the two text inputs, then resets the form. Button and picker
 * handlers change the shared settings value and publish it to the node again, while the name and
 * description stay in their input fields until they are read for sending. The generate action
 * checks everything locally, blocks the UI and sends; the reply updates the corps cache and the
 * account.
 */
#include "Scripts/UI/Social/CorpsGenerateTab.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LStringValidator.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsPickerPopups.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/SocialUI.h"

#include <algorithm>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Null until the game data and its corps section exist. Callers then fall back to zero or skip the
// check that needs it.
const CorpsCommonDataT* GenerateCommon()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->CorpsCommonData.get() : nullptr;
}

void GenerateSound1()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

void GenerateNotice(const std::string& text)
{
    LobbyUtil::ShowNotify(text, true);
}

// The number of characters of a name as the length limit counts them (UTF-16 code units).
std::size_t NameUnits(const std::string& name)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Bytes of the form 10xxxxxx continue a character and are skipped, so only lead bytes
        // count. A lead byte from 0xF0 starts a four-byte sequence, which takes a surrogate pair
        // in UTF-16, hence 2. "a" followed by a two-byte letter gives 2, and so does a single
        // four-byte emoji.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

}  // namespace

// ---- CorpsSettingsEdit

void CorpsSettingsEdit::NextJoinType(bool reverse)
{
    constexpr int32_t count = 3;
    // Going back adds count - 1 instead of subtracting 1, because % would give a negative result
    // for -1. From 0 in reverse: (0 + 2) % 3 = 2. This relies on the enum values being exactly 0
    // to 2, so a new join type needs count raised too.
    const int32_t next = (static_cast<int32_t>(JoinType) + (reverse ? count - 1 : 1)) % count;
    JoinType = static_cast<CorpsJoinType>(next);
}

void CorpsSettingsEdit::NextRankPoint(bool reverse)
{
    const CorpsCommonDataT* common = GenerateCommon();
    const int32_t term = common != nullptr ? common->changeRankPointTerm : 0;
    // std::clamp needs its lower bound not to exceed the upper one, so a negative configured limit
    // is raised to 0.
    const int32_t limit = common != nullptr ? std::max(0, common->limitMaxRankPoint) : 0;
    // The sum is made in 64 bits so that a large term cannot overflow before the clamp. With a
    // term of 200 and a limit of 5000, 4900 goes to 5100 and is clamped to 5000; 100 in reverse
    // goes to -100 and ends at 0. Without game data the result is 0.
    const int64_t next = int64_t{LimitRankPoint} + (reverse ? -int64_t{term} : int64_t{term});
    LimitRankPoint = static_cast<int32_t>(std::clamp<int64_t>(next, 0, limit));
}

void CorpsSettingsEdit::Publish(Nimbra::NimbraDatayard& node) const
{
    const CorpsCommonDataT* common = GenerateCommon();
    const int32_t limit = common != nullptr ? common->limitMaxRankPoint : 0;
    node.Set("CorpsJoinType", std::string(OstrelLib::LEnum<CorpsJoinType>::NameOf(JoinType).value_or("")));
    node.Set("LimitRankPoint", LimitRankPoint);
    node.Set("CorpsRegionName", CorpsUtil::GetRegionName(Region));
    node.Set("CorpsBadge", CorpsUtil::GetBadgeImage(BadgeId));
    // Each arrow is enabled only while a step in its direction can still change the score. With a
    // limit of 0 and a score of 0 both are off.
    node.Set("EnableLimitRankPointLeft", LimitRankPoint > 0);
    node.Set("EnableLimitRankPointRight", LimitRankPoint < limit);
}

std::string CorpsDescriptionToSend(const std::string& typed)
{
    // The match is exact and uses the same text that ClearGenerateInfo sets as the placeholder, so
    // both places must keep the same text id.
    if (typed == TextOrId("Corps.Text.DescLimit"))
        return {};
    return OstrelLib::LStringValidator::ValidateExceptName(typed, Const::MaxCorpsDescLength);
}

// ---- CorpsGenerateTab

CorpsGenerateTab::CorpsGenerateTab() = default;
CorpsGenerateTab::~CorpsGenerateTab() = default;

void CorpsGenerateTab::Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard)
{
    mSocialUI = &socialUI;
    Host::SceneObject* tabObject =
        datayard != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(datayard->Owner(), "CorpsGenerateTab")
                            : nullptr;
    // A null datayard ends here too, since no search is made without one.
    if (tabObject == nullptr)
        throw OstrelLib::InvalidOperationError(
            "CorpsGenerateTab: the social page has no object tagged \"CorpsGenerateTab\"");
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*tabObject, datayard);
    mDatayard = &node;
    // Horizontal swipes over the form still switch lobby tabs.
    if (Host::SceneObject* bg = Nimbra::NimbraTagFindExt::FindNimbraTag(*tabObject, "CorpsGenerateBg"))
        if (LobbyUI* lobby = socialUI.Lobby())
            if (OstrelLib::Engine::LSwipeFrame* frame = lobby->SwipeFrame())
                frame->AttachDragSource(*bg);
    const CorpsCommonDataT* common = GenerateCommon();
    node.Set("NeedGold", common != nullptr ? common->needGoldForCorpsCreate : 0);
    node.Set("AvailableGenerate", false);
    node.Set("NextEnterCondition", NimbraValue::Function(CorpsUtil::GetAdjustButtonAction(
                                       [this](bool reverse) { OnNextEnterConditionButton(reverse); })));
    node.Set("NextRankPoint", NimbraValue::Function(CorpsUtil::GetAdjustButtonAction(
                                  [this](bool reverse) { OnNextRankPointButton(reverse); })));
    node.Set("ShowBadgePopup", NimbraValue::Function([this] { OnShowBadgePopupButton(); }));
    node.Set("ShowCountryPopup", NimbraValue::Function([this] { OnShowCountryPopupButton(); }));
    node.Set("Generate", NimbraValue::Function([this] { OnGenerateButton(); }));
    // Gives null when the path or the input component is absent; the handlers check for that, so
    // the form still works without the field.
    const auto input = [tabObject](const char* path) -> Host::InputField* {
        Host::SceneObject* object = tabObject->Find(path);
        return object != nullptr ? object->GetComponent<Host::InputField>() : nullptr;
    };
    mInputCorpsDesc = input("Corps_Desc/InputBox");
    mInputCorpsName = input("Corps_Name/InputBox");
    if (Host::InputField* name = mInputCorpsName.Get())
        name->onChange.push_back([this] { OnNameInputChanged(); });
    // Comes last because it writes to the node and both inputs, which must be bound by now.
    ClearGenerateInfo();
}

void CorpsGenerateTab::Publish()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        mSettings.Publish(*node);
}

void CorpsGenerateTab::ClearGenerateInfo()
{
    mSettings.Region = CorpsRegionPopupUI::RegionWorld;
    mSettings.JoinType = CorpsJoinType::open;
    mSettings.LimitRankPoint = 0;
    const CorpsCommonDataT* common = GenerateCommon();
    const int32_t badges = common != nullptr ? common->badgeCount : 0;
    // Badge ids start at 1. Without any configured badge the id stays 0 and no random number is
    // drawn.
    mSettings.BadgeId = badges >= 1 ? OstrelLib::LRandom::RandInt(1, badges) : 0;
    if (Host::InputField* desc = mInputCorpsDesc.Get()) {
        desc->Placeholder = TextOrId("Corps.Text.DescLimit");
        desc->SetValue({});
    }
    if (Host::InputField* name = mInputCorpsName.Get()) {
        name->Placeholder = TextOrId("Corps.Text.SearchNameLimit");
        name->SetValue({});
    }
    // Set explicitly, so the button is off after a reset whether or not emptying the name field
    // runs its change handler.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("AvailableGenerate", false);
    Publish();
}

void CorpsGenerateTab::OnNextEnterConditionButton(bool reverse)
{
    mSettings.NextJoinType(reverse);
    Publish();
}

void CorpsGenerateTab::OnNextRankPointButton(bool reverse)
{
    mSettings.NextRankPoint(reverse);
    Publish();
}

void CorpsGenerateTab::OnShowBadgePopupButton()
{
    GenerateSound1();
    Host::Ref<SocialUI> social = mSocialUI;
    CorpsBadgePopupUI::Show(mDatayard.Get(), [this, social](int32_t badgeId) {
        // The choice arrives later, when the page may be gone. The captured page reference is
        // tested before anything is reached through this, and a late choice is dropped.
        if (social.Get() == nullptr)
            return;
        mSettings.BadgeId = badgeId;
        Publish();
    });
}

void CorpsGenerateTab::OnShowCountryPopupButton()
{
    GenerateSound1();
    Host::Ref<SocialUI> social = mSocialUI;
    CorpsRegionPopupUI::Show(mDatayard.Get(), false, [this, social](const std::string& region) {
        if (social.Get() == nullptr)
            return;
        mSettings.Region = region;
        Publish();
    });
}

void CorpsGenerateTab::OnNameInputChanged()
{
    Host::InputField* input = mInputCorpsName.Get();
    if (input == nullptr)
        return;
    const std::string typed = input->Value();
    // The field is written back only when cleaning changed the text, and the button state follows
    // the cleaned name, not the typed one.
    const std::string cleaned = OstrelLib::LStringValidator::ValidateName(typed, Const::MaxCorpsNameLength);
    if (cleaned != typed)
        input->SetValue(cleaned);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("AvailableGenerate", NameUnits(cleaned) >= 2);
    // Looks at the typed text, since cleaning may already have removed the line feed.
    if (typed.find('\n') != std::string::npos)
        input->HideKeyboard();
}

void CorpsGenerateTab::OnGenerateButton()
{
    // 1.
    const CorpsCommonDataT* common = GenerateCommon();
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr)
        return;
    // Checked only when game data is loaded; without it the decision on the price is left to the
    // server.
    if (common != nullptr && account->TotalGold < common->needGoldForCorpsCreate) {
        CorpsUtil::ShowError(E_Corps::NotEnoughGold, CorpsErrorPlace::Create);
        return;
    }
    // 2. The name is cleaned again: the field may have been set without its change handler.
    const Host::InputField* nameInput = mInputCorpsName.Get();
    const std::string name = OstrelLib::LStringValidator::ValidateName(
        nameInput != nullptr ? nameInput->Value() : std::string(), Const::MaxCorpsNameLength);
    const Host::InputField* descInput = mInputCorpsDesc.Get();
    const std::string desc =
        CorpsDescriptionToSend(descInput != nullptr ? descInput->Value() : std::string());
    // 3.
    if (name.empty()) {
        GenerateNotice(TextOrId("Corps.Create.NeedInputName"));
        return;
    }
    // A single letter such as "A" stops here, "AB" passes. This is the same threshold that enables
    // the button.
    if (NameUnits(name) < 2) {
        GenerateNotice(TextOrId("Corps.Error.PlzCorpsNameWrite"));
        return;
    }
    // 4.
    if (LobbyUtil::HaveBanWord(name) || LobbyUtil::HaveBanWord(desc)) {
        GenerateNotice(SystemTextOrId("HaveBanWord"));
        return;
    }
    // 5.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_CreateCorps request;
    const SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    // Without a lobby page at hand the faction comes from the lobby helper instead.
    request.Faction = lobby != nullptr ? lobby->CurrentFaction() : LobbyUtil::LobbyFaction();
    request.Name = name;
    request.BadgeId = mSettings.BadgeId;
    request.Description = desc;
    request.JoinType = mSettings.JoinType;
    request.Region = mSettings.Region;
    request.RequiredScore = mSettings.LimitRankPoint;
    // Blocked only after every early return, so a refused attempt cannot leave the UI blocked. The
    // last callback passed to Send releases it.
    LobbyFunc::BlockUI(WaitLabelDelay);
    comm->Send<S_CreateCorps>(
        "CreateCorps", request,
        // 6. The account's corps id makes the social page replace this tab by the corps home tab.
        [](const S_CreateCorps& reply, const std::any&) {
            // The corps is cached before the account is applied, so that whatever reacts to the
            // new corps id can already find its record. None of the callbacks captures the tab, so
            // they still work if it has been replaced.
            if (reply.Corps != nullptr)
                CorpsCache::Update(std::vector<CorpsBasicInfo>{*reply.Corps});
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            LobbyUtil::PlayUISound("createCorps", "createCorps");
        },
        // 7.
        [](int32_t error, const std::any&) {
            // Negative codes are not corps errors and show no message from here.
            if (error >= 0)
                CorpsUtil::ShowError(static_cast<E_Corps>(error), CorpsErrorPlace::Create);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace Torka
