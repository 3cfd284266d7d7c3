// The client's link signed in at a game server of the test's own: the session the server opened with
// `key`, its cipher and UDP address as a login reply carries them, and the server as the request host.
#pragma once

#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/Share/UdpAddr.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Server/GameServer.h"

#include <cstdint>
#include <vector>

namespace Torka::Test {

inline void SignInAt(TorkaServer::GameServer& server,
                     const std::vector<uint8_t>& key = std::vector<uint8_t>(16, 5))
{
    Torka::S_Login login;
    login.SessionId = server.OpenSession(key);
    login.CipherKey = OstrelLib::LUtil::ToBase64(key);
    login.UdpAddr = Torka::UdpAddr::Compose("127.0.0.1", server.Port());
    Torka::GetServerComm()->SetLoginData(login);
    Torka::GetServerComm()->OverrideServerHost(server.HostAddr());
}

}  // namespace Torka::Test
