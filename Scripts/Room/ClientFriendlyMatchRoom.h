// The friendly match room (static room 3): two friends meet in a room of a five-digit enter key. The
// room is opened over HTTP ("EnterFriendlyMatch"), kept alive with a C_Ping every 2 s (with the in-room
// flag while no battle runs), takes the server's pushes about the opponent and the battle start, and
// hands the battle to the hub. The friendly match pop-up is IFriendlyMatchPopup. Main thread only.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Routine.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/SocialRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Torka {

class ClientRoom;

// The friendly match pop-up (layer "Friendly_Popup"), as far as the room calls it.
class IFriendlyMatchPopup
{
public:
    virtual ~IFriendlyMatchPopup() = default;
    // Opens the layer and initialises it: host or guest, and the faction.
    virtual void Open(bool createNew, Faction faction) = 0;
    virtual bool IsOpen() const = 0;
    // Shows the key; the real pop-up then calls the room's OnEntered.
    virtual void Enter(int32_t enterKey) = 0;
    virtual void SetEnemyInfo(const std::string& name, const std::string& corpsName, int32_t level,
                              bool ready, int32_t faction, bool pass, bool sameLevel,
                              const std::string& battleStyle) = 0;
    virtual void SetSameLevelUI(bool sameLevel) = 0;
    virtual void SetEnemyReady(bool ready) = 0;
    virtual void ChangeEnemyFaction(int32_t faction, const std::string& corpsName, int32_t level) = 0;
    virtual void ClearEnemyInfo() = 0;
    virtual void ClearReady() = 0;
    virtual void FadeOut(float seconds) = 0;
    virtual void FadeIn() = 0;
    virtual void CloseAll() = 0;
};

class ClientFriendlyMatchRoom : public IClientRoom
{
public:
    enum class State : int32_t
    {
        Entered = 0,
        BattleStarted = 1,
        Leaved = 2
    };
    static constexpr float PingSeconds = 2;
    // Data-sheet refreshes one TryEnter makes before it gives up with the generic error.
    static constexpr int32_t MaxDatasheetRefreshes = 2;

    // The pop-up (none: it is never open).
    static void SetPopup(std::shared_ptr<IFriendlyMatchPopup> popup);

    ClientFriendlyMatchRoom(RoomSocket socket, ClientRoom& hub) : mSocket(std::move(socket)), mHub(&hub)
    {
        Init();
    }

    int32_t RoomId() const override { return StaticRoomId::FriendlyMatch; }
    void OnPacketReceived(OstrelLib::LBufferStream& stream) override;
    void Update() override {}
    // Null once the hub's socket is gone.
    ClientSocket* Socket() const { return mSocket.lock().get(); }

    // Enters or creates a room ("EnterFriendlyMatch"); onSuccess after the pop-up took the key.
    void TryEnter(C_EnterFriendlyMatch pkt, std::function<void()> onSuccess);
    void OnEntered(int32_t enterKey);
    void OnQuit();
    void Rematch();
    void StopPing();
    void ResumePing();
    void Init();

    State GetState() const { return mState; }
    bool IsAllReady() const { return IsReady && IsEnemyReady; }
    // The chosen category, else the account's current one; the chosen preset, else the current one.
    std::string CmdrCategory() const;
    int32_t PresetIndex() const;

    bool IsHost = false;
    bool IsReady = false;
    bool IsEnemyReady = false;
    int32_t EnterKey = 0;
    std::string mCmdrCategory;
    int32_t mPresetIndex = -1;

private:
    void TryEnter(C_EnterFriendlyMatch pkt, std::function<void()> onSuccess, int32_t refreshes);
    void OnEnterError(int32_t code, C_EnterFriendlyMatch pkt, std::function<void()> onSuccess,
                      int32_t refreshes);
    Host::Routine PingLoop();
    void SendPing();
    void SendBattleStarted();
    void OnBattleStart(OstrelLib::LBufferStream& stream);
    void OnInvalidRoom(OstrelLib::LBufferStream& stream);
    void OnBattleError(OstrelLib::LBufferStream& stream);
    template <class F> void Send(FriendlyMatchCmd cmd, F&& body);

    RoomSocket mSocket;
    ClientRoom* mHub;
    OstrelLib::Engine::LRoutine SendPingRoutine;
    State mState = State::Leaved;
};

}  // namespace Torka
