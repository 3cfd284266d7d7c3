// A battle for the card tests: the base world plus tanks, jeeps, buildings, a deploy-anywhere unit,
// multi-road units, mirror, spell, ace and building cards, card skills and their weapons, a map with
// six roads (twelve entrances) and a tile grid, given to the machine. Each test picks
// the eight cards of the blue player's deck; the order is the deck-data order unless a test shuffles.
#pragma once

#include "BattleTestFixture.h"

#include "Scripts/Battle/BattleCardDeck.h"
#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/CardDeckInst.h"
#include "Scripts/Battle/Component/EffectComp.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Torka::Test {

inline std::shared_ptr<MapDesignData> MapItem(MapItemType type, MapItemType linkTo, float x, float y)
{
    auto item = std::make_shared<MapDesignData>();
    item->type = type;
    item->linkTo = linkTo;
    item->x = x;
    item->y = y;
    return item;
}

// Registers a card under its id, replacing an earlier one, and returns it so that the caller can
// set further fields such as cardSkillId. Derived fields are not computed here: call
// ProcessDerivedFields on the sheet once all entries are in.
inline std::shared_ptr<CardData> AddCard(BattleDatasheet& sheet, const std::string& id, CardType2 type2,
                                         const std::string& unit, int32_t cost)
{
    auto card = std::make_shared<CardData>();
    card->id = id;
    card->cardType2 = type2;
    card->unit = unit;
    card->mpCost = cost;
    sheet.CardData[id] = card;
    return card;
}

// Registers a weapon whose damage is the same against all five target classes. The sheet shares
// ownership, so a raw pointer to the weapon stays valid while the sheet holds it.
inline std::shared_ptr<WeaponData> AddWeapon(BattleDatasheet& sheet, const std::string& id)
{
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = id;
    // Levels are appended in order, so level n sits at index n - 1: 5 for level 1, up to 75 for
    // level 15.
    for (int32_t level = 1; level <= 15; ++level)
        for (auto* atk :
             {&weapon->infantry, &weapon->light, &weapon->heavy, &weapon->building, &weapon->object})
            atk->push_back(5 * level);
    sheet.WeaponData[id] = weapon;
    return weapon;
}

// Registers a skill of type weaponAttack. For the spells here value1 is the delay before the first
// shot in seconds, value2 the gap between later shots, and value3 either a weapon id or a list of
// "weapon,x,y" entries joined by '+'.
inline std::shared_ptr<CardSkillData> AddCardSkill(BattleDatasheet& sheet, const std::string& id,
                                                   CmdrActionType action, float value1, float value2,
                                                   const std::string& value3)
{
    auto skill = std::make_shared<CardSkillData>();
    skill->id = id;
    skill->skillType = CmdrSkillType::weaponAttack;
    skill->actionType = action;
    skill->value1 = value1;
    skill->value2 = value2;
    skill->value3 = value3;
    sheet.CardSkillData[id] = skill;
    return skill;
}

// Records, besides the base notifications, the card deck's and the notices.
class CardRenderer : public RecordingRenderer
{
public:
    void OnNotify(BattlePlayer* player, Notify msg) override
    {
        // Gives texts such as "Notify Alice SpawnLimit"; tests compare the whole string, so the
        // format is part of what they check.
        events.push_back(fmt::format("Notify {} {}", player->UserName(), LEnumName(msg)));
    }
    void OnCardDeckUsed(BattlePlayer* player, CardDeckInst* card, const OstrelLib::DVector2&) override
    {
        events.push_back(fmt::format("Used {} {}", player->UserName(), card->Id()));
    }
    void OnCardDeckRotated(BattlePlayer* player) override
    {
        events.push_back("Rotated " + player->UserName());
    }

private:
    static std::string LEnumName(Notify msg) { return OstrelLib::LEnum<Notify>::ToString(msg); }
};

// Holds one battle per test: googletest builds a new fixture object for each, so sheet changes
// never reach another test. The machine shares the sheet with the test, which may therefore still
// alter it before Start. `sheet` must stay declared before `bm`, because members are initialised
// in that order and the machine is built from it.
class CardTest : public ::testing::Test
{
protected:
    std::shared_ptr<BattleDatasheet> sheet = MakeCardSheet();
    BattleMachine bm{sheet};
    CardRenderer renderer;

    static std::shared_ptr<BattleDatasheet> MakeCardSheet()
    {
        auto s = MakeDatasheet();
        for (auto [id, type] : {std::pair{"Tank", UnitType::heavy}, std::pair{"Jeep", UnitType::light},
                                std::pair{"Bunker", UnitType::building},
                                std::pair{"Para", UnitType::infantry}, std::pair{"Convoy", UnitType::light}})
            s->UnitData[id] = MakeUnit(id, type, 500);
        // Two tiles each way, so a settled bunker has its centre on whole coordinates.
        s->UnitData.at("Bunker")->moveWidth = s->UnitData.at("Bunker")->moveHeight = 2.0f;
        s->UnitData.at("Para")->deployArea = DeployArea::anywhere;
        s->UnitData.at("Convoy")->deployArea = DeployArea::multiRoad;

        AddCard(*s, "C_Tank", CardType2::normal, "Tank", 4);
        AddCard(*s, "C_Jeep", CardType2::normal, "Jeep", 2);
        AddCard(*s, "C_Dear", CardType2::normal, "Tank", 9);
        // '+' separates the groups, '|' the choices within one and '*' gives a count: one rifle or
        // scout, then one scout, then two rifles.
        AddCard(*s, "C_Mix", CardType2::normal, "US_Rifle|US_Scout+US_Scout+US_Rifle*2", 2);
        AddCard(*s, "C_Para", CardType2::normal, "Para", 2);
        // Five groups, one more than the four entrances the card spreads over, so that the last
        // has to reuse one.
        AddCard(*s, "C_Convoy", CardType2::normal, "Convoy+Convoy+Convoy+Convoy+Convoy", 3);
        AddCard(*s, "C_Mirror", CardType2::mirror, "US_Rifle", 1);
        // X and X_Ace form a pair: a mirror played after X_Ace copies X. They differ in unit and
        // cost so that a test can tell them apart.
        AddCard(*s, "X", CardType2::normal, "Jeep", 3);
        AddCard(*s, "X_Ace", CardType2::normal, "Tank", 4);
        auto bunker = AddCard(*s, "C_Bunker", CardType2::normal, "Bunker", 2);
        bunker->cardType = CardType::building;
        // One standing bunker is enough to have the next one refused.
        bunker->bldSpawnLimit = 1;
        AddCard(*s, "C_Bomb", CardType2::spell, "US_Rifle", 2)->cardSkillId = "S_Bomb";
        AddCard(*s, "C_Rain", CardType2::spell, "US_Rifle", 2)->cardSkillId = "S_Rain";
        AddCard(*s, "C_Dud", CardType2::spell, "US_Rifle", 2)->cardSkillId = "S_Dud";

        AddWeapon(*s, "W_Bomb");
        AddWeapon(*s, "W1");
        AddWeapon(*s, "W2");
        AddCardSkill(*s, "S_Bomb", CmdrActionType::ground, 0.5f, 0.0f, "W_Bomb");
        // W9 is left out of the weapons above on purpose, as is W_None below, to cover ids the
        // sheet does not know.
        AddCardSkill(*s, "S_Rain", CmdrActionType::button, 1.0f, 0.5f, "W1,1,2+W9,5,5+W2,-3,4");
        AddCardSkill(*s, "S_Dud", CmdrActionType::ground, 0.0f, 0.0f, "W_None");

        const auto road = MapItemType::road;
        // Appended to the items the base sheet already has, not put in their place.
        s->MapDesignData.insert(
            s->MapDesignData.end(),
            {MapItem(road, MapItemType::side, -8, -10), MapItem(road, MapItemType::side, 8, -10),
             MapItem(road, MapItemType::base, 0, -16), MapItem(road, MapItemType::center, 0, -3),
             MapItem(road, MapItemType::back, -5, -20), MapItem(road, MapItemType::back, 5, -20),
             MapItem(MapItemType::roadSize, MapItemType::none, 3, 4),
             MapItem(MapItemType::block, MapItemType::none, 5, 3),
             MapItem(MapItemType::bldMargin, MapItemType::none, 1, 2.5f),
             MapItem(MapItemType::middleArea, MapItemType::none, 0, 4)});
        // Must stay the last step, as it works on the units, cards, skills and map items added
        // above.
        s->ProcessDerivedFields();
        return s;
    }

    // Blue "Alice" with the eight cards at level 1, red "Bob" with C_Rifle only; tutorial order unless
    // `shuffled`; then StartBattle.
    void Start(const std::vector<std::string>& cards, const std::string& style = "normal",
               bool shuffled = false)
    {
        MatchInfoData mid = MakeMatch(*sheet);
        // A reference into the match data, so the edits below reach the deck that SetMatchInfo
        // receives.
        auto& deck = *mid.Players[0].DeckData;
        deck.Cards.clear();
        deck.CardLevels.clear();
        for (const auto& id : cards) {
            deck.Cards.push_back(sheet->CardData.at(id));
            // Levels are matched to cards by index, so both lists must grow together.
            deck.CardLevels.push_back(1);
        }
        bm.SetMatchInfo(mid);
        bm.SetPlayStyle(style);
        bm.SetTutorialMode(!shuffled);
        // Set before StartBattle, so the start is already reported to it; those events are cleared
        // below and tests see only what they cause themselves.
        bm.SetRenderer(&renderer);
        bm.StartBattle();
        renderer.events.clear();
    }

    BattlePlayer& Alice() { return *bm.GetPlayer(0); }
    BattleCardDeck& Deck() { return Alice().CardDeck(); }
    // Plays the card at a hand position from 0 to 3 and returns false if it is refused. `extData`
    // matters for a mirror, which expects the deck index of the card it copies.
    bool Use(int32_t position, OstrelLib::DVector2 target = {}, int32_t extData = 0,
             ActorComp* mark = nullptr)
    {
        return Deck().UseCard(position, target, OstrelLib::fixangle(), mark, nullptr, extData);
    }
    // A reference to the live queue: a use adds to it without a tick, and executing the spawns
    // empties it.
    const std::vector<std::shared_ptr<SpawnData>>& Queue() { return bm.Command().SpawnQueue(); }
    // Runs the ticks from `from` to `to`, both included, without any commands. A later call must
    // go on with the next number, as in Run(1, 4) then Run(5, 5).
    void Run(int32_t from, int32_t to)
    {
        for (int32_t t = from; t <= to; ++t)
            bm.Tick(t, {});
    }
};

inline OstrelLib::DVector2 At(float x, float y)
{
    return OstrelLib::DVector2(OstrelLib::fixfloat::FromFloat(x), OstrelLib::fixfloat::FromFloat(y));
}

}  // namespace Torka::Test
