// The cook's fault reports on one table file: "<file>: <row path>.<field>: <what>" as a DataFileError.
#pragma once

#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace Torka::DataCheck {

inline std::string Quoted(std::string_view text)
{
    return fmt::format("\"{}\"", text);
}

class Table
{
public:
    Table(const std::filesystem::path& folder, const char* name)
        : mFile(folder / (std::string(name) + ".json"))
    {
    }

    [[noreturn]] void Fail(const std::string& row, std::string_view field, const std::string& what) const
    {
        std::string where = row;
        if (!field.empty())
            where += field.front() == '[' ? std::string(field) : "." + std::string(field);
        throw DataFileError(mFile, where + ": " + what);
    }

    // An id of `table`; an empty id passes.
    template <class Row>
    void Id(const std::string& row, std::string_view field, const std::string& id,
            const DataTable<Row>& table, const char* name) const
    {
        if (!id.empty() && !table.contains(id))
            Fail(row, field, fmt::format("{} is not in {}", Quoted(id), name));
    }

    // Every id of a comma list (items trimmed, empty ones dropped).
    template <class Row>
    void IdList(const std::string& row, std::string_view field, const std::string& list,
                const DataTable<Row>& table, const char* name) const
    {
        for (const std::string& id : OstrelLib::LExtenstion::ParseCSV(list))
            if (!table.contains(id))
                Fail(row, field, fmt::format("{} of {} is not in {}", Quoted(id), Quoted(list), name));
    }

private:
    std::filesystem::path mFile;
};

}  // namespace Torka::DataCheck
