// The versus intro of a 2v2 battle, opened by the match flow when the battle starts: both allies and both
// enemies, the ally's deck and active commander skills, over the skippable clip "Intro"; the layer closes
// itself when the clip ends.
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

class TeamPlayIntroUI : public Host::Cloneable<TeamPlayIntroUI, OstrelLib::Engine::LUILayerBase>,
                        public IMatchIntroUI
{
public:
    L_UI_LAYER(TeamPlayIntroUI)

    static constexpr const char* ClipName = "Intro";

    // The back key skips as the skip button does.
    void OnBackButton() override;
    // The binding node under dataParent (the binding root when none): "IsNotUserMode", "Skip", "ArenaNum",
    // "ArenaName", "MapIndex"; the player blocks on "Ally1", "Ally2", "Enemy1", "Enemy2", the ally's deck on
    // "AllyDeck" and its active skills here; plays "versus".
    void Init(Nimbra::NimbraDatayard* dataParent, const BattlePlayer* player,
              const std::string& arenaName) override;
    // Plays "Intro"; at its end the layer closes at once and onFinish runs. fastEnter skips to the end.
    void ShowMatchAnimation(bool fastEnter, std::function<void()> onFinish) override;
    // While the clip runs: below 0.53 it jumps to 0.53, past 0.65 to 0.9, in between nothing.
    void OnSkipButton();

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    SkippableAnimation* Animation() const { return mAnim.get(); }

private:
    void SetPlayerBlock(const std::string& child, const BattlePlayer* player);
    void SetAllyDeck(const BattlePlayer* ally);

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<SkippableAnimation> mAnim;
};

}  // namespace Torka
