#include "System/Init.h"

#include "Hub.inc"
