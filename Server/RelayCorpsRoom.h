// The corps notification room of the game server's relay (static room 2). It holds no socket: what it
// sends goes through the send function it is given, and it is only touched on the relay's thread.
//
// A client datagram reads u16 2, the corps id as a string, the account id in 10 bytes, the i8 command, the
// u16 room code and the command's body (C_Ping: i8 0; C_Leave: nothing; C_SessionCheck: i32 pass end). A
// datagram counts only when its account is a member of the named corps; a C_Ping of a member is answered
// with S_GetSecret: the member's code again when the ping came from the member's endpoint with that code,
// else a new code from the OS random source (never 0), bound to the ping's endpoint. Every other datagram
// (C_Leave, C_SessionCheck) counts only from that endpoint with that code. Anything else (a non-member, a
// stranger's endpoint, a wrong code, an unused command, a datagram cut short) is dropped and counted.
// A member present is one whose last counted datagram is at most NotiRoomExpireSec old.
//
// The pushes go to the members present of the corps (one who has left it since is taken out): u16 2, the
// corps id as a string, the i8 command and its body (S_ChatMessage: double send time, i8 kind, account id in
// 10 bytes, message as a byte array, double previous line's time; S_ChatTime and S_SupportTime: double;
// S_ReplayPlay: double line time, i32 views). A chat line too long for one datagram is pushed as S_ChatTime,
// from which clients fetch it.
//
// The account id carries no session, so whoever pings in a member's name from elsewhere takes that
// member's pushes until the member pings again (the pushes only carry what "GetCorpsChat" shows members).
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/RoomWire.h"

#include <asio.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

class RelayCorpsRoom
{
public:
    using udp = asio::ip::udp;
    using SendFn = std::function<void(std::vector<uint8_t> bytes, const udp::endpoint& to)>;
    using MemberCheck = std::function<bool(const std::string& corpsId, const std::string& accountId)>;
    using CodeSource = std::function<uint16_t()>;
    using Clock = std::function<int64_t()>;  // seconds

    // The largest datagram the room sends (the clients' receive size).
    static constexpr std::size_t kMaxPush = 512;

    // `code`: the room codes' source, the OS random source when none is given.
    RelayCorpsRoom(SendFn send, Clock now, CodeSource code = {});

    // Before the first datagram: who is a member of which corps. Without one nobody is.
    void SetMemberCheck(MemberCheck check) { mIsMember = std::move(check); }

    // One datagram of this room (the room id is the caller's to check).
    void Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer);

    // The pushes; the number of members they went to.
    int32_t PushChatMessage(const std::string& corpsId, const Torka::CorpsChatItem& line,
                            double previousTime);
    int32_t PushChatTime(const std::string& corpsId, double chatTime);
    int32_t PushSupportTime(const std::string& corpsId, double supportTime);
    int32_t PushReplayPlay(const std::string& corpsId, double chatTime, int32_t views);
    // Takes the account out of the corps' room (it has left the corps).
    void Remove(const std::string& corpsId, const std::string& accountId);

    // The members of the corps present now, by account id.
    std::vector<std::string> Present(const std::string& corpsId);
    // The code the member was handed, or none.
    std::optional<uint16_t> CodeOf(const std::string& corpsId, const std::string& accountId) const;
    // The last pass end a member's session check named.
    std::optional<int32_t> PassEndOf(const std::string& corpsId, const std::string& accountId) const;

    int64_t DroppedDatagrams() const { return mDropped.load(); }

private:
    struct Member
    {
        udp::endpoint Endpoint;
        uint16_t Code = 0;
        int64_t LastSeen = 0;
        int32_t PassEnd = 0;
    };

    uint16_t NewCode();
    void Expire(const std::string& corpsId);
    template <class F> int32_t Push(const std::string& corpsId, Torka::NotiCmd cmd, F&& body);
    void Send(const std::string& corpsId, Torka::NotiCmd cmd, const udp::endpoint& to,
              const std::function<void(OstrelLib::LBufferStream&)>& body);

    SendFn mSend;
    Clock mNow;
    CodeSource mCode;
    MemberCheck mIsMember;
    std::map<std::string, std::map<std::string, Member>> mRooms;  // corps id -> account id -> member
    std::atomic<int64_t> mDropped{0};
};

}  // namespace TorkaServer
