// The visual of a deployment or a commander command at its target (aircraft, weapon sign, area). Its
// look comes with the command-visual issue; nothing starts in skip mode.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"

namespace Torka {

class BattlePlayer;
class ClientBattleRenderer;
struct UnitData;

namespace CommandVFX {

inline void Show(ClientBattleRenderer* /*renderer*/, BattlePlayer* /*player*/, const UnitData* /*unit*/,
                 OstrelLib::LVector2 /*pos*/, OstrelLib::fixangle /*dir*/)
{
}

}  // namespace CommandVFX

}  // namespace Torka
