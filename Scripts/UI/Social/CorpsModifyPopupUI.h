// The settings editor of a corps (template "CorpsModifyPopup"), opened from the corps detail popup by a
// member whose role may change the settings: badge, description, join rule, required score and region,
// sent with "ModifyCorps". The server checks the right again.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/UI/Social/CorpsGenerateTab.h"

#include <functional>
#include <string>

namespace Host {
class InputField;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsModifyPopupUI : public Host::Cloneable<CorpsModifyPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CorpsModifyPopupUI)
    static constexpr float WaitLabelDelay = 3.0f;
    // How the detail popup takes a changed core record (its UpdateCorpsCore).
    using UpdateCorpsCore = std::function<void(const CorpsCoreInfo&)>;

    CorpsModifyPopupUI();
    CorpsModifyPopupUI(const CorpsModifyPopupUI& other);
    ~CorpsModifyPopupUI() override;

    // Opens the editor on the corps; `detailInfoPopupUI` is the popup that opened it, told of the change
    // through `updateCorpsCore` while it is still open.
    static CorpsModifyPopupUI* Show(OstrelLib::Engine::LUILayerBase* detailInfoPopupUI,
                                    UpdateCorpsCore updateCorpsCore, Nimbra::NimbraDatayard* datayard,
                                    const CorpsCoreInfo& corpsData);
    // The values and actions ("Close", "ClickModifyButton", "ShowBadgePopup", "ShowCountryPopup",
    // "NextEnterCondition", "NextRankPoint"), the settings of the corps, the input tagged
    // "CorpsModifyInputBox" (required) holding its description.
    void Init(OstrelLib::Engine::LUILayerBase* detailInfoPopupUI, UpdateCorpsCore updateCorpsCore,
              Nimbra::NimbraDatayard* datayard, const CorpsCoreInfo& corpsData);
    void OnNextJoinTypeButton(bool reverse);
    void OnNextRankPointButton(bool reverse);
    void OnShowBadgePopupButton();
    void OnShowCountryPopupButton();
    // "ClickModifyButton": refused for a banned word; else "ModifyCorps" with the description cleaned.
    void OnModifyButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const CorpsSettingsEdit& Settings() const { return mSettings; }
    Host::InputField* DescInput() const { return mInputCorpsDesc.Get(); }

private:
    void Publish();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    CorpsCoreInfo mCorpsData;
    Host::Ref<OstrelLib::Engine::LUILayerBase> mDetailInfoPopupUI;
    UpdateCorpsCore mUpdateCorpsCore;
    CorpsSettingsEdit mSettings;
    Host::Ref<Host::InputField> mInputCorpsDesc;
};

}  // namespace Torka
