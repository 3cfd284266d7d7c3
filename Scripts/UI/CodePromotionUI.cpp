#include "Scripts/UI/CodePromotionUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Scripts/System/Torka.h"

namespace Torka {

CodePromotionUI::CodePromotionUI() = default;
CodePromotionUI::CodePromotionUI(const CodePromotionUI& other) : Cloneable(other) {}
CodePromotionUI::~CodePromotionUI() = default;

CodePromotionUI* CodePromotionUI::Open()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<CodePromotionUI>(Template) : nullptr;
}

void CodePromotionUI::Init(Nimbra::NimbraDatayard* /*datayard*/, const std::string& packageName)
{
    mPackageName = packageName;
}
void CodePromotionUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
}
void CodePromotionUI::OnPlayButton() {}
void CodePromotionUI::OnViewCodeButton() {}
void CodePromotionUI::OnPromotionCode() {}
void CodePromotionUI::OnGetRewardButton() {}
void CodePromotionUI::OpenCrossApp() {}
void CodePromotionUI::PublishPlayButton() {}
void CodePromotionUI::OnReward() {}
const CrossPromotionData* CodePromotionUI::Row(const std::string& /*packageName*/)
{
    return nullptr;
}

}  // namespace Torka
