// The deck screens' neighbours from screens still to come, each a recording stand-in: the unit detail
// popup, the skin popup, the commander-skill panel, the Ace popup and the corps share popup. Each call is
// recorded through LobbyShell::Record as "<Class>.<Call>[: <argument>]".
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

class DeckUI;
struct CmdrSkillData;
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
    // Records "DeckCmdrUI.SelectActiveSkill: <skill id>".
    void SelectActiveSkill(const std::shared_ptr<CmdrSkillData>& skill);

private:
    bool mOpened = false;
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
