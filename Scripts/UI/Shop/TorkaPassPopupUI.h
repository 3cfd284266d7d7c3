// The Torka-pass offer popup: what the pass gives, how long it lasts and, while the current faction holds
// it, how much time is left (closing itself when the pass ends). A special-deal slot opens it in a deal
// form with the deal's number of days, without the remaining time.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"

#include <cstdint>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct TorkaPass;

class TorkaPassPopupUI : public Host::Cloneable<TorkaPassPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(TorkaPassPopupUI)
    static constexpr const char* TemplateName = "TorkaPass_Popup";

    TorkaPassPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    TorkaPassPopupUI(const TorkaPassPopupUI& other);
    ~TorkaPassPopupUI() override;

    // The full offer under parent (the binding root when null); starts the remaining-time routine while
    // the pass is held.
    void Init(Nimbra::NimbraDatayard* parent);
    // The deal form: the guide and duration of passDays, "SpecialDealInfo" true.
    void InitSpecialDeal(Nimbra::NimbraDatayard* parent, int32_t passDays);
    // One step of the remaining-time routine: publishes the remaining time; at 0 or below raises the
    // local account update, closes the popup and answers false.
    bool UpdateRemainTime();

    // The current faction's Torka-pass record while it holds the pass, else none.
    static TorkaPass* HeldPass();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool IsSpecialDeal() const { return mIsSpecialDeal; }

private:
    void Install(Nimbra::NimbraDatayard* parent);
    void PublishOffer(int32_t days);
    Host::Routine RemainTimeRoutine();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    OstrelLib::Engine::LRoutine mRemainTimeRoutine;
    bool mIsSpecialDeal = false;
};

}  // namespace Torka
