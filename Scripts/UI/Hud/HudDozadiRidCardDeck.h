// The MP gauge of the tank-ace HUD's upgrade shop: the "ManPower" gauge under "Unit" of the HUD's object
// tagged "Ally", with the "Next_Label" text and the cost sprite "ManPower/DeckCost" (found, not shown).
// The mode has no card hand, so the item itself cannot be picked: it keeps the HudDeckItem defaults.
#pragma once

#include "Scripts/UI/Hud/HudControl.h"
#include "Scripts/UI/Hud/HudHands.h"

#include <cstdint>

namespace Host {
class SceneObject;
class Sprite;
}  // namespace Host

namespace Torka {

class BattleCardDeck;
class HudGauge;

class HudDozadiRidCardDeck : public HudDeckItem
{
public:
    // allyObj: the HUD's object tagged "Ally" (none: a gauge of no objects).
    explicit HudDozadiRidCardDeck(Host::SceneObject* allyObj);

    // Keeps the deck, writes "Next_Label" and sets the gauge from the MP pool (fractional points).
    void Init(BattleCardDeck* cardDeck);
    void SetGauge(float mp, int32_t maxMp);
    void Clear();
    void Update(float deltaTime);

    HudGauge& MPGauge() { return mWidget.MPGauge(); }
    Host::Sprite* DeckCostSprite() const { return mWidget.DeckCostSprite(); }
    BattleCardDeck* CardDeck() const { return mCardDeck; }

private:
    // The main HUD's hand widget without cards: the same gauge, label and cost sprite.
    HudCardDeckWidget mWidget;
    BattleCardDeck* mCardDeck = nullptr;
};

}  // namespace Torka
