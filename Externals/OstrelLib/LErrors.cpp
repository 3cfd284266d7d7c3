// The error types are header-only; this unit keeps the library target non-empty on its own.
#include "LErrors.h"
