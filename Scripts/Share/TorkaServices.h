// Stand-ins for the process services that the battle reaches through the service locator until it
// exists: the crash-report hook and the localised texts. Both are process-wide and set at start-up (and
// by tests); without one installed they answer as an offline device without texts would.
#pragma once

#include "Externals/OstrelLib/LStringTable.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Torka {

// Receives a caught exception with the prefix to put before its message.
using ExceptionReporter = std::function<void(const std::string& prefix, const std::exception& e)>;

// Reports a caught exception to the crash-report service; the crash log line is the prefix followed by
// the exception's message. Never throws: a failing reporter is ignored. Without a reporter the line goes
// to the standard error stream.
void SendException(std::string_view prefix, const std::exception& e);
// Installs the reporter (none restores the default); returns the previous one.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

// The localised text of a string id in the active language; empty when no table is installed or the id
// is missing.
std::string GetString(std::string_view stringId);
void SetStringTable(std::shared_ptr<const OstrelLib::LStringTable> table);
// The installed table of the active language, or none.
std::shared_ptr<const OstrelLib::LStringTable> GetStringTable();

}  // namespace Torka
