/*
 * Plays a tank-ace run by touch and works out the screen points those touches need. AfterFrame
 * makes at most one tap per call: a queued one first, otherwise the first target of a new decision
 * once ActEvery ticks have passed since the last one that led to a tap. Decide reads the battle
 * and the HUD and answers with up to two target strings such as "upgrade:1". Tap splits the string
 * and has DozadiRidTarget turn it into pixels at that moment, so a target that has vanished since
 * the decision shows up as a ScreenError and is dropped.
 */
#include "Scripts/Util/DozadiRidRobot.h"

#include "Host/Camera.h"
#include "Host/SceneObject.h"
#include "Host/TouchInput.h"
#include "Host/Transform.h"
#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/DozadiRid/ClientDozadiRid.h"
#include "Scripts/DozadiRid/DozadiRidManager.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Hud/DozadiRidCard.h"
#include "Scripts/UI/Hud/DozadiRidControl.h"
#include "Scripts/UI/Hud/DozadiRidHud.h"
#include "Scripts/UI/Hud/DozadiRidSkill.h"
#include "Scripts/UI/Hud/DozadiRidSkillItem.h"
#include "Scripts/Util/BattleScreen.h"
#include "Scripts/Util/ScreenRunner.h"

#include <fmt/format.h>

#include <charconv>

namespace Torka {

namespace {

// The tank-ace touch field, where a tap marks and steers (all four bounds strict).
bool InTouchField(float x, float y)
{
    return DozadiRidControl::IsWithinField(OstrelLib::LVector2(x, y));
}

// "KIND:REST" split at its first colon.
std::pair<std::string, std::string> SplitTarget(const std::string& target)
{
    // "field:1,2" becomes "field" and "1,2". Without a colon the whole text is the kind and the
    // rest is empty.
    const std::size_t colon = target.find(':');
    return colon == std::string::npos ? std::pair{target, std::string()}
                                      : std::pair{target.substr(0, colon), target.substr(colon + 1)};
}

}  // namespace

// The screen point of a tank-ace target, in the runner's pixels. A kind not handled here gives no
// value, so the caller can tell it from a known kind that is malformed or not on screen, which
// throws.
std::optional<Host::Vector3> DozadiRidTarget(const ScreenRunner& runner, const std::string& kind,
                                             const std::string& rest)
{
    const std::string target = kind + ":" + rest;
    const ClientDozadiRid* host = GetClientDozadiRid();
    // The whole text has to be the number: "3" passes, while an empty text, "3x" and " 3" fail,
    // since from_chars skips no spaces and stops at the first character that does not fit.
    const auto number = [](std::string_view text, auto& out) {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
    };
    // Checked before the run is looked for, so a malformed point is reported as such even when no
    // run is on. The numbers serve only this check; BattleTarget gets the text again.
    if (kind == "field") {
        const std::size_t comma = rest.find(',');
        float x = 0;
        float y = 0;
        // Split at the first comma: "1.5,-3" gives 1.5 and -3, while "1,2,3" fails because "2,3"
        // is not one number.
        if (comma == std::string::npos || !number(std::string_view(rest).substr(0, comma), x) ||
            !number(std::string_view(rest).substr(comma + 1), y))
            throw ScreenError("target \"" + target + "\": field takes two numbers X,Y");
        if (!InTouchField(x, y))
            throw ScreenError("target \"" + target +
                              "\": off the tank-ace field (-12.8 < x < 12.8, -23.8 < y < 23.8)");
    }
    if (kind == "field" || kind == "entrance") {
        if (host == nullptr)
            throw ScreenError("target \"" + target + "\": no tank-ace run is running");
        return BattleTarget(runner, host->BM(), kind, rest);
    }
    if (kind != "upgrade" && kind != "skill")
        return std::nullopt;
    const bool upgrade = kind == "upgrade";
    const int32_t count = upgrade ? DozadiRidCard::SlotCount : DozadiRidSkill::SkillSlots;
    int32_t slot = -1;
    // The lower bound has to be tested before the cast to size_t below, which would turn a
    // negative slot into a huge index.
    if (!number(std::string_view(rest), slot) || slot < 0 || slot >= count)
        throw ScreenError(fmt::format("target \"{}\": the {} are 0 to {}", target,
                                      upgrade ? "upgrade slots" : "skill buttons", count - 1));
    // The cast gives null when another kind of HUD is current. Each later step passes null on, so
    // all these cases end in the one "not on screen" error.
    const auto* hud = host != nullptr ? dynamic_cast<DozadiRidHud*>(HudContext::Current()) : nullptr;
    const auto index = static_cast<std::size_t>(slot);
    const Host::Transform* tm = nullptr;
    if (upgrade) {
        // The slot's widget, which the shop keeps (the slots are tagged with their names too).
        const DozadiRidCard* shop = hud != nullptr ? hud->Card() : nullptr;
        const std::vector<Host::Transform*>* slots = shop != nullptr ? &shop->UpgradeTmList() : nullptr;
        tm = slots != nullptr && index < slots->size() ? (*slots)[index] : nullptr;
    } else {
        // The button of the skill at that deck index; an ace with one skill has no second button.
        const DozadiRidSkill* skills = hud != nullptr ? hud->Skill() : nullptr;
        const DozadiRidSkillItem* item =
            skills != nullptr && index < skills->Items().size() ? skills->Items()[index].get() : nullptr;
        const Host::SceneObject* button = item != nullptr ? item->ItemObj() : nullptr;
        tm = button != nullptr ? &button->GetTransform() : nullptr;
    }
    const char* what = upgrade ? "the upgrade shop" : "the skill button";
    // A widget that exists but is hidden, itself or through a parent, is refused like a missing
    // one.
    if (tm == nullptr || !tm->Owner().ActiveInHierarchy())
        throw ScreenError(fmt::format("target \"{}\": {} is not on screen", target, what));
    Host::Camera* ui = HudCoord::UICamera();
    if (ui == nullptr)
        throw ScreenError(fmt::format("target \"{}\": no camera shows {}", target, what));
    // The size has to be set before the projection, which then gives the point in the runner's own
    // pixels.
    ui->SetPixelSize(runner.Width(), runner.Height());
    Host::Vector3 point = ui->WorldToScreenPoint(tm->Position());
    point.z = 0;
    return point;
}

// Chooses by fixed priority: buy an upgrade, then mark the nearest enemy, then use a skill. A
// later step is reached only when the earlier ones have nothing to do, and an empty answer means
// no tap. Of two targets, the second is tapped on the following call of AfterFrame.
std::vector<std::string> DozadiRidRobot::Decide()
{
    ClientDozadiRid* host = GetClientDozadiRid();
    const DozadiRidManager* manager = host != nullptr ? host->Manager() : nullptr;
    auto* hud = dynamic_cast<DozadiRidHud*>(HudContext::Current());
    // PlayerLive is part of the test because the ace's actor is dereferenced below without one.
    if (manager == nullptr || hud == nullptr || !host->GameStarted() || host->BM() == nullptr ||
        !manager->PlayerLive())
        return {};
    const ActorComp* ace = manager->PlayerActor();

    // The cheapest offer the pool pays for; the first slot of that price.
    if (const DozadiRidCard* shop = hud->Card(); shop != nullptr && shop->PlayerCardDeck() != nullptr) {
        const std::vector<ArcadeCardData>& offer = shop->UpgradeList();
        // -1 means no affordable offer yet. With prices 5, 3 and 3, all affordable, best goes to
        // 0, then to 1, and stays there because the comparison is strict.
        int32_t best = -1;
        for (std::size_t i = 0; i < offer.size(); ++i)
            if (shop->PlayerCardDeck()->MP().Check(offer[i].MP) &&
                (best < 0 || offer[i].MP < offer[static_cast<std::size_t>(best)].MP))
                best = static_cast<int32_t>(i);
        if (best >= 0)
            return {fmt::format("upgrade:{}", best)};
    }

    // The enemy nearest to the ace within the touch field (ties: the lower field key).
    const ActorComp* nearest = nullptr;
    // Read only once nearest is set, so its starting value does not matter.
    float nearestSq = 0;
    for (const ActorComp* actor : host->BM()->Field().DebugAllActors()) {
        if (actor == nullptr || actor->Team() == ace->Team() || !actor->IsAlive() || actor->IsBuilding() ||
            actor->NotTargetable())
            continue;
        const float x = static_cast<float>(actor->Pos().X);
        const float y = static_cast<float>(actor->Pos().Y);
        if (!InTouchField(x, y))
            continue;
        const float dx = x - static_cast<float>(ace->Pos().X);
        const float dy = y - static_cast<float>(ace->Pos().Y);
        // Squared distances order the enemies as the real ones would, without a root: offsets of 3
        // and 4 give 25.
        const float sq = dx * dx + dy * dy;
        if (nearest == nullptr || sq < nearestSq ||
            (sq == nearestSq && actor->FieldKey < nearest->FieldKey)) {
            nearest = actor;
            nearestSq = sq;
        }
    }
    const DozadiRidControl* control = hud->Control();
    // With no enemy in the field no skill is used either, not even one that needs only its button.
    if (nearest == nullptr || control == nullptr)
        return {};
    // The point travels as text with two decimals, so 3.14159 is tapped at 3.14. One close to the
    // edge can round onto the bound, as 12.796 to 12.80; Tap drops a point that the field check
    // refuses.
    const std::string atEnemy = fmt::format("field:{:.2f},{:.2f}", static_cast<float>(nearest->Pos().X),
                                            static_cast<float>(nearest->Pos().Y));
    // A mark on another enemy moves to this one; a skill still selected is aimed at it.
    if (control->MarkActor() != nearest || control->SelectedItem() != nullptr)
        return {atEnemy};

    // The first ready skill (enough CP, not cooling, blocked, pending or covered): a button-type one by
    // a tap on its button, one aimed on the field by a tap on its button and one on the enemy.
    if (const DozadiRidSkill* skills = hud->Skill(); skills != nullptr)
        for (std::size_t i = 0; i < skills->Items().size(); ++i) {
            const DozadiRidSkillItem* item = skills->Items()[i].get();
            if (item == nullptr || !item->Available() || item->IsPending() || item->IsBlind())
                continue;
            const TouchType type = item->GetTouchType();
            if (type == TouchType::Button)
                return {fmt::format("skill:{}", i)};
            // The first tap selects the skill and the second aims it. If the second is dropped,
            // the test for a selected item above aims the skill at a later decision.
            if (type == TouchType::Point || type == TouchType::Drag)
                return {fmt::format("skill:{}", i), atEnemy};
        }
    return {};
}

void DozadiRidRobot::AfterFrame()
{
    const ClientDozadiRid* host = GetClientDozadiRid();
    // A changed pointer means another run, or none. The old queue names targets of the former run,
    // and a next tick left from a long run could keep the robot idle in a new one.
    if (host != mHost) {
        mHost = host;
        mNextTick = 0;
        mQueued.clear();
    }
    if (host == nullptr)
        return;
    // Comes before the tick test, so the second half of a two-tap action follows on the next call
    // instead of waiting for ActEvery.
    if (!mQueued.empty()) {
        // A copy, since the erase below destroys the string in the queue.
        const std::string target = mQueued.front();
        mQueued.erase(mQueued.begin());
        Tap(target);
        return;
    }
    if (host->CurrentTick() < mNextTick)
        return;
    std::vector<std::string> targets = Decide();
    // The next tick is not moved on here, so with nothing to do the robot decides again on the
    // very next call.
    if (targets.empty())
        return;
    mNextTick = host->CurrentTick() + ActEvery;
    // Filled before the tap, because Tap empties the queue when its target is gone; the other way
    // round, the second target would outlive a failed first one. The list is not empty here, so
    // begin() + 1 is valid.
    mQueued.assign(targets.begin() + 1, targets.end());
    Tap(targets.front());
}

void DozadiRidRobot::Tap(const std::string& target)
{
    const auto [kind, rest] = SplitTarget(target);
    std::optional<Host::Vector3> p;
    // The result is used below without a test, so the target must be of a kind that yields a
    // point; Decide writes only "upgrade", "skill" and "field".
    try {
        p = DozadiRidTarget(mRunner, kind, rest);
    } catch (const ScreenError&) {
        // Gone since the decision (the HUD cleared, the point off the field): the rest is dropped.
        mQueued.clear();
        return;
    }
    // Press and release at one point in the same call make a tap, never a drag. Only taps really
    // made are counted.
    Host::TouchInput::Press(p->x, p->y);
    Host::TouchInput::Release(p->x, p->y);
    ++mTouches;
}

}  // namespace Torka
