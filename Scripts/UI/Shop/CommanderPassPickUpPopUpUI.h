// The choice of the commander pass's pick-up cards: the cards of the current faction that may be chosen
// (not epic, of the faction or a shared unit faction, arena reached; by rarity), marked in order until
// the pass's count is reached, confirmed in the check popup and sent as "PickupCardSetting".
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class ScrollArea;
class SceneObject;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CardItemObj;
struct S_PickupCard;

class CommanderPassPickUpPopUpUI
    : public Host::Cloneable<CommanderPassPickUpPopUpUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(CommanderPassPickUpPopUpUI)
    using TextAction = std::function<void(const std::string&)>;

    static constexpr const char* ScrollViewTag = "PickUpScrollView";
    static constexpr const char* MarkSound = "choiceCardSkillLobby";
    // The check popup's depth on the front layers.
    static constexpr int32_t FrontLayerDepth = 2000;

    CommanderPassPickUpPopUpUI();
    // A copy starts unbound: its node belongs to the layer it is opened as.
    CommanderPassPickUpPopUpUI(const CommanderPassPickUpPopUpUI& other);
    ~CommanderPassPickUpPopUpUI() override;

    // Installs the node, fills the list, sets the faction's one-time flag (badges refreshed once).
    void Init2(TextAction action);
    // "CardSelect": marks or unmarks the card; the count's mark opens the check popup.
    void SelectPickUpCard(const std::string& cardId);
    // The check popup's no: unmarks every card, last marked first.
    void ResetId();
    // The check popup's confirm: the marked ids in marking order, then the popup closes.
    void InvokeRewardAction();
    void OnClickPickUp(const std::string& pickupCardIds);
    // The answer: the faction's record takes the sent ids; "CommanderPassRedDot" on the lobby's node. The
    // popup is closed by then, so the answer reads only its arguments.
    static void OnPickUpSuccess(const S_PickupCard& reply, const std::string& pickupCardIds);
    void Close(bool immediate) override;

    // The ids the list may offer the faction at its arena, by rarity (lowest first), stable: the one filter
    // the server checks a choice with.
    static std::vector<std::string> SelectPickUpCards(Faction faction);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::vector<std::string>& PickUpIds() const { return mPickUpIds; }
    const std::map<std::string, std::shared_ptr<CardItemObj>>& PickUpCardList() const
    {
        return mPickUpCardList;
    }
    const std::string& PickupCardIds() const { return mPickupCardIds; }
    void SetFrontLayerEnsured(bool ensured) { mIsFrontLayerEnsured = ensured; }

private:
    void FillCardList();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    // The slot objects (their transforms take the cards).
    std::vector<Host::Ref<Host::SceneObject>> mPickUpTmList;
    Host::Ref<Host::ScrollArea> mUIScrollView;
    std::map<std::string, std::shared_ptr<CardItemObj>> mPickUpCardList;
    TextAction mRewardAction;
    std::vector<std::string> mPickUpIds;
    bool mIsFrontLayerEnsured = false;
    TextAction mPickAction;
    std::string mPickupCardIds;
    OstrelLib::Engine::LRoutine mScrollRoutine;
};

}  // namespace Torka
