// The arena ladder: every arena stacked from arena 0 at the bottom upwards, each entry with its league,
// card level cap, map, needed points, rewards and the cards it unlocks for the faction. Opened after a
// change of arena it starts on the previous arena and scrolls to the new one, with a glow on the new
// entry after a rise. An entry's reward button opens the reward detail; a card opens the unit detail.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Host/Object.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Transform;
}

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct ArenaData;

// One ladder entry (on the entry template's root).
class ArenaUnitInfoUI : public Host::Cloneable<ArenaUnitInfoUI>
{
public:
    static constexpr int32_t CardCountInRow = 4;

    ArenaUnitInfoUI() = default;
    // A copy starts unbound: its node and row belong to the entry it is instantiated as.
    ArenaUnitInfoUI(const ArenaUnitInfoUI& other) : Cloneable(other) {}

    // Publishes the arena's values and its cards; nothing without the entry's node or the arena's row.
    void Refresh(Host::Transform* arenaRewardAnchor, Faction faction, ArenaType arenaType);
    // The entry's "Background" texture: its height, half height and local y (0 without one).
    float Height() const;
    float HalfHeight() const { return Height() * 0.5f; }
    float BgLocalPositionY() const;
    // Opens the reward detail under the anchor; nothing without the anchor.
    void OnShowRewardInfo(Host::Transform* anchor);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    const std::shared_ptr<ArenaData>& GetArenaData() const { return mArenaData; }

    // The cards the arena unlocks for the faction, rarity by rarity (common to epic), each group in
    // table order: cards shown in the deck whose id is the faction's or a shared unit faction's the
    // account fields for it.
    static std::vector<std::string> ArenaCards(Faction faction, ArenaType arenaType);
    // "officer01" gives "officer" and "1": the name split at its first "0".
    static std::pair<std::string, std::string> SplitLeagueLevel(const std::string& leagueLevel);

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::shared_ptr<ArenaData> mArenaData;
};

class ArenaInfoUI : public Host::Cloneable<ArenaInfoUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ArenaInfoUI)

    ArenaInfoUI() = default;
    ArenaInfoUI(const ArenaInfoUI& other) : Cloneable(other) {}
    ~ArenaInfoUI() override;

    // Builds the ladder for the faction; from prevArenaNum to arenaNum when they differ (input blocked
    // until the scroll and its effects are over). onClose runs after the layer closed.
    void Init(Nimbra::NimbraDatayard* dataParent, Faction faction, ArenaType arenaNum, ArenaType prevArenaNum,
              std::function<void()> onClose);
    // Ignored while a smooth close runs; stops the scroll, lifts the block, closes, then onClose.
    void Close(bool immediate) override;

    bool IsInitPosition() const { return IsInitPositionFlag; }
    const std::vector<Host::Ref<ArenaUnitInfoUI>>& Entries() const { return mArenaUnitInfoUIStorage; }
    // The scroll and its effects are under way.
    bool IsMoving() const { return mMoving; }

protected:
    void OnLateUpdate() override;

private:
    void InitPosition();
    Host::Routine ArenaMotion(float startOffset, float targetOffset);
    void AttachEffect(ArenaUnitInfoUI& entry);
    void SetScroll(float offset);
    void AdjustSafeArea();

    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::vector<Host::Ref<ArenaUnitInfoUI>> mArenaUnitInfoUIStorage;
    ArenaType mArenaType = ArenaType::arena_0;
    ArenaType mPrevArenaType = ArenaType::arena_0;
    bool IsInitPositionFlag = false;
    int32_t mTempTestIndex = 0;
    OstrelLib::Engine::LRoutine mArenaMotion;
    std::function<void()> mOnClose;
    bool mBlocked = false;
    bool mClosed = false;
    bool mMoving = false;
};

// The reward detail of one arena: its win gold and limit, the league crate, the common crates of the
// arena and the card donation limits.
class ArenaRewardInfoUI : public Host::Cloneable<ArenaRewardInfoUI, OstrelLib::Engine::LUILayerBase>
{
public:
    L_UI_LAYER(ArenaRewardInfoUI)

    ArenaRewardInfoUI() = default;
    ArenaRewardInfoUI(const ArenaRewardInfoUI& other) : Cloneable(other) {}

    void Refresh(Nimbra::NimbraDatayard* dataParent, Host::Transform* parentTm, const ArenaData& arenaData);

    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }

private:
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
};

}  // namespace Torka
