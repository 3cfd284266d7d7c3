// The cook's checks of the tutorial tables against the battle tables and one another.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace TutorialDataCheck {

// Each fault a DataFileError naming the table's file in `folder`, the row (its JSON path in the file) and
// the field:
// - a TutorialPhaseData row whose phase is not its key, of type none, whose playStyle names no
//   BattlePlayStyle row, whose baseBuildingEffect names an effect that is not there, or whose rewardBox
//   names no BoxGradeData grade;
// - a TutorialBattleData row whose faction is not a faction, whose phaseStep's phase (phaseStep / 100) has
//   no TutorialPhaseData row, or a battle step naming no unit or card: unitDeployAI a card that is no unit
//   too, unitDeployGuide neither a card nor a card rarity, waitDeath no unit, skillUseGuide no commander
//   skill, a target no unit; a highlightText step without a tag;
// - a TutorialBattleDeck row whose key is not "{phase}_{faction}" of a battle phase and a faction, or
//   whose card entry is neither a card nor a card rarity.
// Empty tables pass: a data folder without the tutorial has nothing to check.
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace TutorialDataCheck
}  // namespace Torka
