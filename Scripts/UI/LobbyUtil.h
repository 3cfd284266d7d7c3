// The small services nearly every lobby screen uses: notices, UI sounds and lobby music, commander,
// deck and card look-ups kept consistent with the device-local data, card level limits, text checks for
// names and chat, shortcuts to the shop and deck tabs, the name change and the storage permission
// prompt, the alliance pairing of the lobby background, the notch adjustment of edge widgets and tween
// restarts. No state but the forbidden-word set, built once per run.
#pragma once

#include "Host/HostMath.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/GameDataEnums.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Host {
class Component;
}
namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

struct Account;
struct ArenaData;
struct AccountFaction;
struct BattleDatasheet;
struct BoxGradeData;
struct CardData;
struct CardMaxLevelData;
struct SkinData;
class LobbyUI;
struct CmdrCategoryData;
struct CmdrData;
struct DeckData;
class ChangeName;
class LobbyTabPage;

class LobbyUtil
{
public:
    LobbyUtil() = delete;

    // The current commander's faction data, commander data and deck (each none when missing).
    struct CurrentDeckInfo
    {
        AccountFaction* faction = nullptr;
        std::shared_ptr<CmdrData> cmdr;
        std::shared_ptr<DeckData> deck;
    };

    // The screen edges whose safe area is inset (a bit set).
    enum class ENotchType : int32_t
    {
        None = 0,
        Top = 1,
        Bottom = 2,
        Both = 3,
    };

    // Notices and sounds.

    // A notice layer at depth 1000 ("NotifyMessage", or "NotifyMessage_delay" with a delay) showing the
    // message at the offset; `failSound` plays "fail". Recorded as "ShowNotify: <message>" (+ " [fail]")
    // and raised on LobbyShell::OnNotify, with or without a UI to show it on.
    static void ShowNotify(const std::string& message, bool failSound, Host::Vector3 offset = {},
                           std::optional<float> delay = std::nullopt);
    // The generic error text as a notice with "fail".
    static void ShowGenericError();
    // The sound of the UISoundData row of id (with game data loaded and a non-empty id), else
    // clipPathHint; nothing when that is empty.
    static void PlayUISound(const std::string& id, const std::string& clipPathHint = {});
    // Plays sound names in place of the sound groups (empty: the sound groups again).
    static void SetUISoundPlayer(std::function<void(const std::string&)> player);
    // Stops the sound of the UISoundData row of id with the fade time; nothing when the id has no row.
    static void StopUISound(const std::string& id, float fadeTime);
    // With the local flag NoBgm on, stops the music; else the faction's lobby music (entry faction - 1 of
    // BGMSoundData.lobby), nothing when missing or empty.
    static void PlayLobbyBGM(Faction faction);
    // For remain > 0 seconds, queues the inline notice of the time left to maintenance.
    static void NotifyServerDown(int32_t remainSeconds);

    // Each Ribbon whose bit is set in remote and not in local, in ascending bit order.
    static std::vector<Ribbon> GetNewRibbons(int32_t local, int32_t remote);
    // The inline notice "Profile.Ribbons.NoticeGetRibbon" with Ribbon = the ribbon's own text. The inline
    // notice strip comes with the lobby's action queue; until then the notice is recorded as
    // "NotifyGetNewRibbon: <text>".
    static void NotifyGetNewRibbon(Ribbon ribbon);

    // Commanders and cards.

    // The id of the faction's first commander category in table order; empty when it has none.
    static std::string GetFactionDefaultCategory(Faction faction);
    // That category's row, else the table's first row (none without a datasheet).
    static std::shared_ptr<CmdrCategoryData> GetCategoryData(const std::string& category);
    // The faction of GetCategoryData(category); US for an empty id.
    static Faction GetCategoryFaction(const std::string& category);
    // The faction of the device's current commander category.
    static Faction CurrentFaction();
    // The faction's category kept on the device when the account owns it, else the faction's first.
    static std::string GetLastCmdrCategory(Faction faction);
    // 0 when the account does not own the commander; else the preset kept on the device for it (0 when
    // none) when that is not above 0 or names one of its decks, else 0.
    static int32_t GetLastCmdrPreset(const Account& account, const std::string& cmdr);
    // The deck of the account's current commander category and preset.
    static CurrentDeckInfo GetCurrentDeckInfo(const Account& account);
    // The ids of the deck tab's current deck skills whose showMarkForUnitId list (split at commas and line
    // feeds, parts trimmed) names the card, once per naming, in deck order; none without a deck tab, a
    // deck or its skill list, or when no skill names the card. The deck tab edits the account's current
    // deck, so that deck is read.
    static std::optional<std::vector<std::string>> skillIdForCardAffect(const std::string& cardId);
    // The same over a given deck.
    static std::optional<std::vector<std::string>> skillIdForCardAffect(const DeckData* deck,
                                                                        const std::string& cardId);
    // The number of CardLevelData keys that contain the rarity's name.
    static int32_t GetMaxLevel(CardRarity rarity);
    // The level clamped to 1 .. GetMaxLevel(rarity); by card id with the card's rarity (common for an
    // unknown card).
    static int32_t GetAdjustLevel(CardRarity rarity, int32_t level);
    static int32_t GetAdjustLevel(const std::string& cardId, int32_t level);
    // The unitSymbol of the card's unit, else "".
    static std::string GetUnitSymbolName(const std::string& cardId);
    // "System.Text.CardLevelCap_Info" with arenaName (the league level's "SeasonRank.<name>.Title", else
    // "<System.Text.Arena> <arena number>") and level (the LevelCapData row's cardLevelCap); "" for an
    // arena without a row.
    // The arena's row of the game data, or none.
    static std::shared_ptr<ArenaData> FindArena(ArenaType arena);
    static std::string GetArenaLevelCapString(ArenaType arenaType);
    // The lobby background's pairing (the reverse of the battle's): US and SU -> AP, GE and GO -> AN.
    static Alliance GetAlliance(Faction faction);
    // AN -> GE, AP -> US, else none.
    static Faction GetRepresentativeFaction(Alliance alliance);
    // A league level's name split at its first "0": ("officer01") -> ("officer", "1"); a name without
    // "0" is all name.
    static std::pair<std::string, std::string> SplitLeagueLevel(std::string_view leagueLevel);

    // Sends "LoadAccount": on success the returned account becomes current and onSuccess runs; errors
    // reach onError only. With blockUI the input is blocked (3 s before the wait label) until the reply.
    static void RefreshAccount(std::function<void()> onSuccess, std::function<void(int32_t)> onError,
                               bool blockUI);

    // Repairs the device-local commander choices after login (recorded as "ValidateCmdrLocalData").
    static void ValidateCmdrLocalData();
    // Refills the lend-lease slot (the eighth) of the current deck with the first card of the faction's
    // inventory, in its order, that has copies and is not in the deck (empty when there is none), and
    // gives back the card leased for the current commander and preset.
    static void ValidateLastCard(Account& account);

    // The lobby and its faction.

    // The lobby layer; none when there is none.
    static LobbyUI* CurrentLobbyUI();
    // The lobby's current faction; none without a lobby.
    static Faction LobbyFaction();
    // The lobby layer's own record of its current faction; none without a lobby layer or record.
    static AccountFaction* LobbyFactData();
    // The account's record of the lobby's current faction; none without an account or record.
    static AccountFaction* AccountLobbyFactionData();
    // The account's record of the device's current faction (CurrentFaction()); none without an account.
    static AccountFaction* CurrentFactionData();
    // The lobby layer's own faction record when it has one, else CurrentFactionData().
    static AccountFaction* LobbyOrCurrentFactionData();
    // The arena of CurrentFactionData(); arena_0 without a record.
    static ArenaType CurrentFactionArena();
    // The account's time zone offset; 0 without an account.
    static int32_t AccountTimeZone();
    // The object of the widget the binding context saw pressed last; none without one.
    static Host::SceneObject* PressedWidgetObject();
    // Plays the UI manager's first (else second) button sound; nothing without a UI manager.
    static void PlayButtonSound(bool first);
    // The text "System.Text.CardCount" with CardCount = count; the id when there is no text.
    static std::string CardCountText(int32_t count);

    // True while the client's session is expired.
    static bool SessionExpired();
    // The faction's enum name ("US", ...).
    static std::string FactionName(Faction faction);
    // The rarity's enum name.
    static std::string RarityName(CardRarity rarity);
    // The whole number the text (blanks at either end aside) spells; 0 when it is not one.
    static int32_t NumberOr0(std::string_view text);
    // The first object named `name` below root, depth first; none without one.
    static Host::SceneObject* FindDescendant(Host::SceneObject& root, std::string_view name);

    // Game data rows (each none without game data or a row).

    // The battle data sheet.
    static const BattleDatasheet* BattleSheet();
    // The card's row of the battle data sheet.
    static std::shared_ptr<CardData> FindCard(const std::string& cardId);
    // The rarity's CardMaxLevelData row.
    static std::shared_ptr<CardMaxLevelData> FindCardMaxLevel(CardRarity rarity);
    // The rarity's CardStartLevelData level; 1 without a row.
    static int32_t CardStartLevel(CardRarity rarity);
    // The rarity's CardRarityColorData colour; empty without a row.
    static std::string RarityColor(CardRarity rarity);
    // The grade's BoxGradeData row.
    static std::shared_ptr<BoxGradeData> FindBoxGrade(const std::string& grade);
    // The skin's SkinData row.
    static std::shared_ptr<SkinData> FindSkin(int32_t skinId);

    // Navigation.

    // Closes every normal layer above the lobby at once, opens the shop tab at itemType through the
    // lobby's "GoToShop" action and, for a non-empty errorSysMsg, shows that system message as a notice.
    static void ClosePopupAndGoToShop(const std::string& itemType, const std::string& errorSysMsg);
    // Closes every normal layer above the lobby at once, switches to the deck tab, refills the deck's
    // lend-lease slot and lets the deck tab commit its changes (recorded as "DeckUI.CommitDeckChanges"
    // until the deck tab exists).
    static void ClosePopupAndGoToDeck(LobbyTabPage* deckUI);
    // Starts the name change under datayard (the lobby's binding node when none) with callBack; when it
    // may not be cancelled, the name pop-up it opened loses its close button. Returns the flow.
    static std::shared_ptr<ChangeName> ShowChangeNamePopup(std::function<void(bool changed)> callBack,
                                                           bool canCancel,
                                                           Nimbra::NimbraDatayard* datayard = nullptr);

    // Text checks.

    // True when a part of msg split at space, tab and line feed, trimmed, is a forbidden word (case
    // ignored); false for an empty text.
    static bool HaveBanWord(const std::string& msg);
    // Forgets the forbidden-word set (a new run, for tests).
    static void ResetBanWords();
    // True when msg holds two spaces in a row.
    static bool CheckContinuousWhiteSpace(const std::string& msg);

    // The device.

    // One vibration (a match is made).
    static void VibrateDevice();
    // The screen never dims while neverSleep is true (the lobby sets it during battles); otherwise the
    // system's sleep setting applies.
    static void SetScreenSleepMode(bool neverSleep);
    // A native dialog "Authority.ExternalMemory.Title" / "Authority.ExternalMemory.Content" with the one
    // button "Authority.Button.Agree"; the routine ends in the first frame after a button was pressed.
    static Host::Routine ShowExternalStoragePermissionRationale();

    // The screen.

    // Top when the safe area starts above y = 0, Bottom when it ends below the screen height (both in the
    // safe-area rectangle's own coordinates, as the device gives them).
    static ENotchType IsDiffrentFromSafeArea();
    // By the notch type: the widget tagged "iosX_Top" below comp 70 lower at its top anchor, the one
    // tagged "iosX_Bottom" 50 higher at its bottom anchor; missing widgets are skipped.
    static void BasicAdjustResolutionAnchor(const Host::Component& comp);
    // Restarts every tween of kind T on the object and below it (active objects) from its beginning,
    // playing forward; the longest duration in seconds (0 without one).
    template <class T> static float PlayTween(const Host::SceneObject& object)
    {
        float longest = 0;
        for (T* tween : object.GetComponentsInChildren<T>()) {
            tween->SetTweenFactor(0);
            tween->PlayForward();
            longest = std::max(longest, tween->Duration());
        }
        return longest;
    }
};

}  // namespace Torka
