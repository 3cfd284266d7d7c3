// A small popup explaining one resource (gems, gold, the ace ticket or an event token) with a title, a
// text and an icon; the battle tab's ace-rush display and the special-deal slots open it.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/GameDataEnums.h"

#include <cstdint>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class ResourceDescPopupUI : public Host::Cloneable<ResourceDescPopupUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ResourceDescPopupUI)
    static constexpr const char* TemplateName = "ResourceDescPopup";

    // What Refresh publishes for a resource.
    struct Desc
    {
        std::string TitleId;
        std::string DescId;  // empty: no text
        std::string Icon;
        int32_t Size = 0;
    };

    ResourceDescPopupUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    ResourceDescPopupUI(const ResourceDescPopupUI& other);
    ~ResourceDescPopupUI() override;

    // Installs the node under `parent`, publishes "Close" and refreshes.
    void Init(Nimbra::NimbraDatayard* parent, ResourceType resourceType);
    void InitToken(Nimbra::NimbraDatayard* parent, ResourceType resourceType,
                   CollectTokenType collectTokenType);
    // "Title", "Desc", "Icon" and "Size" of the stored resource.
    void Refresh();

    // The table of the popup: an unlisted resource (none, a token of another type) gets empty texts at
    // size 230.
    static Desc GetDesc(ResourceType resourceType, CollectTokenType tokenType);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    ResourceType GetResourceType() const { return mResourceType; }
    CollectTokenType GetTokenType() const { return mTokenType; }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    ResourceType mResourceType = ResourceType::none;
    CollectTokenType mTokenType = CollectTokenType::None;
};

}  // namespace Torka
