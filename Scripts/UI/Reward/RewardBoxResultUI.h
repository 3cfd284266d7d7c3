// The crate result screen at the end of the crate opening show: every card and skin the crate gave (up
// to eight items), the goods rows, the gold for cards beyond the maximum level and the count-up of the
// gems a duplicate skin gave. It also settles the crate with the server: the swaps of a choice crate
// ("ChoiceSelect"), the picks of a draft crate ("DraftSelect") and the re-open or its refusal
// ("ReopenBox"). Its end lets the lobby's crate queue go on with the next pending crate.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
}  // namespace Host
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct CardData;
struct RewardBoxTakeResult;
struct S_ChoiceSelect;

// The argument of the screen's event "RewardBoxResultAni".
enum class RewardBoxResultAniType : int32_t
{
    ShowResult = 0,
    ChoiceShake = 1,
    ChoiceIdle = 2,
};

class RewardBoxResultUI : public Host::Cloneable<RewardBoxResultUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(RewardBoxResultUI)

    // Depth of the screen's confirmation dialogs.
    static constexpr int32_t YesNoPopupDepth = 800;
    static constexpr int32_t MaxItemCount = 8;
    // "ModalClose" (a tap outside the window) exists only from this many seconds after the start.
    static constexpr float ModalCloseSec = 4.0f;
    static constexpr float ShowButtonDelaySec = 0.5f;
    static constexpr float SwapRefreshDelaySec = 0.3f;
    static constexpr float GemAnimationDelaySec = 0.5f;
    static constexpr float SkinGemFadeSec = 0.5f;
    // Gems moved from the skin's label to the gem row each frame.
    static constexpr int32_t GemStep = 5;

    RewardBoxResultUI();
    // A copy starts unbound: its node, crate and effects belong to the layer it is opened as.
    RewardBoxResultUI(const RewardBoxResultUI& other);
    ~RewardBoxResultUI() override;

    // Records "RewardBoxResultUI.Init: <UniqueId>", installs the node under parent (the show's node),
    // publishes the goods and starts the item routine. selectedDraftCards: the show's draft picks (key
    // "A|B" → B picked), null for other crates.
    void Init(Nimbra::NimbraDatayard* parent, std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult,
              std::shared_ptr<std::map<std::string, bool>> selectedDraftCards);
    // Returns the card lights to the pool, plays the close sound and closes.
    void Close(bool immediate) override;
    // The back key does not leave a crate unsettled.
    void OnBackButton() override {}

    // Closes the screen at once, clears the crate from the show (keeping its environment) and lets the
    // crate queue take the next pending crate.
    void FinishReward(bool isReopen);
    // Without a screen (it could not open): the same end of the crate; a crate settled by no request
    // leaves the account's pending list, so the queue does not show it again.
    static void FinishReward(const std::shared_ptr<RewardBoxTakeResult>& rewardBoxTakeResult, bool isReopen);

    // The actions of the node ("Close"/"ModalClose", "Reopen", "OnChoice").
    void OnCloseButton();
    void OnReopenButton();
    void OnChoice(int32_t index);

    // --- State for tests and tools ---
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<RewardBoxTakeResult>& TakeResult() const { return mRewardBoxTakeResult; }
    bool Pending() const { return mPending; }
    int32_t ChoiceCount() const { return mChoiceCount; }
    int32_t Gem() const { return mGem; }
    int32_t SkinGem() const { return mSkinGem; }
    int32_t SkinIndex() const { return mSkinIndex; }
    const std::vector<std::string>& SourceCardList() const { return mSourceCardList; }
    const std::string& SourceCard() const { return mSourceCard; }
    std::vector<Host::SceneObject*> CardFxObjects() const;
    Host::SceneObject* ChoiceFx() const { return ChoiceFxObj.Get(); }
    // The routines have run to their end (the items are shown, the gems counted).
    bool ItemsShown() const { return mItemsShown; }
    // The last "RewardBoxResultAni" raised.
    RewardBoxResultAniType LastAni() const { return mLastAni; }

    // The x positions of gold, gem and corps medal in the upper goods row for the goods shown.
    struct GoodsX
    {
        int32_t Gold = 0;
        int32_t Gem = 0;
        int32_t CorpsMedal = 0;
    };
    static GoodsX UpperRowX(bool showGold, bool showGem, bool showCorpsMedal);
    // The card id a draft key shows: "A|B" → B when picked, else A; other keys as they are.
    static std::string DraftCardId(const std::string& key, const std::map<std::string, bool>* picks);

protected:
    void OnDestroy() override;

private:
    void RefreshRewardPrint();
    Host::Routine ShowRewardResult();
    Host::Routine TimeLimit();
    Host::Routine StartGemAnimation();
    void RefreshCardData(const CardData& card, int32_t index, float delay);
    void PublishCardFocus(const std::string& cardId, int32_t index);
    void CalcOverGold(const std::string& cardId, int32_t addCount, int32_t index);
    void AttachFx();
    void ShowSkinResult(int32_t index);
    void RepositionGrids();
    void RaiseAni(RewardBoxResultAniType type);
    void ReleaseFx();
    void ReleaseChoiceFx();
    Host::SceneObject* Anchor(int32_t index) const;
    Host::ClipPlayer* ResultAnimation() const;

    void SendChoiceSelect();
    void OnChoiceSelect(const S_ChoiceSelect& answer);
    void ChangeCard(const std::string& resultCard);
    void SendDraftSelect();
    void SendReopenBox(bool noReopen);

    std::shared_ptr<RewardBoxTakeResult> mRewardBoxTakeResult;
    int32_t mSkinIndex = 0;
    int32_t mSkinId = 0;
    int32_t mGem = 0;
    int32_t mSkinGem = 0;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::vector<Host::Ref<Host::SceneObject>> mHighClassCardFxObj;
    Host::Ref<Host::SceneObject> ChoiceFxObj;
    std::vector<std::string> mSourceCardList;
    bool mIsChoiceBox = false;
    int32_t mChoiceCount = 0;
    std::string mSourceCard;
    bool mPending = false;
    std::shared_ptr<std::map<std::string, bool>> mSelectedDraftCards;
    bool mReopenBox = false;
    std::string mBoxKey;

    // The shown cards (id, rarity) in item order, for the lights.
    std::vector<std::pair<std::string, CardRarity>> mShownCards;
    bool mItemsShown = false;
    RewardBoxResultAniType mLastAni = RewardBoxResultAniType::ShowResult;
    OstrelLib::Engine::LRoutine mItemRoutine;
    OstrelLib::Engine::LRoutine mTimeLimitRoutine;
};

}  // namespace Torka
