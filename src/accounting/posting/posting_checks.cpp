/*
 * Decides whether a document may be posted and returns the first reason against it. One routine
 * serves all classes; a profile of switches says which rows each check covers, how strictly codes
 * are matched and which texts a refusal uses. The header and the closed month come first, then the
 * rows in order, each through account, counter account, VAT, plant and centre. The checks also
 * write: an empty tax date, an empty plant or an unknown centre may be filled in on the way, and
 * the journal is later built from those values.
 */
#include "accounting/posting/posting_checks.h"

#include <algorithm>

#include "accounting/posting/journal.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"

namespace dilna {

namespace {

using namespace posting_refusal;

const CheckProfile invoice_profile{
    .subsystem = ledger_subsystem::issued_invoices,
    .header_account = true,
    .closed_month_key = "102395",
    .default_title_key = "102396",
    .accounts = AccountScope::item_and_total_rounding,
    .account_trailer_key = "102399",
    .closed_account_trailer_key = "102400",
    .counter_accounts = true,
    .vat = VatScope::vat_account_or_amount,
    .vat_code_trailer_key = "1021573",
    .plant = PlantRule::item_rows_exact,
    .centre = CentreRule::item_rows_exact,
    .plant_trailer_key = "102401",
};

const CheckProfile cash_profile{
    .subsystem = ledger_subsystem::cash,
    .closed_month_key = "102252",
    .closed_month_title_key = "102253",
    .default_title_key = "102253",
    .tax_date_is_month = true,
    .accounts = AccountScope::all_but_vat_rounding,
    .centre_account_code = account_closed,
    .account_trailer_key = "102264",
    .closed_account_trailer_key = "102266",
    .vat = VatScope::vat_account_except_cost_and_rounding,
    .vat_code_checked_for_amount = false,
    .vat_code_trailer_key = "1021555",
    .plant = PlantRule::rows_below_990_prefix,
    .centre = CentreRule::rows_below_990_prefix,
    .plant_trailer_key = "102269",
    .vat_without_line_refused = true,
};

const CheckProfile internal_profile{
    .subsystem = ledger_subsystem::internal_documents,
    .closed_month_key = "102395",
    .default_title_key = "102396",
    .rows_without_amounts_skipped = true,
    .account_trailer_key = "102399",
    .closed_account_trailer_key = "102400",
    .counter_account_of_every_cost_row = true,
    .counter_accounts = true,
    .vat = VatScope::vat_account_on_tax_document,
    .vat_code_by_prefix = true,
    .rate_with_decimal_comma = false,
    .vat_code_checked_for_amount = false,
    .vat_code_trailer_key = "1021573",
    .plant = PlantRule::item_rows_default_only,
    .centre = CentreRule::item_rows_replaced,
};

// Starts as a copy of internal_profile, so it must stay below it: objects of one source file are
// initialised from top to bottom. A change to the detailed profile carries over to this one.
const CheckProfile summarised_internal_profile = [] {
  CheckProfile p = internal_profile;
  p.vat_without_line_refused = true;
  p.vat_line_needs_code = true;
  return p;
}();

// One run: the profile, the texts and the code lists read once.
struct CheckRun {
  const CheckProfile& p;
  const Context& ctx;
  const PostingBooks& books;
  PostedDocument& doc;
  // run_checks fills this struct by position. The three lists have the same type, so swapping two
  // of them here or there would still compile and check plants against centres.
  CodeList plants, centres, vat_codes;

  std::string key(std::string_view k) const { return ctx.goLn.PS(k); }
  // Without a title key of its own, a refusal takes the profile's default title.
  Refusal refuse(int code, std::string text, std::string_view title_key = {}) const {
    return {code, std::move(text), key(title_key.empty() ? p.default_title_key : title_key)};
  }
  std::string row_place(const DocumentRow& r) const {
    return key("102261") + r.pol_text + key("102262") + std::to_string(r.cis_radku);
  }

  std::optional<Refusal> header() const;
  std::optional<Refusal> account(const DocumentRow& r) const;
  std::optional<Refusal> counter(const DocumentRow& r) const;
  std::optional<Refusal> vat_without_line(const DocumentRow& r) const;
  std::optional<Refusal> vat(const DocumentRow& r) const;
  // Plant and centre take the row as changeable because they may write a default into it; the
  // other row checks only read.
  std::optional<Refusal> plant(DocumentRow& r);
  std::optional<Refusal> centre(DocumentRow& r);
  bool has_vat_code(const DocumentRow& r) const;
};

// The tests build on each other: the account must exist, then be open for posting, and then have a
// centre on the row if it asks for one. The last test only wants some centre filled in; whether
// the code is known is left to centre().
std::optional<Refusal> CheckRun::account(const DocumentRow& r) const {
  if (!p.accounts) return std::nullopt;
  // The first scope goes by the row's kind, the other by its number, which lets in all rows except
  // the reserved rounding one.
  const bool in_scope = *p.accounts == AccountScope::item_and_total_rounding
                            ? (r.druh_radku == row_kind::item || r.druh_radku == row_kind::total_rounding)
                            : r.cis_radku != reserved_row::rounding;
  if (!in_scope) return std::nullopt;
  const std::optional<Account> a = books.chart.find(r.ucet_pol);
  if (!a) return refuse(account_unknown, row_place(r) + key("102263") + "\r" + key(p.account_trailer_key));
  if (!a->open_for_posting)
    return refuse(account_closed, key("102265") + r.ucet_pol + key(p.closed_account_trailer_key));
  if (a->needs_centre && r.stredisko.empty())
    return refuse(p.centre_account_code, row_place(r) + " je použitý střediskový účet bez zadání střediska.", "102253");
  return std::nullopt;
}

// Only cost rows that will be credited to their own counter account need one. A used-car cost row
// is checked only while its switch is on, but a workshop subcontracting row is checked whatever
// the switch says. Unless the profile asks for every cost row, one with a zero cast_b_d is left
// out.
std::optional<Refusal> CheckRun::counter(const DocumentRow& r) const {
  if (!p.counter_accounts || r.druh_radku != row_kind::cost) return std::nullopt;
  if (!p.counter_account_of_every_cost_row && r.cast_b_d == Decimal()) return std::nullopt;
  if (!credits_counter_account(books.settings, r.id_apl, r.druh_rad)) return std::nullopt;
  if (!r.ucet_pom.empty() && books.chart.find(r.ucet_pom)) return std::nullopt;
  return refuse(centre_missing, "Pomocný účet: " + r.ucet_pom + " neexistuje.");
}

// Code and rate must match in the same list entry, so a known code with another entry's rate
// fails. By prefix, the list's code may be longer than the row's: row code 2 fits entry 21, but
// row code 21 does not fit entry 2. The entry's rate is text and is parsed before the comparison.
bool CheckRun::has_vat_code(const DocumentRow& r) const {
  const Decimal rate = r.dph_proc;
  for (const Row& entry : vat_codes.rows()) {
    const std::string code = value_of(entry, ci_polo::cislo_po);
    const bool code_fits = p.vat_code_by_prefix ? text::starts_with(code, r.dph_kod) : code == r.dph_kod;
    if (code_fits && rate_of(entry[ci_polo::hod1], p.rate_with_decimal_comma) == rate) return true;
  }
  return false;
}

// Catches a tax document's row that has a VAT amount but no VAT account, for example cast_dph 210
// with ucet_dph empty. Where the profile also wants a code, an empty one is refused too, but only
// after the account. run_checks calls this a second time to decide whether a row may be skipped.
std::optional<Refusal> CheckRun::vat_without_line(const DocumentRow& r) const {
  if (!p.vat_without_line_refused || !doc.header.tax_document() || r.cast_dph == Decimal()) return std::nullopt;
  if (r.ucet_dph.empty())
    return refuse(vat_account_unknown, row_place(r) + key("102267") + "\r" + key(p.account_trailer_key));
  if (p.vat_line_needs_code && r.dph_kod.empty())
    return refuse(vat_code_unknown, key("1021554") + r.dph_kod + key(p.vat_code_trailer_key));
  return std::nullopt;
}

std::optional<Refusal> CheckRun::vat(const DocumentRow& r) const {
  const bool tax = doc.header.tax_document();
  const bool has_amount = r.cast_dph != Decimal();
  // Stays false unless the profile's scope takes the row in. Under the first scope an amount alone
  // is enough, so a row with VAT but no VAT account goes on to the lookup and is refused there.
  bool in_scope = false;
  switch (p.vat) {
    case VatScope::vat_account_or_amount:
      in_scope = !r.ucet_dph.empty() || has_amount;
      break;
    case VatScope::vat_account_except_cost_and_rounding:
      in_scope = !r.ucet_dph.empty() && r.cis_radku != reserved_row::cash_cost &&
                 r.cis_radku != reserved_row::cash_total_rounding;
      break;
    case VatScope::vat_account_on_tax_document:
      in_scope = tax && !r.ucet_dph.empty();
      break;
  }
  if (!in_scope) return std::nullopt;
  const std::optional<Account> a = books.chart.find(r.ucet_dph);
  if (!a) return refuse(vat_account_unknown, row_place(r) + key("102267") + "\r" + key(p.account_trailer_key));
  // The text names the VAT account that is closed, not the row's item account.
  if (!a->open_for_posting)
    return refuse(vat_account_closed, key("102268") + r.ucet_dph + key(p.closed_account_trailer_key));
  // A filled code is always looked up. An empty one is looked up only when the profile asks for it
  // and the row has VAT, so a row with an account but zero VAT may leave its code empty.
  const bool code_asked = !r.dph_kod.empty() || (p.vat_code_checked_for_amount && has_amount);
  if (code_asked && !has_vat_code(r))
    return refuse(vat_code_unknown, key("1021554") + r.dph_kod + key(p.vat_code_trailer_key));
  return std::nullopt;
}

std::optional<Refusal> CheckRun::plant(DocumentRow& r) {
  const bool prefix = p.plant == PlantRule::rows_below_990_prefix;
  const bool in_scope = prefix ? r.cis_radku < reserved_row::no_posting_checks : r.druh_radku == row_kind::item;
  if (!in_scope) return std::nullopt;
  // The default is written before the lookup, so on profiles that look plants up, 1 must itself be
  // in the list. The internal document stops after the default and accepts any plant already
  // filled in.
  if (r.zavod.empty()) doc.set_row_plant(r, "1");
  if (p.plant == PlantRule::item_rows_default_only) return std::nullopt;
  const bool known = prefix ? plants.any_code_begins_with(r.zavod) : plants.with_code(r.zavod).has_value();
  if (known) return std::nullopt;
  return refuse(plant_unknown,
                key("102257") + r.zavod + key("102262") + std::to_string(r.cis_radku) + key(p.plant_trailer_key));
}

// The first code of a list by its code, for a centre that the internal document replaces.
std::string lowest_code(const CodeList& list) {
  std::string lowest;
  // Needed because an empty string sorts before every other: without the flag, lowest would stay
  // empty. Codes compare as text, so 10 comes before 9. An empty list gives an empty code.
  bool any = false;
  for (const Row& row : list.rows()) {
    std::string code = value_of(row, ci_polo::cislo_po);
    if (!any || code < lowest) lowest = code;
    any = true;
  }
  return lowest;
}

// The three rules treat a bad centre differently. The invoice accepts an empty centre on an item
// row but refuses one that is not in the list. The cash document looks up whatever the row holds,
// by prefix. The internal document never refuses: it puts the lowest code in place of an unmatched
// centre and goes on.
std::optional<Refusal> CheckRun::centre(DocumentRow& r) {
  switch (p.centre) {
    case CentreRule::item_rows_exact:
      if (r.druh_radku != row_kind::item || r.stredisko.empty() || centres.with_code(r.stredisko)) return std::nullopt;
      break;
    case CentreRule::rows_below_990_prefix:
      if (r.cis_radku >= reserved_row::no_posting_checks || centres.any_code_begins_with(r.stredisko))
        return std::nullopt;
      break;
    case CentreRule::item_rows_replaced:
      if (r.druh_radku == row_kind::item && !centres.any_code_begins_with(r.stredisko))
        doc.set_row_centre(r, lowest_code(centres));
      return std::nullopt;
  }
  return refuse(centre_unknown,
                key("102259") + r.stredisko + key("102262") + std::to_string(r.cis_radku) + key(p.plant_trailer_key));
}

std::optional<Refusal> CheckRun::header() const {
  if (p.header_account && doc.header.ucet.empty())
    return refuse(header_account_empty, "Není vyplněn účet hlavičky pohledávky. Nelze zaúčtovat", "NUV2");
  return std::nullopt;
}

bool has_amounts(const DocumentRow& r) { return r.cast_kc != Decimal() || r.cast_b_d != Decimal(); }

}  // namespace

const CheckProfile& invoice_checks() { return invoice_profile; }
const CheckProfile& cash_checks() { return cash_profile; }
const CheckProfile& internal_checks() { return internal_profile; }
const CheckProfile& summarised_internal_checks() { return summarised_internal_profile; }

// Reads the number at the start of the text and ignores the rest, so "21 %" gives 21 and "15.5.2"
// gives 15.5. A comma is taken into the number only when the caller allows it; otherwise "21,5"
// ends at the comma and gives 21. Text that does not parse counts as zero.
Decimal rate_of(std::string_view written, bool comma) {
  std::string s = text::trim(written);
  std::size_t end = 0;
  bool point_seen = false;
  while (end < s.size()) {
    const char c = s[end];
    const bool sign = end == 0 && (c == '-' || c == '+');
    const bool separator = !point_seen && (c == '.' || (comma && c == ','));
    if (!(sign || separator || (c >= '0' && c <= '9'))) break;
    point_seen = point_seen || separator;
    ++end;
  }
  return Decimal::parse(s.substr(0, end)).value_or(Decimal());
}

std::optional<Refusal> run_checks(const CheckProfile& p, const Context& ctx, const PostingBooks& books,
                                  PostedDocument& doc, const Date& month, bool silent) {
  CheckRun run{p,
               ctx,
               books,
               doc,
               books.list(code_list::plants),
               books.list(code_list::cost_centres),
               books.list(code_list::vat_codes)};
  std::optional<Refusal> refusal = run.header();
  if (!refusal) {
    // The closed month itself is closed too: with March as the last one, a document of March or
    // earlier is refused and one of April passes.
    const std::optional<Date> closed = books.closed_month(p.subsystem);
    // An empty month counts as earlier than every month; an empty closed month closes nothing.
    if (closed && !closed->empty() && month <= accounting_month(*closed))
      refusal = run.refuse(month_closed, run.key(p.closed_month_key), p.closed_month_title_key);
  }
  // Filled in only once the header and month have passed, and before the rows. Cash takes the
  // first day of the month, the other classes their accounting date, and the value stays even if a
  // row is refused afterwards.
  if (!refusal && doc.header.dat_dane.empty()) doc.set_tax_date(p.tax_date_is_month ? month : doc.header.dat_ucto);
  for (DocumentRow& r : doc.rows) {
    if (refusal) break;
    // A row with neither amount posts nothing, so its codes are not checked and it gets no default
    // plant or centre. If it still has VAT that would be refused for lack of a line, it must go
    // through the checks so that the refusal is reported.
    if (p.rows_without_amounts_skipped && !has_amounts(r) && !run.vat_without_line(r)) continue;
    refusal = run.account(r);
    if (!refusal) refusal = run.counter(r);
    // VAT that would get no line is refused as a VAT row without its account, after the row's
    // own accounts.
    if (!refusal) refusal = run.vat_without_line(r);
    if (!refusal) refusal = run.vat(r);
    if (!refusal) refusal = run.plant(r);
    if (!refusal) refusal = run.centre(r);
  }
  // Silent running only leaves out the message box; the caller gets the refusal either way.
  if (refusal && !silent)
    ctx.ui.message_box({.text = refusal->text, .style = box_style::ok | box_style::stop_icon, .title = refusal->title});
  return refusal;
}

}  // namespace dilna
