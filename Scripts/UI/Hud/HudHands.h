// The hands of the main HUD: the card hand with its MP gauge and the commander-skill hand with its CP
// gauge. The card hand's widget sits on the HUD object tagged "Ally"; the skill gauge's pulse is the tick
// scaler on the HUD object tagged "CP_Gauge". The hands' items come with their screens.
#pragma once

#include "Scripts/BattleRender/IHud.h"
#include "Scripts/UI/Hud/HudGauge.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OstrelLib::Engine {
class LTickScaler;
}

namespace Host {
class SceneObject;
class Sprite;
}  // namespace Host

namespace Torka {

class BattleCardDeck;
struct CmdrSkillData;

// What a tutorial step masks in a hand.
enum class CardMaskMode : int32_t
{
    None = 0,
    All = 1,
    ExceptId = 2,
    ExceptRarity = 3,
};

// The layout of a card hand under its parent: "Unit" with the MP gauge "ManPower" (value label
// "Icon/Label", maximum label "Max_Label", bar "Gauge", pulse "Icon") and the cost marker
// "ManPower/DeckCost" on it.
class HudCardDeckWidget
{
public:
    explicit HudCardDeckWidget(Host::SceneObject* parentObj);

    void Init(BattleCardDeck* cardDeck);
    // The MP gauge to the given values, or to the deck's pool.
    void SetGauge(float mp, int32_t maxMp);
    void SetGauge();
    // The cost marker: off for mp <= 0, else as wide as the gauge's share of mp.
    void ShowCostWidth(int32_t mp);
    void Update(float deltaTime);
    void Clear();

    HudGauge& MPGauge() { return mMPGauge; }
    Host::Sprite* DeckCostSprite() const { return mDeckCostSprite; }

private:
    Host::SceneObject* mUnitObj = nullptr;
    HudGauge mMPGauge;
    Host::Sprite* mDeckCostSprite = nullptr;
    BattleCardDeck* mCardDeck = nullptr;
};

class HudCard : public HudComponent
{
public:
    void Init() override;
    void Begin() override;
    void Update(float deltaTime) override;
    void Tick() override;
    void Finish() override;
    void OnUseResult(const std::string& cardId, int32_t deckIndex, bool succeeded);
    void OnRotated();
    void OnUseCardNetworkFail(int32_t deckIndex);
    void SetCardMaskMode(CardMaskMode mode, const std::string& idOrRarity);

    BattleCardDeck* PlayerCardDeck() const { return mCardDeck; }
    // The MP gauge, or none before Init.
    HudGauge* MPGauge() const { return mDeckWidget != nullptr ? &mDeckWidget->MPGauge() : nullptr; }
    HudCardDeckWidget* DeckWidget() const { return mDeckWidget.get(); }
    // The MP gauge's pulse, or none without the gauge.
    OstrelLib::Engine::LTickScaler* MPTickScaler() const;
    // The pool's points less the costs reserved for cards used and not yet executed, never below 0.
    float GetDeducedMP() const;

private:
    BattleCardDeck* mCardDeck = nullptr;
    std::vector<std::pair<std::string, int32_t>> mDeductionCosts;
    std::unique_ptr<HudCardDeckWidget> mDeckWidget;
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
