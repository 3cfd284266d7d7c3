// The main HUD's helpers: the ground mask of where the selected item may be placed, the intro and outro
// animation of the whole HUD, the unit tag of a tapped enemy, the swing of a full hand item and the
// medal animation of the score display and the result screens.
#pragma once

#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/HudControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace OstrelLib {
struct DVector2;
struct LVector2;
struct LVector3;
}  // namespace OstrelLib

namespace Host {
class ClipPlayer;
class SceneObject;
class Tween;
}  // namespace Host

namespace Torka {

struct CardData;

class HudUtil : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void Finish() override;

    void InitAnim();
    // Every node at the intro clip's start, sampled and stopped.
    void ResetHudAnim();
    // Plays the intro or outro clip on every node; onFinished after the last node's clip, at once with
    // skipToLast (every node jumped to its end) or when a node lacks the clip (later nodes unplayed).
    void PlayHudAnim(bool intro, std::function<void()> onFinished, bool skipToLast);
    // The mask template of the limit's first bit of AllyOnly, AllyAndMiddle, Margin from the pool, flat
    // on the ground; no bit: only the current mask is released.
    void ShowDeployLimitMask(int32_t limit);
    // Whether a unit was under the current touch (and its tag shown).
    bool ToggleUnitInfoTooltip();
    // The screen point's field position lies strictly inside -13 < x < 13, -24 < y < 24.
    static bool WithinBattleArea(Host::Vector3 touchPos);
    // The swing of a hand item: started from its beginning when it becomes full, stopped at its end with
    // the rotation put back when it no longer is.
    static void ObjSwing(Host::Tween* tweenObj, bool isFull);
    // A new "UI/Icon/Medal_Hud" under the parent (the previous one destroyed) showing score medals.
    static Host::SceneObject* ShowMedalAni(int32_t score, Host::SceneObject& parentObj, bool isResult);
    // The sound of a spell card another player used: its card skill's CardSkillSoundData row, when the
    // card is a spell card and the row names a sound.
    static void PlaySpellCardSound(const CardData& card);

    // The engine vector as a scene vector.
    static Host::Vector3 ToHostVector(const OstrelLib::LVector3& v);
    // Destroys the object, when there is one, and clears the pointer.
    static void DestroyAndClear(Host::SceneObject*& obj);

    Host::SceneObject* DeployLimitMask() const { return mDeployLimitMask; }
    const std::string& IntroAnim() const { return mIntroAnim; }
    const std::string& OutroAnim() const { return mOutroAnim; }

private:
    BattlePlayer* mPlayer = nullptr;
    Host::SceneObject* mDeployLimitMask = nullptr;
    std::vector<Host::ClipPlayer*> mAnimNodes;
    std::string mIntroAnim;
    std::string mOutroAnim;
};

}  // namespace Torka
