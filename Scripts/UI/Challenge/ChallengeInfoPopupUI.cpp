/*
 * Shows the explanation of a challenge mode by publishing text under keys that the layer's
 * template reads. Open adds the layer and passes it straight to Init, which installs the data
 * node, sets the close action and then derives the text keys from the mode's enum name.
 */
#include "Scripts/UI/Challenge/ChallengeInfoPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <cctype>
#include <string>

namespace Torka {

ChallengeInfoPopupUI* ChallengeInfoPopupUI::Open(Nimbra::NimbraDatayard* parent,
                                                 const std::shared_ptr<const ChallengeData>& challengeData)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    // The popup is usable only after Init, since the node that carries its keys is installed
    // there.
    auto* popup = manager->AddLayer<ChallengeInfoPopupUI>(TemplateName);
    popup->Init(parent, challengeData);
    return popup;
}

void ChallengeInfoPopupUI::Init(Nimbra::NimbraDatayard* parent,
                                const std::shared_ptr<const ChallengeData>& challengeData)
{
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    Host::Ref<ChallengeInfoPopupUI> self = this;
    // The action holds a reference instead of a raw pointer, and a layer already closing ignores a
    // second press.
    node.Set("Close", Nimbra::NimbraValue::Function([self] {
                 if (ChallengeInfoPopupUI* layer = self.Get(); layer != nullptr && !layer->IsClosing())
                     layer->OnBackButton();
             }));
    // "Close" is already published here, so a popup without a challenge can still be dismissed.
    if (challengeData == nullptr)
        return;
    // The mode's name as the text keys spell it: "Deck", "Defense", "TotalWar", "DozadiRid".
    std::string name(OstrelLib::LEnum<ChallengeMode>::ToString(challengeData->mode));
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // For example "dozadiRid" becomes "DozadiRid", which gives
    // "Challenge.DozadiRidIndex.MainTitle" for the title.
    const std::string prefix = "Challenge." + name + "Index.";
    node.Set("Title", TextOrId(prefix + "MainTitle"));
    for (const char* n : {"2", "1"}) {
        const std::string desc = prefix + "Desc_" + n;
        node.Set(std::string("SubTitle_") + n, TextOrId(prefix + "SubTitle_" + n));
        node.Set(std::string("Desc_") + n, TextOrId(desc));
        node.Set(std::string("Desc_Icon_") + n, desc);
    }
}

}  // namespace Torka
