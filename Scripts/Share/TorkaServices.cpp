/*
 * Keeps the exception reporter and the string table in two function-local statics, so each is
 * constructed on first use, even when that happens during another file's static initialisation.
 */
#include "Scripts/Share/TorkaServices.h"

#include <cstdio>
#include <utility>

namespace Torka {

namespace {

ExceptionReporter& ReporterSlot()
{
    static ExceptionReporter reporter;
    return reporter;
}

std::shared_ptr<const OstrelLib::LStringTable>& StringTableSlot()
{
    static std::shared_ptr<const OstrelLib::LStringTable> table;
    return table;
}

}  // namespace

void SendException(std::string_view prefix, const std::exception& e)
{
    try {
        // The copy is made inside the try, so a failed allocation is swallowed like a throwing
        // reporter.
        const std::string text(prefix);
        if (const auto& reporter = ReporterSlot()) {
            reporter(text, e);
            return;
        }
        std::fprintf(stderr, "%s%s\n", text.c_str(), e.what());
    } catch (...) {
        // Reporting must never end the loop that caught the exception.
    }
}

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter)
{
    // Returning the old reporter lets a caller put it back afterwards.
    return std::exchange(ReporterSlot(), std::move(reporter));
}

std::string GetString(std::string_view stringId)
{
    const auto& table = StringTableSlot();
    // A null table answers with the empty text before any lookup.
    return table ? table->GetString(stringId) : std::string();
}

void SetStringTable(std::shared_ptr<const OstrelLib::LStringTable> table)
{
    StringTableSlot() = std::move(table);
}

std::shared_ptr<const OstrelLib::LStringTable> GetStringTable()
{
    return StringTableSlot();
}

}  // namespace Torka
