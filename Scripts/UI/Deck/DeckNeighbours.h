// The deck screens' neighbours from screens still to come, each a recording stand-in: the unit detail
// popup, the skin popup, the commander panel, the commander-skill panel, the command
// info popup, the Ace popup and the corps share popup. Each call is recorded through LobbyShell::Record
// as "<Class>.<Call>[: <argument>]".
#pragma once

#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/UI/DetailInfo/DetailInfoUnitUIParam.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CmdrCardChange;
class DeckUI;
struct AccountFaction;
struct DeckData;

// The unit detail popup: Open records "DetailInfoUnitUI.Init: <access> <card> <level> <init>" (init: the
// builder and its arguments, e.g. "InitDeckContext(false,true)") and gives no layer yet.
class DetailInfoUnitUI : public Host::Object
{
public:
    static DetailInfoUnitUI* Open(DetailInfoUnitUIAccess access, const std::string& cardId, int32_t level,
                                  const std::string& init);
};

// The skin popup: records "SkinInfoUI.Init: <card> <unit faction>".
class SkinInfoUI
{
public:
    static void Init(const std::string& cardId, DetailInfoUnitUI* detail, UnitFaction faction,
                     std::function<void()> onClose);
};

// The read-only commander panel: records "CmdrPanel2.UpdateData: <category> <preset>".
class CmdrPanel2
{
public:
    CmdrPanel2(AccountFaction* factData, Nimbra::NimbraDatayard* node);
    void UpdateData(AccountFaction* factData, const std::string& category, int32_t presetIndex,
                    bool showActiveAce, bool showAceMark);
};

// The commander-skill panel inside the deck tab: records each call; it opens and closes.
class DeckCmdrUI
{
public:
    DeckCmdrUI(DeckUI& deck, Nimbra::NimbraDatayard* deckDatayard);
    bool Opened() const { return mOpened; }
    void OnOpenButton();
    void OnCloseButton();
    void OnAccountUpdated();
    void InitPassiveSkilInfo();

private:
    bool mOpened = false;
};

// Records "CommandInfoPopupUI.Init: <changed cards>".
class CommandInfoPopupUI
{
public:
    static void Init(Nimbra::NimbraDatayard* datayard, const CmdrCardChange& cardChange);
};

// Records "CorpsSharePopupUI.Init: <category> <card ids joined by commas>".
class CorpsSharePopupUI
{
public:
    static void Init(Nimbra::NimbraDatayard* datayard, const DeckData& deck);
};

// The Ace popup: records "AcePopupUI.Init".
void OpenAcePopup(Nimbra::NimbraDatayard* datayard);

}  // namespace Torka
