// Binding a server's HTTP listener to the loopback address.
#pragma once

namespace httplib {
class Server;
}

namespace TorkaServer {

// Binds to 127.0.0.1:port (0: a free port) and returns the port; std::runtime_error naming the port and
// the reason when it cannot be bound.
int BindLoopback(httplib::Server& http, int port);

}  // namespace TorkaServer
