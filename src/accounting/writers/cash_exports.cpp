// The exports of a stored cash document: its document XML and its vehicle-history XML, each by
// its switch, with the header current as the exports read it.
#include "accounting/exports/xml/cash_xml.h"
#include "accounting/exports/xml/export_failures.h"
#include "accounting/writers/cash_write.h"
#include "host/context.h"
#include "schema/cash.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

void run_cash_exports(CashWrite& write, StoredDocumentExports& run) {
  CashInputs& in = write.in();
  if (!in._xml_gener && !in._xml_gener_history) return;
  Context& context = write.context;
  ExportInputs& exports = write.writer.exports;
  run.run([&] {
    Table& headers = write.table(fi_plat::table.name);
    headers.set_order(fi_plat::ID_DOKLAD.name);
    headers.seek(write.result().noveID);  // the exports read the document's header as current
  });
  if (in._xml_gener) run.run([&] { export_xml(context, write.cash, exports); });
  if (in._xml_gener_history) run.run([&] { export_xml_history(context, write.cash, exports); });
}

}  // namespace dilna
