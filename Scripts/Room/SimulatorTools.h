// The developer overlay of a local battle in DevTest or TeamPlay mode: a secondary click on the field
// opens a developer-panel menu to spawn any card for either side, make every unit invincible, destroy
// the units, pause the AIs, extend the time or end the battle; a click on a unit opens that unit's menu
// with its live state as text; Q repeats the last spawn at the pointer. It changes the machine directly,
// outside the command stream, and offers nothing while the developer button is hidden.
#pragma once

#include "Externals/OstrelLib/LVector.h"
#include "Scripts/Room/Simulator.h"

#include <functional>
#include <map>
#include <string>

namespace Torka {

class ActorComp;
struct CardData;

class SimulatorTools : public ISimulatorTools
{
public:
    explicit SimulatorTools(Simulator* simulator);
    // Makes DevTest and TeamPlay simulators carry the overlay.
    static void Install();

    // Once per frame after the battle advanced, while it is started and not paused.
    void Update() override;

    // A secondary click at a field position: the unit menu of the nearest actor within 2, else the
    // ground menu; nothing beyond 24 from the centre line.
    void OnSecondaryClick(OstrelLib::LVector2 pos);
    void ShowMenu(OstrelLib::LVector2 popupPos);
    void ShowMenuOnActor(ActorComp* actor);
    void ShowUnitDetailInfo(ActorComp* actor);
    static std::string GetUnitDetailInfo(const ActorComp& actor);

    void DeployAnyUnit(const std::string& name, bool aiPlayer, OstrelLib::LVector2 pos);
    void SelectUnit(const std::string& lastCardName, std::function<void(const CardData&)> action);
    int32_t GetCardLevelFromSettingData(const CardData& cardData) const;

    void AddTime();
    void NuclearLaunch();
    void Invincible();

    const CardData* LastDeployCard() const { return mLastDeployCard; }
    bool LastDeployAI() const { return mLastDeployAI; }
    // Forgets the choices remembered for the process (tests).
    static void ResetSelections();

private:
    void SelectKind(const std::string& lastCardName, int32_t faction,
                    std::function<void(const CardData&)> action);
    void SelectCard(const std::string& lastCardName, int32_t faction, int32_t kind,
                    std::function<void(const CardData&)> action);

    Simulator* mSimulator;
    const CardData* mLastDeployCard = nullptr;
    bool mLastDeployAI = false;
    static std::map<std::string, const CardData*>& LastSelectedCards();
};

}  // namespace Torka
