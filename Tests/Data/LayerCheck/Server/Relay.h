#pragma once

#include "Battle/Unit.h"
