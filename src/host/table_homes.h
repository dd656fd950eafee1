#pragma once
// Where a stored table of the suite lives for a context: the one answer to "which file is
// table X here". The home's root comes from goTC, the folder and file name from the table.
#include <filesystem>
#include <string>

#include "host/technical_context.h"
#include "tables/field.h"

namespace dilna {

// The suite path of a stored table: its root folder of goTC (a backslash added when the
// folder lacks one), the home's folder and the table's name with ".dbf". Raises
// error_number::general for a table without a home or a context without that folder.
std::string suite_table_path(const TechnicalContext& tc, const TableDef& table);

// The real path of a stored table, for opening or creating it.
std::filesystem::path table_path(const TechnicalContext& tc, const TableDef& table);

}  // namespace dilna
