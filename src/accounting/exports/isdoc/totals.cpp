// The e-invoice's VAT recapitulation, its totals and how it is paid.
#include <map>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/run.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::isdoc {

namespace {

// Sums of one set of rows: without VAT, with VAT, VAT.
struct Sums {
  // The gross comes from a field of its own and is not computed as base plus VAT.
  Decimal base, gross, vat;
  void add(const Row& row) {
    base += row[fi_radky::cast_b_d];
    gross += row[fi_radky::cast_kc];
    vat += row[fi_radky::cast_dph];
  }
};

// Total rounding, cost and internal-order rows are neither taxed nor deposits, so they stay out of
// the VAT sums.
bool taxed(std::string_view kind) { return kind == row_kind::item || kind == row_kind::vat_rounding; }
bool deposit(std::string_view kind) { return kind == row_kind::deposit; }

// Writes an amount and, on a foreign-currency invoice, its currency twin "0" before or after it.
class AmountWriter {
 public:
  // 5.1 writes every currency twin; 5.2.3 only on a foreign-currency invoice.
  explicit AmountWriter(io::xml::Element parent, const Run& run)
      : parent_(parent), foreign_(run.foreign_currency() || run.v51()) {}
  // The order of calls is the order of elements: "TaxAmount" gives TaxAmountCurr and then
  // TaxAmount here, the reverse in curr_after. The recapitulation uses this form, the monetary
  // total the other.
  void curr_first(std::string_view name, std::string_view value) {
    curr(name);
    parent_.add(name, value);
  }
  void curr_after(std::string_view name, std::string_view value) {
    parent_.add(name, value);
    curr(name);
  }

 private:
  void curr(std::string_view name) {
    if (foreign_) parent_.add(Text(name) + "Curr", "0");
  }
  io::xml::Element parent_;
  bool foreign_;
};

void write_tax_total(Run& run) {
  struct RateSums {
    Sums taxed, deposits;
  };
  std::map<Decimal, RateSums> by_rate;  // every rate of every row, ascending
  Decimal vat;
  for (const Row& row : run.rows) {
    // The lookup creates the entry before the kind is tested, so a rate found only on, say, a cost
    // row still gets a TaxSubTotal, with zero sums.
    RateSums& sums = by_rate[row[fi_radky::dph_proc]];
    const Text kind = row[fi_radky::druh_radku];
    if (taxed(kind)) sums.taxed.add(row);
    if (deposit(kind)) sums.deposits.add(row);
    // Deposits count with their own sign: item VAT of 210 and deposit VAT of -105 leave 105 as the
    // total TaxAmount.
    if (taxed(kind) || deposit(kind)) vat += row[fi_radky::cast_dph];
  }
  io::xml::Element total = run.document.root().add("TaxTotal");
  for (const auto& [rate, sums] : by_rate) {
    io::xml::Element sub = total.add("TaxSubTotal");
    AmountWriter w(sub, run);
    w.curr_first("TaxableAmount", number(sums.taxed.base));
    w.curr_first("TaxInclusiveAmount", number(sums.taxed.gross));
    w.curr_first("TaxAmount", number(sums.taxed.vat));
    // The sign is turned, so deposit rows with a base of -500 are written as 500 already claimed.
    w.curr_first("AlreadyClaimedTaxableAmount", number(-sums.deposits.base));
    w.curr_first("AlreadyClaimedTaxAmount", number(-sums.deposits.vat));
    w.curr_first("AlreadyClaimedTaxInclusiveAmount", number(-sums.deposits.gross));
    w.curr_first("DifferenceTaxableAmount", "0");
    w.curr_first("DifferenceTaxAmount", "0");
    w.curr_first("DifferenceTaxInclusiveAmount", "0");
    sub.add("TaxCategory").add("Percent", number(rate));
  }
  AmountWriter(total, run).curr_first("TaxAmount", number(vat));
}

// What the customer pays: every row but the cost rows and internal-order rows.
Decimal payable(const Run& run) {
  Decimal sum;
  for (const Row& row : run.rows) {
    const Text kind = row[fi_radky::druh_radku];
    // Total rounding rows do count here, unlike in the VAT sums. Items of 1000 + 210, a deposit of
    // -500 - 105 and a rounding of 0.40 give 605.40.
    if (kind != row_kind::cost && kind != row_kind::internal_order)
      sum += row[fi_radky::cast_b_d] + row[fi_radky::cast_dph];
  }
  return sum;
}

void write_monetary_total(Run& run) {
  Sums taxed_and_deposits, deposits, rounding;
  for (const Row& row : run.rows) {
    const Text kind = row[fi_radky::druh_radku];
    // A deposit row enters two sums: it lowers the document's totals and is also reported by
    // itself. Items of 1000 and a deposit of -400 give 600 without VAT and 400 already claimed.
    if (taxed(kind) || deposit(kind)) taxed_and_deposits.add(row);
    if (deposit(kind)) deposits.add(row);
    if (kind == row_kind::total_rounding) rounding.add(row);
  }
  AmountWriter w(run.document.root().add("LegalMonetaryTotal"), run);
  w.curr_after("TaxExclusiveAmount", number(taxed_and_deposits.base));
  w.curr_after("TaxInclusiveAmount", number(taxed_and_deposits.gross));
  w.curr_after("AlreadyClaimedTaxExclusiveAmount", number(-deposits.base));
  w.curr_after("AlreadyClaimedTaxInclusiveAmount", number(-deposits.gross));
  w.curr_after("DifferenceTaxExclusiveAmount", "0");
  w.curr_after("DifferenceTaxInclusiveAmount", "0");
  // Rounding of the total is reported only here and within PayableAmount; the tax-inclusive amount
  // does not contain it.
  w.curr_after("PayableRoundingAmount", number(rounding.gross));
  w.curr_after("PaidDepositsAmount", number(-deposits.gross));
  w.curr_after("PayableAmount", number(payable(run)));
}

void write_cash_details(Run& run, io::xml::Element details) {
  const Table& pairings = run.context.data->table(fi_parov::table.name);
  std::optional<Text> document;
  std::optional<Date> date;
  // The latest number and the latest date, each on its own.
  for (const Row& p : pairings.find(fi_parov::XID_1, run.header[fi_hlav::id_fak])) {
    // The search matches the invoice id alone, so the subsystems are checked to keep only pairings
    // of an issued invoice with a cash document.
    if (p[fi_parov::subsystem_1] != ledger_subsystem::issued_invoices ||
        p[fi_parov::subsystem_2] != ledger_subsystem::cash)
      continue;
    // Documents P010 of 3 May and P009 of 5 May give P010 with 5 May. The numbers are compared as
    // texts.
    if (!document || p[fi_parov::doklad_2] > *document) document = p[fi_parov::doklad_2];
    if (!date || p[fi_parov::datum_2] > *date) date = p[fi_parov::datum_2];
  }
  details.add("DocumentID", or_fallback(document.value_or(Text{}), "0"));
  // Used when no cash pairing exists: 5.1 gets a fixed date, 5.2.3 the day of the export, so its
  // output then depends on the clock.
  const Date fallback = run.v51() ? Date::ymd(2001, 1, 1) : run.context.clock.local_now().date();
  details.add("IssueDate", date_text(date.value_or(fallback)));
}

struct CompanyAccount {
  Text number, swift, iban;
};

// The company account that the invoice names: an equal account text first, else the first
// one that begins with it.
std::optional<CompanyAccount> company_account(const Run& run, std::string_view wanted) {
  const Text account = text::trim(wanted);
  // Every text begins with an empty one, so without this exit a blank account would match the
  // first entry in the second search below.
  if (account.empty()) return std::nullopt;
  std::optional<CompanyCard> card = run.context.goTC.Firma_Karta(2);
  if (!card) return std::nullopt;
  std::vector<CompanyAccount> entries;
  for (int i = 1; i <= card->iuctu(); ++i) {
    // The card's account index counts from 1 and selects what account() returns, so it must be set
    // before each read.
    card->iucetindex = i;
    const CardBankAccount& a = card->account();
    if (a.akz != 1) continue;
    const Text prefix = text::trim(a.predc);
    // Built in the form the invoice's account is compared with: prefix "19" and number "123456"
    // give "19-123456", an empty prefix gives the number without a dash.
    entries.push_back({prefix.empty() ? text::trim(a.cislo) : prefix + "-" + text::trim(a.cislo), text::trim(a.swift),
                       text::trim(a.iban)});
  }
  // A full pass for equality comes first, so with accounts "123456" and "1234" a wanted "1234"
  // finds the second, though the first also begins with it.
  for (const CompanyAccount& e : entries)
    if (e.number == account) return e;
  for (const CompanyAccount& e : entries)
    if (text::starts_with(e.number, account)) return e;
  return std::nullopt;
}

void write_bank_details(Run& run, io::xml::Element details) {
  const Row& h = run.header;
  const std::optional<CompanyAccount> account = company_account(run, h[fi_hlav::cis_u_plat]);
  details.add("PaymentDueDate", date_text(h[fi_hlav::dat_splat]));
  details.add("ID", or_fallback(h[fi_hlav::cis_u_plat], "0"));
  details.add("BankCode", or_fallback(h[fi_hlav::smer_k_ban], "0000"));
  details.add("Name", or_fallback(h[fi_hlav::banka], " "));
  // An account not found among the company's own does not stop the export; IBAN and BIC are then
  // written as "0", while the other values come from the header.
  details.add("IBAN", or_fallback(account ? account->iban : Text{}, "0"));
  details.add("BIC", or_fallback(account ? account->swift : Text{}, "0"));
  details.add("VariableSymbol", or_fallback(h[fi_hlav::varib_sym], "0"));
  details.add("ConstantSymbol", or_fallback(h[fi_hlav::konst_sym], "0"));
  // 5.2.3 may write this element empty, where 5.1 puts "0".
  details.add("SpecificSymbol", run.v51() ? or_fallback(h[fi_hlav::spec_sym], "0") : text::trim(h[fi_hlav::spec_sym]));
}

}  // namespace

// Both parts append to the document root, so the order of these calls is the order in the
// e-invoice.
void write_totals(Run& run) {
  write_tax_total(run);
  write_monetary_total(run);
}

void write_payment_means(Run& run) {
  const Text kind = text::trim(run.header[fi_hlav::zp_platby]);
  io::xml::Element payment = run.document.root().add("PaymentMeans").add("Payment");
  // The same sum as PayableAmount in the monetary total, so the two amounts agree as long as the
  // rows do not change between the stages.
  payment.add("PaidAmount", number(payable(run)));
  const bool cash = kind == "H";
  // "H" alone leads to the cash details; "K" differs from the remaining kinds only in its code and
  // shares their bank details. A blank or unknown kind gets "42".
  payment.add("PaymentMeansCode", cash ? "10" : kind == "K" ? "48" : "42");
  io::xml::Element details = payment.add("Details");
  if (cash)
    write_cash_details(run, details);
  else
    write_bank_details(run, details);
}

}  // namespace dilna::isdoc
