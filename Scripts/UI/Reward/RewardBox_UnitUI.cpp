/*
 * Reveals an opened crate's cards one after another. The layer fills its data node for one card,
 * lets the epic announcement and the draft pick run first, and then counts the copies up. The
 * show's part, further down, sorts the cards, builds the folder and the paper stack, and takes the
 * layer through Refresh, PlayValueCalc and Release for each card. Init has to run before Refresh,
 * because it installs the node the other steps write to, and Refresh before PlayValueCalc, because
 * it sets the totals the count reads. The steps are coroutines and objects can go during a wait,
 * so later steps fetch their pointers from the Refs again.
 */
#include "Scripts/UI/Reward/RewardBox_UnitUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Camera.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxEnvironment.h"
#include "Scripts/UI/Reward/RewardDraftBoxUI.h"
#include "Scripts/UI/Reward/RewardEpicBoxUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Torka {

namespace {

using Nimbra::NimbraValue;
using Nimbra::NimbraTagFindExt::FindNimbraTag;

// Template paths and clip names, matched by text against the assets. Without the folder template
// no card is revealed at all, while a missing back paper only leaves the stack short.
constexpr const char* kFolderTemplate = "UI/Reward/Reward_Opening";
constexpr const char* kBackPaperTemplate = "UI/Reward/Reward_PaperBlank";
constexpr const char* kFolderOpenClip = "Reward_Opening";
constexpr const char* kFolderPageClip = "Reward_Folderpage_Flip";
constexpr const char* kFolderDownClip = "Reward_Folder_Down";
constexpr const char* kUnitPaperFlipClip = "Reward_Paper_Flip";
// The UI camera's depth while a draft card is being chosen.
constexpr float kDraftCameraDepth = 20;

// The level of a card not yet owned: its rarity's start level, 0 without a row.
int32_t StartLevelOr0(CardRarity rarity)
{
    // A missing table, a missing row and a null row all give 0, so Refresh can go on with a card
    // whose rarity has no start level.
    const std::shared_ptr<TorkaGameData>& data = GetGameData();
    if (data == nullptr)
        return 0;
    const auto found = data->CardStartLevelData.find(rarity);
    return found != data->CardStartLevelData.end() && found->second != nullptr ? found->second->level : 0;
}

// Returns a copy, so the result may outlive the viewed text. Text made only of blanks gives an
// empty string.
std::string TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Whether the comma list (parts trimmed, empty ones dropped) holds the id.
bool InCommaList(const std::string& list, const std::string& id)
{
    // For "a, b," the parts are "a", "b" and an empty one after the last comma, which is dropped.
    // An empty list makes one round and finds nothing.
    std::size_t start = 0;
    while (start <= list.size()) {
        // Clamping npos to the list's size matters for the step below: npos + 1 wraps to 0 and the
        // loop would start over without end.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string part = TrimBlanks(std::string_view(list).substr(start, comma - start));
        if (!part.empty() && part == id)
            return true;
        start = comma + 1;
    }
    return false;
}

// Fill of the copy gauge, kept within 0 to 1: 3 of 10 gives 0.3 and 12 of 10 gives 1. With no need
// to divide by, the gauge is full as soon as one copy is shown.
float Ratio(int32_t shown, int32_t need)
{
    if (need <= 0)
        return shown > 0 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(shown) / static_cast<float>(need), 0.0f, 1.0f);
}

// Brings sums made in 64 bits back to 32 by holding them at the limits instead of wrapping, so a
// huge count cannot turn negative.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Looks the key up under "System.Text.", so "CardCount" becomes "System.Text.CardCount", and fills
// in the parameter.
std::string SystemTextWith(const std::string& key, const OstrelLib::LStringParam& param)
{
    return TextOrId("System.Text." + key, &param);
}

// Gives an effect back and clears the reference, so a second call does nothing. An object that has
// already gone is skipped, and without a pool the object is destroyed instead.
void ReleaseToPool(Host::Ref<Host::SceneObject>& object)
{
    if (Host::SceneObject* o = object.Get()) {
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(o);
        else
            OstrelLib::Engine::LExtenstionScene::Destroy(*o);
    }
    object = nullptr;
}

}  // namespace

RewardBox_UnitUI::RewardBox_UnitUI() = default;

// Only the base is copied. The node, the result, the tweens and the effect objects start at their
// defaults, so two layers do not hold and release the same effects.
RewardBox_UnitUI::RewardBox_UnitUI(const RewardBox_UnitUI& other) : Cloneable(other) {}

RewardBox_UnitUI::~RewardBox_UnitUI() = default;

// A draft entry's key holds two ids, "a|b", and this gives "a". Without a bar, find returns npos
// and substr keeps the whole key, so plain card ids pass through unchanged.
std::string RewardBox_UnitUI::FirstCardId(const std::string& key)
{
    return key.substr(0, key.find('|'));
}

// A rarity outside the four gives an empty name, which Refresh takes as no sound to play.
std::string RewardBox_UnitUI::GetCardSound(const CardData& cardData)
{
    switch (cardData.rarity) {
    case CardRarity::common:
        return "boxAppearCommon";
    case CardRarity::rare:
        return "boxAppearRare";
    case CardRarity::elite:
        return "boxAppearElite";
    case CardRarity::epic:
        return "boxAppearEpic";
    default:
        return {};
    }
}

// Binds the layer to its crate result. It has to run before Refresh: with no node installed, the
// methods that write to the node return early or skip the write.
void RewardBox_UnitUI::Init(Nimbra::NimbraDatayard* parent,
                            std::shared_ptr<RewardBoxTakeResult> rewardBoxTakeResult)
{
    mRewardBoxTakeResult = std::move(rewardBoxTakeResult);
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    mDatayard = &node;
    mFadeInTween = FindNimbraTag<Host::TweenAlpha>(Owner(), "FadeInTween");
    mCardCountScaleTween = FindNimbraTag<Host::TweenScale>(Owner(), "CardCountScaleTween");
    mRemainGoodsTween = FindNimbraTag<Host::TweenScale>(Owner(), "RemainGoodsCount");
    // The copy counter's pulse rests until a count starts.
    if (Host::TweenScale* tween = mCardCountScaleTween.Get()) {
        tween->SetEnabled(false);
        tween->SetTweenFactor(0);
    }
    // Both the member and the node's value restart at 0; IncreaseRemainCount then moves them
    // together.
    mRemainGoodsCount = 0;
    node.Set("RemainGoodsCount", NimbraValue(0));
    const RewardBoxTakeResult* result = mRewardBoxTakeResult.get();
    // Counts entries, not copies, and one more for a skin: five card entries with a skin make 6,
    // even when one entry holds 20 copies.
    const int32_t total =
        result != nullptr ? static_cast<int32_t>(result->Cards.size()) + (result->SkinId > 0) : 0;
    node.Set("TotalGoodsCount", NimbraValue(total));
}

// Puts the card face down before the next one is filled in. The show flags stay off until Refresh
// has passed the announcement and the pick, so the new card is not given away early.
void RewardBox_UnitUI::ResetCardInfo(const std::string& cardId)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("Image", NimbraValue(std::string(HiddenImage)));
    for (const char* key : {"UnitName", "KeyPoint", "CardType"})
        node->Set(key, NimbraValue(std::string()));
    for (const char* key : {"IsShowCard", "IsShowStat", "IsShowLevel", "IsShowAddCardCount", "IsNewCard"})
        node->Set(key, NimbraValue(false));
    // The rarity is published already while the card is still hidden. A draft pair goes by its
    // first id, and an id without card data leaves the previous Grade in place.
    if (const std::shared_ptr<CardData> card = LobbyUtil::FindCard(FirstCardId(cardId)))
        node->Set("Grade", NimbraValue(LobbyUtil::RarityName(card->rarity)));
}

// Advances the goods counter with its pulse. The show calls IncreaseRemainCount directly when a
// skin comes before an epic card, since it hides this layer right after.
void RewardBox_UnitUI::IncreaseGoodsCount()
{
    if (Host::TweenScale* tween = mRemainGoodsTween.Get())
        OstrelLib::LUtil::PingPongTweenOnce(*tween);
    IncreaseRemainCount();
}

void RewardBox_UnitUI::IncreaseRemainCount()
{
    ++mRemainGoodsCount;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RemainGoodsCount", NimbraValue(mRemainGoodsCount));
}

// True for results whose copies the account total does not include yet. It decides whether
// CalcOverGold works out the gold itself and which end of the count the account's total stands
// for.
bool RewardBox_UnitUI::IsLate() const
{
    const RewardBoxTakeResult* result = mRewardBoxTakeResult.get();
    return result != nullptr && (result->IsDraft || result->IsChoice || result->Reopen);
}

// Turns the layer to the next entry. It resets the card, runs the special layers, which may
// replace mCardId, and only then publishes the card's data and the count's starting value. The
// counting itself is left to PlayValueCalc.
Host::Routine RewardBox_UnitUI::Refresh(std::string cardId, int32_t cardCount, bool isFirstCard,
                                        std::shared_ptr<std::map<std::string, bool>> selectDraftCards)
{
    // 1. Nothing of the previous card is carried over.
    ResetCardInfo(cardId);
    // PlayValueCalc reads these later. Were they kept, an entry without card data would be counted
    // with the previous card's numbers.
    mHasCardData = false;
    mHasNextLevel = false;
    mTotalCardCount = 0;
    mNeedCardCount = 0;
    mOverCardCount = 0;
    // 2.
    IncreaseGoodsCount();
    // 3.
    mCardId = cardId;
    // Set together with mCardId before the special box runs, because the draft pick reads both:
    // the id is still the pair key there, and this count is its fallback for the copies.
    mAddCardCount = cardCount;
    // 4.
    // Routines taking shared state are built before they are awaited: the compiler mishandles such
    // arguments inside the await expression.
    Host::Routine special = CheckSpecialBox(std::move(selectDraftCards));
    co_yield std::move(special);
    // Taken only after the wait, since the node may have gone while the announcement or the pick
    // was open.
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        co_return;
    // 5.
    if (!isFirstCard)
        if (Host::TweenAlpha* fade = mFadeInTween.Get()) {
            fade->SetTweenFactor(0);
            fade->PlayForward();
        }
    // 6.
    TorkaString* strings = String();
    // The name is written ahead of the card look-up, so an entry without card data still shows
    // something. Without the string table the bare id stands in.
    node->Set("UnitName", NimbraValue(strings != nullptr ? strings->UnitName(mCardId) : mCardId));
    node->Set("AddCardCount", NimbraValue(SystemTextWith(
                                  "CardCount", OstrelLib::LStringParam::Create("CardCount", mAddCardCount))));
    for (const char* key : {"IsShowCard", "IsShowAddCardCount", "IsShowStat", "IsShowLevel"})
        node->Set(key, NimbraValue(true));
    // 7.
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(mCardId);
    if (card == nullptr) {
        OstrelLib::LDebug::Warn("RewardBox_UnitUI: no card data \"{0}\": the card shows its name only",
                                mCardId);
        co_return;
    }
    // From here on PlayValueCalc may count; the early return above leaves it false.
    mHasCardData = true;
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo entry = account != nullptr ? account->GetCardInfo(mCardId) : CardInvenInfo::Empty();
    mTotalCardCount = entry.IsEmpty() ? 0 : entry.CardCount;
    const RewardBoxTakeResult* result = mRewardBoxTakeResult.get();
    node->Set("Faction", NimbraValue(RewardEpicBoxUI::FactionOf(card->id)));
    node->Set("Image", NimbraValue(card->image));
    node->Set("CardType",
              NimbraValue(strings != nullptr
                              ? strings->UnitType(OstrelLib::LEnum<CardType>::ToString(card->cardType))
                              : std::string()));
    node->Set("Grade", NimbraValue(LobbyUtil::RarityName(card->rarity)));
    // A card counts as new when the account has no entry for it or when its entry still carries
    // the flag.
    node->Set("IsNewCard", NimbraValue(entry.IsEmpty() || entry.IsNewCard));
    node->Set("KeyPoint",
              NimbraValue(strings != nullptr ? strings->KeyPoint(card->keyPoint) : std::string()));
    node->Set("IsPickUpCard", NimbraValue(result != nullptr && !result->PickUpCardIds.empty() &&
                                          InCommaList(result->PickUpCardIds, card->id)));
    node->Set("GradeColor", NimbraValue(LobbyUtil::RarityColor(card->rarity)));
    // An entry at level 0 takes its rarity's start level. If that is 3, the next row looked up is
    // level 4; if there is no start level either, the level is 0 and the look-up uses max(1, 0) +
    // 1 = 2.
    const int32_t level = entry.Level != 0 ? entry.Level : StartLevelOr0(card->rarity);
    const std::shared_ptr<CardLevelData> next =
        BattleUtil::GetCardLevelData(card->rarity, std::max(1, level) + 1);
    const std::shared_ptr<CardMaxLevelData> maxRow = LobbyUtil::FindCardMaxLevel(card->rarity);
    mHasNextLevel = next != nullptr;
    node->Set("IsMaxLevel", NimbraValue(!mHasNextLevel));
    // Without a next level the gauge is measured against the maximum row's limit, and without that
    // row against 0, which Ratio handles.
    mNeedCardCount = next != nullptr ? next->needCard : maxRow != nullptr ? maxRow->getLimit : 0;
    node->Set("Level", NimbraValue(level));
    node->Set("NeedCard", NimbraValue(mNeedCardCount));
    const bool late = IsLate();
    // Has to come before CountFrom, which adds back the overflow copies found here.
    CalcOverGold(*card, entry, maxRow.get(), late);
    // Shows the count's starting value now, so the number is in place while the paper still turns
    // and before PlayValueCalc moves it.
    PublishCount(CountFrom(late));
    const std::string sound = GetCardSound(*card);
    if (!sound.empty())
        LobbyUtil::PlayUISound(sound);
    // Comes after CheckSpecialBox because the choice of light reads the IsForeseenCard value that
    // method put on the node.
    InitFx(*card);
}

// Runs the layers that come before the card: first the epic announcement, then the draft pick. The
// foreseen test comes last because the pick may have changed mCardId, and it is the picked card
// that has to match.
Host::Routine RewardBox_UnitUI::CheckSpecialBox(std::shared_ptr<std::map<std::string, bool>> selectDraftCards)
{
    // 1.
    co_yield CheckEpicCard();
    // 2.
    if (mRewardBoxTakeResult != nullptr && mRewardBoxTakeResult->IsDraft) {
        Host::Routine pick = PickDraftCard(std::move(selectDraftCards));
        co_yield std::move(pick);
    }
    // 3.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        const std::vector<std::string>* foreseen =
            mRewardBoxTakeResult != nullptr ? &mRewardBoxTakeResult->ForeseenCards : nullptr;
        node->Set("IsForeseenCard",
                  NimbraValue(foreseen != nullptr &&
                              std::find(foreseen->begin(), foreseen->end(), mCardId) != foreseen->end()));
    }
}

// Announces an epic card on a layer of its own and waits for it, with this card hidden meanwhile.
// For a draft pair the first id decides. Other rarities, unknown cards and a missing manager end
// it at once.
Host::Routine RewardBox_UnitUI::CheckEpicCard()
{
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(FirstCardId(mCardId));
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (card == nullptr || card->rarity != CardRarity::epic || manager == nullptr)
        co_return;
    Host::Ref<RewardBox_UnitUI> self = this;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowCard", NimbraValue(false));
    RewardEpicBoxUI* epic = nullptr;
    try {
        epic = manager->AddLayer<RewardEpicBoxUI>(RecalcMaxDepth() + 1, "");
    } catch (const std::exception& e) {
        // A failed opening is only logged: epic stays null, the wait is left out and the card is
        // shown without its announcement.
        OstrelLib::LDebug::Error("RewardBox_UnitUI: the epic announcement could not open: {0}", e.what());
    }
    if (epic != nullptr) {
        // Kept so that CloseSpecialLayers can take the announcement down when this layer closes
        // during the wait.
        mSpecialLayer = epic;
        Host::Routine announce = epic->Init(mDatayard.Get(), card,
                                            mRewardBoxTakeResult != nullptr && mRewardBoxTakeResult->IsDraft);
        co_yield std::move(announce);
    }
    // The layer may have gone during the announcement, so the local reference is tested before any
    // member is touched.
    if (self.Get() == nullptr)
        co_return;
    mSpecialLayer = nullptr;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowCard", NimbraValue(true));
}

// Lets the player choose one card of a pair and makes it mCardId. The UI camera's depth is raised
// for the duration. Without a pick mCardId stays the pair key, and that is what Refresh then looks
// up.
Host::Routine RewardBox_UnitUI::PickDraftCard(std::shared_ptr<std::map<std::string, bool>> selectDraftCards)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        co_return;
    Host::Ref<Host::Camera> camera = manager->UICamera();
    const float cameraDepth = camera ? camera.Get()->Depth : 0;
    if (Host::Camera* c = camera.Get())
        c->Depth = kDraftCameraDepth;
    // Copied because mCardId changes at the end, while the result's card map and the draft choices
    // are both keyed by the whole pair.
    const std::string pairKey = mCardId;
    int32_t copies = mAddCardCount;
    if (mRewardBoxTakeResult != nullptr)
        if (const auto found = mRewardBoxTakeResult->Cards.find(pairKey);
            found != mRewardBoxTakeResult->Cards.end())
            copies = found->second;
    RewardDraftBoxUI* draft = nullptr;
    try {
        draft = manager->AddLayer<RewardDraftBoxUI>(RecalcMaxDepth() + 1, "");
    } catch (const std::exception& e) {
        OstrelLib::LDebug::Error("RewardBox_UnitUI: the draft pick of \"{0}\" could not open: {1}", pairKey,
                                 e.what());
    }
    // What the pick reports; applied here once it came (the layer calls back before it closes).
    struct Pick
    {
        bool chosen = false;
        std::string cardId;
        Host::Ref<OstrelLib::Engine::LUILayerBase> layer;
    };
    // Shared between this routine and the callback, so a call that arrives after the routine has
    // ended still writes to living memory. A second report is ignored, and the first choice
    // stands.
    auto pick = std::make_shared<Pick>();
    Host::Ref<RewardBox_UnitUI> self = this;
    if (draft != nullptr) {
        mSpecialLayer = draft;
        const RewardBoxTakeResult* result = mRewardBoxTakeResult.get();
        draft->Init(mDatayard.Get(), result != nullptr ? result->Faction : Faction::none, pairKey, copies,
                    result != nullptr ? result->PickUpCardIds : std::string(),
                    [pick](const std::string& selected) {
                        if (pick->chosen)
                            return;
                        pick->chosen = true;
                        pick->cardId = selected;
                    });
        // Set only when the draft layer opened. If it did not, this reference stays null and the
        // wait below ends straight away without a choice.
        pick->layer = draft;
    }
    // The pick, or the layer gone without one (the show cleared under it). The wait sees the pick through a
    // plain pointer: the frame keeps it alive.
    const Pick* waiting = pick.get();
    co_yield Host::Wait::Until([waiting] { return waiting->chosen || waiting->layer.Get() == nullptr; });
    // Put back before the layer is tested, using locals only, so the camera gets its old depth
    // even when this layer has gone.
    if (Host::Camera* c = camera.Get())
        c->Depth = cameraDepth;
    RewardBox_UnitUI* layer = self.Get();
    if (layer == nullptr)
        co_return;
    layer->mSpecialLayer = nullptr;
    if (!pick->chosen) {
        OstrelLib::LDebug::Warn("RewardBox_UnitUI: no draft pick for \"{0}\"", pairKey);
        co_return;
    }
    if (selectDraftCards != nullptr) {
        // Records whether the second card was taken: for "a|b", picking "b" stores true and
        // picking "a" stores false. The second id is trimmed before the comparison.
        const std::size_t bar = pairKey.find('|');
        const std::string second =
            bar != std::string::npos ? TrimBlanks(std::string_view(pairKey).substr(bar + 1)) : std::string();
        (*selectDraftCards)[pairKey] = pick->cardId == second;
    }
    layer->mCardId = pick->cardId;
}

// Finds how many of the copies passed the card's limit and were turned into gold. For late results
// it first adds that gold to the crate result; otherwise it uses the amounts the result came with.
void RewardBox_UnitUI::CalcOverGold(const CardData& cardData, const CardInvenInfo& cardInfo,
                                    const CardMaxLevelData* cardMaxLevelData, bool isLateCalcTotalCard)
{
    RewardBoxTakeResult* result = mRewardBoxTakeResult.get();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    mOverCardCount = 0;
    if (result == nullptr || node == nullptr)
        return;
    const int32_t overToGold = cardMaxLevelData != nullptr ? cardMaxLevelData->overToGold : 0;
    // 2. The copies not yet on the account: what passes the limit turns into gold (0 or less when none).
    if (isLateCalcTotalCard && cardMaxLevelData != nullptr) {
        // Worked in 64 bits so the sum cannot overflow. With 95 copies held, 10 added and a limit
        // of 100, 5 are over; at 20 gold each that adds 100.
        const int64_t over = static_cast<int64_t>(mTotalCardCount) + mAddCardCount -
                             BattleUtil::RemainCardForMaxLevel(cardData, cardInfo, *cardMaxLevelData);
        int32_t& gold = result->OverGolds[cardData.id];
        // Adds to the result's entry and keeps it there, so running this again for the same card
        // would count the gold again.
        gold = Saturated(static_cast<int64_t>(gold) + over * overToGold);
    }
    // 3.
    const auto found = result->OverGolds.find(cardData.id);
    const int32_t gold = found != result->OverGolds.end() ? found->second : 0;
    // Turns the gold back into copies: 100 gold at 20 each is 5. The test on overToGold also keeps
    // the division from dividing by zero.
    if (gold > 0 && overToGold > 0)
        mOverCardCount = std::max(0, gold / overToGold);
    if (mOverCardCount > 0) {
        node->Set("OverGold", NimbraValue(gold));
        const std::string addGold = TextOrId("Box.Text.AddGold");
        node->Set("OverGoldStr", NimbraValue(addGold + " " +
                                             SystemTextWith("IncreaseFront",
                                                            OstrelLib::LStringParam::Create("Value", gold))));
        return;
    }
    node->Set("OverGold", NimbraValue(0));
}

// Where the count starts. A late total lacks the new copies, so it is the start itself. Otherwise
// they are already in it and are taken off, with the overflow added back because it never joined
// the total: 12 held, 10 added, 3 turned into gold gives 12 - 10 + 3 = 5.
int32_t RewardBox_UnitUI::CountFrom(bool isLateCalcTotalCard) const
{
    if (isLateCalcTotalCard)
        return mTotalCardCount;
    // An account that holds fewer copies than the crate added shows a count from 0, never below.
    return std::max(
        0, Saturated(static_cast<int64_t>(mTotalCardCount) - mAddCardCount + std::max(0, mOverCardCount)));
}

// Where the count ends. A late total gets the new copies without the overflow: 12 held, 10 added,
// 3 over gives 19. Otherwise the account's total is already the final number.
int32_t RewardBox_UnitUI::CountTo(bool isLateCalcTotalCard) const
{
    if (isLateCalcTotalCard)
        return Saturated(static_cast<int64_t>(mTotalCardCount) + mAddCardCount -
                         (mOverCardCount >= 1 ? mOverCardCount : 0));
    return mTotalCardCount;
}

// Writes the number, the gauge and the upgrade mark from the same shown value, so they stay in
// step on each frame of the count.
void RewardBox_UnitUI::PublishCount(int32_t shown)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("CardCountRatio", NimbraValue(Ratio(shown, mNeedCardCount)));
    // A card at its maximum level has nothing to upgrade to, however many copies it holds.
    node->Set("Upgradable", NimbraValue(mHasNextLevel && shown >= mNeedCardCount));
    node->Set("CardCount", NimbraValue(shown));
}

// Counts from CountFrom to CountTo on the values Refresh left behind. The argument has to agree
// with the IsLate that Refresh used, or the count would not begin at the number already on screen.
Host::Routine RewardBox_UnitUI::PlayValueCalc(bool isLateCalcTotalCard)
{
    // An entry without card data has nothing to count.
    if (!mHasCardData) {
        LobbyShell::Record(fmt::format("card {0} x{1} no card data", mCardId, mAddCardCount));
        co_return;
    }
    // 1.
    const int32_t from = CountFrom(isLateCalcTotalCard);
    const int32_t to = CountTo(isLateCalcTotalCard);
    LobbyShell::Record(fmt::format("card {0} x{1} {2} -> {3}", mCardId, mAddCardCount, from, to));
    // 2.
    const float step = Host::World::Current().DeltaTime();
    // One frame per copy, up to MaxCountSec: at 0.02 s a frame, 10 copies take 0.2 s, and larger
    // amounts move several copies a frame. Raising the upper bound to at least one step keeps the
    // clamp's bounds in order on a very slow frame.
    const float duration =
        std::clamp(step * static_cast<float>(std::max<int64_t>(0, static_cast<int64_t>(to) - from)), step,
                   std::max(step, MaxCountSec));
    // 3.
    if (from >= to) {
        // With nothing to count up, the final value is set without pulse or sound.
        PublishCount(to);
        co_return;
    }
    // 4.
    Host::Ref<RewardBox_UnitUI> self = this;
    if (Host::TweenScale* tween = mCardCountScaleTween.Get())
        tween->PlayForward();
    float elapsed = 0;
    // 5.
    while (elapsed < duration && !RewardBoxEnvironment::Skip()) {
        // The step measured at the start is used throughout, so the number of rounds is fixed
        // beforehand even if later frames take longer.
        elapsed += step;
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        PublishCount(OstrelLib::LMath::Round(static_cast<float>(from) + static_cast<float>(to - from) * t));
        LobbyUtil::PlayUISound("amountGaugeUp");
        co_yield nullptr;
        // The layer may close between two frames; the local reference is tested before members are
        // read again.
        if (self.Get() == nullptr)
            co_return;
    }
    // 6.
    if (Host::TweenScale* tween = mCardCountScaleTween.Get()) {
        tween->SetEnabled(false);
        tween->SetTweenFactor(0);
    }
    // Reached after a skip too, so the exact end value is shown however far the loop came.
    PublishCount(to);
}

// Places an effect under the card's anchor, or under the layer itself when the anchor is missing.
// It comes from the pool when there is one, which matches how ReleaseToPool gives it back. Returns
// null if the effect cannot be made.
Host::SceneObject* RewardBox_UnitUI::TakeFx(const std::string& name)
{
    Host::SceneObject* anchor = FindNimbraTag(Owner(), "RewardCardFxAnchor");
    Host::Transform* parent = anchor != nullptr ? &anchor->GetTransform() : &Owner().GetTransform();
    const std::string path = RewardBoxEnvironment::FxFolder + name;
    ObjectPool* pool = RenderServices::Pool();
    Host::SceneObject* fx =
        pool != nullptr ? pool->AcquireObject(path, parent) : OstrelLib::LUtil::Instantiate(path, parent);
    if (fx == nullptr) {
        OstrelLib::LDebug::Warn("RewardBox_UnitUI: no effect \"{0}\"", path);
        return nullptr;
    }
    CameraFovUtil::AdjustScale(fx->GetTransform());
    return fx;
}

// Chooses the lights for the card and the crate. The foreseen light goes before the rarity's own,
// so a foreseen epic card gets the fixed one. Lower rarities get no card light.
void RewardBox_UnitUI::InitFx(const CardData& cardData)
{
    if (cardData.rarity == CardRarity::elite || cardData.rarity == CardRarity::epic) {
        Nimbra::NimbraDatayard* node = mDatayard.Get();
        const NimbraValue foreseen = node != nullptr ? node->Get("IsForeseenCard") : NimbraValue();
        const bool isForeseen =
            std::holds_alternative<bool>(foreseen.Value()) && std::get<bool>(foreseen.Value());
        const char* name = isForeseen                            ? "FX_CardLight_Elite_Fixed"
                           : cardData.rarity == CardRarity::epic ? "FX_CardLight_Epic"
                                                                 : "FX_CardLight_Elite";
        // The old effect goes back first; overwriting the reference would leave it under the
        // anchor with nobody to release it.
        ReleaseToPool(mCardFxObj);
        mCardFxObj = TakeFx(name);
    }
    const std::string& key = mRewardBoxTakeResult != nullptr ? mRewardBoxTakeResult->Key : std::string();
    if (key.find("Epic") != std::string::npos || key.find("epic") != std::string::npos) {
        ReleaseToPool(mEpicBoxFxObj);
        mEpicBoxFxObj = TakeFx("FX_CardLight_Epic_Only");
    }
}

// Called after each card as well as on closing. The references are cleared, so repeated calls do
// no harm.
void RewardBox_UnitUI::Release()
{
    ReleaseToPool(mCardFxObj);
    ReleaseToPool(mEpicBoxFxObj);
}

// Closes an announcement or a draft pick still open above this layer. One that is already closing
// is left alone, and the reference is dropped either way.
void RewardBox_UnitUI::CloseSpecialLayers()
{
    if (OstrelLib::Engine::LUILayerBase* layer = mSpecialLayer.Get(); layer != nullptr && !layer->IsClosing())
        layer->Close(true);
    mSpecialLayer = nullptr;
}

void RewardBox_UnitUI::Close(bool immediate)
{
    if (IsClosing())
        return;
    // The effects sit under the layer's anchor: back to the pool before the layer goes, or they would be
    // destroyed with it and the pool would lose them.
    Release();
    CloseSpecialLayers();
    LUILayerBase::Close(immediate);
}

// Covers a layer destroyed without Close. After a normal Close the references are already empty,
// and both calls find nothing to do.
void RewardBox_UnitUI::OnDestroy()
{
    Release();
    CloseSpecialLayers();
    LUILayerBase::OnDestroy();
}

// ---- The show's card step

tsl::ordered_map<std::string, int32_t>
RewardBoxEnvironment::SortCardByGrade(const tsl::ordered_map<std::string, int32_t>& card, bool isDraft)
{
    // Orders the entries by the numeric value of their rarity, lowest first. Cards without data
    // rank as common, and a draft pair by its first id. The sort is stable, so cards of equal
    // rarity keep the crate's order.
    std::vector<std::pair<std::string, int32_t>> entries(card.begin(), card.end());
    auto rarity = [isDraft](const std::string& key) {
        const std::shared_ptr<CardData> data =
            LobbyUtil::FindCard(isDraft ? RewardBox_UnitUI::FirstCardId(key) : key);
        return static_cast<int32_t>(data != nullptr ? data->rarity : CardRarity::common);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&rarity](const auto& a, const auto& b) { return rarity(a.first) < rarity(b.first); });
    tsl::ordered_map<std::string, int32_t> sorted;
    for (auto& [key, count] : entries)
        sorted.insert({std::move(key), count});
    return sorted;
}

// Builds the folder the cards lie in. False makes ShowCardMotion end there, with only the sorted
// list set.
bool RewardBoxEnvironment::GenerateFolder()
{
    Host::SceneObject* environment = mEnvironmentObj.Get();
    Host::SceneObject* anchor =
        environment != nullptr ? FindNimbraTag(*environment, "FolderAnchor") : nullptr;
    if (anchor == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no \"FolderAnchor\": the cards are not revealed");
        return false;
    }
    Host::SceneObject* folder = OstrelLib::LUtil::Instantiate(kFolderTemplate, &anchor->GetTransform());
    if (folder == nullptr) {
        OstrelLib::LDebug::Warn("RewardBoxEnvironment: no card folder \"{0}\": the cards are not revealed",
                                kFolderTemplate);
        return false;
    }
    mFolderObj = folder;
    return true;
}

// Lays the stack of blank papers under the cards. The show takes them off again from the end of
// the list, so the first one made is the last one left.
void RewardBoxEnvironment::GenerateBackPapers(int32_t paperCount)
{
    mBackPaperObjs.clear();
    Host::SceneObject* environment = mEnvironmentObj.Get();
    Host::SceneObject* anchor =
        environment != nullptr ? FindNimbraTag(*environment, "BackPaperAnchor") : nullptr;
    if (anchor == nullptr)
        return;
    for (int32_t i = 0; i < paperCount; ++i) {
        Host::SceneObject* paper = OstrelLib::LUtil::Instantiate(kBackPaperTemplate, &anchor->GetTransform());
        if (paper == nullptr) {
            OstrelLib::LDebug::Warn("RewardBoxEnvironment: no back paper \"{0}\"", kBackPaperTemplate);
            return;
        }
        // Shifts the papers by 0, 0.01 and 0.02, and from the third on they all lie at 0.02, so a
        // large crate does not build a tall stack.
        const float d = 0.01f * static_cast<float>(std::min(i, 2));
        Host::Transform& tm = paper->GetTransform();
        tm.SetLocalRotation(Host::Quaternion::Identity());
        tm.SetLocalScale(Host::Vector3(1, 1, 1));
        tm.SetLocalPosition(Host::Vector3(-d, -d, d));
        mBackPaperObjs.emplace_back(paper);
    }
}

void RewardBoxEnvironment::DestroyLastBackPaper()
{
    // Removes one sheet as the next card or the skin comes up. An empty stack is allowed, as
    // papers may have failed to load.
    if (mBackPaperObjs.empty())
        return;
    if (Host::SceneObject* paper = mBackPaperObjs.back().Get())
        OstrelLib::Engine::LExtenstionScene::Destroy(*paper);
    mBackPaperObjs.pop_back();
}

// Looked up on each call and not stored, so a folder that has been cleared away gives null.
Host::ClipPlayer* RewardBoxEnvironment::FolderAni() const
{
    Host::SceneObject* folder = mFolderObj.Get();
    return folder != nullptr ? folder->GetComponent<Host::ClipPlayer>() : nullptr;
}

Host::ClipPlayer* RewardBoxEnvironment::FrontPaperAni() const
{
    Host::SceneObject* environment = mEnvironmentObj.Get();
    return environment != nullptr ? FindNimbraTag<Host::ClipPlayer>(*environment, "FrontPaper") : nullptr;
}

// The list's first paper, which is the one still there after the others were taken off;
// ArrangeMotion flips it at the end.
Host::ClipPlayer* RewardBoxEnvironment::TopPaperAni() const
{
    Host::SceneObject* top = !mBackPaperObjs.empty() ? mBackPaperObjs.front().Get() : nullptr;
    return top != nullptr ? top->GetComponent<Host::ClipPlayer>() : nullptr;
}

// The clip players are passed as raw pointers and used before the first wait only; after it the folder's is
// taken again, since the show may have been cleared meanwhile.
Host::Routine RewardBoxEnvironment::FirstCardMotion(Host::ClipPlayer* paperAni, std::string paperAniName,
                                                    Host::ClipPlayer* folderAni, std::string folderAniName)
{
    // 1. The front paper shows its last pose at once.
    if (paperAni != nullptr) {
        // Skipping before playing sets the clip's end first, so the paper does not show a turn for
        // a first card that has nothing before it.
        SkipAni(paperAni, paperAniName);
        paperAni->Play(paperAniName);
    }
    // 2.
    PlayAni(folderAni, folderAniName, 0);
    // The folder's opening has to finish before the card layer is opened in the next step.
    co_yield AniLoop(folderAni, folderAniName, {}, {});
    // 3.
    RewardBox_UnitUI* unitUI = OpenLayer<RewardBox_UnitUI>(RewardBox_UnitUI::TemplateName, GoodsUIDepth);
    if (unitUI != nullptr) {
        // Later steps reach the layer through this reference. It is stored before Init, and a
        // layer that could not open leaves it as it was, so each user tests it.
        mRewardBoxUnitUI = unitUI;
        unitUI->Init(mDatayard.Get(), mRewardBoxTakeResult);
    }
    // 4.
    PlayAni(FolderAni(), kFolderPageClip, 0);
    co_yield AniLoop(FolderAni(), kFolderPageClip, {}, {});
}

Host::Routine RewardBoxEnvironment::CardCountMotion(Host::ClipPlayer* ani, std::string aniName)
{
    // 1.
    co_yield AniLoop(ani, std::move(aniName), {}, [this] { SkipAni(mRewardBoxAni.Get(), ReOpenClip); });
    // 2.
    const RewardBoxTakeResult* result = mRewardBoxTakeResult.get();
    // The same three flags as RewardBox_UnitUI::IsLate; the two have to change together, since
    // Refresh works by that one and the count by this value.
    const bool late = result != nullptr && (result->IsDraft || result->IsChoice || result->Reopen);
    RewardBox_UnitUI* unitUI = mRewardBoxUnitUI.Get();
    if (unitUI != nullptr)
        co_yield unitUI->PlayValueCalc(late);
}

Host::Routine RewardBoxEnvironment::ArrangeMotion(Host::ClipPlayer* rewardFolderAni,
                                                  Host::ClipPlayer* lastPaperAni)
{
    // 1.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsShowGoodsCount", NimbraValue(false));
    // 2.
    PlayAni(rewardFolderAni, kFolderDownClip, 0);
    // 3.
    if (lastPaperAni == nullptr)
        co_return;
    // The folder is already going down when the paper flips, and only the paper is waited for.
    // Skipping that wait brings the folder to its end pose too.
    PlayAni(lastPaperAni, kUnitPaperFlipClip, 0);
    co_yield AniLoop(lastPaperAni, kUnitPaperFlipClip, {}, [this] { SkipAni(FolderAni(), kFolderDownClip); });
}

// Runs the whole card part of the show: folder, papers, each card in turn, the skin if it is still
// due, and the closing motion. The skin is shown before the first epic card, or after all the
// cards when there is none.
Host::Routine RewardBoxEnvironment::ShowCardMotion()
{
    if (mRewardBoxTakeResult == nullptr)
        co_return;
    // Sorted first, so the result screen lists the cards in this order even when no folder shows them.
    mSortedCards = SortCardByGrade(mRewardBoxTakeResult->Cards, mRewardBoxTakeResult->IsDraft);
    // 1.
    if (!GenerateFolder())
        co_return;
    // 2.
    const int32_t cardCount = static_cast<int32_t>(mRewardBoxTakeResult->Cards.size());
    // One sheet per card, at least one, and one for the skin. With 3 cards and a skin that is 4:
    // the second and third card and the skin each remove one, and the last is left for
    // ArrangeMotion.
    GenerateBackPapers(std::max<int32_t>(1, cardCount) + (mHaveResultSkin ? 1 : 0));
    // 3.
    bool isFirstCard = true;
    bool skinLeft = mHaveResultSkin;
    // 4.
    mSelectDraftCards =
        mRewardBoxTakeResult->IsDraft ? std::make_shared<std::map<std::string, bool>>() : nullptr;
    // 6. By index over a copy: the entries stay put whatever the steps do to the result.
    std::vector<std::pair<std::string, int32_t>> entries(mSortedCards.begin(), mSortedCards.end());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The two flags are passed as pointers to this frame's locals. That holds because this
        // routine waits for the step to end and so outlives it.
        Host::Routine one = ShowOneCard(entries[i].first, entries[i].second, &isFirstCard, &skinLeft);
        co_yield std::move(one);
        // A skip counts for one card only; left set, it would also cut the next card's count
        // short.
        ResetSkip();
    }
    // 7.
    if (entries.empty())
        co_yield FirstCardMotion(FrontPaperAni(), kUnitPaperFlipClip, FolderAni(), kFolderOpenClip);
    // 8.
    if (RewardBox_UnitUI* unitUI = mRewardBoxUnitUI.Get())
        unitUI->Close(true);
    // Cleared once the layer is closed, so the skin and the closing motion do not work on the card
    // layer any more.
    mRewardBoxUnitUI = nullptr;
    // 9.
    if (skinLeft) {
        DestroyLastBackPaper();
        co_yield ShowSkinMotion();
    }
    // 10.
    co_yield ArrangeMotion(FolderAni(), TopPaperAni());
}

// Shows one entry from paper turn to the wait for the next step. It clears the skin flag when it
// shows the skin early, and the first-card flag at its end, so the folder opens only once.
Host::Routine RewardBoxEnvironment::ShowOneCard(std::string key, int32_t copies, bool* isFirstCard,
                                                bool* skinLeft)
{
    // 1.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsForeseenCard", NimbraValue(false));
    // 2.
    const CardData* card = LobbyUtil::FindCard(RewardBox_UnitUI::FirstCardId(key)).get();
    // Settled before any wait and by the first id, so in a draft the card picked later does not
    // change it. Entries without card data are treated like the lower rarities.
    const bool autoSkip = card == nullptr || card->rarity < CardRarity::epic;
    // 3.
    if (card != nullptr && card->rarity == CardRarity::epic && *skinLeft) {
        if (RewardBox_UnitUI* unitUI = mRewardBoxUnitUI.Get()) {
            unitUI->IncreaseRemainCount();
            // The card layer is hidden while the skin is on show and is switched on again only
            // after Refresh, so the old card does not reappear in between.
            unitUI->SetActive(false);
        }
        DestroyLastBackPaper();
        co_yield ShowSkinMotion();
        *skinLeft = false;
    }
    // 4.
    PlayBoxShakeAni();
    LobbyUtil::PlayUISound("nextPaper");
    // 5.
    const bool first = *isFirstCard;
    // The first entry opens the folder and creates the card layer. Later ones turn the front paper
    // over and take one sheet off the stack.
    if (first) {
        co_yield FirstCardMotion(FrontPaperAni(), kUnitPaperFlipClip, FolderAni(), kFolderOpenClip);
    } else {
        OnClickPaperMotion();
        PlayAni(FrontPaperAni(), kUnitPaperFlipClip, 0);
        DestroyLastBackPaper();
    }
    // 6.
    RewardBox_UnitUI* unitUI = mRewardBoxUnitUI.Get();
    if (unitUI != nullptr) {
        // The first flag keeps Refresh from playing the fade-in on the card that arrives with the
        // opening folder.
        Host::Routine refresh = unitUI->Refresh(key, copies, first, mSelectDraftCards);
        co_yield std::move(refresh);
    }
    // 7.
    unitUI = mRewardBoxUnitUI.Get();
    if (unitUI != nullptr && !unitUI->IsActive())
        unitUI->SetActive(true);
    // 8.
    if (first)
        co_yield CardCountMotion(FolderAni(), kFolderOpenClip);
    else
        co_yield CardCountMotion(FrontPaperAni(), kUnitPaperFlipClip);
    // 9.
    co_yield WaitNextStep(autoSkip);
    // 10.
    unitUI = mRewardBoxUnitUI.Get();
    // Gives the card's effects back before the next entry, whose rarity may bring none of its own
    // to replace them.
    if (unitUI != nullptr)
        unitUI->Release();
    *isFirstCard = false;
}

}  // namespace Torka
