// The tank-ace control's target area: the selected item's area at the touch, and the unit views inside
// it flickering in the attack-range colour.
#pragma once

#include "Scripts/UI/Hud/HudAim.h"
#include "Scripts/UI/Hud/HudTargetArea.h"

namespace Torka {

class DozadiRidTargetArea : public TargetAreaView
{
public:
    explicit DozadiRidTargetArea(const HudAimContext& context);

    // Makes "TargetArea" under "HudObj"; Clear resets and destroys it.
    void Init();

    void OnSelect(HudDeckItem& deckItem);
    void OnDeselect() { Reset(); }
    void OnTouchStart() { OnTouchMove(); }
    void OnTouchMove();
    void OnTouchFinish();
    // Per frame while shown: the flicker; per tick while shown: the targets again.
    void Update(float deltaTime);
    void Tick();
    void CheckTargetInstances();

    // The item's query: its deploy unit's, else its skill's, else empty.
    static TargetQuery QueryOf(BattleMachine* bm, BattlePlayer* player, HudDeckItem& item);

private:
    HudAimContext mContext;
};

}  // namespace Torka
