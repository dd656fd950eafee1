#pragma once
// Where an installation of the stand-in host keeps its folders and tables.
#include <filesystem>

#include "tables/field.h"

namespace dilna::devhost {

struct InstallationLayout {
  std::filesystem::path root;

  std::filesystem::path program_folder() const { return root / "MekoraW"; }
  std::filesystem::path distributor_folder() const { return root / "400"; }
  std::filesystem::path system_folder() const { return root / "system"; }
  std::filesystem::path data_root() const { return root / "data"; }
  std::filesystem::path company_folder() const { return root / "data" / "tc01"; }
  std::filesystem::path accounting_folder() const { return company_folder() / "nuvelw" / "nuvel"; }
  std::filesystem::path error_log() const { return root / "chyby.log"; }

  // The host's own tables (series, texts, customers, the company) in the system folder. The
  // module's tables are found through their homes (host/table_homes.h).
  std::filesystem::path host_table(const TableDef& table) const { return system_folder() / table.name; }
  std::filesystem::path accounting_table(const TableDef& table) const { return accounting_folder() / table.name; }
};

}  // namespace dilna::devhost
