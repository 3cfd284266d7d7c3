#include "Scripts/UI/Tutorial.h"

#include "Scripts/System/Torka.h"

namespace Torka {

void Tutorial::Close()
{
    Calls.Record("Close");
    mActiveBattle.reset();
    mActiveLobby.reset();
    if (GetTutorial() == this)
        SetTutorial(nullptr);
}

}  // namespace Torka
