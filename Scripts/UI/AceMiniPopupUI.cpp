#include "Scripts/UI/AceMiniPopupUI.h"

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/RewardRecords.h"

#include <utility>

namespace Torka {

AdditionalAceMiniPopupUI::AdditionalAceMiniPopupUI() = default;
AdditionalAceMiniPopupUI::AdditionalAceMiniPopupUI(const AdditionalAceMiniPopupUI& other) : Cloneable(other)
{
}
AdditionalAceMiniPopupUI::~AdditionalAceMiniPopupUI() = default;

void AdditionalAceMiniPopupUI::Init(Nimbra::NimbraDatayard* /*parent*/, int32_t slotIndex,
                                    std::function<void()> onFinish)
{
    mSlotIndex = slotIndex;
    mOnFinish = std::move(onFinish);
}

void AdditionalAceMiniPopupUI::Confirm() {}

void AdditionalAceMiniPopupUI::Close(bool immediate)
{
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void AdditionalAceMiniPopupUI::Refresh() {}

ChoiceAceMiniPopupUI::ChoiceAceMiniPopupUI() = default;
ChoiceAceMiniPopupUI::ChoiceAceMiniPopupUI(const ChoiceAceMiniPopupUI& other) : Cloneable(other) {}
ChoiceAceMiniPopupUI::~ChoiceAceMiniPopupUI() = default;

void ChoiceAceMiniPopupUI::Init(Nimbra::NimbraDatayard* /*parent*/, const std::string& /*cardId*/,
                                bool showTicketCount, std::function<void(bool)> onFinish)
{
    mShowTicketCount = showTicketCount;
    mOnFinish = std::move(onFinish);
}

void ChoiceAceMiniPopupUI::Confirm() {}
void ChoiceAceMiniPopupUI::UseTicket() {}

void ChoiceAceMiniPopupUI::Close(bool immediate)
{
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void ChoiceAceMiniPopupUI::Refresh() {}
void ChoiceAceMiniPopupUI::SendPacket(const C_ChoiceAce& /*pkt*/) {}

ReselectAceMiniPopupUI::ReselectAceMiniPopupUI() = default;
ReselectAceMiniPopupUI::ReselectAceMiniPopupUI(const ReselectAceMiniPopupUI& other) : Cloneable(other) {}
ReselectAceMiniPopupUI::~ReselectAceMiniPopupUI() = default;

void ReselectAceMiniPopupUI::Init(Nimbra::NimbraDatayard* /*parent*/, std::function<void()> onFinish)
{
    mOnFinish = std::move(onFinish);
}

void ReselectAceMiniPopupUI::Confirm() {}
void ReselectAceMiniPopupUI::ViewAdsButton() {}

void ReselectAceMiniPopupUI::Close(bool immediate)
{
    mTimeRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void ReselectAceMiniPopupUI::SendPacket(bool /*ads*/) {}

}  // namespace Torka
