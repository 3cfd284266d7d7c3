// The crate opening show: the crate drops into a 3D environment and bursts open, the goods it gave are
// counted up one kind after another, its cards are revealed one paper at a time and the crate result
// screen lists everything. One object per crate, created by the lobby's crate queue; one show runs at a
// time, so the skip state is static and survives from one show to the next (every Init resets it).
//
// Skipping: a first skip press (or a touch held longer than AutoNextStep since the last reset) hurries
// the running clip or count-up to its end; a second press, or the first during a next-step wait,
// advances. Plain waits (the start, the strip, the skin) are never shortened.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Scripts/Share/RewardBox.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class ClipPlayer;
class SceneObject;
}  // namespace Host

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class RewardBoxListUI;
class RewardBox_GoodsUI;
class RewardBox_SkinUI;
class RewardBox_UnitUI;
class SkipUI;
struct BoxGradeData;

// The goods of a crate; the names go into sound and effect names ("boxAppearGold", "FX_GoldLight").
// clang-format off
#define TORKA_GOODS_TYPE_LIST(X) X(Gold, 0) X(Gem, 1) X(CorpsMedal, 2) X(ChallengeMedal, 3)
OSTREL_ENUM(EGoodsType, int32_t, TORKA_GOODS_TYPE_LIST)
// clang-format on

class RewardBoxEnvironment
{
public:
    static constexpr int32_t SkipUIDepth = 100;
    static constexpr int32_t BoxListUIDepth = 101;
    // The goods, card and skin layers.
    static constexpr int32_t GoodsUIDepth = 102;
    static constexpr int32_t ResultUIDepth = 103;
    // Seconds after a reset from which a held touch counts for skipping and advancing.
    static constexpr float AutoNextStep = 0.2f;

    static constexpr const char* EnvironmentTemplate = "UI/RewardBoxEnvironment";
    static constexpr const char* BoxTemplate = "UI/Reward/RewardBox_{0}";
    static constexpr const char* FxFolder = "UI/Reward/FX/";
    static constexpr const char* DropClip = "RewardBox_Drop";
    static constexpr const char* OpenClip = "RewardBox_{0}_Open";
    static constexpr const char* ReOpenClip = "RewardBox_ReOpen";
    static constexpr const char* DropFx = "FX_DropDust";
    static constexpr const char* OpenFx = "FX_Light";

    RewardBoxEnvironment();
    RewardBoxEnvironment(const RewardBoxEnvironment&) = delete;
    RewardBoxEnvironment& operator=(const RewardBoxEnvironment&) = delete;
    virtual ~RewardBoxEnvironment();

    // Starts the show of the crate result. justAfterAnotherBox: it replaces a show of another crate in
    // the same queue run (shows the pending-crate strip).
    void Init(std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult, bool justAfterAnotherBox);
    // Ends the show: every layer it opened closes at once, its objects go, the routine stops, the UI
    // camera gets its depth back and the normal layer stack shows again.
    void Clear();
    // Before the same crate opens again: only the crate model and the pooled effects go.
    void ClearForReopen();
    // Whether the strip of pending crates is worth showing: the account's first pending crate is another
    // one, or more than one is pending.
    bool HavePendingRewardBox() const;

    // --- Skip state and timing (main thread only) ---
    // The running clip or count-up is to end at once.
    static bool Skip();
    static void ResetSkip();
    // The "Skip" action: a first press sets the skip flag, a later one asks for the next step.
    static void OnSkipButton();
    // Ends on a next-step press; with autoSkip also once more than AutoNextStep has passed in it while
    // a touch is down. Sets the skip flag first, so the next press advances.
    static Host::Routine WaitNextStep(bool autoSkip);
    // A wait of sec seconds, none while skipping: `if (auto w = Wait(s)) co_yield *w; else break;`.
    static std::optional<Host::Wait> Wait(float sec);
    // Runs the clip `name` of `ani` in 0.1 s steps from time 0 (without starting it), calling frameEvent
    // with the elapsed time at each; a skip leaves at once. The clip ends on its last frame, then
    // onFinished runs.
    static Host::Routine AniLoop(Host::ClipPlayer* ani, std::string name,
                                 std::function<void(float)> frameEvent, std::function<void()> onFinished);
    static void PlayAni(Host::ClipPlayer* animation, const std::string& clip, float time);
    static void SkipAni(Host::ClipPlayer* animation, const std::string& clip);
    // The static state, for tests and tools.
    static bool SkipFlag();
    static bool NextStepFlag();
    static double SkipResetTime();

    // The crate's shake clip ("RewardBox_ReOpen") from its start.
    void PlayBoxShakeAni();
    // The front paper's and the back papers' scale pulse.
    void OnClickPaperMotion();

    // --- Steps ---
    Host::Routine ShowRewardDirection();
    Host::Routine ShowBoxMotion();
    bool GenerateBox();
    Host::Routine ShowBoxAniWithFx(std::string boxAniName, std::string fxName,
                                   std::function<void()> executeWithFx);
    // Shakes the environment camera as the crate lands.
    void ShakeDropCamera();
    // One goods kind counted up on the goods layer; nothing for an amount of 0 or less.
    Host::Routine ShowGoodsMotion(EGoodsType goodsType, int32_t addValue, int32_t totalValue);
    Host::Routine RefreshGoods(RewardBox_GoodsUI* goodsUI, std::function<void()> onFinished,
                               EGoodsType goodsType, int32_t addValue, int32_t totalValue);
    // The cards one paper at a time in rising rarity, the skin before the first epic card or after the
    // last; ends with the folder lowered.
    Host::Routine ShowCardMotion();
    // The entries in rising rarity (that of a draft pair's first card; common without card data), equal
    // rarities in the server's order.
    static tsl::ordered_map<std::string, int32_t>
    SortCardByGrade(const tsl::ordered_map<std::string, int32_t>& card, bool isDraft);
    // The card folder under "FolderAnchor"; false (the card step ends) without it.
    bool GenerateFolder();
    // paperCount back papers under "BackPaperAnchor", paper 0 on top.
    void GenerateBackPapers(int32_t paperCount);
    void DestroyLastBackPaper();
    Host::Routine FirstCardMotion(Host::ClipPlayer* paperAni, std::string paperAniName,
                                  Host::ClipPlayer* folderAni, std::string folderAniName);
    Host::Routine CardCountMotion(Host::ClipPlayer* ani, std::string aniName);
    // One entry of the card step; the skin detour before an epic card.
    Host::Routine ShowOneCard(std::string key, int32_t copies, bool* isFirstCard, bool* skinLeft);
    // The folder's, the front paper's and the top back paper's animations; null without them.
    Host::ClipPlayer* FolderAni() const;
    Host::ClipPlayer* FrontPaperAni() const;
    Host::ClipPlayer* TopPaperAni() const;
    Host::Routine ArrangeMotion(Host::ClipPlayer* rewardFolderAni, Host::ClipPlayer* lastPaperAni);
    Host::Routine ShowSkinMotion();
    Host::Routine SkinPreviewDown();
    // The result screen over the show, with the cards in the order they were revealed.
    void ShowResult();

    // Opens a layer of type T among the other layers at depth and keeps it so Clear can close it; null
    // (with an error naming the template) without a layer manager or the template, so the show goes on.
    template <class T> T* OpenLayer(std::string_view templateName, int32_t depth)
    {
        OstrelLib::Engine::LUILayerManager* manager = LayerManager();
        if (manager == nullptr)
            return nullptr;
        T* layer = nullptr;
        try {
            layer = manager->AddLayer<T>(depth, templateName);
        } catch (const std::exception& e) {
            LayerError(e.what());
            return nullptr;
        }
        mOpenedLayers.emplace_back(layer);
        return layer;
    }

    // --- Accessors for the steps and tests ---
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<RewardBoxTakeResult>& TakeResult() const { return mRewardBoxTakeResult; }
    Host::SceneObject* EnvironmentObj() const { return mEnvironmentObj.Get(); }
    Host::SceneObject* FolderObj() const { return mFolderObj.Get(); }
    Host::SceneObject* RewardBoxObj() const { return mRewardBoxObj.Get(); }
    Host::ClipPlayer* RewardBoxAnimation() const { return mRewardBoxAni.Get(); }
    std::vector<Host::SceneObject*> FxObjects() const;
    SkipUI* GetSkipUI() const { return mSkipUI.Get(); }
    RewardBoxListUI* ListUI() const { return mRewardBoxListUI.Get(); }
    RewardBox_SkinUI* SkinUI() const { return mRewardBoxSkinUI.Get(); }
    RewardBox_UnitUI* UnitUI() const { return mRewardBoxUnitUI.Get(); }
    void SetSkinUI(RewardBox_SkinUI* skinUI);
    const std::string& BoxAsset() const { return mBoxAsset; }
    bool HaveResultSkin() const { return mHaveResultSkin; }
    const BoxGradeData* GetBoxGradeData() const { return mBoxGradeData.get(); }
    tsl::ordered_map<std::string, int32_t>& SortedCards() { return mSortedCards; }
    std::shared_ptr<std::map<std::string, bool>>& SelectDraftCards() { return mSelectDraftCards; }
    std::vector<Host::Ref<Host::SceneObject>>& BackPaperObjs() { return mBackPaperObjs; }
    bool DirectionRunning() const { return !mDirectionRoutine.IsStopped(); }

private:
    static OstrelLib::Engine::LUILayerManager* LayerManager();
    static void LayerError(const std::string& what);
    // Takes the effect from the pool under "RewardBoxFxAnchor", scaled for the screen.
    void ShowFx(const std::string& fxName);
    void ReleaseFx();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    Host::Ref<Host::SceneObject> mEnvironmentObj;
    Host::Ref<Host::SceneObject> mFolderObj;
    Host::Ref<Host::SceneObject> mRewardBoxObj;
    Host::Ref<SkipUI> mSkipUI;
    OstrelLib::Engine::LRoutine mDirectionRoutine;
    Host::Ref<Host::ClipPlayer> mRewardBoxAni;
    // Draft choices; null for other crates.
    std::shared_ptr<std::map<std::string, bool>> mSelectDraftCards;
    // The crate's cards in the order they are revealed.
    tsl::ordered_map<std::string, int32_t> mSortedCards;
    std::vector<Host::Ref<Host::SceneObject>> mBackPaperObjs;
    std::vector<Host::Ref<Host::SceneObject>> mFxObjs;
    Host::Ref<RewardBox_UnitUI> mRewardBoxUnitUI;
    Host::Ref<RewardBox_SkinUI> mRewardBoxSkinUI;
    Host::Ref<RewardBoxListUI> mRewardBoxListUI;
    std::shared_ptr<RewardBoxTakeResult> mRewardBoxTakeResult;
    std::string mBoxAsset;
    bool mHaveResultSkin = false;
    std::shared_ptr<const BoxGradeData> mBoxGradeData;
    // Every layer the show opened, closed by Clear; the UI camera's depth when the show began.
    std::vector<Host::Ref<OstrelLib::Engine::LUILayerBase>> mOpenedLayers;
    std::optional<float> mUICameraDepth;

    static bool mSkip;
    static bool mNextStep;
    static double mSkipReset;
};

}  // namespace Torka
