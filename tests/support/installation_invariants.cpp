/*
 * Reads an installation's stored tables into memory and checks them against each other, giving one
 * sentence for each rule found broken. Checks loads the rows once, derives from them a common list
 * of invoices and cash documents, and runs its checks over both; each check adds its messages to
 * one shared list, and an empty list means that all of them hold. The functions on e-invoices and
 * open orders read the installation anew and stand apart from those checks.
 */
#include "support/installation_invariants.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <tuple>

#include "accounting/writers/running_balance.h"
#include "devhost/host_tables.h"
#include "devhost/layout.h"
#include "devhost/sample_company.h"
#include "host/table_homes.h"
#include "host/technical_context.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/job_orders.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/connections.h"
#include "tables/data_session.h"

namespace dilna::testing {
namespace {

inline constexpr std::string_view invoice_subsystem = "VYF";
inline constexpr std::string_view cash_subsystem = "POK";
// A deposit with no more than a haléř left is used up: its register keeps no unapplied row.
const Decimal deposit_used_up = Decimal::from_scaled(1, 2);

// The stored rows of every table the checks read, deleted rows left out.
struct Stored {
  std::vector<Row> orders, series, confirmed, invoices, invoice_rows, cash_documents, cash_rows, desk_lines, open_items,
      deposits, journals, journal_lines;
};

// The alias is the same for each table, so the table is closed before the next one is opened. The
// rows are moved out and used long after the session is gone.
std::vector<Row> live_rows(DataSession& session, const std::filesystem::path& path) {
  std::vector<Row> rows;
  for (Row& row : session.open(path, {.alias = "invariants"}).all().all())
    if (!row.deleted()) rows.push_back(std::move(row));
  session.close("invariants");
  return rows;
}

// The reading has its own connections and session, apart from those of the test that calls it.
// Most tables are located through the technical context, while the number series and their
// confirmed numbers are located through the layout as host tables.
Stored read_installation(const std::filesystem::path& root) {
  const devhost::InstallationLayout layout{root};
  TechnicalContext tc;
  devhost::fill_sample_context(tc, layout);
  Connections connections;
  DataSession session(connections);
  auto rows = [&](const TableDef& table) { return live_rows(session, table_path(tc, table)); };
  auto host_rows = [&](const TableDef& table) { return live_rows(session, layout.host_table(table)); };
  return {.orders = rows(aozak::table),
          .series = host_rows(devhost::doklrady::table),
          .confirmed = host_rows(devhost::doklcit::table),
          .invoices = rows(fi_hlav::table),
          .invoice_rows = rows(fi_radky::table),
          .cash_documents = rows(fi_plat::table),
          .cash_rows = rows(fi_polo::table),
          .desk_lines = rows(fi_fina::table),
          .open_items = rows(fi_parov::table),
          .deposits = rows(fi_zaloh::table),
          .journals = rows(uc_hlav::table),
          .journal_lines = rows(uc_radky::table)};
}

// Only the stored value is trimmed, so the expected text must come without outer blanks: a stored
// "POK " equals "POK".
bool is(const Text& value, std::string_view expected) { return text::trim(value) == expected; }

// One stored document: an invoice or a cash document, by its subsystem and id.
struct Document {
  std::string subsystem;
  Int id = 0;
  std::string number;
  Int series = 0;
  Decimal total;
  bool posted = false;
  bool deposit = false;  // a deposit invoice: it takes a payment in advance and bills no order
  Decimal deposited;     // what a deposit invoice enters into the deposit register
};

// A deposit invoice enters its item rows: their bases when it is a tax document, else their
// gross amounts.
Decimal deposited_by(const Row& header, const std::vector<Row>& rows) {
  // With one item row of base 100 and gross 121, a tax document enters 100 and any other deposit
  // invoice 121. Rows that are not items add nothing.
  const bool tax_document = is(header[fi_hlav::dan_udaj], "D");
  Decimal amount;
  for (const Row& row : rows)
    if (row[fi_radky::id_fak] == header[fi_hlav::id_fak] && is(row[fi_radky::druh_radku], row_kind::item))
      amount += tax_document ? row[fi_radky::cast_b_d] : row[fi_radky::cast_kc];
  return amount;
}

// The initialisers follow the order of Document's members, so a member added in the middle shifts
// them. Cash documents stop after the posted flag, which leaves them no deposit and a zero
// deposited amount.
std::vector<Document> documents_of(const Stored& s) {
  std::vector<Document> documents;
  for (const Row& r : s.invoices) {
    const bool deposit = is(r[fi_hlav::typ_fak], "Z");
    documents.push_back({text::trim(r[fi_hlav::subsystem]), r[fi_hlav::id_fak], text::trim(r[fi_hlav::cis_fak]),
                         r[fi_hlav::id_rady], r[fi_hlav::cast_sum], r[fi_hlav::zauctovano], deposit,
                         deposit ? deposited_by(r, s.invoice_rows) : Decimal{}});
  }
  for (const Row& r : s.cash_documents)
    documents.push_back({text::trim(r[fi_plat::subsystem]), r[fi_plat::id_doklad], text::trim(r[fi_plat::cis_doklad]),
                         r[fi_plat::id_rady], r[fi_plat::cast_cel], r[fi_plat::zauctovano]});
  return documents;
}

class Checks {
 public:
  explicit Checks(const std::filesystem::path& root) : s_(read_installation(root)), documents_(documents_of(s_)) {}

  // The checks only read the rows and documents, so their order decides nothing but the order of
  // the messages. The messages are kept between calls, so a second run on the same object would
  // repeat them.
  std::vector<std::string> run() {
    orders_billed_once();
    numbers_gapless();
    no_temporary_number();
    journals_balance();
    open_items_hold();
    deposits_hold();
    desks_run_on();
    return broken_;
  }

 private:
  template <class... A>
  void broken(fmt::format_string<A...> format, A&&... args) {
    broken_.push_back(fmt::format(format, std::forward<A>(args)...));
  }

  // The documents that bill an order: invoices by their order number (a deposit invoice only
  // takes a payment ahead of the bill), cash documents by the order number of their rows.
  std::vector<std::string> documents_billing(const std::string& order) const {
    std::vector<std::string> numbers;
    for (const Row& r : s_.invoices)
      if (is(r[fi_hlav::zakazka], order) && !is(r[fi_hlav::typ_fak], "Z"))
        numbers.push_back(text::trim(r[fi_hlav::cis_fak]));
    // A cash document may have several rows for the same order. Collecting the ids in a set counts
    // it once; otherwise the order would seem to be billed twice.
    std::set<Int> cash_ids;
    for (const Row& r : s_.cash_rows)
      if (is(r[fi_polo::subsystem], cash_subsystem) && is(r[fi_polo::zakazka], order))
        cash_ids.insert(r[fi_polo::id_fak]);
    for (const Row& r : s_.cash_documents)
      if (cash_ids.contains(r[fi_plat::id_doklad])) numbers.push_back(text::trim(r[fi_plat::cis_doklad]));
    return numbers;
  }

  void orders_billed_once() {
    for (const Row& order : s_.orders) {
      const std::string number = text::trim(order[aozak::czak]);
      const std::vector<std::string> billing = documents_billing(number);
      const std::string marked = text::trim(order[aozak::adoklad]);
      // An empty adatfa means an open order, which no document may bill or be named by. A closed
      // order marked FV240017 passes only if the list of billing documents is exactly [FV240017];
      // an empty list, a second document or another number is reported.
      if (order[aozak::adatfa].empty()) {
        if (!billing.empty()) broken("order {} is open but billed by {}", number, fmt::join(billing, ", "));
        if (!marked.empty()) broken("order {} is open but names document {}", number, marked);
      } else if (billing.size() != 1 || billing.front() != marked) {
        broken("order {} is marked with document '{}' but billed by [{}]", number, marked, fmt::join(billing, ", "));
      }
    }
  }

  // Each series' numbers of a year, as the series writes them: prefix, two digits of the year
  // when it is numbered yearly, the running number in its digits.
  void numbers_gapless() {
    std::map<Int, Row> series;
    for (const Row& r : s_.series) series[r[devhost::doklrady::id_rady]] = r;
    std::map<std::pair<Int, Int>, std::vector<Int>> used;  // (series, year) -> running numbers
    for (const Document& d : documents_) {
      // A document skipped here or below is not counted in any series, so its absence may also
      // show up as a gap in the numbers.
      if (!series.contains(d.series)) {
        broken("document {} names series {}, which does not exist", d.number, d.series);
        continue;
      }
      const Row& r = series[d.series];
      const std::string prefix = text::trim(r[devhost::doklrady::predpona]);
      const bool yearly = r[devhost::doklrady::rocni];
      // A yearly series with prefix FV and 4 digits gives FV([0-9]{2})([0-9]{4}), so FV240017
      // yields year 24 and number 17. The empty group of the other series keeps the running number
      // in group 2 for both forms.
      const std::regex form(
          fmt::format("{}{}([0-9]{{{}}})", prefix, yearly ? "([0-9]{2})" : "()", r[devhost::doklrady::delka]));
      std::smatch m;
      if (!std::regex_match(d.number, m, form)) {
        broken("document {} {} has no number of series {}", d.subsystem, d.id, prefix);
        continue;
      }
      // A series that is not yearly is kept under year 0, so its confirmed number is looked for
      // under rok 0 as well.
      const Int year = yearly ? 2000 + std::stoi(m[1].str()) : 0;
      used[{d.series, year}].push_back(std::stoll(m[2].str()));
    }
    std::map<std::pair<Int, Int>, Int> last;
    // Job orders are not among the documents, so their series would look like one long gap and is
    // left out.
    for (const Row& r : s_.confirmed)
      if (r[devhost::doklcit::id_rady] != devhost::sample_series::job_orders)
        last[{r[devhost::doklcit::id_rady], r[devhost::doklcit::rok]}] = r[devhost::doklcit::posledni];
    // The loop after this one walks the confirmed numbers only, so a series that has documents but
    // no confirmed number must be caught here.
    for (auto& [key, numbers] : used)
      if (!last.contains(key)) broken("series {} of {} has documents but no confirmed number", key.first, key.second);
    for (const auto& [key, confirmed] : last) {
      // A confirmed series without documents gets an empty list: that passes when the confirmed
      // number is 0 and is reported when it is higher.
      std::vector<Int> numbers = used[key];
      std::sort(numbers.begin(), numbers.end());
      std::vector<Int> expected;
      for (Int n = 1; n <= confirmed; ++n) expected.push_back(n);
      // Comparing with the full run from 1 finds gaps, repeats and numbers beyond the confirmed
      // one together. With 3 confirmed, [1, 2, 3] passes, while [1, 3], [1, 2, 2, 3] and [1, 2, 3,
      // 4] do not.
      if (numbers != expected)
        broken("series {} of {}: confirmed up to {}, documents numbered [{}]", key.first, key.second, confirmed,
               fmt::join(numbers, ", "));
    }
  }

  // A temporary number is "New" and eight digits; no stored text may keep one.
  void no_temporary_number() {
    // The pattern is searched for within the text, so a temporary number is also found inside a
    // longer description.
    static const std::regex temporary("New[0-9]{8}");
    auto scan = [&](std::string_view table, const std::vector<Row>& rows) {
      for (const Row& row : rows)
        for (const FieldInfo& field : row.fields()) {
          // Each field of the row is looked at, whatever its name; a value that is not a Text
          // gives a null pointer and is passed over.
          const Value value = row.value(field.name);
          const Text* text = value.get_if<Text>();
          if (text != nullptr && std::regex_search(*text, temporary))
            broken("{} row {} keeps a temporary number in {}: {}", table, row.recno(), field.name, *text);
        }
    };
    scan("fi_hlav", s_.invoices);
    scan("fi_radky", s_.invoice_rows);
    scan("fi_plat", s_.cash_documents);
    scan("fi_polo", s_.cash_rows);
    scan("fi_fina", s_.desk_lines);
    scan("fi_parov", s_.open_items);
    scan("fi_zaloh", s_.deposits);
    scan("uc_hlav", s_.journals);
    scan("uc_radky", s_.journal_lines);
    scan("aozak", s_.orders);
  }

  // Every posted document has one journal, every journal a document, and each journal's sides
  // are equal to the haléř.
  void journals_balance() {
    // Counts journals by the subsystem and id of the document they were made from, which is the
    // same pair that identifies a Document.
    std::map<std::pair<std::string, Int>, int> journals_of;
    for (const Row& j : s_.journals) {
      const Int id = j[uc_hlav::id_uct];
      Decimal debit, credit;
      for (const Row& line : s_.journal_lines) {
        // Side "M" adds to the debit and any other side to the credit. The amounts are summed as
        // stored and reduced by money() only for the comparison, so fractions of single lines are
        // not rounded one by one.
        if (line[uc_radky::id_uct] != id) continue;
        (is(line[uc_radky::strana], "M") ? debit : credit) += line[uc_radky::castka];
      }
      if (debit.money() != credit.money())
        broken("journal {} of {} does not balance: debit {}, credit {}", id, text::trim(j[uc_hlav::cis_dok]),
               debit.to_string(), credit.to_string());
      ++journals_of[{text::trim(j[uc_hlav::subsystem]), j[uc_hlav::id_prv_d]}];
    }
    for (const Document& d : documents_) {
      // A document without a journal reads as 0 here. A posted one needs exactly 1 and an unposted
      // one exactly 0, so a journal made for an unposted document is reported too.
      const int count = journals_of[{d.subsystem, d.id}];
      if (count != (d.posted ? 1 : 0)) broken("document {} has {} journals", d.number, count);
      // Each document takes its entry out of the map, so whatever is left after the loop are
      // journals whose document does not exist.
      journals_of.erase({d.subsystem, d.id});
    }
    for (const auto& [key, count] : journals_of)
      if (count > 0) broken("{} journal(s) of {} {} have no document", count, key.first, key.second);
    // The balance above picks lines by their journal, so a line that points to no journal would go
    // unnoticed without this pass.
    for (const Row& line : s_.journal_lines)
      if (std::none_of(s_.journals.begin(), s_.journals.end(),
                       [&](const Row& j) { return j[uc_hlav::id_uct] == line[uc_radky::id_uct]; }))
        broken("journal line {} belongs to no journal", line[uc_radky::id_radek]);
  }

  // Returns a pointer into documents_, which stays valid because that list is not changed after
  // construction. The subsystem must already be trimmed, and nullptr means that no such document
  // is stored.
  const Document* document(std::string_view subsystem, Int id) const {
    for (const Document& d : documents_)
      if (d.subsystem == subsystem && d.id == id) return &d;
    return nullptr;
  }

  // Rows of a register group in date order: each carries what the rows before it left, one
  // unapplied row at the end holds a rest above `used_up`.
  template <class Amount>
  Decimal walk_group(std::string_view what, const BalanceLayout& layout, const std::vector<Row>& rows,
                     const Decimal& full, const Decimal& used_up, Amount applied) {
    // For a full amount of 1000, a row carrying 1000 with amount 400 leaves 600, so the next row
    // must carry 600. If that one has amount 0, it is the open row, and the walk ends with a rest
    // of 600 and returns 400.
    Decimal balance = full;
    std::size_t open_rows = 0;
    const std::vector<Row> ordered = in_date_order(layout, rows);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      const Row& row = ordered[i];
      // After a mismatch the walk goes on from its own balance and not from the stored one, so
      // later rows are still measured against the full amount.
      if (row[layout.balance] != balance)
        broken("{}: row {} carries {}, expected {}", what, i, row[layout.balance].to_string(2), balance.to_string(2));
      // An amount of zero marks the unapplied row. It leaves the balance alone and is not passed
      // to `applied`, as it names no payment to look up.
      if (row[layout.amount].is_zero()) {
        ++open_rows;
        if (i + 1 != ordered.size()) broken("{}: the open row {} is not the last", what, i);
      } else {
        balance -= row[layout.amount];
        applied(row);
      }
    }
    // The absolute value lets a negative document be followed in the same way. With a limit of
    // 0.01 a rest of 0.01 needs no open row and a rest of 0.02 needs one; with a limit of 0 any
    // rest needs one.
    if (open_rows != (balance.abs() > used_up ? 1u : 0u))
      broken("{}: {} open rows for a rest of {}", what, open_rows, balance.to_string(2));
    return full - balance;
  }

  void open_items_hold() {
    std::map<std::pair<std::string, Int>, std::vector<Row>> groups;
    for (const Row& r : s_.open_items)
      groups[{text::trim(r[fi_parov::subsystem_1]), r[fi_parov::id_doklad_1]}].push_back(r);
    for (const auto& [key, rows] : groups) {
      const Document* d = document(key.first, key.second);
      if (d == nullptr) {
        broken("open item of {} {} has no document", key.first, key.second);
        continue;
      }
      // The first row must carry the document's whole total. The limit is zero here, so even the
      // smallest unpaid rest must have its open row. The result is the sum of the payments,
      // compared below with what the invoice states.
      const Decimal paid = walk_group(fmt::format("open item of {}", d->number), open_item_rows, rows, d->total,
                                      Decimal{}, [&](const Row& payment) {
                                        const std::string by = text::trim(payment[fi_parov::subsystem_2]);
                                        if (document(by, payment[fi_parov::id_doklad_2]) == nullptr)
                                          broken("open item of {} is paid by {} {}, which is not stored", d->number, by,
                                                 payment[fi_parov::id_doklad_2]);
                                      });
      // The paid amount and state are fields of the invoice header, so items of cash documents are
      // finished here.
      if (key.first != invoice_subsystem) continue;
      for (const Row& header : s_.invoices)
        if (header[fi_hlav::id_fak] == d->id) {
          // For a total of 1000, nothing paid gives "N", 1000 gives "U" and 400 gives "C". Zero is
          // tested first, so an invoice with a zero total and no payment is "N" and not "U".
          const std::string state = paid.is_zero() ? "N" : paid == d->total ? "U" : "C";
          if (header[fi_hlav::uhrazeno] != paid || !is(header[fi_hlav::sparovano], state))
            broken("invoice {} states {} paid ({}), its open item {} ({})", d->number,
                   header[fi_hlav::uhrazeno].to_string(2), text::trim(header[fi_hlav::sparovano]), paid.to_string(2),
                   state);
        }
    }
  }

  void deposits_hold() {
    std::map<std::pair<std::string, Int>, std::vector<Row>> groups;
    for (const Row& r : s_.deposits) groups[{text::trim(r[fi_zaloh::subsystem_zal]), r[fi_zaloh::id_zal]}].push_back(r);
    for (const auto& [key, rows] : groups) {
      const Document* d = document(key.first, key.second);
      if (d == nullptr) {
        broken("deposit {} {} has no document", key.first, key.second);
        continue;
      }
      // A deposit invoice is measured against the amount worked out from its item rows. For other
      // documents the full amount is taken from the register's own rows, so there the walk tests
      // whether the group agrees with itself.
      const Decimal full = d->deposit ? d->deposited : full_amount(rows, deposit_register).amount;
      walk_group(
          fmt::format("deposit {}", d->number), deposit_register, rows, full, deposit_used_up,
          [&](const Row& application) {
            if (document(text::trim(application[fi_zaloh::subsystem_fak]), application[fi_zaloh::id_fak]) == nullptr)
              broken("deposit {} is applied by {} {}, which is not stored", d->number,
                     text::trim(application[fi_zaloh::subsystem_fak]), application[fi_zaloh::id_fak]);
          });
    }
  }

  void desks_run_on() {
    // Lines are grouped by account, since each desk has its own running balance. The groups are
    // sorted in place, first by date and then by the place within the day.
    std::map<std::string, std::vector<Row>> desks;
    for (const Row& r : s_.desk_lines) desks[text::trim(r[fi_fina::ucet])].push_back(r);
    for (auto& [desk, lines] : desks) {
      std::sort(lines.begin(), lines.end(), [](const Row& a, const Row& b) {
        return std::tuple(a[fi_fina::datum], a[fi_fina::p_plat_dne]) <
               std::tuple(b[fi_fina::datum], b[fi_fina::p_plat_dne]);
      });
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const Row& line = lines[i];
        const std::string number = text::trim(line[fi_fina::cis_doklad]);
        // The first line has no line before it, so its opening balance is taken as given.
        if (i > 0 && line[fi_fina::poc_stav] != lines[i - 1][fi_fina::kon_stav])
          broken("desk {}: {} opens with {}, the line before closed with {}", desk, number,
                 line[fi_fina::poc_stav].to_string(2), lines[i - 1][fi_fina::kon_stav].to_string(2));
        // After the sort two lines with the same date and place stand side by side, so comparing
        // neighbours is enough to find them.
        if (i > 0 && line[fi_fina::datum] == lines[i - 1][fi_fina::datum] &&
            line[fi_fina::p_plat_dne] == lines[i - 1][fi_fina::p_plat_dne])
          broken("desk {}: {} shares its place in the day with {}", desk, number,
                 text::trim(lines[i - 1][fi_fina::cis_doklad]));
        if (line[fi_fina::kon_stav] != line[fi_fina::poc_stav] + line[fi_fina::pri_kredit] - line[fi_fina::vyd_debet])
          broken("desk {}: {} closes with {}, not its opening plus receipts minus expenses", desk, number,
                 line[fi_fina::kon_stav].to_string(2));
        // A line that opens with 500 and receives 200 must close with 700, and its cash document
        // must total 200. Receipt and expense are added for this comparison, so the same test
        // serves both directions.
        const Document* d = document(text::trim(line[fi_fina::subsystem]), line[fi_fina::id_doklad]);
        if (d == nullptr)
          broken("desk {}: line of {} has no cash document", desk, number);
        else if ((line[fi_fina::pri_kredit] + line[fi_fina::vyd_debet]) != d->total || d->number != number)
          broken("desk {}: line of {} moves {}, its document {} totals {}", desk, number,
                 (line[fi_fina::pri_kredit] + line[fi_fina::vyd_debet]).to_string(2), d->number, d->total.to_string(2));
      }
    }
    // The loop above starts from the desk lines and cannot see a cash document that has none; this
    // pass looks from the other side.
    for (const Document& d : documents_)
      if (d.subsystem == cash_subsystem && std::none_of(s_.desk_lines.begin(), s_.desk_lines.end(),
                                                        [&](const Row& l) { return l[fi_fina::id_doklad] == d.id; }))
        broken("cash document {} has no desk line", d.number);
  }

  // Members are initialised in the order they are declared, and documents_ is built from s_, so s_
  // must stay first.
  Stored s_;
  std::vector<Document> documents_;
  std::vector<std::string> broken_;
};

}  // namespace

std::vector<std::string> broken_invariants(const std::filesystem::path& root) { return Checks(root).run(); }

std::vector<std::string> invoices_without_e_invoice(const std::filesystem::path& root) {
  const Stored s = read_installation(root);
  // Only documents named by a closed order are expected to have a file; an invoice that no closed
  // order names is not reported.
  std::set<std::string> billed;
  for (const Row& order : s.orders)
    if (!order[aozak::adatfa].empty()) billed.insert(text::trim(order[aozak::adoklad]));
  std::vector<std::string> files;
  std::error_code error;
  // With the error code a missing isdoc folder does not throw. The list of files stays empty, and
  // every invoice that needs a file is then reported as missing.
  for (const auto& entry : std::filesystem::directory_iterator(root / "isdoc", error))
    files.push_back(entry.path().filename().string());
  std::vector<std::string> missing;
  for (const Row& invoice : s.invoices) {
    // The underscore put before the number below makes it match as a whole: a file ending in
    // _117.isdoc does not count for invoice 17.
    const std::string number = text::trim(invoice[fi_hlav::cis_fak]);
    if (!is(invoice[fi_hlav::subsystem], invoice_subsystem) || !is(invoice[fi_hlav::typ_fak], "F") ||
        !billed.contains(number))
      continue;
    // The file is named for the supplier, the customer and the number, in that order.
    if (std::none_of(files.begin(), files.end(),
                     [&](const std::string& name) { return name.ends_with("_" + number + ".isdoc"); }))
      missing.push_back(fmt::format("invoice {} of a closed order has no e-invoice in isdoc/", number));
  }
  return missing;
}

std::vector<std::string> open_orders(const std::filesystem::path& root) {
  std::vector<std::string> numbers;
  // The loop binds to a member of the temporary result, which keeps the whole result alive until
  // the loop ends.
  for (const Row& order : read_installation(root).orders)
    if (order[aozak::adatfa].empty()) numbers.push_back(text::trim(order[aozak::czak]));
  return numbers;
}

// An empty string means that nothing is broken; otherwise each message stands on its own line and
// the last one ends with a line break too.
std::string invariant_report(const std::filesystem::path& root) {
  const std::vector<std::string> broken = broken_invariants(root);
  return broken.empty() ? std::string{} : fmt::format("{}\n", fmt::join(broken, "\n"));
}

}  // namespace dilna::testing
