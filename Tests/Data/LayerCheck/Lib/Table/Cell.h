#pragma once

#include "Lib/Fix.h"
