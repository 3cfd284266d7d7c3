// The intro of a tank-ace run, opened by the match flow when the battle starts: the player, the ace and
// the arena over a skippable clip; the layer closes itself when the clip ends.
#pragma once

#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/UI/MatchUI.h"

#include <functional>
#include <memory>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class BattlePlayer;
class SkippableAnimation;

class DozadiRidIntroUI : public Host::Cloneable<DozadiRidIntroUI, OstrelLib::Engine::LUILayerBase>,
                         public IMatchIntroUI
{
public:
    L_UI_LAYER(DozadiRidIntroUI)

    // The binding node under dataParent (the binding root when none), the player's and the ace's keys, the
    // arena, the skip action; plays "versus".
    void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
              const std::string& arenaName) override;
    // Plays "DozadiRidIntro"; at its end the layer closes at once and onFinish runs. fastEnter skips to
    // the end straight away.
    void ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish) override;
    // While the clip runs: before the first mark it jumps there, past the late mark near the end.
    void OnSkipButton();
    void OnBackButton() override;

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    bool ClipRunning() const { return mAnim != nullptr; }

    // The keys of the player and the ace the intro and the result publish alike: "UserFaction",
    // "UserCategory", "UserName", "UserCorpsName", "UserLevel", "UserHaveTorkaPass" (and what `keys`
    // asks for), then "DozadiRidName" and "DozadiRidIcon" when the player's machine holds the ace and its
    // card exists.
    static void SetPlayerInfo(Nimbra::NimbraDatayard& node, const BattlePlayer* player,
                              const MatchPlayerKeys& keys);

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<SkippableAnimation> mAnim;
};

}  // namespace Torka
