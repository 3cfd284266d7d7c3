/*
 * Passes gauge, update and reset calls on to the hand widget, which gets an empty item list, and
 * keeps a borrowed pointer to the deck between Init and Clear.
 */
#include "Scripts/UI/Hud/HudDozadiRidCardDeck.h"

#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/UI/Hud/HudGauge.h"

namespace Torka {

HudDozadiRidCardDeck::HudDozadiRidCardDeck(Host::SceneObject* allyObj) : mWidget(allyObj) {}

void HudDozadiRidCardDeck::Init(BattleCardDeck* cardDeck)
{
    mCardDeck = cardDeck;
    mWidget.Init(cardDeck, {});
}

void HudDozadiRidCardDeck::SetGauge(float mp, int32_t maxMp)
{
    mWidget.SetGauge(mp, maxMp);
}

void HudDozadiRidCardDeck::Clear()
{
    mWidget.Clear();
    mCardDeck = nullptr;
}

void HudDozadiRidCardDeck::Update(float deltaTime)
{
    mWidget.Update(deltaTime);
}

}  // namespace Torka
