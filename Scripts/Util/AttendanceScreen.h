// `torka screen attendance`: the attendance popup over the battle tab, opened as its attendance button
// opens it: the day cells, the bingo board with its lines and tokens, the line rewards and the time left.
#pragma once

#include "Scripts/Util/LobbyScreen.h"

#include <cstdint>
#include <vector>

namespace Torka {

class AttendanceBingoPopupUI;

class AttendanceScreen : public LobbyScreen
{
public:
    using LobbyScreen::LobbyScreen;
    ~AttendanceScreen() override;

    // The lobby's start-up on the battle tab, then its "ShowAttendancePopup" pressed. From then on each
    // take is told as it goes out ("send TakeAttendanceReward {request}"), each crate it queues ("queued
    // crate KEY") and each drawn line ("line NAME drawn").
    void Open(ScreenRunner& runner) override;
    // The lobby's, then each gold or gem flight as it starts ("flight Gold 400 from (x, y, z)").
    void AfterFrame() override;
    // The lobby's values and "Attendance": the popup's keys, its cells' keys by number from 1 ("Days",
    // "Board", "LineRewards"), the complete line count and the lines drawn in this run (null when closed);
    // the keys of an open information or faction popup ("InfoPopup").
    boost::json::object Values() const override;

private:
    AttendanceBingoPopupUI* Popup() const;

    uint64_t mSendingToken = 0;
    uint64_t mQueuedToken = 0;
    std::vector<std::string> mToldLines;
    std::vector<float> mLastLerps;
};

}  // namespace Torka
