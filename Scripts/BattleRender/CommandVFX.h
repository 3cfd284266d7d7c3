// The visual of a deployment or a commander command at its target (aircraft, weapon sign, area). Its
// look comes with the command-visual issue; nothing starts in skip mode.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"

#include <string>

namespace Torka {

class BattlePlayer;
class ClientBattleRenderer;
struct CardData;
struct CmdrSkillData;
struct UnitData;

namespace CommandVFX {

inline void Show(ClientBattleRenderer* /*renderer*/, BattlePlayer* /*player*/, const UnitData* /*unit*/,
                 OstrelLib::LVector2 /*pos*/, OstrelLib::fixangle /*dir*/)
{
}
// The visual of a played card, of a used commander skill, and of a skill's own visual ("vfx_" + id).
inline void Show(ClientBattleRenderer* /*renderer*/, BattlePlayer* /*player*/, const CardData* /*source*/,
                 OstrelLib::LVector2 /*pos*/, OstrelLib::fixangle /*dir*/)
{
}
inline void Show(ClientBattleRenderer* /*renderer*/, BattlePlayer* /*player*/, const CmdrSkillData* /*source*/,
                 OstrelLib::LVector2 /*pos*/, OstrelLib::fixangle /*dir*/)
{
}
inline void Show(ClientBattleRenderer* /*renderer*/, BattlePlayer* /*player*/, const std::string& /*source*/,
                 OstrelLib::LVector2 /*pos*/, OstrelLib::fixangle /*dir*/)
{
}

}  // namespace CommandVFX

}  // namespace Torka
