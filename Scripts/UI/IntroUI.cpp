#include "Scripts/UI/IntroUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

IntroUI* IntroUI::Show(bool confirmOverride)
{
    if (TorkaSession* session = Session())
        session->SetLogin(false, nullptr);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr || manager->NormalTm() == nullptr)
        return nullptr;
    IntroUI* intro = manager->AddLayer<IntroUI>(IntroDepth, "Intro");
    intro->SetLoginOption(confirmOverride);
    return intro;
}

void IntroUI::Clear()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    if (IntroUI* intro = manager->GetLayer<IntroUI>())
        intro->Close(true);
}

void IntroUI::AdjustResolutionAnchor() {}

void IntroUI::OnCreate() {}

void IntroUI::OnUpdate() {}

}  // namespace Torka
