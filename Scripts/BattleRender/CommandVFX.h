// The visual of a command at its point, from its CommandVFXData row: a fly-by of aircraft, a weapon sign
// with an optional target-area circle, and a plain effect. The source is a commander skill, a card, a
// unit record, or the row key itself; nothing is shown in skip mode.
#pragma once

#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LVector.h"
#include "Host/HostMath.h"

#include <memory>
#include <string>

namespace Torka {

class BattlePlayer;
class ClientBattleRenderer;
struct CardData;
struct CmdrSkillData;
struct CommandVFXData;
struct UnitData;

class CommandVFX
{
public:
    static void Show(ClientBattleRenderer* renderer, BattlePlayer* player, const CmdrSkillData* skill,
                     OstrelLib::LVector2 pos, OstrelLib::fixangle dir);
    static void Show(ClientBattleRenderer* renderer, BattlePlayer* player, const CardData* card,
                     OstrelLib::LVector2 pos, OstrelLib::fixangle dir);
    static void Show(ClientBattleRenderer* renderer, BattlePlayer* player, const UnitData* unit,
                     OstrelLib::LVector2 pos, OstrelLib::fixangle dir);
    // The key names the row itself ("vfx_" + a skill's id for a skill's own visual).
    static void Show(ClientBattleRenderer* renderer, BattlePlayer* player, const std::string& key,
                     OstrelLib::LVector2 pos, OstrelLib::fixangle dir);

    void Begin();
    void ShowAirplane();
    void ShowWeaponSign();

    const CommandVFXData* VFXData() const { return mVFXData.get(); }

private:
    CommandVFX(ClientBattleRenderer* renderer, BattlePlayer* player, const CmdrSkillData* skill,
               const CardData* card, const UnitData* unit, const std::string* key, OstrelLib::LVector2 pos,
               OstrelLib::fixangle dir);
    static void Run(CommandVFX vfx);

    ClientBattleRenderer* mRenderer = nullptr;
    BattlePlayer* mPlayer = nullptr;
    bool mIsMyCommand = false;
    std::shared_ptr<const CommandVFXData> mVFXData;
    const CmdrSkillData* mSkillData = nullptr;
    const CardData* mCardData = nullptr;
    const UnitData* mUnitData = nullptr;
    Host::Vector3 mPivotPos;
    OstrelLib::fixangle mPivotDir;
};

}  // namespace Torka
