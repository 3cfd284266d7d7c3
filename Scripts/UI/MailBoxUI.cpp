/*
 * Shows the account's mails as rows in a scroll area and sends the player's delete and take
 * requests to the server. Init binds the actions and, after a short delay, BuildRows creates the
 * row objects, fills their data and lays them out. The account's MailBox owns the mails;
 * mMailBoxObjList keeps just an id, a target position and an object per row, so a refresh looks
 * each mail up by id. RepositionMail does the layout again after a row is removed. Delayed calls
 * and server callbacks hold a Host::Ref and test it, since the layer may be gone when they run.
 */
#include "Scripts/UI/MailBoxUI.h"

#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Analytics.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/SmoothMove.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/CountMath.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/Mail.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/UIHighlight.h"

#include <algorithm>
#include <any>
#include <optional>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Gives a borrowed pointer. DeleteExpireMail and an account reply can replace the MailBox, so
// fetch it again after either instead of keeping it.
const MailBox* AccountMailBox()
{
    const auto& account = GetAccount();
    return account != nullptr ? account->MailBox.get() : nullptr;
}

// The result points into the box's Items and lives no longer than that box; callbacks therefore
// carry the mail id and not this pointer.
const MailItem* FindMail(int32_t id)
{
    const MailBox* box = AccountMailBox();
    if (box == nullptr)
        return nullptr;
    const auto found = box->Items.find(id);
    return found != box->Items.end() ? &found->second : nullptr;
}

// A mail with Faction::none belongs to both lobbies; others show up just in the lobby of their own
// faction.
bool MailShownIn(const MailItem& mail, Faction faction)
{
    return mail.Faction == Faction::none || mail.Faction == faction;
}

// Looks for a Nimbra tag first and then for a child object of that name. Gives nullopt when the
// row or the anchor is missing, so callers need no check of their own before passing it on.
std::optional<Host::Vector3> AnchorPosition(Host::SceneObject* row, const char* name)
{
    if (row == nullptr)
        return std::nullopt;
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(*row, name);
    if (anchor == nullptr)
        anchor = row->Find(name);
    if (anchor == nullptr)
        return std::nullopt;
    return anchor->GetTransform().Position();
}

std::shared_ptr<RewardBoxData> MailCrateRow(const std::string& key)
{
    const auto& data = GetGameData();
    if (data == nullptr || key.empty())
        return nullptr;
    const auto found = data->RewardBoxList.find(key);
    return found != data->RewardBoxList.end() ? found->second : nullptr;
}

}  // namespace

// ---- Rows

Nimbra::NimbraDatayard* MailBoxUI::MailBoxObj::Datayard() const
{
    Host::SceneObject* object = ItemObj.Get();
    return object != nullptr ? object->GetComponent<Nimbra::NimbraDatayard>() : nullptr;
}

// Reads the height from the row's "Background" widget and cuts off the fraction, so 120.7 counts
// as 120. A row without object, background or widget counts as 0 and takes up just the interval in
// the layout.
int32_t MailBoxUI::MailBoxObj::Height() const
{
    Host::SceneObject* object = ItemObj.Get();
    Host::SceneObject* background = object != nullptr ? object->Find("Background") : nullptr;
    const Host::Widget* widget = background != nullptr ? background->GetComponent<Host::Widget>() : nullptr;
    return widget != nullptr ? static_cast<int32_t>(widget->Height) : 0;
}

// ---- Opening and closing

MailBoxUI::~MailBoxUI() = default;

void MailBoxUI::Init(Nimbra::NimbraDatayard* dataParent)
{
    Host::Analytics::LogScreen("MailBox", std::nullopt);
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    // The handlers below may run after the layer is destroyed or while it is closing; the Ref
    // covers the first case and IsClosing() the second.
    Host::Ref<MailBoxUI> self = this;
    node.Set("AllTakeReward", NimbraValue::Function([self] {
                 if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing())
                     box->OnAllTakeReward();
             }));
    mMailBoxObjList.clear();
    mAllItemInPanel = false;
    // The box shows as empty until the delayed BuildRows has made rows and RepositionMail clears
    // the flag.
    SetEmpty(true);
    DeleteExpireMail();
    mCreateRoutine.DelayedCall(this, CreateDelaySec, [self] {
        if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing())
            box->BuildRows();
    });
}

void MailBoxUI::Close(bool immediate)
{
    // Stops a pending BuildRows, so no rows are created for a layer that is on its way out.
    mCreateRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void MailBoxUI::BuildRows()
{
    // An account that arrived since the opening (another screen's reply) brings the expired mails back.
    DeleteExpireMail();
    CreateMailBox();
    RepositionMail();
    const MailBox* box = AccountMailBox();
    if (box == nullptr || box->Items.empty())
        return;
    // The maximum runs over the whole box, including mails hidden from the current faction, and is
    // stored for the lobby's faction: ids 3, 8 and 5 store 8. An empty box has returned above and
    // leaves the stored id as it was.
    int32_t highest = 0;
    for (const auto& [id, mail] : box->Items)
        highest = std::max(highest, id);
    if (const auto& local = GetLocalData()) {
        if (PerFactionData* faction = local->CurrFactData(LobbyUtil::LobbyFaction())) {
            faction->LastCheckMailId = highest;
            local->Save();
        }
    }
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

void MailBoxUI::DeleteExpireMail()
{
    const auto& account = GetAccount();
    if (account == nullptr || account->MailBox == nullptr)
        return;
    // Checked first so that the box is copied and replaced just when something has expired;
    // otherwise pointers into it stay valid.
    const bool any = std::ranges::any_of(account->MailBox->Items,
                                         [](const auto& entry) { return entry.second.IsExpired(); });
    if (!any)
        return;
    // A copy: the account's records may be shared with the last reply that carried them.
    auto box = std::make_shared<MailBox>(*account->MailBox);
    // The ids are gathered before erasing, because erasing inside the range loop would invalidate
    // the iterator it stands on.
    std::vector<int32_t> expired;
    for (const auto& [id, mail] : box->Items)
        if (mail.IsExpired())
            expired.push_back(id);
    for (const int32_t id : expired)
        box->Items.erase(id);
    // Swaps the pruned copy in whole. The old box may be freed here, so pointers obtained from
    // AccountMailBox or FindMail before this call must not be used after it.
    account->MailBox = std::move(box);
}

// ---- Rows and layout

Host::ScrollArea* MailBoxUI::ScrollView() const
{
    Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), ScrollViewTag);
    return object != nullptr ? object->GetComponent<Host::ScrollArea>() : nullptr;
}

void MailBoxUI::SetEmpty(bool empty)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("IsEmptyMailBox", empty);
        node->ReservePropagate(true);
    }
}

int32_t MailBoxUI::Interval() const
{
    const auto& data = GetGameData();
    return data != nullptr && data->ShowUiData != nullptr ? data->ShowUiData->mailBoxInterval : 0;
}

// Appends to mMailBoxObjList without clearing it, so the list has to be empty on entry or mails
// would get a second row. Init and the take-all path both clear it beforehand.
void MailBoxUI::CreateMailBox()
{
    Host::ScrollArea* scroll = ScrollView();
    const MailBox* box = AccountMailBox();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (scroll == nullptr || box == nullptr || node == nullptr)
        return;
    std::vector<const MailItem*> mails;
    for (const auto& [id, mail] : box->Items)
        mails.push_back(&mail);
    // Highest id first. ArrangeItems puts index 0 at the top, so this order is also the order on
    // screen.
    std::ranges::sort(mails, [](const MailItem* a, const MailItem* b) { return a->Id > b->Id; });
    const Faction faction = LobbyUtil::LobbyFaction();
    for (const MailItem* mail : mails) {
        if (!MailShownIn(*mail, faction))
            continue;
        Host::SceneObject* object = OstrelLib::LUtil::Instantiate(
            mail->HaveReward() ? RewardItemTemplate : ItemTemplate, &scroll->GetTransform());
        if (object == nullptr)
            continue;
        Nimbra::NimbraDatayard::Install(*object, node);
        // Position 0 is a placeholder until ArrangeItems sets it. The mail pointer is dropped here
        // and just the id is kept.
        mMailBoxObjList.push_back(MailBoxObj{mail->Id, 0, object});
    }
}

// Decides between the empty notice and a layout. The notice appears when no mail is meant for the
// faction, and also when mails exist but no row object does, for example after the last row was
// deleted.
void MailBoxUI::RepositionMail()
{
    // 1.
    const MailBox* box = AccountMailBox();
    const Faction faction = LobbyUtil::LobbyFaction();
    const bool anyShown = box != nullptr && std::ranges::any_of(box->Items, [faction](const auto& entry) {
                              return MailShownIn(entry.second, faction);
                          });
    if (!anyShown) {
        SetEmpty(true);
        return;
    }
    Host::ScrollArea* scroll = ScrollView();
    if (scroll == nullptr)
        return;
    if (mMailBoxObjList.empty()) {
        SetEmpty(true);
        return;
    }
    // 2.
    SetEmpty(false);
    RefreshMailBoxData();
    const auto [pivot, line] = FindPivotItem();
    ArrangeItems(pivot, line);
    // Second pass for a list scrolled near its end: if the last row's lower edge lies above the
    // panel's, the rows are laid out again from the bottom. With bottom -300, interval 10 and a
    // last row of height 100, that row gets Pos -190 and its lower edge lands at -290.
    if (!mAllItemInPanel) {
        const auto bottom = static_cast<int32_t>(scroll->ClipMinY());
        const MailBoxObj& last = mMailBoxObjList.back();
        if (bottom < last.Pos - last.Height())
            ArrangeItems(static_cast<int32_t>(mMailBoxObjList.size()) - 1, bottom);
    }
    MoveToPos();
    mAllItemInPanel = false;
}

// Picks the row the layout is built around, and the line below it. Searching from the last row
// upwards, it takes the first whose top edge is above the panel's top, so rows in view keep their
// place as far as possible. Row 0 is not tested, as the fallback anchors it anyway.
std::pair<int32_t, int32_t> MailBoxUI::FindPivotItem()
{
    const Host::ScrollArea* scroll = ScrollView();
    const int32_t top = scroll != nullptr ? static_cast<int32_t>(scroll->ClipMaxY()) : 0;
    for (auto i = static_cast<int32_t>(mMailBoxObjList.size()) - 1; i >= 1; --i) {
        const MailBoxObj& row = mMailBoxObjList[static_cast<std::size_t>(i)];
        if (row.Pos > top)
            return {i, std::min(row.Pos - row.Height(), top)};
    }
    // Tells RepositionMail to skip the bottom pass, which would otherwise pull a short list down
    // to the lower edge. RepositionMail resets the flag when it is done.
    mAllItemInPanel = true;
    const int32_t first = mMailBoxObjList.empty() ? 0 : mMailBoxObjList.front().Height();
    // Chosen so that row 0 ends one interval below the top. With top 300, height 100 and interval
    // 10 the line is 180; ArrangeItems then gives row 0 Pos 180 + 10 + 100 = 290 and row 1 Pos
    // 180.
    return {0, top - first - 2 * Interval()};
}

void MailBoxUI::ArrangeItems(int32_t pivotItem, int32_t pivotLine)
{
    const auto count = static_cast<int32_t>(mMailBoxObjList.size());
    if (count == 0)
        return;
    const int32_t interval = Interval();
    pivotItem = std::clamp(pivotItem, 0, count - 1);
    int32_t line = pivotLine;
    for (int32_t i = pivotItem; i >= 0; --i) {
        MailBoxObj& row = mMailBoxObjList[static_cast<std::size_t>(i)];
        row.Pos = line + interval + row.Height();
        line = row.Pos;
    }
    line = pivotLine;
    for (int32_t i = pivotItem + 1; i < count; ++i) {
        MailBoxObj& row = mMailBoxObjList[static_cast<std::size_t>(i)];
        row.Pos = line;
        line -= interval + row.Height();
    }
}

// Pos is the target, not where the object is at the moment, so a layout started during a move
// still computes from the final places.
void MailBoxUI::MoveToPos()
{
    for (const MailBoxObj& row : mMailBoxObjList) {
        Host::SceneObject* object = row.ItemObj.Get();
        if (object == nullptr)
            continue;
        // An existing mover is reused, so repeated layouts do not pile up several SmoothMove
        // components on one row.
        auto* move = object->GetComponent<SmoothMove>();
        if (move == nullptr)
            move = &object->AddComponent<SmoothMove>();
        move->MoveTo(nullptr, Host::Vector3{0, static_cast<float>(row.Pos), 0}, Host::Vector3::One(), MoveSec,
                     nullptr, nullptr);
    }
}

// Splits the message at its first bar into a text id and a value for the "Value" parameter: "Gift
// | 50" looks up "Gift" with "50", and "A|B|C" gives "A" and "B|C". Without a bar the value is
// empty. If the id is empty or has no text, the raw message is returned, so plain text passes
// through unchanged.
std::string MailBoxUI::GetMessage(const std::string& message)
{
    if (message.empty())
        return {};
    const std::size_t bar = message.find('|');
    const std::string id(OstrelLib::LNumberParse::TrimBlanks(std::string_view(message).substr(0, bar)));
    const std::string value(bar == std::string::npos ? std::string_view{}
                                                     : OstrelLib::LNumberParse::TrimBlanks(
                                                           std::string_view(message).substr(bar + 1)));
    const OstrelLib::LStringParam param("Value", value);
    const std::string text = id.empty() ? std::string{} : TextOrEmpty(id, &param);
    return text.empty() ? message : text;
}

// Widened to 64 bits before adding, since SendTime + KeepSeconds could overflow 32 bits; the
// result is then clamped back. A mail sent at 1000 and read at 1600 has KeepSeconds - 600 left,
// and the result turns negative once that time is over.
int32_t MailBoxUI::RemainSeconds(const MailItem& mail)
{
    return ClampToInt32(int64_t{mail.SendTime} + KeepSeconds - int64_t{OstrelLib::LDateTime::Now()});
}

void MailBoxUI::RefreshMailBoxData()
{
    Host::Ref<MailBoxUI> self = this;
    TorkaString* strings = String();
    for (const MailBoxObj& row : mMailBoxObjList) {
        Nimbra::NimbraDatayard* node = row.Datayard();
        const MailItem* found = FindMail(row.Id);
        if (node == nullptr || found == nullptr)
            continue;
        const MailItem& mail = *found;
        // Copied for the handlers below, which outlive this call and must not hold a reference
        // into the mail box.
        const int32_t id = mail.Id;
        node->Set("Title", !mail.Title.empty()
                               ? TextOrId(mail.Title)
                               : TextOrId("MessageBox." +
                                          std::string(OstrelLib::LEnum<MailType>::ToString(mail.Type)) +
                                          "Alarm.Title"));
        node->Set("Message", GetMessage(mail.Message));
        node->Set("PreventExpire", mail.PreventExpire);
        const int32_t remain = RemainSeconds(mail);
        node->Set("RemainTime", strings != nullptr ? strings->RemainTimeStr(remain, false) +
                                                         strings->SystemMessage("AfterEnd")
                                                   : std::to_string(remain));
        node->Set("ShowDeletePopup", NimbraValue::Function([self, id] {
                      if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing())
                          box->OnClickDeleteBtn(id);
                  }));
        // Mails without a reward use the other row template, so they are propagated here and skip
        // the reward fields.
        if (!mail.HaveReward()) {
            node->ReservePropagate(true);
            continue;
        }
        node->Set("IsShowTakeReward", !mail.RewardTaken);
        node->Set("GoldCount", mail.Gold);
        node->Set("GemCount", mail.Gem);
        // No crate key means 0 crates, whatever BoxCount says; with a key, a count of 0 or less is
        // shown as 1.
        node->Set("BoxCount", mail.BoxKey.empty() ? 0 : std::max(1, mail.BoxCount));
        const std::shared_ptr<RewardBoxData> crate = MailCrateRow(mail.BoxKey);
        node->Set("BoxGrade", crate != nullptr ? crate->grade : std::string{});
        // An explicit sprite id wins; otherwise the name is built from the grade, so grade "Rare"
        // gives "RewardBox_Rare". An unknown crate leaves the bare prefix.
        node->Set("BoxSprite", crate == nullptr              ? std::string("RewardBox_")
                               : !crate->boxSpriteId.empty() ? crate->boxSpriteId
                                                             : "RewardBox_" + crate->grade);
        if (!mail.RewardTaken)
            node->Set("TakeReward", NimbraValue::Function([self, id] {
                          if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing())
                              box->SendPacket(id);
                      }));
        else
            node->Set("TakeReward", NimbraValue::Function([] {}));
        node->ReservePropagate(true);
    }
}

// ---- Deleting

void MailBoxUI::OnClickDeleteBtn(int32_t mailId)
{
    PlayUISound1();
    const MailItem* mail = FindMail(mailId);
    if (mail == nullptr) {
        LobbyUtil::ShowGenericError();
        return;
    }
    // Refuses before asking the player, so an untaken reward cannot be thrown away from here.
    // OnDeleteError gives the same notice when the server answers NotEmptyMail.
    if (mail->HaveReward() && !mail->RewardTaken) {
        LobbyUtil::ShowNotify(TextOrId("MessageBox.System.CannotDel"), true);
        return;
    }
    Host::Ref<MailBoxUI> self = this;
    YesNoPopupUI::Show(TextOrId("MessageBox.DeletePopUp.Title"), TextOrId("MessageBox.DeletePopUp.Text"),
                       [self, mailId] {
                           ServerComm* comm = GetServerComm();
                           if (comm == nullptr)
                               return;
                           // Blocked just after the server connection is known to exist, because
                           // the block is lifted by the last callback of Send; blocking before the
                           // null check would leave it without that callback.
                           LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
                           comm->Send<S_DeleteMail>(
                               "DeleteMail", C_DeleteMail{mailId},
                               [self](const S_DeleteMail&, const std::any& user) {
                                   // The user value is the mail id handed to Send as its last
                                   // argument. The cast has to name exactly int32_t, as any_cast
                                   // throws on a different type.
                                   if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing())
                                       box->OnDeleteSuccess(std::any_cast<int32_t>(user));
                               },
                               [self](int32_t code, const std::any&) {
                                   if (MailBoxUI* box = self.Get())
                                       box->OnDeleteError(code);
                                   else if (code >= 0)
                                       LobbyUtil::ShowGenericError();
                               },
                               [](const std::any&) { LobbyFunc::UnblockUI(); }, mailId);
                       });
}

void MailBoxUI::OnDeleteSuccess(int32_t mailId)
{
    DeleteMailBoxObj(mailId);
}

void MailBoxUI::OnDeleteError(int32_t code)
{
    // Negative codes end silently here and in OnTakeMailError; codes from 0 up are reported to the
    // player.
    if (code < 0)
        return;
    if (code == static_cast<int32_t>(E_Mail::NotEmptyMail))
        LobbyUtil::ShowNotify(TextOrId("MessageBox.System.CannotDel"), true);
    else
        LobbyUtil::ShowGenericError();
}

// Destroys the row object and drops its entry, then lays out the rest to close the gap. An id
// without a row is ignored, so a repeated reply does no harm to the list.
void MailBoxUI::DeleteMailBoxObj(int32_t mailId)
{
    const auto found =
        std::ranges::find_if(mMailBoxObjList, [mailId](const MailBoxObj& row) { return row.Id == mailId; });
    if (found == mMailBoxObjList.end())
        return;
    if (Host::SceneObject* object = found->ItemObj.Get())
        object->GetScene().Destroy(*object);
    mMailBoxObjList.erase(found);
    RepositionMail();
}

void MailBoxUI::DeleteMailBoxObjAll()
{
    for (const MailBoxObj& row : mMailBoxObjList)
        if (Host::SceneObject* object = row.ItemObj.Get())
            object->GetScene().Destroy(*object);
    mMailBoxObjList.clear();
}

// ---- Taking

void MailBoxUI::OnAllTakeReward()
{
    // Mail id 0 stands for all mails; OnTakeMailSuccess tests for the same 0 to choose between
    // removing one row and rebuilding the list.
    SendPacket(0);
}

void MailBoxUI::SendPacket(int32_t mailId)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<MailBoxUI> self = this;
    comm->Send<S_TakeMail>(
        "TakeMail", C_TakeMail{mailId, LobbyUtil::LobbyFaction()},
        [self](const S_TakeMail& reply, const std::any& user) {
            // A closing box is treated like a destroyed one: its rows are left alone, and just the
            // account and the crate queue below are served.
            if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing()) {
                box->OnTakeMailSuccess(reply, std::any_cast<int32_t>(user));
                return;
            }
            // The box has closed: the reward still reaches the account and the crate queue.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            if (LobbyMotion* motion = GetLobbyMotion(); motion != nullptr && reply.TakeResult != nullptr)
                motion->QueueRewardBox(reply.TakeResult, false);
        },
        [self](int32_t code, const std::any&) {
            if (MailBoxUI* box = self.Get())
                box->OnTakeMailError(code);
            else if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); }, mailId);
}

// Applies the account before touching rows, because both RepositionMail and the delayed BuildRows
// read the mails from it.
void MailBoxUI::OnTakeMailSuccess(const S_TakeMail& reply, int32_t mailId)
{
    // 1.
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    // 2.
    const auto found =
        std::ranges::find_if(mMailBoxObjList, [mailId](const MailBoxObj& row) { return row.Id == mailId; });
    Host::SceneObject* row = found != mMailBoxObjList.end() ? found->ItemObj.Get() : nullptr;
    // Both positions are copied out now, as the row may be destroyed further down. For a take-all
    // reply no row matches id 0, so both stay nullopt.
    const std::optional<Host::Vector3> goldFrom = AnchorPosition(row, "GoldMotionAnchor");
    const std::optional<Host::Vector3> gemFrom = AnchorPosition(row, "GemMotionAnchor");
    // 3.
    if (LobbyMotion* motion = GetLobbyMotion()) {
        // With a crate result, the gold motion plays just when the reply's gold exceeds the
        // crate's own: 500 against 500 plays nothing, 700 against 500 plays with 700. Without a
        // crate, an amount above 0 is enough.
        if ((reply.TakeResult == nullptr || reply.Gold > reply.TakeResult->Gold) && reply.Gold > 0)
            motion->PlayGoldMotion(reply.Gold, goldFrom);
        if (reply.Gem > 0)
            motion->PlayGemMotion(reply.Gem, gemFrom);
        if (reply.TakeResult != nullptr)
            motion->QueueRewardBox(reply.TakeResult, false);
    }
    // 4.
    if (mailId != 0) {
        if (reply.Deleted)
            DeleteMailBoxObj(mailId);
        return;
    }
    // 5. The rows are rebuilt from the returned account whether or not the faction holds a commander
    // pass: mails without a reward stay in the box and must stay shown.
    DeleteMailBoxObjAll();
    // The old rows are already gone at this point, which CreateMailBox relies on when the delayed
    // BuildRows appends the new ones.
    DeleteExpireMail();
    Host::Ref<MailBoxUI> self = this;
    mCreateRoutine.DelayedCall(this, CreateDelaySec, [self] {
        if (MailBoxUI* box = self.Get(); box != nullptr && !box->IsClosing())
            box->BuildRows();
    });
}

void MailBoxUI::OnTakeMailError(int32_t code)
{
    if (code >= 0)
        LobbyUtil::ShowGenericError();
}

}  // namespace Torka
