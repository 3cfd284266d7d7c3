// The shop's information pop-up about crate probabilities, with a link to the crate-information page
// of the game's web site. The page opens only as an https address on the web-site host of the settings
// ("Web.SiteHost"); without one the press is logged and opens nothing.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"

#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CratesProbabilityInfoUI
    : public Host::Cloneable<CratesProbabilityInfoUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CratesProbabilityInfoUI)

    CratesProbabilityInfoUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    CratesProbabilityInfoUI(const CratesProbabilityInfoUI& other);
    ~CratesProbabilityInfoUI() override;

    // Publishes the texts and actions, its node installed under dataParent.
    void Init(Nimbra::NimbraDatayard* dataParent);
    // "OnClickLink": the second UI sound, the page in the browser when its address is sound, the close.
    void OnClickLink();

    // The page's address "https://<host>/crates-info/<language>.html"; none (with the reason in error)
    // when the host is not a plain host name or the language code is not 1 to 8 of A-Z and "_".
    static std::optional<std::string> CratesInfoUrl(const std::string& siteHost, const std::string& language,
                                                    std::string* error = nullptr);

    // True when `url` is an https address on the web-site host `siteHost` ("https://<host>" alone or
    // followed by "/" and a path), with no blank or control character; else false with the reason in
    // error. Other web pages held as data (the shop's probability page) open under the same rule.
    static bool IsSiteAddress(const std::string& url, const std::string& siteHost,
                              std::string* error = nullptr);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
