// Placeholder definitions until the implementation lands.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"

namespace Torka {

DeckLendLeaseManager::DeckLendLeaseManager(DeckUI& deckUI, Nimbra::NimbraDatayard* datayard) {}

DeckLendLeaseManager::~DeckLendLeaseManager() {}

int32_t DeckLendLeaseManager::GetLendLeaseAdjustLevel(const std::string& id, int32_t level)
{
    return 0;
}

void DeckLendLeaseManager::UpdateLendLease() {}

void DeckLendLeaseManager::SetupLendLeaseCard() {}

void DeckLendLeaseManager::EnableLendLease() {}

void DeckLendLeaseManager::SetLendLeaseMode(const std::optional<std::string>& cardId) {}

void DeckLendLeaseManager::ClearPlaceCard() {}

void DeckLendLeaseManager::ReleaseLendLeaseMode() {}

void DeckLendLeaseManager::RemoveCard(CardItemObj* cardItem) {}

void DeckLendLeaseManager::RegistInAllcard(const std::shared_ptr<CardItemObj>& cardItemObj) {}

void DeckLendLeaseManager::UnregistInAllCard(const std::string& cardId) {}

void DeckLendLeaseManager::ShowLendLeaseContextMenu() {}

void DeckLendLeaseManager::OnShowLendLease() {}

void DeckLendLeaseManager::OnLend(const std::string& cardId) {}

bool DeckLendLeaseManager::IsAlreadyActivated() const
{
    return false;
}

void DeckLendLeaseManager::OnSwap(const std::string& cardId) {}

void DeckLendLeaseManager::OnDetail() {}

LendLeasePopupUI::LendLeasePopupUI() {}

LendLeasePopupUI::LendLeasePopupUI(const LendLeasePopupUI& other) {}

LendLeasePopupUI::~LendLeasePopupUI() {}

LendLeasePopupUI* LendLeasePopupUI::Init(DeckUI* deckUI, std::function<void(const std::string&)> onLend)
{
    return nullptr;
}

void LendLeasePopupUI::OnSortButton() {}

void LendLeasePopupUI::OnCardSelect(const std::string& cardId) {}

void LendLeasePopupUI::OnUpdate() {}

void LendLeasePopupUI::OnDestroy() {}

void LendLeasePopupUI::BuildCandidates() {}

void LendLeasePopupUI::PlaceCandidates(bool smooth) {}

void LendLeasePopupUI::RefreshTimeLabel() {}

void LendLeasePopupUI::ShowMenu(CardItemObj& card) {}

void LendLeasePopupUI::OnDetail() {}

}  // namespace Torka
