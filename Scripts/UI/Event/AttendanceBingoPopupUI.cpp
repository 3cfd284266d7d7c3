/*
 * Runs the attendance popup: day cells, a five by five bingo board, line rewards, and the fill
 * animations of lines and circles. Init checks the account's attendance ids, binds the node,
 * prepares the animations and asks the server; the cells are made in UpdateUI, once the reply has
 * brought a valid record. UpdateUI brings the board up to date before it judges the lines, because
 * a line's state is read from its cells. Lines already drawn are remembered outside the popup, so
 * reopening does not draw them again. OnUpdate advances the animations and the remaining time, and
 * Close gives the parent screen its reward box back.
 */
#include "Scripts/UI/Event/AttendanceBingoPopupUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Tween.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Attendance.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/AttendanceInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceItem.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The lines kept as drawn for the whole run of the client.
std::set<std::string>& ShownLines()
{
    // Being static, the set outlives each popup and is shared by all of them. It is emptied
    // through ResetShownLines alone.
    static std::set<std::string> lines;
    return lines;
}

// The board positions (row, column) of line `index` in LineNames order.
std::array<std::pair<int32_t, int32_t>, AttendanceBingoPopupUI::BingoSize> LineCells(int32_t index)
{
    constexpr int32_t n = AttendanceBingoPopupUI::BingoSize;
    std::array<std::pair<int32_t, int32_t>, n> cells{};
    for (int32_t i = 0; i < n; ++i) {
        // With a size of five, 0 to 4 are rows, 5 to 9 columns, 10 the diagonal from the top left
        // and 11 the one from the top right. Index 7 gives column 2, cells (0,2) to (4,2); index
        // 11 gives (0,4), (1,3) and so on to (4,0). LineNames must keep the same order, as
        // UpdateUI uses one index for both.
        if (index < n)
            cells[static_cast<std::size_t>(i)] = {index, i};
        else if (index < 2 * n)
            cells[static_cast<std::size_t>(i)] = {i, index - n};
        else if (index == 2 * n)
            cells[static_cast<std::size_t>(i)] = {i, i};
        else
            cells[static_cast<std::size_t>(i)] = {i, n - 1 - i};
    }
    return cells;
}

// The cell of `Kind` on the object tagged `tag` below the popup, made on first use.
template <class Kind> Kind* FindCell(const AttendanceBingoPopupUI& popup, const std::string& tag)
{
    // A missing tag gives null and the caller leaves its slot empty, so the search is made again
    // at the next UpdateUI.
    Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(popup, tag);
    return object != nullptr ? &OstrelLib::Engine::LExtenstionScene::GetOrAddComponent<Kind>(*object)
                             : nullptr;
}

}  // namespace

AttendanceBingoPopupUI::AttendanceBingoPopupUI() = default;

AttendanceBingoPopupUI::AttendanceBingoPopupUI(const AttendanceBingoPopupUI& other) : Cloneable(other) {}

AttendanceBingoPopupUI::~AttendanceBingoPopupUI() = default;

const std::array<std::string, 12>& AttendanceBingoPopupUI::LineNames()
{
    static const std::array<std::string, 12> names = [] {
        std::array<std::string, 12> list;
        for (int32_t i = 0; i < BingoSize; ++i) {
            // For i = 0 this fills index 0 with "HorizonLine_1" and the next line fills index 5
            // with "VerticalLine_1". The numbers in the names start at 1 because they are also the
            // tags of the sprites.
            list[static_cast<std::size_t>(i)] = fmt::format("HorizonLine_{0}", i + 1);
            list[static_cast<std::size_t>(BingoSize + i)] = fmt::format("VerticalLine_{0}", i + 1);
        }
        // 10 and 11 are the two places after five rows and five columns, so they are tied to a
        // BingoSize of 5.
        list[10] = "DiagonalLine_1";
        list[11] = "DiagonalLine_2";
        return list;
    }();
    return names;
}

const std::set<std::string>& AttendanceBingoPopupUI::AlreadyShownLines()
{
    return ShownLines();
}

void AttendanceBingoPopupUI::ResetShownLines()
{
    // A full line can then be drawn again by an UpdateUI call that is not the initial one.
    ShownLines().clear();
}

bool AttendanceBingoPopupUI::IsValidId(const std::string& id)
{
    const auto& data = GetGameData();
    // Before the game data is there, no id counts as valid.
    return !id.empty() && data != nullptr && data->AttendanceCommonData.contains(id);
}

void AttendanceBingoPopupUI::CloseInvalid()
{
    // The cast gives null for a missing parent as well as for one that is not a BattleUI, so
    // either case just skips the icon.
    if (auto* tab = dynamic_cast<BattleUI*>(mParentUI.Get()))
        tab->UpdateVisibilityAttendanceIcon();
    Close(false);
}

void AttendanceBingoPopupUI::Init(Nimbra::NimbraDatayard* datayardParent,
                                  OstrelLib::Engine::LUILayerBase* parentUI)
{
    // Stored before the checks, because CloseInvalid and Close both reach the parent through it.
    mParentUI = parentUI;
    // 1.
    const std::shared_ptr<Account>& account = GetAccount();
    const Attendance* record = account != nullptr ? account->Attendance.get() : nullptr;
    // An empty string is how this class marks a missing or unknown id. Both ids go through the
    // same test, here and when the server replies.
    mDayId = record != nullptr && IsValidId(record->IdDay) ? record->IdDay : std::string();
    mBingoId = record != nullptr && IsValidId(record->IdBingo) ? record->IdBingo : std::string();
    Nimbra::NimbraDatayard* under = datayardParent != nullptr ? datayardParent : NimbraRoot();
    // Checked before anything is bound or sent, so an unusable record ends with the popup closed
    // and no request made.
    if (mDayId.empty() || mBingoId.empty() || under == nullptr) {
        CloseInvalid();
        return;
    }
    // 2.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<AttendanceBingoPopupUI> self = this;
    node.Set("PopupClose", NimbraValue::Function([self] {
                 if (AttendanceBingoPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    node.Set("ShowAttendanceInfo", NimbraValue::Function([self] {
                 AttendanceBingoPopupUI* popup = self.Get();
                 OstrelLib::Engine::LUILayerManager* manager = UIManager();
                 if (popup == nullptr || popup->IsClosing() || manager == nullptr)
                     return;
                 popup->PlayUISound2();
                 manager->AddLayer<AttendanceInfoPopupUI>(AttendanceInfoPopupUI::TemplateName)
                     ->Init(popup->Datayard());
             }));
    // Label and colour tween are optional. RefreshTokenText tests both references before using
    // them.
    if (Host::SceneObject* tokenObj = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "Desc_TitleLabel")) {
        mTokenLabel = tokenObj->GetComponent<Host::Label>();
        mTokenColor = tokenObj->GetComponent<Host::TweenColor>();
    }
    // 3. One lerp per line and circle sprite, writing its fill amount.
    mLerps.clear();
    for (const auto& [prefix, count] :
         {std::pair{"HorizonLine", BingoSize}, std::pair{"VerticalLine", BingoSize},
          std::pair{"DiagonalLine", DiagonalNum}, std::pair{"Circle", BingoSize * BingoSize}})
        for (int32_t i = 1; i <= count; ++i) {
            // "HorizonLine_1" or "Circle_7" is both the sprite's tag and the key in the map. The
            // line keys equal the entries of LineNames, which is how DrawLine finds its animation
            // by name.
            const std::string name = fmt::format("{0}_{1}", prefix, i);
            Host::Ref<Host::Sprite> sprite =
                Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Sprite>(*this, name);
            // An animation is made even if the sprite was not found; its callback then writes
            // nothing.
            mLerps[name] = std::make_unique<OstrelLib::LFloatLerp>([sprite](float value) {
                // NaN is turned into an empty fill here, so it never reaches the sprite.
                if (Host::Sprite* s = sprite.Get())
                    s->FillAmount = std::isnan(value) ? 0.0f : value;
            });
        }
    // 4.
    for (const std::string& line : LineNames())
        node.Set("Show" + line, false);
    // 5.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    node.Set("IsLoading", true);
    // 6.
    const ILobbyUI* lobby = Lobby();
    C_AttendanceCheck request;
    // Without a lobby the request still goes out, with no faction.
    request.Faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    if (ServerComm* comm = GetServerComm()) {
        comm->Send<S_AttendanceCheck>(
            "AttendanceCheck", request,
            [self](const S_AttendanceCheck& reply, const std::any&) {
                // Applied before the popup is looked at, so the account receives the result of the
                // check even if the player has already closed the screen.
                if (reply.Account != nullptr)
                    AccountExt::ApplyToTorkaAccount(reply.Account);
                AttendanceBingoPopupUI* popup = self.Get();
                if (popup == nullptr || popup->IsClosing())
                    return;
                const Attendance* checked =
                    reply.Account != nullptr ? reply.Account->Attendance.get() : nullptr;
                // Both ids are taken again from the reply, as the check may have changed the
                // record the popup was opened with.
                popup->mDayId =
                    checked != nullptr && IsValidId(checked->IdDay) ? checked->IdDay : std::string();
                popup->mBingoId =
                    checked != nullptr && IsValidId(checked->IdBingo) ? checked->IdBingo : std::string();
                // Also guards the dereference below: an id can be non-empty here only if the reply
                // carried an account. The initial flag makes lines that are already full appear
                // without animation or sound.
                if (popup->mDayId.empty() || popup->mBingoId.empty())
                    popup->CloseInvalid();
                else
                    popup->UpdateUI(*reply.Account, true);
            },
            [self](int32_t code, const std::any&) {
                // Negative codes show no message here, yet the popup goes back for them too.
                if (code >= 0)
                    LobbyUtil::ShowGenericError();
                if (AttendanceBingoPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                    popup->OnBackButton();
            },
            [self](const std::any&) {
                // Comes before the popup test, so the block is lifted even when the popup has
                // gone.
                LobbyFunc::UnblockUI();
                if (AttendanceBingoPopupUI* popup = self.Get();
                    popup != nullptr && popup->Datayard() != nullptr)
                    popup->Datayard()->Set("IsLoading", false);
            });
    }
    // 7.
    if (auto* tab = dynamic_cast<BattleUI*>(mParentUI.Get()))
        tab->ActivateRewardBox(false);
    // 8.
    if (const auto& local = GetLocalData();
        local != nullptr && LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_AttendanceClick))
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_AttendanceClick, true);
}

// Can be run again at any time after Init: slots that hold a cell are refreshed, empty ones are
// searched for and made. The order matters, since the line check reads the bingo cells updated
// just before it.
void AttendanceBingoPopupUI::UpdateUI(const Account& account, bool isInit)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Day cells.
    for (int32_t i = 0; i < DayCount; ++i) {
        Host::Ref<AttendanceDayItem>& cell = mDayItems[static_cast<std::size_t>(i)];
        // The id and index are handed over only when a cell is made, so a later change of mDayId
        // does not reach it through this call.
        if (AttendanceDayItem* stored = cell.Get())
            stored->Refresh();
        else if (auto* made = FindCell<AttendanceDayItem>(*this, fmt::format("AttendanceItem_{0}", i + 1)))
            cell = made->Init(node, this, mDayId, i);
    }
    // Bingo cells: cell k at row k / 5, column k % 5.
    for (int32_t k = 0; k < BingoSize * BingoSize; ++k) {
        // k = 7 is row 1, column 2, and its object is tagged "AttendanceBingoItem_8", because tags
        // count from 1.
        Host::Ref<AttendanceBingoItem>& cell =
            mBoard[static_cast<std::size_t>(k / BingoSize)][static_cast<std::size_t>(k % BingoSize)];
        if (AttendanceBingoItem* stored = cell.Get())
            stored->Refresh();
        else if (auto* made =
                     FindCell<AttendanceBingoItem>(*this, fmt::format("AttendanceBingoItem_{0}", k + 1)))
            cell = made->Init(node, this, mBingoId, k);
    }
    RefreshTokenText(account);
    // Lines: complete when all five cells on screen are taken.
    int32_t complete = 0;
    for (int32_t line = 0; line < static_cast<int32_t>(LineNames().size()); ++line) {
        bool full = true;
        for (const auto& [r, c] : LineCells(line)) {
            // A cell that could not be found counts as not taken, so its lines can never be full.
            const AttendanceBingoItem* cell =
                mBoard[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].Get();
            full = full && cell != nullptr && cell->Received();
        }
        const std::string& name = LineNames()[static_cast<std::size_t>(line)];
        if (full) {
            // Tested before the insert below, since afterwards the name would always be found and
            // no line would be drawn. On the initial update a full line is recorded without being
            // drawn, so later updates leave it still.
            if (!ShownLines().contains(name) && !isInit)
                DrawLine(name);
            ShownLines().insert(name);
            ++complete;
        }
        // Set for unfinished lines as well, which hides a line that was shown before but is not
        // full now.
        node->Set("Show" + name, full);
    }
    // Stored before the line cells are handled, so whatever they ask of this popup is already up
    // to date.
    mCompletedLineCount = complete;
    // Line cells.
    for (int32_t i = 0; i < LineRewardCount; ++i) {
        Host::Ref<AttendanceLineItem>& cell = mLineItems[static_cast<std::size_t>(i)];
        if (AttendanceLineItem* stored = cell.Get())
            stored->Refresh();
        else if (auto* made =
                     FindCell<AttendanceLineItem>(*this, fmt::format("AttendanceLineItem_{0}", i + 1)))
            cell = made->Init(node, this, mBingoId, i);
    }
}

// The node is used without a test, so the caller must have made sure it exists, as UpdateUI does.
void AttendanceBingoPopupUI::RefreshTokenText(const Account& account)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const Attendance* record = account.Attendance.get();
    // Without an attendance record all 25 cells count as unopened, but with 0 tokens the result is
    // still 0.
    int32_t unopened = BingoSize * BingoSize;
    int32_t tokens = 0;
    if (record != nullptr) {
        // Looks up each slot from 1 to 25 instead of subtracting the list's length, so repeated or
        // out-of-range entries cannot lower the count wrongly.
        for (int32_t slot = 1; slot <= BingoSize * BingoSize; ++slot)
            if (std::ranges::find(record->RewardReceivedBingoSlots, slot) !=
                record->RewardReceivedBingoSlots.end())
                --unopened;
        tokens = record->BingoToken;
    }
    // A token is usable only while a cell is left to open. With 20 cells opened and 8 tokens,
    // min(5, 8) gives 5; a negative token count gives 0.
    const int32_t usable = std::max(std::min(unopened, tokens), 0);
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("value1", usable);
    node->Set("BingoTokenCount", TextOrId("Contents.BingoAttendance.OpenCount", &param));
    node->Set("IsBingoTokenZero", usable == 0);
    if (Host::TweenColor* tween = mTokenColor.Get()) {
        if (usable <= 0) {
            // The tween is stopped before the grey is set, as a running one would write its own
            // colour over it.
            tween->SetEnabled(false);
            if (Host::Label* label = mTokenLabel.Get())
                label->SetColor(Host::Color{106.0f / 255, 106.0f / 255, 106.0f / 255, 1.0f});
        } else {
            tween->SetEnabled(true);
        }
    }
}

void AttendanceBingoPopupUI::RefreshTimeLeft()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<Account>& account = GetAccount();
    if (node == nullptr || account == nullptr || account->Attendance == nullptr)
        return;
    using OstrelLib::LDateTime;
    // An id containing "first" runs to a date counted 31 days from the account's creation; other
    // ids run to the end of the month. Both use the account's own time zone.
    const int32_t seconds =
        account->Attendance->IdBingo.find("first") != std::string::npos
            ? LDateTime::RemainingSecondsToDateAfterDays(account->TimeZone, account->CreateDateNum, 31)
            : LDateTime::RemainingSecondsToEndOfMonth(account->TimeZone);
    TorkaString* strings = String();
    // A deadline already past is shown as zero time left. Without the string table the bare number
    // of seconds is used instead.
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create(
        "RemainTime",
        strings != nullptr ? strings->RemainTimeStr(std::max(seconds, 0), false) : std::to_string(seconds));
    node->Set("TimeLeftText", TextOrId("Contents.BingoAttendance.ResetTime", &param));
}

void AttendanceBingoPopupUI::StartDraw(const std::string& sprite, const char* sound)
{
    // A name without an animation is skipped, but the sound below still plays.
    if (const auto found = mLerps.find(sprite); found != mLerps.end()) {
        // Reset to empty first, so a sprite that is already filled is drawn from the start again.
        found->second->SetValue(0.0f);
        found->second->LerpTo(1.0f, DrawSec);
    }
    LobbyUtil::PlayUISound(sound);
}

void AttendanceBingoPopupUI::DrawLine(const std::string& name)
{
    StartDraw(name, "bingoLine");
}

void AttendanceBingoPopupUI::CircleDrawAnim(int32_t slotNum)
{
    // Slots count from 1, as the circle sprites do: 1 to 25 find an animation, while 0 finds none
    // and gives just the sound.
    StartDraw(fmt::format("Circle_{0}", slotNum), "bingoCircle");
}

void AttendanceBingoPopupUI::OnUpdate()
{
    const float dt = GetWorld().DeltaTime();
    mUpdateTimer += dt;
    if (mUpdateTimer >= UpdateIntervalSec) {
        RefreshTimeLeft();
        // Set back to zero without carrying over the excess, so one long frame causes a single
        // refresh and not several in a row.
        mUpdateTimer = 0;
    }
    for (auto it = mLerps.begin(); it != mLerps.end(); ++it)
        it.value()->Tick(dt);
}

void AttendanceBingoPopupUI::Close(bool immediate)
{
    // Read before the base class closes the layer, which may change the answer. It makes sure that
    // repeated Close calls hand the reward box back just once.
    const bool wasClosing = IsClosing();
    LUILayerBase::Close(immediate);
    if (auto* tab = dynamic_cast<BattleUI*>(mParentUI.Get()); tab != nullptr && !wasClosing)
        tab->ActivateRewardBox(true);
}

AttendanceDayItem* AttendanceBingoPopupUI::DayItem(int32_t index) const
{
    // Null also for a valid index whose cell has not been made yet, as before the server's reply.
    return index >= 0 && index < DayCount ? mDayItems[static_cast<std::size_t>(index)].Get() : nullptr;
}

AttendanceBingoItem* AttendanceBingoPopupUI::BingoItem(int32_t row, int32_t column) const
{
    // Row and column count from 0, unlike the slot numbers and tags, which start at 1.
    if (row < 0 || row >= BingoSize || column < 0 || column >= BingoSize)
        return nullptr;
    return mBoard[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].Get();
}

AttendanceLineItem* AttendanceBingoPopupUI::LineItem(int32_t index) const
{
    // Follows the same rule as DayItem: null out of range or before the cell is made.
    return index >= 0 && index < LineRewardCount ? mLineItems[static_cast<std::size_t>(index)].Get()
                                                 : nullptr;
}

const OstrelLib::LFloatLerp* AttendanceBingoPopupUI::Lerp(const std::string& name) const
{
    const auto found = mLerps.find(name);
    // The animation stays owned by the map, so the pointer must not be kept across another Init,
    // which clears it.
    return found != mLerps.end() ? found->second.get() : nullptr;
}

}  // namespace Torka
