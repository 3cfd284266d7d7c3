#include "System/Socket.h"
#include "System/Init.h"
