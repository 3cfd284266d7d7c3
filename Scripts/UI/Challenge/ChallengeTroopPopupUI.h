// The troop popup: one battle deck shown read-only like a commander panel (commander, eight cards with
// their levels and rarities, the average MP cost, two active and four passive skills), each card and skill
// opening its detail, and optionally a button that copies the deck into one of the player's presets. It
// opens on any battle deck with a faction level, or on a deck challenge, whose troop for the player's
// faction at the next step it shows with an "Apply" that starts the given battle action.
// Template "Challenge_Troop_Popup" (shared with the quick deck chooser).
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Battle/CmdrCardChange.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct ChallengeData;
struct CmdrSkillData;
struct DeckData;
struct RunningDeckData;

class ChallengeTroopPopupUI : public Host::Cloneable<ChallengeTroopPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ChallengeTroopPopupUI)

    ChallengeTroopPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    ChallengeTroopPopupUI(const ChallengeTroopPopupUI& other);
    ~ChallengeTroopPopupUI() override;

    // A deck shown at factionLevel under parent (the UI root without one), the copy button shown when
    // isShowDeckCopy. No deck: only "Close" and "IsShowDeckCopy" are published.
    void Init(Nimbra::NimbraDatayard* parent, const std::shared_ptr<RunningDeckData>& runningDeckData,
              int32_t factionLevel, bool isShowDeckCopy);
    // The challenge form: the troop of the deck challenge's next step for the lobby's faction, with
    // "Apply" (close, then onBattle when given). Without the challenge's status in the lobby's faction only
    // "Close" and "Apply" are published; without its step row or the faction's deck kind no deck is shown.
    void Init(Nimbra::NimbraDatayard* parent, const std::shared_ptr<ChallengeData>& challengeData,
              std::function<void()> onBattle);

    // Publishes the deck: commander, cards, average MP, skills, the copy check and the detail actions.
    // Entries the battle data sheet lacked (empty) are warned about and left out.
    void RefreshDeckData(const RunningDeckData& runningDeckData);

    // "ShowDetailUnitInfo_N": the unit detail of the card at that level, with the deck's skills applied.
    void OnShowDetailUnitInfo(const std::string& cardId, int32_t level);
    // "ShowDetailActiveSkillInfo_N": the commander-skill detail; nothing for a free slot.
    void OnShowDetailActiveSkillInfo(const std::shared_ptr<CmdrSkillData>& skill, int32_t factionLevel);
    // "ShowDetailPassiveSkillInfo_N": folds or unfolds the information of that passive line.
    void OnShowDetailPassiveSkillInfo(int32_t line);
    // "DeckCopy": a deck that failed the check gets "CantCopyDeck"; without presets it is copied to
    // preset 0, else the deck-copy tooltip at the pressed widget offers presets 0 to 2.
    void OnDeckCopyButton(bool enable, const std::shared_ptr<DeckData>& deck);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const CmdrCardChange& CardChange() const { return mCardChange; }
    int32_t FactionLevel() const { return mFactionLevel; }

private:
    // Installs the node under parent (the UI root without one) and publishes "Close".
    Nimbra::NimbraDatayard& Install(Nimbra::NimbraDatayard* parent);
    // Binds key to a call on this layer while it is open.
    void Bind(const std::string& key, std::function<void(ChallengeTroopPopupUI&)> action);
    // The troop of the challenge's next step for the lobby's faction; none when it has none.
    std::shared_ptr<RunningDeckData> ChallengeTroop(const ChallengeData& challenge);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    CmdrCardChange mCardChange;
    int32_t mFactionLevel = 0;
};

}  // namespace Torka
