// The unit detail's neighbours from screens still to come, each a recording stand-in: the card upgrade
// show, the Ace choice popup and the Ace remaining-time popup. Each
// call is recorded through LobbyShell::Record as "<Class>.<Call>[: <arguments>]"; what the real screen
// would hand back later (the upgrade's result, the Ace choice) a caller completes by
// hand through the stand-in's Complete/Choose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CardItemObj;

// The card upgrade show: records "UpgradeUI.Init: <card> <useGem>"; the show would send "Upgrade" and
// report its result. Complete hands the last opened show's result to its caller once.
class UpgradeUI
{
public:
    using OnResult = std::function<void(bool success)>;
    static void Init(Nimbra::NimbraDatayard* parent, CardItemObj& cardItem, bool useGem, OnResult onResult);
    // Runs the pending result callback with success; false when none is pending.
    static bool Complete(bool success);
};

// The Ace choice popup: records "ChoiceAceMiniPopupUI.Init: <card> <showTicketCount>". Choose plays a
// successful choice: the finish action with true, then with false, as the popup calls it around applying
// the new account.
class ChoiceAceMiniPopupUI
{
public:
    using OnFinish = std::function<void(bool beforeApply)>;
    static void Init(Nimbra::NimbraDatayard* parent, const std::string& cardId, bool showTicketCount,
                     OnFinish onFinish);
    static bool Choose();
};

// The Ace remaining-time popup: records "AceRemainTimePopupUI.Init".
class AceRemainTimePopupUI
{
public:
    static void Init(Nimbra::NimbraDatayard* parent);
};

}  // namespace Torka
