// The cells of the attendance popup: one day of the day programme, one slot of the bingo board, one line
// reward. A cell reads its row of the tables and its state from the account's attendance record, shows
// them on its own node under the popup's, and takes its reward through the server when pressed while due.
#pragma once

#include "Host/Component.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class AttendanceBingoPopupUI;
struct AttendanceRewardData;
struct AttendanceRewardResult;
struct C_TakeAttendanceReward;

class AttendanceItem : public Host::Component
{
public:
    enum class ReceiveStatus : int32_t
    {
        None = 0,
        NotYet = 1,
        Receivable = 2,
        Received = 3,
    };
    static const char* StatusName(ReceiveStatus status);

    bool Received() const { return mReceiveStatus == ReceiveStatus::Received; }

    // The cell's node installed under datayardParent, its image objects found, "ItemClick" published.
    void Init(Nimbra::NimbraDatayard* datayardParent, AttendanceBingoPopupUI* popup, const std::string& id);
    // State, reward kind, texts and icon from the current account and the row; then the cell is shown.
    void Refresh();

    // The press: an information popup while not due, the faction choice for a due crate, else the take.
    void OnItemClick();
    // Sends the take of this cell's reward for `faction` with input blocked; the reply's reward is shown
    // and the popup redrawn from the reply's account.
    virtual void ReceiveItem(Faction faction) = 0;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    ReceiveStatus GetReceiveStatus() const { return mReceiveStatus; }
    RewardType GetRewardType() const { return mRewardType; }
    int32_t Amount() const { return mAmount; }
    int32_t PassDays() const { return mPassDays; }
    const std::string& RewardIconId() const { return mRewardIconId; }
    const std::string& RewardRealId() const { return mRewardRealId; }
    const std::string& Id() const { return mId; }
    bool HasRow() const { return mRewardData != nullptr; }

protected:
    AttendanceItem() = default;
    AttendanceItem(const AttendanceItem& other) : Host::Component(other) {}

    virtual void SetReceiveStatus() = 0;
    virtual void SetText() = 0;

    // The request of this cell's id and `faction`; the kind adds its type and day, slot or line count.
    C_TakeAttendanceReward Request(Faction faction) const;
    void SendTake(const C_TakeAttendanceReward& request);

    void SetStatus(ReceiveStatus status);
    void SetTitle(const std::string& text);
    // The reward kind, amount and icon from the row (a row of no kind keeps the kind it had).
    void SetReward();
    void SetIcon();
    // Shows the taken reward: crate queued and confirmed, gold or gem flight, or the pass show.
    void PresentReward(const AttendanceRewardResult& result);

    std::shared_ptr<const AttendanceRewardData> mRewardData;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::string mId;
    Host::Ref<AttendanceBingoPopupUI> mAttendanceBingoPopupUI;
    ReceiveStatus mReceiveStatus = ReceiveStatus::None;
    RewardType mRewardType = RewardType::None;
    int32_t mAmount = 0;
    int32_t mPassDays = 0;
    std::string mRewardIconId;
    std::string mRewardRealId;
    Host::Ref<Host::SceneObject> mImageObj;
    Host::Ref<Host::SceneObject> mImageBoxObj;
};

class AttendanceDayItem : public Host::Cloneable<AttendanceDayItem, AttendanceItem>
{
public:
    AttendanceDayItem() = default;
    AttendanceDayItem(const AttendanceDayItem& other) : Cloneable(other) {}
    // Cell `index` (0-based) of the day programme `id`: its day is that row's in sheet order.
    AttendanceDayItem* Init(Nimbra::NimbraDatayard* datayardParent, AttendanceBingoPopupUI* popup,
                            const std::string& id, int32_t index);
    int32_t Day() const { return mDay; }

    void ReceiveItem(Faction faction) override;

protected:
    void SetReceiveStatus() override;
    void SetText() override;

private:
    int32_t mDay = 0;
};

class AttendanceBingoItem : public Host::Cloneable<AttendanceBingoItem, AttendanceItem>
{
public:
    AttendanceBingoItem() = default;
    AttendanceBingoItem(const AttendanceBingoItem& other) : Cloneable(other) {}
    // Cell `index` (0-based) of the account's bingo preset: its slot is that row's board.
    AttendanceBingoItem* Init(Nimbra::NimbraDatayard* datayardParent, AttendanceBingoPopupUI* popup,
                              const std::string& id, int32_t index);
    int32_t SlotNum() const { return mSlotNum; }
    int32_t Preset() const { return mPreset; }

    void ReceiveItem(Faction faction) override;

protected:
    void SetReceiveStatus() override;
    void SetText() override;

private:
    int32_t mSlotNum = 0;
    int32_t mPreset = 0;
};

class AttendanceLineItem : public Host::Cloneable<AttendanceLineItem, AttendanceItem>
{
public:
    AttendanceLineItem() = default;
    AttendanceLineItem(const AttendanceLineItem& other) : Cloneable(other) {}
    // Cell `index` (0-based) of the bingo programme `id`'s line rewards: its line count is that row's.
    AttendanceLineItem* Init(Nimbra::NimbraDatayard* datayardParent, AttendanceBingoPopupUI* popup,
                             const std::string& id, int32_t index);
    int32_t LineCount() const { return mLineCount; }

    void ReceiveItem(Faction faction) override;

protected:
    void SetReceiveStatus() override;
    void SetText() override;

private:
    int32_t mLineCount = 0;
};

}  // namespace Torka
