// The commander-pass offer popup: what the pass gives, how long it lasts and, while the current faction
// holds it, how much time is left (closing itself when the pass ends); the first chosen pick-up card and
// the button that opens the pick-up choice. A special-deal slot opens it in a deal form with the deal's
// number of days, without the choice and the remaining time.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CommanderPass;

class CommanderPassPopupUI : public Host::Cloneable<CommanderPassPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CommanderPassPopupUI)
    static constexpr const char* TemplateName = "CommanderPass_Popup";
    // The image and grade shown while no pick-up card is known.
    static constexpr const char* RandomCardImage = "Card_Random";

    CommanderPassPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    CommanderPassPopupUI(const CommanderPassPopupUI& other);
    ~CommanderPassPopupUI() override;

    // The full offer under parent (the binding root when null); starts the remaining-time routine while
    // the pass is held.
    void Init(Nimbra::NimbraDatayard* parent);
    // The deal form: the duration of passDays, "SpecialDealInfo" true.
    void InitSpecialDeal(Nimbra::NimbraDatayard* parent, int32_t passDays);
    // "PickupImage" and "PickupGrade" of the first of cardIds (the stored choice when empty).
    void PickUpCardSetting(const std::string& cardIds);
    // Opens the pick-up popup with PickUpCardSetting as its pick callback.
    void OnClickSelect();
    // One step of the remaining-time routine: publishes the remaining time; at 0 or below raises the
    // local account update, closes the popup and answers false.
    bool UpdateRemainTime();

    // The current faction's commander-pass record while it holds the pass, else none.
    static CommanderPass* HeldPass();
    // System text "adUnable" with the remaining seconds (0 and up) as "RemainTime", seconds shown; both
    // offer popups show it.
    static std::string RemainTimeText(int64_t remaining);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool IsSpecialDeal() const { return mIsSpecialDeal; }

private:
    void Install(Nimbra::NimbraDatayard* parent);
    Host::Routine RemainTimeRoutine();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    OstrelLib::Engine::LRoutine mRemainTimeRoutine;
    bool mIsSpecialDeal = false;
};

}  // namespace Torka
