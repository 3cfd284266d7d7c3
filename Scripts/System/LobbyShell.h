// The lobby shell as the clients and rooms below the screens see it: the common dialogs and utilities
// (notices, the input block, the confirm dialog, the commander repair) and the title and maintenance
// services of screens still to come. The screens' side installs the real dialogs at start-up
// (LobbyShell::SetDialogs); without them (the server's programs, the clients' own tests) a recording
// stand-in answers. CorpsCache keeps the short record of every corps the client has heard of. Whatever a
// person would have seen is recorded, in order, as one line of LobbyShell::Calls(), and the notices shown are
// raised as an event.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib::Engine {
class LUILayerBase;
}

namespace Torka {

struct CorpsBasicInfo;
struct CorpsCoreInfo;

// The common dialogs and utilities every screen and request uses.
class ILobbyDialogs
{
public:
    using YesNoCallback = std::function<void(bool yes)>;
    virtual ~ILobbyDialogs() = default;

    // A notice at depth 1000; `failSound` plays the "fail" sound.
    virtual void ShowNotify(const std::string& message, bool failSound) = 0;
    // The generic error notice "System.Message.GenericError" with the "fail" sound.
    virtual void ShowGenericError() = 0;
    // Queues the inline notice of the remaining seconds to maintenance.
    virtual void NotifyServerDown(int32_t remainSeconds) = 0;
    // Repairs the device-local commander choices after login.
    virtual void ValidateCmdrLocalData() = 0;
    // The global input block: the wait label shows after the delay; not counted (one unblock lifts it).
    virtual void BlockUI(float showMsgDelay) = 0;
    virtual void UnblockUI() = 0;
    virtual bool IsUIBlocked() const = 0;
    // The confirm dialog on the normal stack; an empty `noText` shows one button. Cancel answers no.
    virtual void ShowYesNo(const std::string& title, const std::string& message, const std::string& yesText,
                           const std::string& noText, YesNoCallback callback) = 0;
    // Presses a button of the open confirm dialog (what a tap does); false when none is open.
    virtual bool PressYesNo(bool yes) = 0;
};

// The title and the maintenance screen (the screens' side installs the real ones).
class ILobbyScreens
{
public:
    virtual ~ILobbyScreens() = default;
    // Re-enters the title screen (the session logs in again).
    virtual void ShowIntro() = 0;
    // Closes the title screen at once.
    virtual void ClearIntro() = 0;
    // The maintenance screen, at depth 600, with the server's text.
    virtual void ShowServerDown(const std::string& info) = 0;
};

// The basic record of every corps the client has heard of, by corps id, so that a name and a badge show
// without a request. Process-wide, main thread only; records are replaced whole and never removed (not on
// a change of account either).
class CorpsCache
{
public:
    CorpsCache() = delete;
    // Stores each record under its Id, replacing what was there.
    static void Update(const std::vector<CorpsBasicInfo>& basicInfo);
    // The basic record of a core record, with the average score the cache holds for it (0 when unknown).
    static void Update(const CorpsCoreInfo& coreInfo);
    // Null for an empty id; the cached record; else a fresh placeholder that is not stored: the id, name
    // "Unknown", badge 0, one member, no leader, score 0.
    static std::shared_ptr<const CorpsBasicInfo> Get(const std::string& corpsId);
    // The cached record only; null for an id the cache does not hold.
    static std::shared_ptr<const CorpsBasicInfo> Find(const std::string& corpsId);
    // Sets the average score of a cached record; an unknown id is ignored.
    static void UpdateScore(const std::string& corpsId, int32_t corpsScore);
};

class LobbyShell
{
public:
    LobbyShell() = delete;
    static void Record(std::string line);
    // ILobbyUI::TemporarilyOverrideLobbyBgMap on the lobby, recorded when there is none.
    static void OverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName);
    static const std::vector<std::string>& Calls();
    static OstrelLib::CallLog& Log();
    // Forgets the calls, the handlers of the events, the text source and the stand-ins' state; installed
    // dialogs and screens stay.
    static void Reset();

    // The installed dialogs, else the recording stand-in.
    static ILobbyDialogs& Dialogs();
    static void SetDialogs(std::shared_ptr<ILobbyDialogs> dialogs);
    static ILobbyScreens& Screens();
    static void SetScreens(std::shared_ptr<ILobbyScreens> screens);
    // The recording stand-in of the screens, for real screens that take over only some of them.
    static ILobbyScreens& StandInScreens();

    // The recorded lines of a notice, the generic error, a confirm dialog and the maintenance notice:
    // one form for the stand-in and the real dialogs.
    static void RecordNotify(const std::string& message, bool failSound);
    static void RecordGenericError();
    static void RecordYesNo(const std::string& title, const std::string& message, const std::string& yesText,
                            const std::string& noText);
    // Raised with the message and the fail sound of every notice shown, after it is recorded.
    static OstrelLib::LEvent<const std::string&, bool>& OnNotify();

    // The string table's text of `key`, or `fallback` when the table has none (no table is loaded yet
    // unless a text source is set).
    static std::string Text(std::string_view key, std::string_view fallback);
    using TextSource = std::function<std::string(std::string_view key)>;
    static void SetTextSource(TextSource source);
};

// The lobby as the clients see it (slot Torka::Lobby()): its heartbeat event (beat number, once a second
// while logged in), its current faction and the battle tab's "ServerDownNotified" item.
class ILobbyUI
{
public:
    virtual ~ILobbyUI() = default;
    virtual OstrelLib::LEvent<int32_t>& OnHeartBeat() = 0;
    // The faction of the selected commander category; none until the lobby's account update sets it.
    virtual Faction CurrentFaction() const = 0;
    // After an account reset and at the session's log-out: no faction until the next login.
    virtual void OnResetAccount() = 0;
    virtual bool ServerDownNotified() const = 0;
    virtual void SetServerDownNotified(bool notified) = 0;
    // The corps home tab's heartbeat at once (the application resumed); nothing for a lobby without one.
    virtual void BeatCorpsInfo() {}
    // Recounts the lobby's badges; nothing for a lobby without them.
    virtual void RefreshHighlights() {}
    // The lobby's own layer on the normal stack (closing the layers above it stops there); none when the
    // lobby has no layer.
    virtual const OstrelLib::Engine::LUILayerBase* Layer() const { return nullptr; }
    // The battle tab's background shows that map with that title until the next account update (a
    // watched or friendly battle about to start); recorded by a lobby without a battle tab.
    virtual void TemporarilyOverrideLobbyBgMap(int32_t mapIndex, const std::string& arenaName)
    {
        LobbyShell::Record("BattleUI.TemporarilyOverrideLobbyBgMap: " + std::to_string(mapIndex) + " " +
                           arenaName);
    }
};

}  // namespace Torka
