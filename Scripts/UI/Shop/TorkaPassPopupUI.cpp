#include "Scripts/UI/Shop/TorkaPassPopupUI.h"

#include "Scripts/Share/AccountRecords.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

TorkaPassPopupUI::TorkaPassPopupUI() = default;
TorkaPassPopupUI::TorkaPassPopupUI(const TorkaPassPopupUI& other) : Cloneable(other) {}
TorkaPassPopupUI::~TorkaPassPopupUI() = default;
void TorkaPassPopupUI::Init(Nimbra::NimbraDatayard*) {}
void TorkaPassPopupUI::InitSpecialDeal(Nimbra::NimbraDatayard*, int32_t) {}
bool TorkaPassPopupUI::UpdateRemainTime()
{
    return false;
}
TorkaPass* TorkaPassPopupUI::HeldPass()
{
    return nullptr;
}

}  // namespace Torka
