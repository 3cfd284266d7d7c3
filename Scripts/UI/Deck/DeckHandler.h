// Changes the player's decks on the server and mirrors each change in the local account at once: the
// current commander and preset (device-local, missing presets created from preset 0), an edited deck
// ("Deck"), a deck with its lent card ("LendLease"), a deck copied from another screen into a preset, and
// the whole account reloaded ("LoadAccount") after any error of the first two, which replaces the
// optimistic local state with the server's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Host {
class SceneObject;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct AccountFaction;
struct DeckData;

class DeckHandler
{
public:
    DeckHandler() = delete;
    using Action = std::function<void()>;
    using DeckAction = std::function<void(const std::shared_ptr<DeckData>& deck, int32_t preset)>;

    // The lobby's current faction data and category, and the account's current preset.
    static AccountFaction* CurrentFactData();
    static int32_t CurrentPreset();
    static std::string CurrentCmdr();
    // The deck's last card id (slot 7), none for an empty list.
    static std::optional<std::string> LastCardId(const DeckData& deckData);

    // False (nothing changes) for an empty or current category or a commander the account lacks. A
    // commander never set up gets the shown deck's cards (else the first 8 of the inventory) for preset
    // 0, with "LendLease" first when the shown preset has a lent card, then "Deck"; then it becomes the
    // current category.
    static bool ChangeCmdr(const std::string& cmdr);
    // False for the current preset or without a current commander, and for a missing preset above 0
    // while preset 0 has no cards; a missing preset is copied from preset 0 and becomes current at the
    // copy's reply; else it becomes current at once.
    static bool ChangePreset(int32_t preset);
    // Stores the deck in its commander (the presets grow to the index), then sends "Deck" without
    // blocking input; onSuccess at the reply, the generic error and an account reload at any error.
    static void SyncDeckData(const std::shared_ptr<DeckData>& deckData, int32_t presetIndex,
                             Action onSuccess = {});
    // Records the lease locally (the card's level in the allied faction), then sends "LendLease" with
    // input blocked; onSuccess(deck, preset) at the reply, the generic error and a reload at any error.
    static void SyncDeckWithLendLeaseCard(const std::shared_ptr<DeckData>& copiedDeckData, int32_t toPreset,
                                          const std::string& leaseCardId, DeckAction onSuccess = {});
    // Copies a deck shown by another screen into a preset: "_Ace" leaves the copy's ids (the caller's
    // deck is not changed), "Deck" is sent with input blocked, and at the reply the deck is applied
    // (CopyDeck). A reply whose code does not read back shows the generic error and reloads the account.
    static void RequestDeckCopy(const DeckData& deckData, int32_t toPreset);
    // The same, then the "DeckCopySuccess" notice and, with the lobby on top, the deck tab on that
    // commander and preset.
    static void RequestDeckCopyWithNotify(const DeckData& deckData, int32_t toPreset);
    // The copy button of a shown deck: a deck that cannot be copied gets the "CantCopyDeck" notice;
    // without commander presets it is copied into preset 0, else the preset choice opens as a tooltip
    // over `anchor` (under `node`) and copies into the chosen one.
    static void OnDeckCopyButton(Nimbra::NimbraDatayard* node, Host::SceneObject* anchor, bool enabled,
                                 const std::shared_ptr<DeckData>& deck);
    // Applies a copied deck by its last card: an owned one returns the preset's lease and applies at
    // once; else the card is lent ("LendLease" for the preset, applied at its reply; for a new preset
    // "LendLease" for presets 1 and 2 and applied at once).
    static void CopyDeck(const std::shared_ptr<DeckData>& deck, int32_t toPreset);
    // The deck stored in its commander and the preset made current.
    static void SyncPreset(const std::shared_ptr<DeckData>& deck, int32_t toPreset);
    // "LoadAccount" with input blocked: the answer's account becomes current, then onSuccess; errors are
    // dropped.
    static void RefreshAccount(Action onSuccess = {});

private:
    static void SendDeckCopyRequest(const DeckData& deckData, int32_t toPreset, bool notify);
    static void OnError();
};

}  // namespace Torka
