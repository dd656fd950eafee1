#include "accounting/writers/cash_fiscal.h"

#include "accounting/fiscal/fiscal_context.h"
#include "accounting/fiscal/fiscal_document.h"
#include "accounting/fiscal/front_end.h"
#include "accounting/writers/cash_write.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/ledger.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// A result table made anew for each document, so that a driver never reads an earlier
// document's header or rows.
Table& fresh_cursor(DataSession& session, std::string_view alias, const TableDef& layout) {
  if (session.find(alias) != nullptr) session.close(alias);
  return session.create_cursor(alias, layout);
}

bool has_fiscal_settings(const Context& context) {
  const io::PathRoots roots{context.goTC.drives_folder.string(), context.goTC.program_folder.string()};
  return io::exists(io::real_path("..\\Fiskal.ini", roots));
}

// The stored header and rows as the drivers read them: the QFI_PLAT and QFI_POLO cursors,
// and fi_plat positioned on the document so that a receipt id lands in its row.
FiscalDocument stored_document(CashWrite& write, Int document_id) {
  DataSession& session = *write.context.data;
  Table& headers = write.table(fi_plat::table.name);
  Table& rows = write.table(fi_polo::table.name);
  FiscalDocument document;
  headers.set_order(fi_plat::ID_DOKLAD.name);
  if (!headers.seek(document_id)) return document;
  Table& header_cursor = fresh_cursor(session, qfi_plat::table.name, qfi_plat::table);
  Table& row_cursor = fresh_cursor(session, qfi_polo::table.name, qfi_polo::table);
  header_cursor.append(headers.current());
  header_cursor.go_bottom();
  for (const Row& row : rows.find(fi_polo::ID_FAK, document_id).all())
    if (text::trim(row[fi_polo::subsystem]) == ledger_subsystem::cash) document.rows.push_back(row_cursor.append(row));
  document.header = header_cursor.current();
  document.fi_plat = &headers;
  document.fi_polo = &rows;
  document.ci_polo = session.find(ci_polo::table.name);
  return document;
}

}  // namespace

void hand_to_fiscal_device(CashWrite& write) {
  if (!write.in()._fiskal || !has_fiscal_settings(write.context)) return;
  FiscalDocument document = stored_document(write, write.result().noveID);
  if (document.fi_plat == nullptr) return;
  FiscalDevices silent;
  FiscalDevices* host_devices = write.context.modules.fiscal_devices;
  zapisfiskal(write.context, document, host_devices != nullptr ? *host_devices : silent, "W");
  // The receipt id is the only change; a failed save leaves the document as committed.
  if (document.fi_plat->changed() && !document.fi_plat->commit(CommitMode::force)) document.fi_plat->revert();
}

}  // namespace dilna
