/*
 * Plays a change of arena in the lobby and reports the ladder that presents it. Open lets the
 * lobby's requests finish, applies the account with the old arena and then with the new one,
 * queues the arena-change motion and runs frames until the ladder's layer exists. Values reads the
 * ladder afresh each time, so it can follow the scroll from frame to frame. ParseArenaOption
 * stands apart from the screen and turns option text into an arena.
 */
#include "Scripts/Util/ArenaInfoScreen.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <charconv>
#include <memory>

namespace Torka {

namespace {

// Frames the lobby's requests and its action queue are given before the ladder shows.
constexpr int32_t kOpenFrames = 90;

// The account as the server would send it with the faction's arena set.
std::shared_ptr<Account> WithArena(const Account& account, Faction faction, ArenaType arena)
{
    // Copying the account copies only pointers to the faction records, so the record to be changed
    // is copied as well; setting ArenaNum through the shared pointer would alter the live account.
    // A faction that is missing or null gives back the copy unchanged.
    auto copy = std::make_shared<Account>(account);
    const auto found = copy->Factions.find(faction);
    if (found == copy->Factions.end() || found->second == nullptr)
        return copy;
    auto data = std::make_shared<AccountFaction>(*found->second);
    data->ArenaNum = arena;
    copy->Factions[faction] = data;
    return copy;
}

}  // namespace

std::optional<ArenaType> ParseArenaOption(const std::string& text, std::string& error)
{
    constexpr int32_t kLast = static_cast<int32_t>(ArenaType::arena_16);
    int32_t number = -1;
    // Text that is no arena name must be a number to its last character. "3" gives 3, but "3x"
    // stops before the x, so the end pointer does not match and the number goes back to -1, which
    // the range test below refuses.
    if (const std::optional<ArenaType> named = OstrelLib::LEnum<ArenaType>::TryParse(text))
        number = static_cast<int32_t>(*named);
    else if (const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
             parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || text.empty())
        number = -1;
    // One test covers both branches, so a name whose value lies beyond arena_16 would be refused
    // as well.
    if (number < 0 || number > kLast) {
        error = "\"" + text + "\" is no arena: give arena_0 to arena_" + std::to_string(kLast) + " or 0 to " +
                std::to_string(kLast);
        return std::nullopt;
    }
    return static_cast<ArenaType>(number);
}

ArenaInfoScreen::ArenaInfoScreen(const ScreenArgs& args)
    : BattleTabScreen(args), mFrom(args.ArenaFrom.value_or(ArenaType::arena_0)),
      mTo(args.ArenaTo.value_or(ArenaType::arena_0))
{
}

void ArenaInfoScreen::Open(ScreenRunner& runner)
{
    BattleTabScreen::Open(runner);
    LobbyUI* lobby = Layer();
    const std::shared_ptr<Account>& account = GetAccount();
    LobbyMotion* motion = GetLobbyMotion();
    if (lobby == nullptr || account == nullptr || motion == nullptr)
        throw ScreenError("arena-info: the lobby has no account or no action queue");
    // Both arenas are looked up before anything is applied, so a bad option leaves the account as
    // it was.
    const auto& data = GetGameData();
    for (const ArenaType arena : {mFrom, mTo})
        if (data == nullptr || !data->ArenaData.contains(arena))
            throw ScreenError("arena-info: the game's data has no arena " +
                              std::string(OstrelLib::LEnum<ArenaType>::ToString(arena)));
    // The lobby's own requests answer first: their accounts would undo the change.
    ServerComm* comm = GetServerComm();
    // Ends as soon as no request is in flight; after 90 frames it goes on even if one still is.
    for (int32_t frame = 0; frame < kOpenFrames && comm != nullptr && comm->InFlight() > 0; ++frame)
        runner.Frame();
    const Faction faction = lobby->CurrentFaction();
    // The old arena is applied first so that the step is always from mFrom to mTo, whatever arena
    // the account had before.
    AccountExt::ApplyToTorkaAccount(WithArena(*account, faction, mFrom));
    // Reads the account again, so that the second change builds on the one just applied.
    AccountExt::ApplyToTorkaAccount(WithArena(*GetAccount(), faction, mTo));
    motion->QueueArenaChange();
    // The queue runs its actions in turn from the next frame on.
    for (int32_t frame = 0; frame < kOpenFrames && Ladder() == nullptr; ++frame)
        runner.Frame();
    // The loop above ends either with the ladder open or with its frames used up, and this tells
    // the two apart.
    if (Ladder() == nullptr)
        throw ScreenError("arena-info: the ladder did not open");
}

ArenaInfoUI* ArenaInfoScreen::Ladder() const
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->GetLayer<ArenaInfoUI>() : nullptr;
}

boost::json::object ArenaInfoScreen::Values() const
{
    boost::json::object values = BattleTabScreen::Values();
    const ArenaInfoUI* ladder = Ladder();
    // With the ladder closed the "ArenaInfo" key is left out, not set to null.
    if (ladder == nullptr)
        return values;
    boost::json::object info;
    info["Arena"] = std::string(OstrelLib::LEnum<ArenaType>::ToString(mTo));
    info["PrevArena"] = std::string(OstrelLib::LEnum<ArenaType>::ToString(mFrom));
    info["Laidout"] = ladder->IsInitPosition();
    info["Moving"] = ladder->IsMoving();
    info["Blocked"] = LobbyFunc::IsUIBlocked();
    // The sign is turned, so a panel at local y -250 reports an offset of 250. The key is absent
    // when no panel carries the tag.
    if (Host::SceneObject* panel =
            Nimbra::NimbraTagFindExt::FindNimbraTag(ladder->Owner(), "ArenaInfoScrollView"))
        info["ScrollOffset"] = -panel->GetTransform().LocalPosition().y;
    // The arena's number is used as the index into Entries, so entry 3 must be the one for
    // arena_3. An index past the end, an empty entry or a missing anchor leaves the glow false.
    const auto index = static_cast<std::size_t>(mTo);
    bool glow = false;
    if (index < ladder->Entries().size())
        if (const ArenaUnitInfoUI* entry = ladder->Entries()[index].Get())
            if (Host::SceneObject* anchor =
                    Nimbra::NimbraTagFindExt::FindNimbraTag(entry->Owner(), "Anchor_Effect"))
                glow = anchor->ChildCount() > 0;
    info["Glow"] = glow;
    values["ArenaInfo"] = std::move(info);
    return values;
}

}  // namespace Torka
