#pragma once

#include "Lib/Fix.h"
#include "Room/Hub.h"
