#pragma once

#include "HubDetail.h"
#include "System/Socket.h"
#include "Tests/Helper.h"
