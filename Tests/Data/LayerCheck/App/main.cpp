#include "Room/Hub.h"
#include "Server/Relay.h"
#include "System/Init.h"
