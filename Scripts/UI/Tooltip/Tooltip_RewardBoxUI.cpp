/*
 * Publishes a crate's gold range and card counts and tells the caller of opening and closing
 * through one callback. Init attaches the layer, fills the root binding node, subscribes to
 * presses and sets the panel depth before it reports true. The values sit on the root node rather
 * than one of the layer's own, so a later Init overwrites them.
 */
#include "Scripts/UI/Tooltip/Tooltip_RewardBoxUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <fmt/format.h>

namespace Torka {

namespace {

std::string TableCardCountText(int32_t count)
{
    const OstrelLib::LStringParam param("CardCount", std::to_string(count));
    TorkaString* strings = String();
    return strings != nullptr ? strings->SystemText("CardCount", &param) : std::to_string(count);
}

}  // namespace

void Tooltip_RewardBoxUI::Init(Host::SceneObject& targetObj, const RewardBoxData& rewardBoxData,
                               std::function<void(bool)> onClick)
{
    mTarget = &targetObj;
    Host::SceneObject* anchor = targetObj.Find("AnchorRewardBoxToolTip");
    Host::SceneObject& self = Owner();
    self.SetParent(anchor != nullptr ? anchor : &targetObj, false);
    self.GetTransform().SetLocalScale(Host::Vector3(1, 1, 1));
    self.GetTransform().SetLocalPosition(Host::Vector3());
    if (Nimbra::NimbraDatayard* root = NimbraRoot()) {
        Nimbra::NimbraDatayard::Link(self, root);
        const MinMaxRange& gold = rewardBoxData.gold;
        root->Set("IsShowGold", !gold.IsEmpty());
        // A single value prints min alone; a range of 100 to 250 prints "100 - 250".
        root->Set("Gold", gold.IsSingleValue() ? std::to_string(gold.min)
                                               : fmt::format("{0} - {1}", gold.min, gold.max));
        root->Set("IsShowTotalCard", rewardBoxData.totalCardCount > 0);
        root->Set("TotalCard", TableCardCountText(rewardBoxData.totalCardCount));
        // Entry 0 feeds the rare count and entry 1 the elite count; a list too short for the index
        // yields 0, which turns that Show flag off.
        const auto fix = [&rewardBoxData](std::size_t i) {
            return i < rewardBoxData.fixCountInUI.size() ? rewardBoxData.fixCountInUI[i] : 0;
        };
        root->Set("ShowRareCard", fix(0) > 0);
        root->Set("RareCardCount", TableCardCountText(fix(0)));
        root->Set("ShowEliteCard", fix(1) > 0);
        root->Set("EliteCardCount", TableCardCountText(fix(1)));
    }
    SubscribeCloseOnPress();
    if (OstrelLib::Engine::LUILayerManager* manager = Manager(); manager != nullptr && Panel() != nullptr) {
        // Above the layer beneath: this one is already the top of the normal stack.
        int32_t depth = 0;
        // Each pass overwrites depth, so the last other layer in the list decides: with 10 and
        // then 30, NormalizeDepth receives 35.
        for (OstrelLib::Engine::LUILayerBase* layer : manager->NormalLayers())
            if (layer != this)
                depth = layer->RecalcMaxDepth();
        NormalizeDepth(*Panel(), depth + 5);
    }
    mOnClick = std::move(onClick);
    if (mOnClick)
        mOnClick(true);
}

void Tooltip_RewardBoxUI::Close(bool immediate)
{
    // A layer already closing stops here, so a repeated Close does not report false again.
    if (IsClosing())
        return;
    UnsubscribeCloseOnPress();
    TooltipBase::Close(immediate);
    // A copy, so the running function does not depend on the member if the callback destroys this
    // layer.
    if (const std::function<void(bool)> onClick = mOnClick)
        onClick(false);
}

}  // namespace Torka
