// LExtenstion: generic operations whose first argument is the object they work on, split by family:
// arrays and lists (LExtensionList.h), dictionaries (LExtensionDictionary.h), visiting
// (LExtensionVisit.h), partition (LExtensionPartition.h), strings (LExtensionString.h), splitting
// texts (LExtensionSplit.h), numbers (LExtensionNumber.h) and the ordered searches
// (LExtensionSearch.h, included on its own). This header includes all but the searches.
#pragma once

#include "Externals/OstrelLib/LExtensionDictionary.h"
#include "Externals/OstrelLib/LExtensionList.h"
#include "Externals/OstrelLib/LExtensionNumber.h"
#include "Externals/OstrelLib/LExtensionPartition.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LExtensionString.h"
#include "Externals/OstrelLib/LExtensionVisit.h"
