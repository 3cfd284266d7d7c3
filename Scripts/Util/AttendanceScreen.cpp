/*
 * Presses the battle tab's attendance button, tells the runner what the popup then does, and
 * reports its cells, lines and any popup over it as JSON. Open hangs two listeners on static
 * events, one for takes sent and one for crates queued, and the destructor removes both by token.
 * AfterFrame watches the bingo lines and tells each one once, with mToldLines as its memory. Popup
 * is the shared way to the layer and treats a closing popup as closed.
 */
#include "Scripts/Util/AttendanceScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/AttendanceBingoPopupUI.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/Event/AttendanceInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceItem.h"
#include "Scripts/UI/Event/AttendanceSelectFactionUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <any>

namespace Torka {

namespace {

// The take's request with every field, defaults too.
std::string TakeRequest(const C_TakeAttendanceReward& r)
{
    // Doubled braces stand for single ones in the format. The id goes through the JSON serializer,
    // which adds any quotes and escapes it needs, so its placeholder has none; the enum names are
    // plain words and are quoted in the format itself.
    return fmt::format(
        R"({{"AttendanceId":{},"Faction":"{}","AttendanceType":"{}","Day":{},"PresetNum":{},"SlotNum":{},"LineCount":{}}})",
        boost::json::serialize(boost::json::value(r.AttendanceId)),
        OstrelLib::LEnum<Faction>::ToString(r.Faction),
        OstrelLib::LEnum<AttendanceType>::ToString(r.AttendanceType), r.Day, r.PresetNum, r.SlotNum,
        r.LineCount);
}

// Null when there is no layer manager or no open layer of this type. Unlike Popup, it does not ask
// whether the layer is closing.
template <class Layer> const Nimbra::NimbraDatayard* OpenNode()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    const Layer* layer = manager != nullptr ? manager->GetLayer<Layer>() : nullptr;
    return layer != nullptr ? layer->Datayard() : nullptr;
}

// A missing cell becomes null, so its number still appears among the keys.
boost::json::value CellValues(const AttendanceItem* cell)
{
    return cell != nullptr ? boost::json::value(LobbyScreen::NodeValues(cell->Datayard()))
                           : boost::json::value(nullptr);
}

}  // namespace

AttendanceScreen::~AttendanceScreen()
{
    // Both listeners hold the runner's bare address, so neither may outlive the screen.
    ServerComm::OnSending().Remove(mSendingToken);
    RewardPanel::OnTakeResultQueued().Remove(mQueuedToken);
}

void AttendanceScreen::Open(ScreenRunner& runner)
{
    LobbyScreen::Open(runner);
    LobbyUI* lobby = Layer();
    if (lobby != nullptr)
        lobby->ChangeTab(LobbyTab::Battle);
    BattleUI* tab = lobby != nullptr ? lobby->GetTab<BattleUI>() : nullptr;
    if (tab == nullptr || tab->Datayard() == nullptr)
        throw ScreenError("attendance: the lobby has no battle tab");
    const ScreenRunner* told = &runner;
    // Both listeners are in place before the button is pressed, so that nothing sent or queued
    // during the opening goes untold.
    mSendingToken = ServerComm::OnSending().Add([told](const std::string& path, const std::any& request) {
        if (path != "TakeAttendanceReward")
            return;
        if (const auto* take = std::any_cast<const C_TakeAttendanceReward*>(&request); take != nullptr)
            told->Tell("send " + path + " " + TakeRequest(**take));
    });
    mQueuedToken = RewardPanel::OnTakeResultQueued().Add(
        [told](const RewardBoxTakeResult& result) { told->Tell("queued crate " + result.Key); });
    const Nimbra::NimbraCallable* press = tab->Datayard()->Get("ShowAttendancePopup").AsCallable();
    if (press == nullptr)
        throw ScreenError("attendance: the battle tab has no action \"ShowAttendancePopup\"");
    std::vector<Nimbra::NimbraValue> none;
    press->Invoke(none);
    // The press returns no result that is read here, so success is judged by whether the popup is
    // there afterwards.
    if (Popup() == nullptr)
        throw ScreenError(
            "attendance: the attendance popup did not open (the account's programmes are not valid)");
}

AttendanceBingoPopupUI* AttendanceScreen::Popup() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    AttendanceBingoPopupUI* popup =
        manager != nullptr ? manager->GetLayer<AttendanceBingoPopupUI>() : nullptr;
    // The manager can still hold a popup that is on its way out; callers get null for it, and
    // Values then reports the attendance as closed.
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void AttendanceScreen::AfterFrame()
{
    LobbyScreen::AfterFrame();
    if (mRunner == nullptr)
        return;
    if (const AttendanceBingoPopupUI* popup = Popup())
        for (const std::string& line : AttendanceBingoPopupUI::LineNames()) {
            const OstrelLib::LFloatLerp* lerp = popup->Lerp(line);
            // A line is told on the first frame its lerp is seen running, thus at the start of the
            // drawing and not at its end. The lerp runs over many frames, so the list of told
            // names is what prevents a repeat on each of them.
            if (lerp != nullptr && !lerp->Finished() &&
                std::find(mToldLines.begin(), mToldLines.end(), line) == mToldLines.end()) {
                mToldLines.push_back(line);
                mRunner->Tell("line " + line + " drawn");
            }
        }
    // Comes after the lines, so in one frame a line is told before the flights.
    TellFlights();
}

boost::json::object AttendanceScreen::Values() const
{
    boost::json::object values = LobbyScreen::Values();
    const AttendanceBingoPopupUI* popup = Popup();
    if (popup == nullptr) {
        // Returns before the popups on top are looked up, so "InfoPopup" is absent here, whereas
        // it is null when only the attendance popup is open.
        values["Attendance"] = nullptr;
        return values;
    }
    boost::json::object attendance = NodeValues(popup->Datayard());
    // Cells by their tag's number, from 1.
    boost::json::object days;
    // DayItem counts from 0 and the keys from 1: item 0 is found under "1".
    for (int32_t i = 0; i < AttendanceBingoPopupUI::DayCount; ++i)
        days[std::to_string(i + 1)] = CellValues(popup->DayItem(i));
    attendance["Days"] = std::move(days);
    boost::json::object board;
    // One counter walks the whole board, the second index moving fastest. Were BingoSize 3, k = 5
    // would read BingoItem(1, 2) and store it under "6".
    for (int32_t k = 0; k < AttendanceBingoPopupUI::BingoSize * AttendanceBingoPopupUI::BingoSize; ++k)
        board[std::to_string(k + 1)] = CellValues(
            popup->BingoItem(k / AttendanceBingoPopupUI::BingoSize, k % AttendanceBingoPopupUI::BingoSize));
    attendance["Board"] = std::move(board);
    boost::json::object lines;
    for (int32_t i = 0; i < AttendanceBingoPopupUI::LineRewardCount; ++i)
        lines[std::to_string(i + 1)] = CellValues(popup->LineItem(i));
    attendance["LineRewards"] = std::move(lines);
    attendance["CompletedLineCount"] = popup->CompletedLineCount();
    boost::json::array shown;
    // The list comes from a static call, so it does not depend on which popup is open now.
    for (const std::string& line : AttendanceBingoPopupUI::AlreadyShownLines())
        shown.emplace_back(line);
    attendance["ShownLines"] = std::move(shown);
    values["Attendance"] = std::move(attendance);
    // The information or faction popup open over it, the last opened first.
    const Nimbra::NimbraDatayard* info = OpenNode<AttendanceSelectFactionUI>();
    // Only one popup is reported. Each later type is tried only while none was found, so the order
    // of these tests decides when several are open at once.
    if (info == nullptr)
        info = OpenNode<AttendanceGoldGemInfoPopUpUI>();
    if (info == nullptr)
        info = OpenNode<AttendanceBoxInfoPopupUI>();
    if (info == nullptr)
        info = OpenNode<AttendanceInfoPopupUI>();
    values["InfoPopup"] =
        info != nullptr ? boost::json::value(NodeValues(info)) : boost::json::value(nullptr);
    return values;
}

}  // namespace Torka
