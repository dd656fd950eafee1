// The exports of a stored cash document: its document XML and its vehicle-history XML, each by
// its switch, with the header current as the exports read it.
#include "accounting/exports/xml/cash_xml.h"
#include "accounting/writers/cash_write.h"
#include "host/context.h"
#include "schema/cash.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

// One export. It may leave its code and text, but the stored document's id, number and row
// stay what the host must read, whatever the export set.
template <class Export>
void run_export(CashWrite& write, Export&& run) {
  DocumentResult& result = write.result();
  const Int row = result.radekchyby, id = result.noveID;
  const DocumentNumber number = result.noveCislo;
  const auto restore = [&] { result.radekchyby = row, result.noveID = id, result.noveCislo = number; };
  try {
    run();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace

std::exception_ptr run_cash_exports(CashWrite& write) {
  CashInputs& in = write.in();
  if (!in._xml_gener && !in._xml_gener_history) return nullptr;
  Context& context = write.context;
  ExportInputs& exports = write.writer.exports;
  try {
    Table& headers = write.table("fi_plat");
    headers.set_order(fi_plat::ID_DOKLAD.name);
    headers.seek(write.result().noveID);  // the exports read the document's header as current
    if (in._xml_gener) run_export(write, [&] { export_xml(context, write.cash, exports); });
    if (in._xml_gener_history)
      run_export(write,
                 [&] { export_xml_history(context, write.cash, exports, std::nullopt, HistoryCall::from_writer); });
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace dilna
