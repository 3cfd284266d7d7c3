// The behaviour of one card in a battle deck, chosen by the card's cardType2: a normal card deploys the
// units of its spawn expression, a mirror card copies the last card its owner used, a spell card casts a
// card skill. The deck checks and pays the cost; Do decides whether the card can be played and makes it
// happen. The base behaviour plays nothing: Do fails and the cost is the card's MP cost.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Scripts/Battle/CmdrCardChange2.h"
#include "Scripts/Battle/UnitSpawnParam.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Torka {

class ActorComp;
class BattleCardDeck;
class MapEntrance;
class SpellCardInst;
class Timer;

class CardDeckInst
{
public:
    virtual ~CardDeckInst();

    // The behaviour for the card's cardType2 (normal, mirror, spell), with deck, data and level set and
    // Init run. ArgumentError for another value; NullReferenceError without card data.
    static std::unique_ptr<CardDeckInst> Create(Torka::BattleCardDeck* deck,
                                                std::shared_ptr<CardData> cardData, int32_t level);
    // For a mirror card its copy when that is a normal card; for a normal card the card itself; otherwise
    // (no card, a spell, a mirror copying a spell or nothing) none.
    static CardDeckInst* GetMirroredCard(CardDeckInst* card);

    virtual void Init() {}
    virtual void Tick() {}
    virtual bool Do(const OstrelLib::DVector2& /*targetPos*/, OstrelLib::fixangle /*dir*/,
                    ActorComp* /*markActor*/, MapEntrance* /*entrance*/, int32_t /*extData*/)
    {
        return false;
    }
    virtual int32_t OriginalCost() const { return mData->mpCost; }
    virtual int32_t AdjustedCost() const { return OriginalCost(); }

    const std::string& Id() const { return mData->id; }
    const CardData& Data() const { return *mData; }
    const std::shared_ptr<CardData>& DataPtr() const { return mData; }
    int32_t Level() const { return mLevel; }
    Torka::BattleCardDeck& BattleCardDeck() const { return *mBattleCardDeck; }
    // The owning player's timer.
    Torka::Timer& Timer() const;

protected:
    Torka::BattleCardDeck* mBattleCardDeck = nullptr;
    std::shared_ptr<CardData> mData;
    int32_t mLevel = 0;
};

class CardDeck_normal : public CardDeckInst
{
public:
    // The card's unit and its parsed spawn expression.
    void Init() override;
    // Multi-entrance deployment for the deploy areas multiRoad and multiNormal (always succeeds),
    // otherwise normal deployment. dir and extData are not used.
    bool Do(const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir, ActorComp* markActor,
            MapEntrance* entrance, int32_t extData) override;
    // The card's MP cost after the owning player's costMp effects for the unit's type.
    // NullReferenceError without unit data or before the player has an effect component.
    int32_t AdjustedCost() const override;

    const UnitSpawnParam& Units() const { return *mUnitSpawnParam; }

private:
    // A building first takes its tiles (AlreadyOccupied when it cannot) and then meets the card's
    // building limit (SpawnLimit); the tiles it took stay reserved on that refusal. Then one request per
    // drawn item, the second and later ones 0.5 from the target in a random direction.
    bool DeployNormal(OstrelLib::DVector2 targetPos, ActorComp* markActor, MapEntrance* entrance);
    // One request per drawn item through the entrances sorted by distance from the target, in turn.
    bool DeployMulti(const OstrelLib::DVector2& targetPos, ActorComp* markActor);

    const UnitData* mUnitData = nullptr;
    std::optional<UnitSpawnParam> mUnitSpawnParam;
};

class CardDeck_mirror : public CardDeckInst
{
public:
    void Init() override {}
    // While the mirror stands in the hand, copies the last card used (not a mirror; an ace card becomes
    // its normal card), keeping the copy while the last card keeps its id; otherwise holds no copy.
    void Tick() override;
    // Plays the copy when the command's card index (extData) names a card of the copy's id (or of that id
    // with "_Ace"); otherwise a NoCopyCard notice and false.
    bool Do(const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir, ActorComp* markActor,
            MapEntrance* entrance, int32_t extData) override;
    // The copy's cost plus the mirror's own; -1 without a copy.
    int32_t OriginalCost() const override;
    int32_t AdjustedCost() const override;

    CardDeckInst* CopiedCard() const { return mCopiedCard.get(); }

private:
    std::unique_ptr<CardDeckInst> mCopiedCard;
    CmdrCardChange2 cardChanger;  // a table of its own, with no changes registered
};

class CardDeck_spell : public CardDeckInst
{
public:
    CardDeck_spell();
    ~CardDeck_spell() override;

    // The card skill named by cardSkillId in the process-wide game data's battle tables, and its spell.
    // KeyNotFoundError for a missing id; NullReferenceError when no game data is loaded.
    void Init() override;
    // The spell's Do; extData is not used.
    bool Do(const OstrelLib::DVector2& targetPos, OstrelLib::fixangle dir, ActorComp* markActor,
            MapEntrance* entrance, int32_t extData) override;

    SpellCardInst& SpellInst() const { return *mSpellInst; }

private:
    std::shared_ptr<CardSkillData> mCardSkillData;
    std::unique_ptr<SpellCardInst> mSpellInst;
};

}  // namespace Torka
