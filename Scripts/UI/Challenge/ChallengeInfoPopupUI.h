// The popup that explains a challenge mode: its title and two sections, each a subtitle, a description
// and the description's icon key (template "ChallengeInfo_Popup").
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <memory>
#include <string_view>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct ChallengeData;

class ChallengeInfoPopupUI : public Host::Cloneable<ChallengeInfoPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ChallengeInfoPopupUI)
    static constexpr std::string_view TemplateName = "ChallengeInfo_Popup";

    ChallengeInfoPopupUI() = default;
    // A copy starts unbound: its node belongs to the layer it is opened as.
    ChallengeInfoPopupUI(const ChallengeInfoPopupUI& other) : Cloneable(other) {}

    // Opens the layer on the normal stack with the template "ChallengeInfo_Popup" and initialises it.
    static ChallengeInfoPopupUI* Open(Nimbra::NimbraDatayard* parent,
                                      const std::shared_ptr<const ChallengeData>& challengeData);
    // Publishes "Close", "Title" and, for sections 2 and 1, "SubTitle_n", "Desc_n" and "Desc_Icon_n" (the
    // description's text key itself) of the challenge's mode.
    void Init(Nimbra::NimbraDatayard* parent, const std::shared_ptr<const ChallengeData>& challengeData);
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
