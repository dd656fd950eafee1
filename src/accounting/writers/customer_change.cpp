// The customer of a stored invoice replaced from the host's customer card: identity, main,
// registration and postal address, in one transaction of its own.
#include "accounting/writers/customer_change.h"
#include "accounting/foundation/document_objects.h"
#include "accounting/foundation/environment.h"
#include "accounting/foundation/table_session.h"
#include "accounting/writers/card_address.h"
#include "base/text.h"
#include "host/context.h"
#include "host/user_interface.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// Two overloads of zmenazakaznika replace the customer on a stored document, one on an invoice
// header and one on a cash document. Both start the write, find the row by id and subsystem, fetch
// the customer card from the host, copy it into the row, fill the result and finish through
// konec_lokal. They differ in storing: the invoice commits its header through store_header before
// it reports success, while the cash overload leaves its changes to konec_lokal. No field is set
// until both row and card are found, so a not-found refusal has no half-made change behind it.
inline constexpr Int not_found = 2;
inline constexpr Int not_stored = 99;

// Gives the caller's errmsg the same text as the recorded refusal and returns what refuse_write
// returns, so callers can return it directly.
bool refuse_change(Context& context, InvoiceState& invoice, Int code, const Text& text, Text& errmsg) {
  errmsg = text;
  return refuse_write(context, invoice, code, text);
}

// Stores the header in a transaction of its own, or inside the caller's.
bool store_header(Context& context, Table& headers) {
  Connections& connections = context.data->connections();
  // Level 0 means that no transaction is open, so this function must begin one and also end it or
  // roll it back. At a higher level the caller's transaction stays open in either outcome, and
  // false is the only sign that the caller has to undo it.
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
    // The level is read again because begin may itself have thrown, or the failing call may
    // already have closed the transaction; a rollback then would have nothing to act on.
    if (own && connections.level() > 0) connections.rollback();
    return false;
  }
}

}  // namespace

bool zmenazakaznika(Context& context, InvoiceState& invoice, std::optional<Int> id_doklad,
                    std::optional<Int> id_new_organ, Text& errmsg, std::optional<Int> kontrolaVazeb) {
  // The guard needs a name to live until the function returns; an unnamed temporary would end with
  // this statement.
  NastavSety guard(SessionEnvironment{*context.data, invoice.common.switches});
  if (!start_write(context, invoice, kontrolaVazeb.value_or(0) == 1)) return false;
  const Int id = id_doklad.value_or(0);
  Table& headers = context.data->table(fi_hlav::table.name);
  std::optional<Row> header;
  // The id alone does not settle the match: a row of another subsystem is passed over, and the
  // first fitting one is taken.
  for (const Row& row : headers.find(fi_hlav::XID_FAK, id))
    if (text::trim(row[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices) {
      header = row;
      break;
    }
  if (!header)
    return refuse_change(context, invoice, not_found, "Pohledávka ID: " + std::to_string(id) + " nenalezena.", errmsg);
  const Int customer_id = id_new_organ.value_or(0);
  CustomerCard card;
  // Without a host provider the card keeps its default values and goes through the same id test as
  // a card that was not found.
  if (CustomerCards* cards = context.goTC.customers) card = cards->Zakaznik_Karta(customer_id, 2, 1, context.data);
  if (card.z_id <= 1)
    return refuse_change(context, invoice, not_found, "Zákazník s ID: " + std::to_string(customer_id) + " nenalezen.",
                         errmsg);
  headers.set(*header, fi_hlav::id_organ, card.z_id);
  // The customer's legal form comes with the customer, so a natural person is printed as one.
  write_customer(headers, *header, card, invoice.in._k_id.value_or(0));
  write_other_addresses(headers, *header, card);
  // The refusal drops the change and gives the host back its own pending headers.
  if (!store_header(context, headers))
    return refuse_change(context, invoice, not_stored, "Změnu zákazníka se nepodařilo uložit.", errmsg);
  // Reached only once the header is stored, so a failed commit cannot leave a success in the
  // result. The document keeps its identity: noveID and noveCislo return the id and number it
  // already had.
  DocumentResult& result = invoice.common.result;
  result.radekchyby = 0;
  result.noveID = id;
  result.noveCislo = text::trim((*header)[fi_hlav::cis_fak]);
  return konec_lokal(context, invoice, true);
}

namespace {

// Silent mode suppresses only the message box; the refusal is recorded either way, with the one
// code that fits both callers.
bool refuse_cash_change(Context& context, CashState& cash, const Text& text) {
  if (!cash.common.tichy_chod)
    context.ui.message_box({.text = text, .style = box_style::ok | box_style::stop_icon, .title = "změna zákazníka"});
  return refuse_write(context, cash, not_found, text);
}

void write_cash_customer(Table& documents, Row& document, CustomerCard& card, Int contact_id) {
  // The index has to be set before address() is called, because it selects the address that the
  // fields below are copied from.
  card.iAdresaIndex = address_index::main;
  const CardAddress& a = card.address();
  documents.set(document, fi_plat::id_organ, card.z_id);
  documents.set(document, fi_plat::ico, card.z_ico);
  documents.set(document, fi_plat::dic, card.z_dic);
  documents.set(document, fi_plat::naz_1, a.za_firma1);
  documents.set(document, fi_plat::naz_2, a.za_firma2);
  // The cash document names a nameless card's contact even without a surname, and keeps the
  // blank that an empty first title leaves in front.
  if (contact_id > 0) card.zk_id = contact_id;
  // The company name is already in naz_1 at this point. A person's name, when the rule yields one,
  // overwrites it; otherwise the company name stands, so this must follow the plain copy.
  if (auto name = person_name(card, a.za_firma1, 0, NameRule::internal_document))
    documents.set(document, fi_plat::naz_1, *name);
  documents.set(document, fi_plat::ulice1, a.za_ulice1);
  documents.set(document, fi_plat::ulice2, a.za_ulice2);
  documents.set(document, fi_plat::psc, a.za_psc);
  documents.set(document, fi_plat::misto, a.za_misto);
  documents.set(document, fi_plat::stat, a.za_stat);
  documents.set(document, fi_plat::fyz_osoba, static_cast<Int>(card.z_pf));
}

}  // namespace

bool zmenazakaznika(Context& context, CashState& cash, std::optional<Int> id_doklad, std::optional<Int> id_new_organ,
                    std::optional<Int> /*errmsg*/, std::optional<Int> kontrolaVazeb) {
  if (!start_write(context, cash, kontrolaVazeb.value_or(0) == 1)) return false;
  const Int id = id_doklad.value_or(0);
  Table& documents = context.data->table(fi_plat::table.name);
  std::optional<Row> document;
  // As with invoices, the subsystem must match too, and the search stops at the first row that
  // fits.
  for (const Row& row : documents.find(fi_plat::ID_DOKLAD, id))
    if (text::trim(row[fi_plat::subsystem]) == ledger_subsystem::cash) {
      document = row;
      break;
    }
  if (!document) return refuse_cash_change(context, cash, "Pokladní doklad ID: " + std::to_string(id) + " nenalezena.");
  const Int customer_id = id_new_organ.value_or(0);
  CustomerCard card;
  if (CustomerCards* cards = context.goTC.customers) card = cards->Zakaznik_Karta(customer_id, 2, 1, context.data);
  if (card.z_id <= 1)
    return refuse_cash_change(context, cash, "Zákazník s ID: " + std::to_string(customer_id) + " nenalezen.");
  // A missing contact becomes 0, which leaves the contact that the card came with.
  write_cash_customer(documents, *document, card, cash.in._k_id.value_or(0));
  DocumentResult& result = cash.common.result;
  result.radekchyby = 0;
  result.noveID = id;
  result.noveCislo = text::trim((*document)[fi_plat::cis_doklad]);
  // The new customer fields are not yet committed here, so the outcome to pass on is that of
  // konec_lokal.
  return konec_lokal(context, cash, true);
}

}  // namespace dilna
