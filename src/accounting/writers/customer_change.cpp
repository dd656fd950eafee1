// The customer of a stored invoice replaced from the host's customer card: identity, main,
// registration and postal address, in one transaction of its own.
#include "accounting/writers/customer_change.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/environment.h"
#include "accounting/foundation/table_session.h"
#include "accounting/writers/card_address.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

inline constexpr Int not_found = 2;
inline constexpr Int not_stored = 99;

bool refuse_change(Context& context, InvoiceState& invoice, Int code, const Text& text, Text& errmsg) {
  errmsg = text;
  return refuse_write(context, invoice, code, text);
}

// Stores the header in a transaction of its own, or inside the caller's.
bool store_header(Context& context, Table& headers) {
  Connections& connections = context.data->connections();
  const bool own = connections.level() == 0;
  try {
    if (own) connections.begin();
    if (!headers.commit(CommitMode::force)) {
      if (own) connections.rollback();
      return false;
    }
    if (own) connections.end();
    return true;
  } catch (const Error&) {  // a full disk or a failed COMMIT
    if (own && connections.level() > 0) connections.rollback();
    return false;
  }
}

}  // namespace

bool zmenazakaznika(Context& context, InvoiceState& invoice, std::optional<Int> id_doklad,
                    std::optional<Int> id_new_organ, Text& errmsg, std::optional<Int> kontrolaVazeb) {
  NastavSety guard(SessionEnvironment{*context.data, invoice.common.switches});
  if (!start_write(context, invoice, kontrolaVazeb.value_or(0) == 1)) return false;
  const Int id = id_doklad.value_or(0);
  Table& headers = context.data->table("fi_hlav");
  std::optional<Row> header;
  for (const Row& row : headers.find(fi_hlav::XID_FAK, id))
    if (text::trim(row[fi_hlav::subsystem]) == "VYF") {
      header = row;
      break;
    }
  if (!header)
    return refuse_change(context, invoice, not_found, "Pohledávka ID: " + std::to_string(id) + " nenalezena.", errmsg);
  const Int customer_id = id_new_organ.value_or(0);
  CustomerCard card;
  if (CustomerCards* cards = context.goTC.customers) card = cards->Zakaznik_Karta(customer_id, 2, 1, context.data);
  if (card.z_id <= 1)
    return refuse_change(context, invoice, not_found, "Zákazník s ID: " + std::to_string(customer_id) + " nenalezen.",
                         errmsg);
  headers.set(*header, fi_hlav::id_organ, card.z_id);
  // The customer's legal form comes with the customer, so a natural person is printed as one.
  write_customer(headers, *header, card, invoice.in._k_id.value_or(0));
  write_other_addresses(headers, *header, card);
  if (!store_header(context, headers)) {
    headers.revert();
    return refuse_change(context, invoice, not_stored, "Změnu zákazníka se nepodařilo uložit.", errmsg);
  }
  DocumentResult& result = invoice.common.result;
  result.radekchyby = 0;
  result.noveID = id;
  result.noveCislo = text::trim((*header)[fi_hlav::cis_fak]);
  return konec_lokal(context, invoice, true);
}

}  // namespace dilna
