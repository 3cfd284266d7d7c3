// The attendance popup: the seven day rewards, the 5 x 5 bingo board opened with tokens and its four line
// rewards, with the time the board still runs. It registers today's attendance with the server when it
// opens, redraws every cell from each answer and takes what is due through the cells; the server decides
// every grant. The cells belong to the popup; which lines were drawn is kept for the client's run, so a
// line is animated once only.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/LFloatLerp.h"
#include "Host/Object.h"

#include <tsl/ordered_map.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Host {
class Label;
class TweenColor;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct Account;
class AttendanceDayItem;
class AttendanceBingoItem;
class AttendanceLineItem;

class AttendanceBingoPopupUI : public Host::Cloneable<AttendanceBingoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(AttendanceBingoPopupUI)
    static constexpr const char* TemplateName = "Attendance/AttendanceBingoPopup";
    static constexpr int32_t BingoSize = 5;
    static constexpr int32_t DiagonalNum = 2;
    static constexpr float UpdateIntervalSec = 1.0f;
    static constexpr int32_t DayCount = 7;
    static constexpr int32_t LineRewardCount = 4;
    // A line or circle is drawn over this time.
    static constexpr float DrawSec = 0.3f;

    AttendanceBingoPopupUI();
    // A copy starts unbound: its node, cells and lerps belong to the layer it is opened as.
    AttendanceBingoPopupUI(const AttendanceBingoPopupUI& other);
    ~AttendanceBingoPopupUI() override;

    bool FullScreenUI() const override { return true; }

    // Opened by the battle tab (parentUI) under its node: checks the ids, sends "AttendanceCheck" with
    // input blocked and draws the answer; closes itself when either programme is not valid.
    void Init(Nimbra::NimbraDatayard* datayardParent, OstrelLib::Engine::LUILayerBase* parentUI);
    // Every cell, the token text, the lines and the line count from the account; an initial update draws
    // the complete lines without animation.
    void UpdateUI(const Account& account, bool isInit);
    // The circle of bingo slot slotNum drawn over DrawSec with "bingoCircle".
    void CircleDrawAnim(int32_t slotNum);
    // The layer's close, then the battle tab's crate area shown again.
    void Close(bool immediate) override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t CompletedLineCount() const { return mCompletedLineCount; }
    const std::string& DayId() const { return mDayId; }
    const std::string& BingoId() const { return mBingoId; }
    AttendanceDayItem* DayItem(int32_t index) const;
    AttendanceBingoItem* BingoItem(int32_t row, int32_t column) const;
    AttendanceLineItem* LineItem(int32_t index) const;
    // The lerp driving the fill of the sprite of that name ("HorizonLine_1", "Circle_7"), or nullptr.
    const OstrelLib::LFloatLerp* Lerp(const std::string& name) const;
    // The names of the lines drawn in this run of the client.
    static const std::set<std::string>& AlreadyShownLines();
    // Forgets them, as a new run of the client would (tests).
    static void ResetShownLines();
    // The line names in detection order: rows 1..5, columns 1..5, the two diagonals.
    static const std::array<std::string, 12>& LineNames();

protected:
    void OnUpdate() override;

private:
    // Whether `id` names a row of AttendanceCommonData.
    static bool IsValidId(const std::string& id);
    // The battle tab's icon refreshed and the popup closed with its fade.
    void CloseInvalid();
    void RefreshTokenText(const Account& account);
    void RefreshTimeLeft();
    void DrawLine(const std::string& name);
    void StartDraw(const std::string& sprite, const char* sound);

    float mUpdateTimer = 0;
    Host::Ref<OstrelLib::Engine::LUILayerBase> mParentUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::Label> mTokenLabel;
    Host::Ref<Host::TweenColor> mTokenColor;
    std::string mDayId;
    std::string mBingoId;
    int32_t mCompletedLineCount = 0;
    std::array<Host::Ref<AttendanceDayItem>, DayCount> mDayItems;
    std::array<std::array<Host::Ref<AttendanceBingoItem>, BingoSize>, BingoSize> mBoard;
    std::array<Host::Ref<AttendanceLineItem>, LineRewardCount> mLineItems;
    tsl::ordered_map<std::string, std::unique_ptr<OstrelLib::LFloatLerp>> mLerps;
};

}  // namespace Torka
