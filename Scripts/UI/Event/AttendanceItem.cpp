/*
 * Drives the reward cells of the attendance popup: day, bingo and line cells share one base that
 * draws a reward, answers clicks and sends the take request. Each derived Init picks its row from
 * the game data and calls Refresh, which works out the status from the account record and then
 * draws the reward, title and icon. A click explains a reward that cannot be taken now, or takes
 * one that can. The server's answer is applied to the account first, then presented, and last the
 * popup redraws its cells from it.
 */
#include "Scripts/UI/Event/AttendanceItem.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/AttendanceBingoPopupUI.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/AttendanceSelectFactionUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/CommanderPassAcquireMotionUI.h"
#include "Scripts/UI/Shop/TorkaPassAcquireMotionUI.h"

#include <algorithm>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The acquisition show of a pass, closed after this long.
constexpr float kPassShowSec = 3.0f;

// Returns a borrowed pointer into the current account, or nullptr without an account or record.
// Callers fetch it anew each time instead of keeping it, because a reply can replace the account's
// data.
const Attendance* AttendanceRecord()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Attendance.get() : nullptr;
}

bool Holds(const std::vector<int32_t>& list, int32_t value)
{
    return std::ranges::find(list, value) != list.end();
}

std::string TextWithNumber(const std::string& key, const char* param, int32_t value)
{
    const OstrelLib::LStringParam p = OstrelLib::LStringParam::Create(param, value);
    return TextOrId(key, &p);
}

// The rows of `rows` that `match` takes, in sheet order.
template <class Row, class Match>
std::vector<std::shared_ptr<Row>> RowsOf(const std::vector<std::shared_ptr<Row>>& rows, Match match)
{
    std::vector<std::shared_ptr<Row>> taken;
    for (const auto& row : rows)
        if (row && match(*row))
            taken.push_back(row);
    return taken;
}

// Opens the pass's show linked under the cell's node and closes it kPassShowSec later; the timer runs on
// the application's context, so that the show also closes once the popup has gone.
template <class Show> void PlayPassShow(Nimbra::NimbraDatayard* cellNode)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    Show* show = manager->AddLayer<Show>(Show::TemplateName);
    if (show == nullptr)
        return;
    if (cellNode != nullptr)
        Nimbra::NimbraDatayard::Link(show->Owner(), cellNode);
    LobbyUtil::PlayUISound("buyVip");
    Host::Ref<Show> ref = show;
    // The show itself hosts the timer only when there is no application context.
    Host::Component* host = Context();
    if (host == nullptr)
        host = show;
    // The show may have been closed within the three seconds, so the callback checks that it still
    // exists and is not closing already.
    OstrelLib::Engine::LExtenstionScene::DelayedCall(host, kPassShowSec, [ref] {
        if (Show* open = ref.Get(); open != nullptr && !open->IsClosing())
            open->Close(false);
    });
}

// A granted crate goes to the lobby's crate queue, appended, and is confirmed to the server.
void QueueAnnounceAndConfirm(const std::shared_ptr<RewardBoxTakeResult>& crate)
{
    // Without a lobby motion the crate is not queued here, but it is still announced and
    // confirmed.
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->QueueRewardBox(crate, false);
    RewardPanel::OnTakeResultQueued().Raise(*crate);
    RewardPanel::ConfirmRewardBox(crate);
}

}  // namespace

// Gives the text published as "receiveType"; any value outside the three named states reads
// "None".
const char* AttendanceItem::StatusName(ReceiveStatus status)
{
    switch (status) {
    case ReceiveStatus::NotYet:
        return "NotYet";
    case ReceiveStatus::Receivable:
        return "Receivable";
    case ReceiveStatus::Received:
        return "Received";
    default:
        return "None";
    }
}

// Does the part common to the three kinds of cell and draws nothing yet. The derived Init methods
// call it first, since their Refresh writes to the node and images found here, and Request later
// sends mId.
void AttendanceItem::Init(Nimbra::NimbraDatayard* datayardParent, AttendanceBingoPopupUI* popup,
                          const std::string& id)
{
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), datayardParent);
    mDatayard = &node;
    mImageObj = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "Image");
    mImageBoxObj = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "Image_box");
    mAttendanceBingoPopupUI = popup;
    mId = id;
    Host::Ref<AttendanceItem> self = this;
    node.Set("ItemClick", NimbraValue::Function([self] {
                 if (AttendanceItem* cell = self.Get())
                     cell->OnItemClick();
             }));
}

void AttendanceItem::Refresh()
{
    // A cell for which no row was found is left as it is: not drawn, and not activated here.
    if (mRewardData == nullptr)
        return;
    // The order matters: SetText chooses its title from the status, and SetIcon reads the reward
    // type and icon id that SetReward stores.
    SetReceiveStatus();
    SetReward();
    SetText();
    SetIcon();
    Owner().SetActive(true);
}

void AttendanceItem::SetStatus(ReceiveStatus status)
{
    mReceiveStatus = status;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("receiveType", StatusName(status));
}

void AttendanceItem::SetTitle(const std::string& text)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("Title", text);
}

void AttendanceItem::SetReward()
{
    const AttendanceReward reward = AttendanceReward::Of(*mRewardData);
    // A row without a recognised reward keeps the type the cell had before.
    if (reward.Type != RewardType::None)
        mRewardType = reward.Type;
    switch (reward.Type) {
    case RewardType::Gold:
    case RewardType::Gem:
        mAmount = reward.Amount;
        break;
    case RewardType::Box:
        mRewardRealId = reward.RealId;
        mAmount = reward.Amount;
        break;
    case RewardType::Card: {
        mRewardRealId = reward.RealId;
        // The card count of the card crate at the arena of the lobby's faction; unchanged without it.
        const std::shared_ptr<Account>& account = GetAccount();
        // The row's own amount is not used for cards: if the crate for this arena has a
        // totalCardCount of 40, the cell shows "X 40". Without an account or faction data the
        // crate of arena_0 is used.
        const AccountFaction* part =
            account != nullptr ? account->GetFactionData(LobbyUtil::LobbyFaction()) : nullptr;
        const ArenaType arena = part != nullptr ? part->ArenaNum : ArenaType::arena_0;
        if (const auto box = DataUtil::GetRewardBoxDataByKey(RewardBoxData::Key(arena, reward.RealId)))
            mAmount = box->totalCardCount;
        break;
    }
    case RewardType::Pass:
        mRewardRealId = reward.RealId;
        mPassDays = reward.PassDays;
        mAmount = reward.Amount;
        break;
    default:
        break;
    }
    mRewardIconId = mRewardData->icon;
    // A pass shows its number of days in a localised text; every other type shows "X " and the
    // amount, so 500 gold reads "X 500".
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("Amount",
                  mRewardType == RewardType::Pass
                      ? TextWithNumber("Contents.BingoAttendance.CommanderPass", "value1", mPassDays)
                      : "X " + std::to_string(mAmount));
}

void AttendanceItem::SetIcon()
{
    // Both images are hidden first and one is shown again below, so a cell whose type changes
    // between refreshes does not leave the other image visible.
    if (Host::SceneObject* image = mImageObj.Get())
        image->SetActive(false);
    if (Host::SceneObject* image = mImageBoxObj.Get())
        image->SetActive(false);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const bool box = mRewardType == RewardType::Box;
    // Crates have their own image object and data key; both choices follow the same flag, so the
    // icon is written for the image that is shown.
    if (node != nullptr)
        node->Set(box ? "Image_box" : "Image", mRewardIconId);
    if (Host::SceneObject* image = (box ? mImageBoxObj : mImageObj).Get())
        image->SetActive(true);
}

// Routes the click by status, then by reward type. A reward not yet due or already received opens
// an info popup under this cell's node; a receivable one is taken, which for a crate goes through
// the faction choice first.
void AttendanceItem::OnItemClick()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    AttendanceBingoPopupUI* popup = mAttendanceBingoPopupUI.Get();
    // A popup that has gone or is closing takes no more clicks, so no layer is opened and no
    // request is sent from it.
    if (manager == nullptr || popup == nullptr || popup->IsClosing())
        return;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    switch (mReceiveStatus) {
    case ReceiveStatus::NotYet:
    case ReceiveStatus::Received:
        switch (mRewardType) {
        case RewardType::Gold:
        case RewardType::Gem:
            LobbyUtil::PlayUISound(mRewardType == RewardType::Gold ? "shopGoldPopup" : "shopGemPopup");
            manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName)
                ->Init(node, mRewardIconId, mAmount, mRewardType);
            break;
        case RewardType::Box:
            manager->AddLayer<AttendanceBoxInfoPopupUI>(AttendanceBoxInfoPopupUI::TemplateName)
                ->Init(node, mRewardRealId);
            break;
        case RewardType::Card:
            LobbyUtil::PlayUISound("getCard");
            manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName)
                ->InitCard(node, mRewardIconId, mAmount, mRewardRealId);
            break;
        case RewardType::Pass:
            popup->PlayUISound1();
            manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName)
                ->InitPass(node, mRewardIconId, mPassDays, mRewardData != nullptr ? mRewardData->pass : "");
            break;
        default:
            break;
        }
        break;
    case ReceiveStatus::Receivable:
        // A crate's contents depend on a faction, so the request waits for the player's choice.
        // The callback may run after this cell has gone and therefore resolves a reference. Other
        // rewards go out at once with the lobby's faction.
        if (mRewardType == RewardType::Box) {
            Host::Ref<AttendanceItem> self = this;
            manager->AddLayer<AttendanceSelectFactionUI>(AttendanceSelectFactionUI::TemplateName)
                ->Init(this, node, mRewardRealId, [self](Faction faction) {
                    if (AttendanceItem* cell = self.Get())
                        cell->ReceiveItem(faction);
                });
            popup->PlayUISound1();
        } else {
            ReceiveItem(LobbyUtil::LobbyFaction());
        }
        break;
    default:
        break;
    }
}

// Fills only the fields all cells share. Each ReceiveItem must add its AttendanceType and the day,
// slot or line count that identifies the reward.
C_TakeAttendanceReward AttendanceItem::Request(Faction faction) const
{
    C_TakeAttendanceReward request;
    request.AttendanceId = mId;
    request.Faction = faction;
    return request;
}

// Sends the request and handles the answer, which may arrive after the cell or the popup has gone;
// both are therefore captured as references and tested separately.
void AttendanceItem::SendTake(const C_TakeAttendanceReward& request)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Input is blocked only once a server connection is known to exist, because the last callback
    // below is what lifts the block.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<AttendanceItem> self = this;
    Host::Ref<AttendanceBingoPopupUI> popup = mAttendanceBingoPopupUI;
    comm->Send<S_TakeAttendanceReward>(
        "TakeAttendanceReward", request,
        [self, popup](const S_TakeAttendanceReward& reply, const std::any&) {
            // Must come before the redraw further down: the cells read their status from the
            // shared account, not from the reply, and would otherwise still show the reward as
            // receivable.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            if (reply.AttendanceRewardResult != nullptr) {
                // A living cell presents whatever was granted. Without it there is no place to
                // start a motion from, and only a crate needs further handling.
                if (AttendanceItem* cell = self.Get())
                    cell->PresentReward(*reply.AttendanceRewardResult);
                else if (const auto& crate = reply.AttendanceRewardResult->box
                                                 ? reply.AttendanceRewardResult->box
                                                 : reply.AttendanceRewardResult->cardBox) {
                    // The popup has gone: its crate still goes to the queue and is confirmed.
                    QueueAnnounceAndConfirm(crate);
                }
            }
            // Redraws the whole popup, since one take can change other cells too: an opened slot
            // can complete a line and use up the last token. Passing false marks this as a later
            // update, so new lines are animated.
            if (AttendanceBingoPopupUI* open = popup.Get(); open != nullptr && reply.Account != nullptr)
                open->UpdateUI(*reply.Account, false);
        },
        [](int32_t code, const std::any&) {
            // Negative codes show no message here.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Shows one reward only, the first found in the order crate, gold, gems, pass. A result with a
// crate and 100 gold queues the crate and plays no gold motion.
void AttendanceItem::PresentReward(const AttendanceRewardResult& result)
{
    // Gold and gems start their motion at this cell's position.
    const Host::Vector3 from = Owner().GetTransform().Position();
    LobbyMotion* motion = GetLobbyMotion();
    if (const auto& crate = result.box ? result.box : result.cardBox) {
        QueueAnnounceAndConfirm(crate);
    } else if (result.gold > 0) {
        // The sound is played even when there is no lobby motion to show.
        if (motion != nullptr)
            motion->PlayGoldMotion(result.gold, from);
        LobbyUtil::PlayUISound("buyGold");
    } else if (result.gem > 0) {
        if (motion != nullptr)
            motion->PlayGemMotion(result.gem, from);
        LobbyUtil::PlayUISound("buyGem");
    } else if (result.pass == "TorkaPass") {
        PlayPassShow<TorkaPassAcquireMotionUI>(mDatayard.Get());
    } else if (result.pass == "CommanderPass") {
        PlayPassShow<CommanderPassAcquireMotionUI>(mDatayard.Get());
    }
}

// ---- Day cells

AttendanceDayItem* AttendanceDayItem::Init(Nimbra::NimbraDatayard* datayardParent,
                                           AttendanceBingoPopupUI* popup, const std::string& id,
                                           int32_t index)
{
    AttendanceItem::Init(datayardParent, popup, id);
    const auto& data = GetGameData();
    if (data == nullptr)
        return this;
    // The index counts this programme's rows in sheet order and is not the day itself: with rows
    // for days 1 to 7, index 2 gives day 3.
    const auto rows = RowsOf(data->AttendanceDayRewardData,
                             [&](const AttendanceDayRewardData& row) { return row.attendanceId == id; });
    // An index without a row leaves mRewardData empty, so later calls to Refresh do nothing for
    // this cell.
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        return this;
    mDay = rows[static_cast<std::size_t>(index)]->day;
    // The list cannot be empty, as the row that gave mDay matches too. If several rows share the
    // day, the first in the sheet is used.
    mRewardData = RowsOf(data->AttendanceDayRewardData, [&](const AttendanceDayRewardData& row) {
                      return row.attendanceId == id && row.day == mDay;
                  }).front();
    Refresh();
    return this;
}

void AttendanceDayItem::SetReceiveStatus()
{
    const Attendance* record = AttendanceRecord();
    // Days open by the number of attendances: with AttendCount 3, day 4 is not yet due, while days
    // 1 to 3 are receivable unless listed as received.
    if (record == nullptr || record->AttendCount < mDay)
        SetStatus(ReceiveStatus::NotYet);
    else if (Holds(record->RewardReceivedDays, mDay))
        SetStatus(ReceiveStatus::Received);
    else
        SetStatus(ReceiveStatus::Receivable);
}

void AttendanceDayItem::SetText()
{
    // Received and coming days both show their day number; only a receivable one invites the
    // player to take it.
    if (mReceiveStatus == ReceiveStatus::Received || mReceiveStatus == ReceiveStatus::NotYet)
        SetTitle(TextWithNumber("Contents.Attendance.UnlockDay", "value", mDay));
    else if (mReceiveStatus == ReceiveStatus::Receivable)
        SetTitle(TextOrId("Contents.Attendance.UnlockNow"));
}

void AttendanceDayItem::ReceiveItem(Faction faction)
{
    // The programme id and the day together name the reward to the server.
    C_TakeAttendanceReward request = Request(faction);
    request.AttendanceType = AttendanceType::Day;
    request.Day = mDay;
    SendTake(request);
}

// ---- Bingo cells

AttendanceBingoItem* AttendanceBingoItem::Init(Nimbra::NimbraDatayard* datayardParent,
                                               AttendanceBingoPopupUI* popup, const std::string& id,
                                               int32_t index)
{
    AttendanceItem::Init(datayardParent, popup, id);
    // Cleared before Refresh, which sets it again for a slot already opened.
    if (Nimbra::NimbraDatayard* node = Datayard())
        node->Set("IsCircled", false);
    const Attendance* record = AttendanceRecord();
    // Read once here and kept, so the row lookup and the later take request name the same preset;
    // without a record it is 0.
    mPreset = record != nullptr ? record->BingoPreset : 0;
    const auto& data = GetGameData();
    if (data == nullptr)
        return this;
    // The board's rows are the preset's, whatever programme they name.
    const auto rows = RowsOf(data->AttendanceBingoRewardData,
                             [&](const AttendanceBingoRewardData& row) { return row.presetNum == mPreset; });
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        return this;
    // The slot number comes from the row's board value, not from the index, and is what the
    // account's received list and the request use.
    mSlotNum = rows[static_cast<std::size_t>(index)]->board;
    mRewardData = RowsOf(data->AttendanceBingoRewardData, [&](const AttendanceBingoRewardData& row) {
                      return row.presetNum == mPreset && row.board == mSlotNum;
                  }).front();
    Refresh();
    return this;
}

void AttendanceBingoItem::SetReceiveStatus()
{
    const Attendance* record = AttendanceRecord();
    // Tested before the tokens, so an opened slot stays received when none are left.
    if (record != nullptr && Holds(record->RewardReceivedBingoSlots, mSlotNum)) {
        SetStatus(ReceiveStatus::Received);
        if (Nimbra::NimbraDatayard* node = Datayard())
            node->Set("IsCircled", true);
    } else if (record == nullptr || record->BingoToken <= 0) {
        // Tokens are not tied to a slot: with none, every unopened slot is not yet due, and with a
        // single one every unopened slot is receivable.
        SetStatus(ReceiveStatus::NotYet);
    } else {
        SetStatus(ReceiveStatus::Receivable);
    }
}

void AttendanceBingoItem::SetText()
{
    if (mReceiveStatus == ReceiveStatus::Received || mReceiveStatus == ReceiveStatus::NotYet)
        SetTitle(TextWithNumber("Contents.Attendance.UnlockDay", "value", mSlotNum));
    else if (mReceiveStatus == ReceiveStatus::Receivable)
        SetTitle(TextOrId("Contents.Attendance.UnlockNow"));
}

void AttendanceBingoItem::ReceiveItem(Faction faction)
{
    // The circle and its animation start at once, without waiting for the server's answer.
    if (Nimbra::NimbraDatayard* node = Datayard())
        node->Set("IsCircled", true);
    if (AttendanceBingoPopupUI* popup = mAttendanceBingoPopupUI.Get())
        popup->CircleDrawAnim(mSlotNum);
    C_TakeAttendanceReward request = Request(faction);
    // A slot is named by preset and number together, since the same number occurs in other
    // presets.
    request.AttendanceType = AttendanceType::Bingo;
    request.PresetNum = mPreset;
    request.SlotNum = mSlotNum;
    SendTake(request);
}

// ---- Line cells

AttendanceLineItem* AttendanceLineItem::Init(Nimbra::NimbraDatayard* datayardParent,
                                             AttendanceBingoPopupUI* popup, const std::string& id,
                                             int32_t index)
{
    AttendanceItem::Init(datayardParent, popup, id);
    const auto& data = GetGameData();
    if (data == nullptr)
        return this;
    const auto rows = RowsOf(data->AttendanceLineRewardData,
                             [&](const AttendanceLineRewardData& row) { return row.attendanceId == id; });
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        return this;
    // The row states how many lines it needs; like the day, it is read from the row and not taken
    // from the index.
    mLineCount = rows[static_cast<std::size_t>(index)]->lineCount;
    mRewardData = RowsOf(data->AttendanceLineRewardData, [&](const AttendanceLineRewardData& row) {
                      return row.attendanceId == id && row.lineCount == mLineCount;
                  }).front();
    Refresh();
    return this;
}

void AttendanceLineItem::SetReceiveStatus()
{
    const Attendance* record = AttendanceRecord();
    const AttendanceBingoPopupUI* popup = mAttendanceBingoPopupUI.Get();
    // The count of finished lines comes from the popup, not from the account, so the popup must
    // bring it up to date before this cell is refreshed. For a reward at 3 lines, 2 finished lines
    // give NotYet and 3 or more give Receivable, unless it was already taken.
    if (record != nullptr && Holds(record->RewardReceivedLineCount, mLineCount))
        SetStatus(ReceiveStatus::Received);
    else if (popup == nullptr || popup->CompletedLineCount() < mLineCount)
        SetStatus(ReceiveStatus::NotYet);
    else
        SetStatus(ReceiveStatus::Receivable);
}

void AttendanceLineItem::SetText()
{
    // Line cells set their circle here and not with the status, so it appears on a refresh that
    // finds the reward received.
    if (mReceiveStatus == ReceiveStatus::Received) {
        SetTitle(TextWithNumber("Contents.BingoAttendance.LineComplete", "value1", mLineCount));
        if (Nimbra::NimbraDatayard* node = Datayard())
            node->Set("IsCircled", true);
    } else if (mReceiveStatus == ReceiveStatus::NotYet) {
        SetTitle(TextWithNumber("Contents.BingoAttendance.LineComplete", "value1", mLineCount));
    } else if (mReceiveStatus == ReceiveStatus::Receivable) {
        SetTitle(TextOrId("Contents.Attendance.UnlockNow"));
    }
}

void AttendanceLineItem::ReceiveItem(Faction faction)
{
    // The needed line count identifies the reward; which lines were finished is not sent.
    C_TakeAttendanceReward request = Request(faction);
    request.AttendanceType = AttendanceType::Line;
    request.LineCount = mLineCount;
    SendTake(request);
}

}  // namespace Torka
