// The lobby shell's services that the server client calls: notices, the maintenance screen, the confirm
// dialog, the title screen, the lobby with its once-a-second heartbeat, and the session's log-out. Their
// screens come with the lobby; until then each call is recorded, in order, as one line of
// LobbyShell::Calls() (what a person would have seen), and the lobby's heartbeat and the notices shown are
// real events.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Externals/OstrelLib/LEvent.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

struct CorpsBasicInfo;

class LobbyShell
{
public:
    LobbyShell() = delete;
    static void Record(std::string line);
    static const std::vector<std::string>& Calls();
    static OstrelLib::CallLog& Log();
    // Forgets the calls, the handlers of the events and every kept state.
    static void Reset();

    // The string table's text of `key`, or `fallback` when the table has none (no table is loaded yet
    // unless a text source is set).
    static std::string Text(std::string_view key, std::string_view fallback);
    using TextSource = std::function<std::string(std::string_view key)>;
    static void SetTextSource(TextSource source);
};

class LobbyUtil
{
public:
    // The screen edges whose safe area is inset (a bit set).
    enum class ENotchType : int32_t
    {
        None = 0,
        Top = 1,
        Bottom = 2,
        Both = 3,
    };

    // Plays the sound of the UISoundData row of id (with game data loaded and a non-empty id), else
    // clipPathHint; nothing when that is empty.
    static void PlayUISound(const std::string& id, const std::string& clipPathHint = {});
    // Plays a sound name through the sound groups; start-up installs it (nothing plays without it).
    static void SetUISoundPlayer(std::function<void(const std::string&)> player);
    // Top when the safe area starts above y = 0, Bottom when it ends below the screen height (both in the
    // safe-area rectangle's own coordinates, as the device gives them).
    static ENotchType IsDiffrentFromSafeArea();
    // A notice layer at depth 1000; `failSound` plays the "fail" sound. Recorded as
    // "ShowNotify: <message>" (+ " [fail]").
    static void ShowNotify(const std::string& message, bool failSound);
    // Raised with the message and the fail sound of every notice shown, after it is recorded.
    static OstrelLib::LEvent<const std::string&, bool>& OnNotify();
    // The generic error notice "System.Message.GenericError" with the "fail" sound.
    static void ShowGenericError();
    // Queues the inline notice of the remaining seconds to maintenance.
    static void NotifyServerDown(int32_t remainSeconds);
    // Repairs the kept commander choice (recorded as "ValidateCmdrLocalData").
    static void ValidateCmdrLocalData();
};

// Blocking of all UI input; the wait label shows after the delay. Not recorded among the calls: a count
// of blocks and the unblock state are kept.
class LobbyFunc
{
public:
    static void BlockUI(float delaySeconds);
    static void UnblockUI();
    static bool IsBlocked();
    static int32_t BlockCount();
};

// The corps cache of the social screens: basic information by corps id.
class CorpsCache
{
public:
    static void Update(const std::vector<CorpsBasicInfo>& infos);
    static const CorpsBasicInfo* Find(const std::string& corpsId);
    static void Reset();
};

class ServerDownUI
{
public:
    // The maintenance screen, a UI layer at depth 600, with the server's text.
    static void Init(const std::string& info);
};

class YesNoPopupUI
{
public:
    using Callback = std::function<void(bool yes)>;
    // The confirm dialog; an empty `noText` shows one button.
    static void Show(const std::string& title, const std::string& message, const std::string& yesText,
                     const std::string& noText, Callback callback);
    // Presses a button of the open dialog (what a tap does); false when none is open.
    static bool Press(bool yes);
};

class IntroUI
{
public:
    // Re-enters the title screen (marks the session logged out; it logs in again).
    static void Show();
    // Closes the title screen at once.
    static void Clear();
};

// The lobby (slot Torka::Lobby()): its heartbeat event (beat number, once a second while logged in), its
// current faction and the battle tab's "ServerDownNotified" item.
class LobbyUI
{
public:
    LobbyUI();
    ~LobbyUI();
    LobbyUI(const LobbyUI&) = delete;
    LobbyUI& operator=(const LobbyUI&) = delete;

    OstrelLib::LEvent<int32_t>& OnHeartBeat() { return mOnHeartBeat; }
    // Raises the next heartbeat (beat numbers count from 1).
    void HeartBeat();
    int32_t Beat() const { return mBeat; }

    // The faction of the selected commander category; none until the lobby's account update sets it.
    Faction CurrentFaction() const { return mCurrentFaction; }
    void SetCurrentFaction(Faction faction) { mCurrentFaction = faction; }
    // After an account reset and at the session's log-out: no faction until the next login.
    void OnResetAccount() { mCurrentFaction = Faction::none; }

    bool ServerDownNotified = false;

private:
    OstrelLib::LEvent<int32_t> mOnHeartBeat;
    int32_t mBeat = 0;
    Faction mCurrentFaction = Faction::none;
};

}  // namespace Torka
