/*
 * Turns ids, enum values and the reward box table into what the corps screens show: sprite names,
 * texts, error notices, box levels and steps, gauge marks and repeating adjust buttons. The box
 * functions fetch the table anew on each call through two accessors that give null when there is
 * nothing to read, so without data the counts are 0 and no marks are placed. The counting loops
 * stop at the first threshold above the medal count, so they need the table rows and level keys in
 * ascending order. The one state kept between calls is the hold routine, which all holds share.
 */
#include "Scripts/UI/Social/CorpsUtil.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Torka {

namespace {

using StepTable = tsl::ordered_map<int32_t, std::shared_ptr<CorpsRewardBoxData>>;

// Points into the loaded game data without copying it, so the result is used within the call and
// not stored.
const StepTable* Steps()
{
    const auto& data = GetGameData();
    return data != nullptr ? &data->CorpsRewardBoxData : nullptr;
}

// The corps medal thresholds of the first (or last) row, in its order; null without rows.
const tsl::ordered_map<int32_t, std::string>* Levels(bool lastRow)
{
    const StepTable* steps = Steps();
    if (steps == nullptr || steps->empty())
        return nullptr;
    // The empty check above is what allows either end to be dereferenced; the row pointer itself
    // may still be null.
    const auto& row = lastRow ? std::prev(steps->end())->second : steps->begin()->second;
    return row != nullptr ? &row->corpsMedal : nullptr;
}

// Clones the mark once per threshold under its parent, placed along the gauge's width by threshold / last
// threshold; each clone gets a node under datayard when `publish` is given.
void PlaceMarks(
    Host::SceneObject& mark, float width, const std::vector<int32_t>& thresholds,
    const std::function<void(Host::SceneObject& clone, int32_t index, int32_t threshold)>& publish)
{
    // back() below must not be called on an empty list.
    if (thresholds.empty())
        return;
    const int32_t last = thresholds.back();
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        const int32_t threshold = thresholds[i];
        Host::SceneObject* clone = OstrelLib::LUtil::Instantiate(mark);
        if (clone == nullptr)
            continue;
        clone->SetParent(mark.Parent(), false);
        // The callers hide the mark before calling, so each clone is switched on explicitly.
        clone->SetActive(true);
        // A last threshold of 0 or below (a step that needs nothing) puts every mark at the full end.
        const float ratio =
            last > 0 ? std::clamp(static_cast<float>(threshold) / static_cast<float>(last), 0.0f, 1.0f)
                     : 1.0f;
        Host::Transform& tm = clone->GetTransform();
        Host::Vector3 p = tm.LocalPosition();
        // Local x = 0 is the middle of the gauge: with width 200 and thresholds 50, 100 and 200
        // the marks land at -50, 0 and 100.
        p.x = ratio * width - width / 2;
        tm.SetLocalPosition(p);
        // The index counts thresholds from 1, so a clone that could not be made leaves a gap
        // instead of shifting the numbers after it.
        if (publish)
            publish(*clone, static_cast<int32_t>(i + 1), threshold);
    }
}

// Holds its press listener for as long as the hold runs: a stopped routine unsubscribes it too.
struct HoldListener
{
    bool keepGoing = true;
    // 0 stands for no listener, and the destructor then removes nothing.
    int32_t id = 0;
    HoldListener() = default;
    // A copy would remove the same listener twice, and the press callback points at this object's
    // flag, so the object has to stay at one address.
    HoldListener(const HoldListener&) = delete;
    HoldListener& operator=(const HoldListener&) = delete;
    ~HoldListener()
    {
        if (id != 0)
            Host::TouchInput::RemoveListener(id);
    }
};

void PlayUISound1()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

// A coroutine: both parameters are taken by value so that they live in its frame across the waits,
// after the caller has returned.
Host::Routine Hold(bool reverse, std::function<void(bool)> holdEvent)
{
    HoldListener listener;
    // Points into the coroutine frame. HoldListener's destructor removes the callback before the
    // flag disappears with the frame.
    bool* keepGoing = &listener.keepGoing;
    // The object under the press is ignored, so a release anywhere ends the hold. The loop reads
    // the flag only after a wait, and no further event follows once it reads false.
    listener.id =
        Host::TouchInput::AddPressListener([keepGoing](Host::SceneObject*, bool down) { *keepGoing = down; });
    float interval = 0.35f;
    while (listener.keepGoing) {
        PlayUISound1();
        if (holdEvent)
            holdEvent(reverse);
        co_yield Host::Wait::Seconds(interval);
        // After the 0.14 s wait the subtraction would give 0.07, so from the fifth wait on the
        // floor of 0.1 s applies.
        interval = std::max(interval - 0.07f, 0.1f);
    }
}

}  // namespace

// A single routine for the whole program: two adjust buttons cannot repeat at the same time.
OstrelLib::Engine::LRoutine CorpsUtil::mHoldRoutine;

std::string CorpsUtil::GetBadgeImage(int32_t badgeId)
{
    return fmt::format("CorpsSymbol_{:02d}", badgeId);
}

// Missing game data, an unknown code and a null row all give the same empty string, so callers
// cannot tell them apart.
std::string CorpsUtil::GetRegionName(const std::string& regionCode)
{
    const auto& data = GetGameData();
    if (regionCode.empty() || data == nullptr)
        return {};
    const auto found = data->CorpsRegionData.find(regionCode);
    if (found == data->CorpsRegionData.end() || found->second == nullptr)
        return {};
    return TextOrId(found->second->stringId);
}

std::string CorpsUtil::GetCorpsFaction(Faction faction)
{
    std::string name(OstrelLib::LEnum<Faction>::ToString(faction));
    // toupper is defined only for unsigned char values and EOF, so a possibly negative char is
    // cast first.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return TextOrId("System.Faction." + name + "Title");
}

std::string CorpsUtil::GetRoleName(CorpsMemberRole role)
{
    return TextOrId("Corps.Text." + std::string(OstrelLib::LEnum<CorpsMemberRole>::ToString(role)));
}

std::string CorpsUtil::GetJoinTypeName(CorpsJoinType joinType)
{
    return TextOrId("Corps.Text." + std::string(OstrelLib::LEnum<CorpsJoinType>::ToString(joinType)));
}

// One code can have a notice at one place and none at another: AlreadyHaveCorps has a key for
// Create and Join but gives an empty one for Leave. Unmatched codes break out to the shared empty
// return, which ShowError turns into the generic error.
std::string CorpsUtil::GetErrorNoticeKey(E_Corps error, CorpsErrorPlace place)
{
    switch (place) {
    case CorpsErrorPlace::Create:
        if (error == E_Corps::NotEnoughGold)
            return "System.Message.NotEnoughGold";
        if (error == E_Corps::AlreadyHaveCorps)
            return "Corps.Error.AlreadyHaveCorps";
        break;
    case CorpsErrorPlace::Join:
        switch (error) {
        case E_Corps::AlreadyHaveCorps:
            return "Corps.Error.AlreadyHaveCorps";
        case E_Corps::MemberFull:
            return "Corps.Error.MemberFull";
        case E_Corps::ClosedCorps:
            return "Corps.Error.ClosedCorps";
        case E_Corps::ScoreLimit:
            return "Corps.Error.ScoreLimit";
        case E_Corps::BannedCorps:
            return "Corps.Error.BanCorps";
        case E_Corps::ExitRejoin:
            return "Corps.Error.ExitRejoin";
        default:
            break;
        }
        break;
    case CorpsErrorPlace::Leave:
        if (error == E_Corps::QuitNotEmpty)
            return "Corps.Error.CantOutCommander";
        break;
    case CorpsErrorPlace::CardRequest:
        if (error == E_Corps::NotFound)
            return "Corps.Error.NotCorpsMember";
        if (error == E_Corps::CantRequestEliteCard || error == E_Corps::RequestCardCooltime)
            return "Corps.Text.CardTakeCoolTime";
        break;
    case CorpsErrorPlace::Other:
        break;
    }
    return {};
}

void CorpsUtil::ShowError(E_Corps error, CorpsErrorPlace place)
{
    // None has to leave here: its key is empty too and would otherwise bring up the generic error.
    if (error == E_Corps::None)
        return;
    const std::string key = GetErrorNoticeKey(error, place);
    if (key.empty())
        LobbyUtil::ShowGenericError();
    else
        LobbyUtil::ShowNotify(TextOrId(key), true);
}

int32_t CorpsUtil::GetCorpsRewardBoxLevelInfo(int32_t totalCorpsMedalCount)
{
    const auto* levels = Levels(false);
    if (levels == nullptr)
        return 0;
    int32_t level = 0;
    for (const auto& [threshold, grade] : *levels) {
        // A threshold equal to the total counts as reached: with thresholds 100, 300 and 600 a
        // total of 300 gives level 2.
        if (threshold > totalCorpsMedalCount)
            break;
        ++level;
    }
    return level;
}

// Walks the thresholds, keeping the span of the level being tested. With 100, 300 and 600, a total
// of 450 passes two thresholds and stops at the third: level 2, 150 into a span of 300. A total of
// 300 also gives level 2, with 0 of 300.
int32_t CorpsUtil::GetCorpsRewardBoxLevelInfo(int32_t totalCorpsMedalCount, int32_t& needExpForNextLevel,
                                              int32_t& currentExp)
{
    needExpForNextLevel = 0;
    currentExp = 0;
    const auto* levels = Levels(false);
    if (levels == nullptr)
        return 0;
    int32_t previous = 0;
    int32_t level = 0;
    bool hit = false;
    for (const auto& [threshold, grade] : *levels) {
        needExpForNextLevel = threshold - previous;
        if (totalCorpsMedalCount < threshold || hit) {
            currentExp = totalCorpsMedalCount - previous;
            break;
        }
        hit = totalCorpsMedalCount == threshold;
        // This value lasts only at the final threshold, where no further round overwrites it: a
        // total of 600 ends with 300 of 300, while 700 keeps the initial 0.
        if (hit)
            currentExp = threshold - previous;
        ++level;
        previous = threshold;
    }
    return std::clamp(level, 0, static_cast<int32_t>(levels->size()));
}

int32_t CorpsUtil::GetCorpsRewardBoxStepInfo(int32_t userCorpsMedalCount)
{
    const StepTable* steps = Steps();
    if (steps == nullptr)
        return 0;
    int32_t step = 0;
    // Only the table's keys are compared here, so a null row still counts as a step.
    for (const auto& [threshold, row] : *steps) {
        if (threshold > userCorpsMedalCount)
            break;
        ++step;
    }
    return step;
}

int32_t CorpsUtil::GetMedalByStep(int32_t step)
{
    const StepTable* steps = Steps();
    // The test for 0 and below comes before the cast, since a negative step would become a huge
    // unsigned number.
    if (steps == nullptr || step <= 0 || static_cast<std::size_t>(step) > steps->size())
        return 0;
    // The inverse of GetCorpsRewardBoxStepInfo at a threshold: with keys 10, 30 and 60, step 2
    // gives 30, and 30 medals give step 2.
    return (steps->begin() + (step - 1))->first;
}

int32_t CorpsUtil::GetMedalByLevel(int32_t level)
{
    // Reads the last row, while GetCorpsRewardBoxLevelInfo counts against the first; the two agree
    // only where both rows have the same keys.
    const auto* levels = Levels(true);
    if (levels == nullptr || level <= 0 || static_cast<std::size_t>(level) > levels->size())
        return 0;
    return (levels->begin() + (level - 1))->first;
}

int32_t CorpsUtil::StepCount()
{
    const StepTable* steps = Steps();
    return steps != nullptr ? static_cast<int32_t>(steps->size()) : 0;
}

std::optional<std::vector<Nimbra::NimbraDatayard*>>
CorpsUtil::InitStepLineTemplates(Nimbra::NimbraDatayard& datayard, int32_t /*totalCorpsMedalCount*/)
{
    // No mark gives nullopt, whereas a mark without any table rows gives an empty vector.
    Host::SceneObject* mark = Nimbra::NimbraTagFindExt::FindNimbraTag(datayard.Owner(), "Step");
    if (mark == nullptr)
        return std::nullopt;
    mark->SetActive(false);
    // Without a gauge the width is 0, which puts every mark at local x = 0.
    const auto* gauge = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Sprite>(datayard.Owner(), "StepGauge");
    std::vector<int32_t> thresholds;
    if (const StepTable* steps = Steps())
        for (const auto& [threshold, row] : *steps)
            thresholds.push_back(threshold);
    std::vector<Nimbra::NimbraDatayard*> marks;
    PlaceMarks(*mark, gauge != nullptr ? gauge->Width : 0.0f, thresholds,
               [&](Host::SceneObject& clone, int32_t step, int32_t threshold) {
                   Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(clone, &datayard);
                   node.Set("Step", Nimbra::NimbraValue(step));
                   node.Set("TargetMedalCount", Nimbra::NimbraValue(threshold));
                   marks.push_back(&node);
               });
    return marks;
}

void CorpsUtil::InitLevelLineTemplates(Nimbra::NimbraDatayard& datayard)
{
    Host::SceneObject* mark = Nimbra::NimbraTagFindExt::FindNimbraTag(datayard.Owner(), "Level");
    if (mark == nullptr)
        return;
    mark->SetActive(false);
    const auto* gauge = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Sprite>(datayard.Owner(), "LevelGauge");
    std::vector<int32_t> thresholds;
    if (const auto* levels = Levels(false))
        for (const auto& [threshold, grade] : *levels)
            thresholds.push_back(threshold);
    PlaceMarks(*mark, gauge != nullptr ? gauge->Width : 0.0f, thresholds, {});
}

std::function<void(const std::string&)>
CorpsUtil::GetAdjustButtonAction(std::function<void(bool)> adjustEvent)
{
    // The returned action owns the callback, so it can be invoked repeatedly after the caller's
    // copy is gone.
    return [adjustEvent = std::move(adjustEvent)](const std::string& type) {
        OnAdjustCountButton(type, adjustEvent);
    };
}

// Type strings other than the four handled here do nothing.
void CorpsUtil::OnAdjustCountButton(const std::string& type, const std::function<void(bool)>& adjustEvent)
{
    if (type == "Left" || type == "Right") {
        PlayUISound1();
        if (adjustEvent)
            adjustEvent(type == "Left");
    } else if (type == "LeftLoop" || type == "RightLoop") {
        // No sound is played here because Hold plays one before each event.
        ButtonHold(type == "LeftLoop", adjustEvent);
    }
}

void CorpsUtil::ButtonHold(bool reverse, std::function<void(bool)> holdEvent)
{
    // The cast gives null when there is no lobby or it is not a LobbyUI; the overload below then
    // starts nothing.
    ButtonHold(dynamic_cast<LobbyUI*>(Lobby()), reverse, std::move(holdEvent));
}

void CorpsUtil::ButtonHold(Host::Component* host, bool reverse, std::function<void(bool)> holdEvent)
{
    // Stopping comes before the host check, so a call with a null host still ends the running
    // hold.
    mHoldRoutine.Stop();
    if (host != nullptr)
        mHoldRoutine.Start(host, Hold(reverse, std::move(holdEvent)));
}

}  // namespace Torka
