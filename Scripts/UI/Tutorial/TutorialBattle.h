// A battle phase of the tutorial. Only what the HUD and the match flow ask of it today; the scripted
// battle itself (its steps, guides and displays) comes with the battle tutorial's screens.
#pragma once

#include "Scripts/UI/Tutorial/TutorialBase.h"

namespace Torka {

class TutorialBattle : public TutorialBase
{
public:
    // The tutorial battle's first frame ran (the match flow tells it); nothing yet.
    void SetBattleStarted() {}
};

}  // namespace Torka
