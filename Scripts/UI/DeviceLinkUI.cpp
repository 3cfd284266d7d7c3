#include "Scripts/UI/DeviceLinkUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"

namespace Torka {

DeviceLinkUI::DeviceLinkUI() = default;
DeviceLinkUI::DeviceLinkUI(const DeviceLinkUI& other) : Cloneable(other) {}
DeviceLinkUI::~DeviceLinkUI() = default;

DeviceLinkUI* DeviceLinkUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<DeviceLinkUI>(Template) : nullptr;
}

void DeviceLinkUI::Init(Nimbra::NimbraDatayard* /*datayard*/) {}
void DeviceLinkUI::OnRequestCode() {}
void DeviceLinkUI::OnEnterCode() {}
void DeviceLinkUI::OnClickYes() {}
bool DeviceLinkUI::CheckSignedIn()
{
    return false;
}
void DeviceLinkUI::OnCodeChanged() {}
void DeviceLinkUI::OnLinkError(int32_t /*error*/, bool /*linking*/) {}

}  // namespace Torka
