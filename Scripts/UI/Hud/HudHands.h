// The hands of the main HUD: the card hand with its MP gauge and the commander-skill hand with its CP
// gauge. Each gauge's pulse is the tick scaler on the HUD object tagged "MP_Gauge" or "CP_Gauge"; the
// hands' items come with their screens.
#pragma once

#include "Scripts/BattleRender/IHud.h"

#include <cstdint>
#include <string>

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Torka {

struct CmdrSkillData;

// What a tutorial step masks in a hand.
enum class CardMaskMode : int32_t
{
    None = 0,
    All = 1,
    ExceptId = 2,
    ExceptRarity = 3,
};

class HudCard : public HudComponent
{
public:
    void Init() override;
    void OnUseResult(const std::string& cardId, int32_t deckIndex, bool succeeded);
    void OnRotated();
    void OnUseCardNetworkFail(int32_t deckIndex);
    void SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity);
    // The MP gauge's pulse, or none without the gauge.
    OstrelLib::Engine::LTickScaler* MPTickScaler() const { return mMPTickScaler; }

private:
    OstrelLib::Engine::LTickScaler* mMPTickScaler = nullptr;
};

class HudSkill : public HudComponent
{
public:
    void Init() override;
    void OnUseResult(const std::string& skillId, bool succeeded);
    void OnUseSkillNetworkFail(int32_t deckIndex);
    void ShowSkillName(const CmdrSkillData* skillData);
    void SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity);
    // The CP gauge's pulse, or none without the gauge.
    OstrelLib::Engine::LTickScaler* CPTickScaler() const { return mCPTickScaler; }

private:
    OstrelLib::Engine::LTickScaler* mCPTickScaler = nullptr;
};

}  // namespace Torka
