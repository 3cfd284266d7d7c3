// Placeholder definitions until the implementation lands.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#include "Scripts/UI/Deck/DeckHandler.h"

namespace Torka {

AccountFaction* DeckHandler::CurrentFactData()
{
    return nullptr;
}

int32_t DeckHandler::CurrentPreset()
{
    return 0;
}

std::string DeckHandler::CurrentCmdr()
{
    return {};
}

std::optional<std::string> DeckHandler::LastCardId(const DeckData& deckData)
{
    return {};
}

bool DeckHandler::ChangeCmdr(const std::string& cmdr)
{
    return false;
}

bool DeckHandler::ChangePreset(int32_t preset)
{
    return false;
}

void DeckHandler::RequestDeckCopy(const DeckData& deckData, int32_t toPreset) {}

void DeckHandler::RequestDeckCopyWithNotify(const DeckData& deckData, int32_t toPreset) {}

void DeckHandler::CopyDeck(const std::shared_ptr<DeckData>& deck, int32_t toPreset) {}

void DeckHandler::SyncPreset(const std::shared_ptr<DeckData>& deck, int32_t toPreset) {}

void DeckHandler::SendDeckCopyRequest(const DeckData& deckData, int32_t toPreset, bool notify) {}

void DeckHandler::OnError() {}

}  // namespace Torka
