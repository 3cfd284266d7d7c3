// The analysis room under room id 5: a diagnostic channel to the primary server. Nothing comes back on
// it (a datagram for room 5 is ignored), and nothing in the client calls AnalysisDebug.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Room/IClientRoom.h"
#include "Scripts/System/ClientSocket.h"

#include <fmt/format.h>

#include <string>

namespace Torka {

#define TORKA_ANALYSIS_CMD_LIST(X) X(None, 0) X(C_Debug, 1)
OSTREL_ENUM(AnalysisCmd, int8_t, TORKA_ANALYSIS_CMD_LIST)

class ClientAnalysisRoom : public IClientRoom
{
public:
    static constexpr int32_t MaxDebugText = 256;  // UTF-16 code units

    explicit ClientAnalysisRoom(RoomSocket socket) : mSocket(std::move(socket)) {}
    int32_t RoomId() const override { return mRoomId; }
    void OnPacketReceived(OstrelLib::LBufferStream& /*stream*/) override {}
    void Update() override {}

    // The socket's send stream aimed at the primary server with u16 5 and the command (i8) written;
    // null once the hub's socket is gone.
    ClientSocket::AutoSendStream* GetWriter(AnalysisCmd cmd);
    // Sends u16 5, i8 C_Debug, the account id (10 ASCII bytes), the text cut to its first 256
    // characters. Every failure is ignored.
    void AnalysisDebug(const std::string& text);
    template <class A, class... R>
    void AnalysisDebug(fmt::format_string<A, R...> format, A&& arg, R&&... rest)
    {
        std::string text;
        try {
            text = fmt::format(format, std::forward<A>(arg), std::forward<R>(rest)...);
        } catch (const std::exception&) {
            return;
        }
        AnalysisDebug(text);
    }

private:
    int32_t mRoomId = StaticRoomId::Analysis;
    RoomSocket mSocket;
};

}  // namespace Torka
