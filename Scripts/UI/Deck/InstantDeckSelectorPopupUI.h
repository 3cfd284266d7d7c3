// The quick deck chooser opened just before a special battle (a challenge's entry, a friendly match's or a
// 2v2 team room's faction change): the player picks one commander of a faction and one of its presets,
// shown read-only through a commander panel, and the choice goes back through the caller's apply action.
// For a challenge it also offers a rewarded video ("ViewAdsChallengeMode"), which applies the choice.
// Template "Challenge_Troop_Popup", its commander panel on the child node "InstantCmdrPanel".
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CmdrPanel2;

class InstantDeckSelectorPopupUI
    : public Host::Cloneable<InstantDeckSelectorPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(InstantDeckSelectorPopupUI)
    using ApplyAction = std::function<void(const std::string& category, int32_t presetIndex)>;

    InstantDeckSelectorPopupUI();
    // A copy starts unbound: its node and panel belong to the layer it is opened as.
    InstantDeckSelectorPopupUI(const InstantDeckSelectorPopupUI& other);
    ~InstantDeckSelectorPopupUI() override;

    // Opens on the commander category cmdr and preset under parent (the UI root without one). A preset
    // the commander has no deck for starts as preset 0.
    void Init(Nimbra::NimbraDatayard* parent, const std::string& cmdr, int32_t preset,
              std::vector<SharedCardUnitFaction> sharedCardUnitFactions, ApplyAction onApplyAction,
              BattleModeBits battleModeBits, const std::string& challengeId, bool showActiveAce);

    // "SelectCategory": an owned commander whose preset 0 has a card list becomes the chosen one, keeping
    // the preset index when it has that deck and falling back to preset 0 otherwise; a commander never
    // set up is refused with "LockCmdrCategory".
    void OnSelectCategory(const std::string& category);
    // "SelectPreset": a preset above 0 that the chosen commander has no deck for is refused with
    // "FriendlyBattleError_6".
    void OnSelectPreset(int32_t presetIndex);
    // "Apply": the apply action with the shown category and preset, then the popup closes.
    void OnApply();
    // "ShowAdsButton": a watched ad sends "ViewAdsChallengeMode"; its success applies as "Apply" does.
    void OnShowAdsButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    Nimbra::NimbraDatayard* CmdrDatayard() const { return mCmdrDatayard.Get(); }
    const std::string& CmdrCategory() const { return mCmdrCategory; }
    int32_t PresetIndex() const { return mPresetIndex; }
    Faction GetFaction() const { return mFaction; }
    const std::string& ChallengeId() const { return mChallengeId; }

private:
    // The record of the category in the faction's data; none when the account does not own it.
    std::shared_ptr<CmdrData> FindCmdr(const std::string& category) const;
    // The commander has a deck at the preset (preset 0 included).
    bool HasPreset(const std::string& category, int32_t presetIndex) const;
    void SetupHeaders();
    void SetupDeck();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Nimbra::NimbraDatayard> mCmdrDatayard;
    std::string mCmdrCategory;
    std::string mChallengeId;
    int32_t mPresetIndex = 0;
    Faction mFaction = Faction::none;
    ApplyAction mOnApplyAction;
    std::shared_ptr<AccountFaction> mFactData;
    std::shared_ptr<CmdrPanel2> mCmdrPanel;
    bool mShowActiveAce = false;
};

}  // namespace Torka
