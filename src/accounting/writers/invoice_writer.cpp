// `zapispohledavku` of the invoice: the stages of one write, in order.
#include "accounting/writers/invoice_write.h"

#include "accounting/foundation/environment.h"
#include "base/text.h"
#include "host/context.h"
#include "host/table_homes.h"
#include "schema/invoices.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna {

// Runs after the header checks and before the line checks, so a call refused earlier, or a storno
// handed to cancel_invoice, does not get this far. What is emplaced here lives in write, so it
// outlasts this function.
void take_write_gate(InvoiceWrite& write) {
  WriteGate& gate = Installation::containing(table_path(write.context.goTC, fi_hlav::table))->gate();
  write.gate.emplace(gate);
  write.reads.keep_under(gate);
}

namespace {

// Publishes the header that the write reached, on every exit, as the object's properties.
struct PublishedHeader {
  InvoiceWrite& write;
  ~PublishedHeader() {
    // With neither an id nor a number reached, the properties keep what they held before the call.
    if (write.header_id == 0 && write.number.empty()) return;
    write.extra.pra_cis_fa = text::trim(write.number);
    write.extra.pra_id_fa = write.header_id;
  }
};

}  // namespace

bool zapispohledavku(Context& context, InvoiceState& invoice, InvoiceWriterInputs& extra, WriteArguments args) {
  NastavSety guard(SessionEnvironment{*context.data, invoice.common.switches});
  InvoiceWrite write{.context = context, .invoice = invoice, .extra = extra, .args = std::move(args)};
  // Declared after write, so it is destroyed first and still reads a live object. Once renumbering
  // has succeeded, it publishes the final number, not the temporary one.
  PublishedHeader published{write};
  if (!open_and_default(write)) return false;
  if (!check_call(write)) return false;
  if (write.args.storno) return cancel_invoice(write);
  if (!check_header(write)) return false;
  take_write_gate(write);
  if (!check_lines(write)) return false;
  if (!check_stated_totals(write)) return false;
  if (!write_header(write)) return false;
  if (!write_rows(write)) return false;
  close_rows(write);
  return post_number_and_commit(write);
}

}  // namespace dilna
