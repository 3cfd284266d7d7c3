#include "Server/Relay.h"
// #include "Room/Hub.h"
#include "System/Socket.h"
