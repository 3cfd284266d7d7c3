// Forwards to the badge counters' own header for the files that still include this one.
#pragma once

#include "Scripts/UI/UIHighlight.h"
