#include "Scripts/UI/Shop/ShopCardResetPopupUI.h"

#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

ShopCardResetPopupUI::ShopCardResetPopupUI() = default;

ShopCardResetPopupUI::ShopCardResetPopupUI(const ShopCardResetPopupUI& other) : Cloneable(other) {}

ShopCardResetPopupUI::~ShopCardResetPopupUI() = default;

void ShopCardResetPopupUI::Init(Nimbra::NimbraDatayard* /*parentData*/, std::function<void()> /*onAdClicked*/)
{
}

}  // namespace Torka
