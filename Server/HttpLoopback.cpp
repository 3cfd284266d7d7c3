/*
 * Turns one bind attempt into the port really bound or an exception that carries the system's
 * reason.
 */
#include "Server/HttpLoopback.h"

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace TorkaServer {

int BindLoopback(httplib::Server& http, int port)
{
    // Cleared first, so that a stale error is not reported as the reason.
    errno = 0;
    const int bound =
        port == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        const int error = errno;
        throw std::runtime_error("cannot listen on TCP 127.0.0.1:" + std::to_string(port) + ": " +
                                 (error != 0 ? std::strerror(error) : "the port cannot be bound"));
    }
    return bound;
}

}  // namespace TorkaServer
