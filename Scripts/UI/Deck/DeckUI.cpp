// Placeholder definitions until the implementation lands.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#include "Scripts/UI/Deck/DeckUI.h"
#include "Scripts/UI/Deck/DeckLendLeaseManager.h"
#include "Scripts/UI/Deck/DeckNeighbours.h"

namespace Torka {

void CardDraggable::Init(CardItemObj& cardItemObj, Nimbra::NimbraDatayard* dataParent) {}

void CardDraggable::ChangeDepthForward(bool isForward, const char* caller) {}

void CardDraggable::OnPress(bool press) {}

void CardDraggable::OnDrag(Host::Vector3 delta) {}

DeckUI* CardDraggable::Deck()
{
    return nullptr;
}

Host::Vector3 CardDraggable::TouchPoint() const
{
    return {};
}

void CardDraggable::ReturnCard(DeckUI& deck) {}

DeckUI::DeckUI() {}

DeckUI::DeckUI(const DeckUI& other) : Cloneable(other) {}

DeckUI::~DeckUI() {}

void DeckUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent) {}

void DeckUI::OnTabEnter() {}

void DeckUI::OnTabLeave() {}

bool DeckUI::HandleBackButton()
{
    return false;
}

void DeckUI::OnAccountUpdated() {}

void DeckUI::SetupFactionCards(Faction faction) {}

void DeckUI::UpdateCardData() {}

void DeckUI::RefreshCards() {}

void DeckUI::ArrangeCards(bool smooth) {}

void DeckUI::ArrangeActiveCards(bool smooth) {}

void DeckUI::SetScrollRange() {}

void DeckUI::SortCardsByCriteria(Nimbra::NimbraDatayard* datayard, std::vector<CardPtr>& cards,
                                 DeckSortCriteria sortCriteria)
{
}

void DeckUI::SortByArena(std::vector<CardPtr>& cards) {}

bool DeckUI::IsCardUsedInDeck(const std::string& cardId) const
{
    return false;
}

int32_t DeckUI::GetIndexOfActiveCard(const std::string& cardId) const
{
    return 0;
}

int32_t DeckUI::GetIndexOnActive(const CardItemObj& item) const
{
    return 0;
}

void DeckUI::ChangePreset(const std::string& category, int32_t presetIndex) {}

void DeckUI::OpenCmdrSkillEdit() {}

void DeckUI::OnOpenCmdrButton() {}

bool DeckUI::PlaceMode() const
{
    return false;
}

void DeckUI::OnCardSelected(const std::string& cardId) {}

void DeckUI::OnCardHold(const std::string& cardId) {}

void DeckUI::SetPlaceMode(const std::string& cardId) {}

void DeckUI::MoveCard(const std::string& cardId) {}

void DeckUI::SetDragMode(CardItemObj& draggedCard, CardItemObj* underCard, bool dragMode) {}

void DeckUI::TriggerAnimEvent(const std::string& eventName, bool param) {}

void DeckUI::ShowContextMenu(CardItemObj& cardItem) {}

void DeckUI::OnSkinButton(const std::string& cardId) {}

void DeckUI::SetCardAsRead(const std::string& cardId, CardItemObj& cardItem) {}

void DeckUI::SwitchCard(int32_t a, int32_t b) {}

void DeckUI::OnCmdrCategoryButton(const std::string& category) {}

void DeckUI::OnCmdrPresetButton(int32_t presetIndex) {}

void DeckUI::OnSortCardButton() {}

void DeckUI::OnDeckSharePopupButton() {}

void DeckUI::OnCommandInfoButton() {}

void DeckUI::OnAcePopupButton() {}

void DeckUI::OnSharedDescButton() {}

void DeckUI::BindCardSelect(std::function<void(const std::string&)> handler) {}

void DeckUI::ApplyPendingReadCards() {}

void DeckUI::SendPendingReadCards() {}

void DeckUI::UpdateCmdrDeckData() {}

void DeckUI::RefreshCmdrPanel() {}

void DeckUI::PlaceList(const std::vector<CardPtr>& cards,
                       const std::vector<Host::Ref<Host::Transform>>& anchors, bool smooth)
{
}

void DeckUI::RefreshActiveMarks() {}

void DeckUI::PublishCounts() {}

void DeckUI::PublishAverageMp() {}

void DeckUI::SetScrollRangeNow() {}

}  // namespace Torka
