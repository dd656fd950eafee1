#include "devhost/close_orders.h"

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <set>

#include "accounting/documents/interni_doklad.h"
#include "accounting/documents/pohledavka.h"
#include "accounting/documents/pokladna.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/result_codes.h"
#include "accounting/posting/posting_books.h"
#include "devhost/error_log.h"
#include "devhost/host_objects.h"
#include "devhost/host_session.h"
#include "devhost/leftovers.h"
#include "devhost/numbering.h"
#include "devhost/order_bill.h"
#include "devhost/sample_company.h"
#include "devhost/store_messages.h"
#include "host/context.h"
#include "host/table_homes.h"
#include "job_order/cuszakazka.h"
#include "schema/invoices.h"
#include "schema/job_orders.h"
#include "schema/ledger.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// A refusal of one order, printed with its code.
struct Refused {
  Int code;
  std::string text;
};

inline constexpr Int order_missing = 1;
inline constexpr Int order_locked = 2;
inline constexpr Int order_closed = 3;
inline constexpr Int no_billing_document = 4;

// How an order is billed: by an invoice, or by a cash receipt when it is paid in cash.
enum class Billing { invoice, cash, none };
Billing billing_of(const Row& order) {
  if (order[aozak::uct_objekt] == 2 || text::trim(order[aozak::atypz]) == "H") return Billing::cash;
  return order[aozak::uct_objekt] == 1 ? Billing::invoice : Billing::none;
}

// What the documents' headers take from the finished bill: its final bases and VAT per class
// and the amount to pay; and what the order keeps of it, so that its bill, run again once it is
// billed, rounds as it was billed: the rounding mode chosen and whether deposits were deducted.
struct BillSums {
  TotalsFamily final_values;
  Decimal to_pay;
  int rounding_mode = 0;
  bool deducts_deposits = false;
};

// The order's three closing documents. The bill's closing run fills the item arrays of all
// three at one row index; the order's billing decides which of them is written.
struct ClosingDocuments {
  explicit ClosingDocuments(Context& context)
      : invoice_object(create_object<pohledavka>(context, "pohledavka")),
        cash_object(create_object<pokladna>(context, "pokladna")),
        internal_object(create_object<interni_doklad>(context, "interni_doklad")) {}
  std::unique_ptr<pohledavka> invoice_object;
  std::unique_ptr<pokladna> cash_object;
  std::unique_ptr<interni_doklad> internal_object;
  pohledavka& invoice = *invoice_object;
  pokladna& cash = *cash_object;
  interni_doklad& internal = *internal_object;
};

// Runs the order's closing bill into the three documents and returns its sums.
BillSums close_bill(Context& context, const Row& order, ClosingDocuments& documents) {
  BillArguments arguments;
  arguments.tiAkce = bill_action::closing;
  arguments.toVyfa = &documents.invoice;
  arguments.toPOK = &documents.cash;
  arguments.toInt = &documents.internal;
  BillSums sums;
  run_bill(context, order, arguments, [&](const cuszakazka& job) {
    sums.final_values = job.s.order.totals.zaro;
    sums.to_pay = job.s.order.totals.koncova_cena;
    sums.rounding_mode = job.s.order.header.zak_zaokr;
    sums.deducts_deposits = job.s.order.work.iOdpocZal == 1;
  });
  return sums;
}

// The stated VAT breakdown of a document is the bill's, class by class, and its total the
// bill's amount to pay: the writer checks the document's rows against both.
template <class Inputs>
void state_bill_totals(Inputs& in, const BillSums& bill) {
  const TotalsFamily& t = bill.final_values;
  in._dph_zak_z = t.posleve_of(VatClass::basic);
  in._dph_zak_d = t.dan_of(VatClass::basic);
  in._dph_sni_z = t.posleve_of(VatClass::reduced);
  in._dph_sni_d = t.dan_of(VatClass::reduced);
  in._dph_zvl_z = t.posleve_of(VatClass::second_reduced);
  in._dph_zvl_d = t.dan_of(VatClass::second_reduced);
  in._dph_bez_z = t.posleve_of(VatClass::none);
  in._cast_cel = bill.to_pay;
}

// The customer billed: the order's payer, else its orderer.
Int customer_of(const Row& order) { return order[aozak::f_id] > 0 ? order[aozak::f_id] : order[aozak::z_id]; }

// The header inputs of the order's invoice, due in fourteen days.
void fill_invoice(Context& context, pohledavka& invoice, const Row& order, const BillSums& bill) {
  InvoiceInputs& in = invoice.state.in;
  const Date today = context.goTC.dwkdate;
  in._dan_udaj = "D";
  in._dat_pr_od = in._dat_zd_pl = today;
  in._dat_splat = today.plus_days(14);
  in._cislo_fak = sample_series::invoices;
  in._id_aplikace = application::workshop;
  in._id_operace = 0;
  in._id_organ = customer_of(order);
  in._id_vozu = order[aozak::v_id];
  in._zp_platby = "P";
  in._zakazka = order[aozak::czak];
  in._stredisko = order[aozak::stredisko];
  in._druh_vyp_dph = 0;
  invoice.writer._uzi_id = order[aozak::uzi_id_zal] > 0 ? order[aozak::uzi_id_zal] : 1;
  state_bill_totals(in, bill);
}

// The header inputs of the receipt of an order paid in cash at the Kolín desk; the amount
// paid is rounded to whole crowns, as a cash desk takes it.
void fill_cash(Context& context, pokladna& cash, const Row& order, const BillSums& bill) {
  CashInputs& in = cash.state.in;
  in._datum = context.goTC.dwkdate;
  in._druh_platby = "P";
  in._typ_dok = "F";
  in._dan_udaj = "D";
  in._druh_vyp_dph = 0;
  in._id_aplikace = application::workshop;
  in._id_operace = 0;
  in._pokladna_cis = sample_desk;
  in._id_cisrady = sample_series::cash;
  in._id_organ = customer_of(order);
  in._id_vozu = order[aozak::v_id];
  in._zakazka = order[aozak::czak];
  in._stredisko = order[aozak::stredisko];
  in._ucel = "Zakázka " + text::trim(order[aozak::czak]);
  in._zaok = 2;  // to whole crowns
  state_bill_totals(in, bill);
}

// What the writer stored, or its refusal.
template <class Document>
const DocumentResult& written(Document& document, bool stored, Table& orders) {
  const DocumentResult& result = document.result();
  if (!stored) {
    orders.revert();
    throw Refused{result.kodchyby, result.popischyby};
  }
  return result;
}

// The installation's folder of e-invoices, as the suite names it.
Text e_invoice_folder(const Context& context) { return context.goTC.cfn_root + "isdoc/"; }

// The stored invoice `id` as an e-invoice in the installation's folder "isdoc", once the writer
// has returned: a host sends it to the customer. A failed export is printed; the invoice stays.
void export_e_invoice(Context& context, pohledavka& invoice, Int id, std::ostream& out) {
  ExportInputs& exports = invoice.writer.exports;
  exports._isdoc_path = e_invoice_folder(context);
  invoice.state.in._isdoc_logo = false;
  try {
    if (export_xmlisdoc523(context, invoice.state, exports, id) && !exports._isdoc_file.empty()) {
      out << fmt::format("  ISDOC: {}\n", real_suite_path(context, exports._isdoc_file));
      return;
    }
    out << fmt::format("  ISDOC kód {}: {}\n", invoice.result().kodchyby, invoice.result().popischyby);
  } catch (const Error& error) {
    // The invoice stays; the next close writes its e-invoice. What went wrong is the log's.
    const std::filesystem::path log = InstallationLayout{real_suite_path(context, context.goTC.cfn_root)}.error_log();
    log_error(log, "dilna-host", error);
    out << fmt::format("  ISDOC: e-faktura nebyla zapsána, zapíše ji příští uzavření. {}\n", store_message(error, log));
  }
}

// What may be the invoice number in the names of the folder's e-invoices, read in one listing:
// a file's name ends with "_", the number and the extension, whatever the names of the parties
// before it, so every part of a name after one of its "_" counts.
std::set<std::string> numbers_with_e_invoice(const std::filesystem::path& folder) {
  std::set<std::string> numbers;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path name = entry.path().filename();
    const std::string extension = name.extension().string();
    if (extension != ".isdoc" && extension != ".isdocx") continue;
    const std::string stem = name.stem().string();
    for (std::size_t at = stem.find('_'); at != std::string::npos; at = stem.find('_', at + 1))
      numbers.insert(stem.substr(at + 1));
  }
  return numbers;
}

// The stored invoices of closed orders whose e-invoice the folder lacks, by id: a close killed
// after the invoice's commit and before its export leaves one so, and the order, billed, is
// never closed again.
std::vector<Int> invoices_without_e_invoice(Context& context, Table& orders, const std::string& e_invoices) {
  const std::set<std::string> exported = numbers_with_e_invoice(e_invoices);
  Table& headers = context.data->open(table_path(context.goTC, fi_hlav::table), {.alias = "dh_fi_hlav"});
  std::vector<Int> missing;
  for (const Row& order : orders.all(aozak::CZAK)) {
    const Text number = text::trim(order[aozak::adoklad]);
    if (order[aozak::adatfa].empty() || number.empty() || exported.contains(number)) continue;
    for (const Row& header : headers.find(fi_hlav::CIS_FAK, number))
      if (text::trim(header[fi_hlav::subsystem]) == ledger_subsystem::issued_invoices &&
          text::trim(header[fi_hlav::typ_fak]) == "F")
        missing.push_back(header[fi_hlav::id_fak]);
  }
  context.data->close("dh_fi_hlav");
  return missing;
}

// Exports what an earlier run stored and did not export, before this run closes anything. It
// exports committed invoices only: a number that a rollback gives back is never exported. A run
// looks once for each folder, at the first close that gets this far, as the look walks every
// order of the workshop's history; an export that fails within the run is printed then and made
// by the next run.
void export_missing_e_invoices(Context& context, ClosingRun& run, Table& orders, const std::string& e_invoices,
                               std::ostream& out) {
  if (!run.first_look_at(e_invoices)) return;
  for (const Int id : invoices_without_e_invoice(context, orders, e_invoices)) {
    std::unique_ptr<pohledavka> invoice = create_object<pohledavka>(context, "pohledavka");
    export_e_invoice(context, *invoice, id, out);
  }
}

// Bit 2 of the order's `id_fak`: its final amount had the deposits deducted.
inline constexpr Int deducts_deposits_flag = 4;

// What the order keeps of its closing, as the workshop's order form stores it: the document's
// date and number, who closed it and when, the final price and its rounding mode and whether
// deposits were deducted. An order billed so shows the same bill as its document.
void mark_billed(Context& context, Table& orders, Row& order, const Date& billed, const std::string& number,
                 const BillSums& bill) {
  orders.set(order, aozak::adatfa, billed);
  orders.set(order, aozak::adatuzp, billed);
  orders.set(order, aozak::adoklad, number);
  orders.set(order, aozak::akoncena, bill.to_pay);
  orders.set(order, aozak::azaokr, Int{bill.rounding_mode});
  const Int flags = order[aozak::id_fak];
  orders.set(order, aozak::id_fak,
             bill.deducts_deposits ? flags | deducts_deposits_flag : flags & ~deducts_deposits_flag);
  orders.set(order, aozak::uzi_id_uza, context.goTC.uzi_id);
  orders.set(order, aozak::dt_uza, context.clock.local_now());
}

// Runs one writer with the order marked as billed when its numbers are confirmed. Numbers used
// up by a duplicate are confirmed before the writer's transaction; only the confirmation inside
// it stores the marking, so both are stored together or not at all.
template <class Write>
bool marking_order(Context& context, SeriesNumbering& numbering, Table& orders, Row order, const Date& billed,
                   const BillSums& bill, Write&& write) {
  Connections& connections = context.data->connections();
  numbering.store_on_confirmation([&](const std::string& number) {
    if (connections.level() == 0) return true;
    mark_billed(context, orders, order, billed, number, bill);
    return orders.commit(CommitMode::force);
  });
  struct Reset {
    SeriesNumbering& numbering;
    ~Reset() { numbering.store_on_confirmation({}); }
  } reset{numbering};
  return write();
}

// Bills one locked order paid in cash: the cash receipt of its bill.
void bill_in_cash(Context& context, SeriesNumbering& numbering, Table& orders, const Row& order, std::ostream& out) {
  ClosingDocuments documents(context);
  pokladna& cash = documents.cash;
  const BillSums sums = close_bill(context, order, documents);
  fill_cash(context, cash, order, sums);
  const bool stored =
      marking_order(context, numbering, orders, order, *cash.state.in._datum, sums, [&] { return cash.zapisdoklad(); });
  const DocumentResult& result = written(cash, stored, orders);
  out << fmt::format("{}: pokladní doklad {} na {} Kč\n", text::trim(order[aozak::czak]), *result.number_text(),
                     cash.state.in._cast_cel->money().to_string(2));
  if (result.kodchyby != 0) out << fmt::format("  kód {}: {}\n", result.kodchyby, result.popischyby);
}

// Bills one locked order by an invoice; the order row is marked when the numbers are confirmed.
void bill(Context& context, SeriesNumbering& numbering, Table& orders, const Row& order, std::ostream& out) {
  ClosingDocuments documents(context);
  pohledavka& invoice = documents.invoice;
  const BillSums sums = close_bill(context, order, documents);
  fill_invoice(context, invoice, order, sums);
  const bool stored = marking_order(context, numbering, orders, order, *invoice.state.in._dat_pr_od, sums,
                                    [&] { return invoice.zapispohledavku(); });
  const DocumentResult& result = written(invoice, stored, orders);
  out << fmt::format("{}: faktura {} na {} Kč\n", text::trim(order[aozak::czak]), *result.number_text(),
                     invoice.state.in._cast_cel->money().to_string(2));
  if (result.kodchyby != 0) out << fmt::format("  kód {}: {}\n", result.kodchyby, result.popischyby);
  export_e_invoice(context, invoice, result.noveID, out);
}

// What the error log gains while one order is closed. A writer that could not store its document
// refuses with "not stored" alone; the store's reason, which the log took, tells the user what
// to do about it.
class LogWatch {
 public:
  explicit LogWatch(const Context& context)
      : log_(dynamic_cast<const FileErrorHandler*>(&context.goEr)), size_before_(size()) {}

  // The user's line for the last entry logged since the watch began, or "" when none was.
  std::string reason() const {
    if (log_ == nullptr || size() <= size_before_) return {};
    const std::vector<ErrorEntry> entries = log_->entries();
    if (entries.empty()) return {};
    return store_message(Error(entries.back().number, entries.back().message), log_->file());
  }

 private:
  std::uintmax_t size() const {
    std::error_code error;
    const std::uintmax_t bytes = log_ ? std::filesystem::file_size(log_->file(), error) : 0;
    return error ? 0 : bytes;
  }

  const FileErrorHandler* log_;
  std::uintmax_t size_before_;
};

// Bills one locked order by its document. A refusal that the store caused says what to do.
void close_locked(Context& context, SeriesNumbering& numbering, Table& orders, const Row& order, std::ostream& out) {
  const std::string number = text::trim(order[aozak::czak]);
  const LogWatch log(context);
  try {
    switch (billing_of(order)) {
      case Billing::invoice:
        return bill(context, numbering, orders, order, out);
      case Billing::cash:
        return bill_in_cash(context, numbering, orders, order, out);
      case Billing::none:
        throw Refused{no_billing_document, "Zakázku " + number + " nelze uzavřít: není určen doklad."};
    }
  } catch (Refused& refused) {
    if (refused.code == writer_code::not_stored)
      if (const std::string reason = log.reason(); !reason.empty())
        refused.text += (refused.text.ends_with('.') ? " " : ". ") + reason;
    throw;
  }
}

void close_one(Context& context, SeriesNumbering& numbering, Table& orders, const std::string& number,
               std::ostream& out) {
  std::optional<Row> order = orders.first(aozak::CZAK, number);
  if (!order) throw Refused{order_missing, "Zakázka " + number + " neexistuje."};
  if (!orders.lock(*order)) throw Refused{order_locked, "Zakázka " + number + " je otevřena na jiné stanici."};
  // The bill reads and writes the order through its own alias, whose writes would give up a
  // lock that only this alias knows of: another station could then close the order at the
  // same time. So the bill's alias holds the lock too, until the order is done.
  struct Unlock {
    Table& table;
    Row row;
    Table* bill_table = nullptr;
    ~Unlock() {
      if (bill_table != nullptr) bill_table->unlock(row);
      table.unlock(row);
    }
  } unlock{orders, *order};
  if (Table* bill_orders = context.data->find(aozak::table.name)) {
    if (!bill_orders->lock(*order)) throw Refused{order_locked, "Zakázka " + number + " je otevřena na jiné stanici."};
    unlock.bill_table = bill_orders;
  }
  order = orders.first(aozak::CZAK, number);  // read again under the lock
  if (!(*order)[aozak::adatfa].empty())
    throw Refused{order_closed,
                  "Zakázka " + number + " je již vyfakturována dokladem " + text::trim((*order)[aozak::adoklad]) + "."};
  close_locked(context, numbering, orders, *order, out);
}

// How a run over many orders went, and its line: counts of orders closed, skipped by another
// station's doing and refused, out of those it set out to close.
struct Tally {
  std::size_t orders = 0, closed = 0, skipped = 0, refused = 0;
  std::string line() const {
    return fmt::format("Uzavřeno {} z {}, přeskočeno {}, odmítnuto {}", closed, orders, skipped, refused);
  }
};

// Another station got there first: the order is closed, locked or gone, and is left as it is.
bool skipped(const Refused& refused) {
  return refused.code == order_closed || refused.code == order_locked || refused.code == order_missing;
}

// The open orders, by number.
std::vector<std::string> open_orders(Table& orders) {
  std::vector<std::string> open;
  for (const Row& row : orders.all(aozak::CZAK))
    if (row[aozak::adatfa].empty()) open.push_back(text::trim(row[aozak::czak]));
  return open;
}

Table& open_orders_table(Context& context) {
  open_order_tables(context);
  return context.data->open(table_path(context.goTC, aozak::table),
                            {.alias = "dh_aozak", .buffering = Buffering::table_optimistic});
}

// What a close holds while it closes: the installation's e-invoice folder, resolved once for the
// whole close, and its hold on that folder, which clears what killed runs left. A store that may
// only be read is told as such before any order is tried: each writer would report its order as
// a document that could not be stored, and the reason would be lost.
struct CloseHold {
  CloseHold(const std::filesystem::path& lock_file, std::string folder)
      : e_invoices(std::move(folder)), writing(lock_file, e_invoices) {}
  const std::string e_invoices;
  const EInvoiceWriting writing;
};
CloseHold hold_for_closing(const Context& context) {
  const std::shared_ptr<Installation> installation = Installation::at(real_suite_path(context, context.goTC.cfn_root));
  if (!installation->writable()) fail(error_number::read_only, "the installation's store may only be read");
  return CloseHold(installation->lock_file(), real_suite_path(context, e_invoice_folder(context)));
}

}  // namespace

int close_orders(Context& context, SeriesNumbering& numbering, ClosingRun& run, const std::vector<std::string>& orders,
                 std::ostream& out) {
  const CloseHold hold = hold_for_closing(context);
  Table& table = open_orders_table(context);
  export_missing_e_invoices(context, run, table, hold.e_invoices, out);
  int exit_code = 0;
  for (const std::string& number : orders) {
    try {
      close_one(context, numbering, table, number, out);
    } catch (const Refused& refused) {
      out << fmt::format("{}: kód {}: {}\n", number, refused.code, refused.text);
      exit_code = 1;
    }
  }
  context.data->close("dh_aozak");
  return exit_code;
}

int close_all_orders(Context& context, SeriesNumbering& numbering, ClosingRun& run, std::ostream& out,
                     bool progress_line) {
  const CloseHold hold = hold_for_closing(context);
  Table& table = open_orders_table(context);
  export_missing_e_invoices(context, run, table, hold.e_invoices, progress_line ? discarded_output() : out);
  const std::vector<std::string> open = open_orders(table);
  const auto redraw = [&](const Tally& tally) {
    if (progress_line) out << "\r\033[K" << tally.line() << std::flush;
  };
  const auto say = [&](const std::string& line) {
    if (progress_line) out << "\r\033[K";
    out << line << "\n";
  };
  Tally tally{.orders = open.size()};
  redraw(tally);
  for (const std::string& number : open) {
    try {
      // The progress line stands for what the order would print.
      close_one(context, numbering, table, number, progress_line ? discarded_output() : out);
      ++tally.closed;
    } catch (const Refused& refused) {
      if (skipped(refused)) {
        ++tally.skipped;
        if (!progress_line) say(fmt::format("{}: přeskočena: {}", number, refused.text));
      } else {
        ++tally.refused;
        say(fmt::format("{}: kód {}: {}", number, refused.code, refused.text));
      }
    }
    redraw(tally);
  }
  say(tally.line());
  context.data->close("dh_aozak");
  return tally.refused == 0 ? 0 : 1;
}

}  // namespace dilna::devhost
