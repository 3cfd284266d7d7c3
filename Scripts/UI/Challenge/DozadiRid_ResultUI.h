// The result of a tank-ace run, opened by the match flow after the run: the ace, the rounds won, victory
// or defeat, and the challenge's reward crate once the server reports the challenge completed. The
// account, the crate, "Close" and "Skip" are the challenge result screens' (ChallengeResultLayer).
#pragma once

#include "Scripts/UI/Challenge/Challenge_ResultUI.h"

namespace Torka {

class DozadiRid_ResultUI : public Host::Cloneable<DozadiRid_ResultUI, ChallengeResultLayer>
{
public:
    L_UI_LAYER(DozadiRid_ResultUI)

protected:
    // The player's keys with the ace's name and icon.
    void PublishScreenKeys(Nimbra::NimbraDatayard& node, const BattlePlayer* player) override;
    // "ChallengeMode", "Round" and the outcome's sound: "victory" only for an ace alive at the end.
    void InitModeResult(const BattlePlayer* player) override;
};

}  // namespace Torka
