#pragma once

#include "Room/Hub.h"
