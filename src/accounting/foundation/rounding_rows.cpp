/*
 * Adds the rows that make a document's stored VAT agree with its stated VAT. For each rate group
 * the VAT of the stored rows is summed, the sum is taken from the stated amount, and a difference
 * other than zero becomes one rounding row with the group's VAT code and account. The document's
 * rows, id and number must therefore be in place before these routines run. Cash and invoice
 * documents share the code and differ through `Copy`; a failed write refuses a cash document,
 * while the invoice goes on.
 */
#include "accounting/foundation/rounding_rows.h"

#include <vector>

#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/vat_classes.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/cash.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

using Limit = RateLimit;

// The groups of the rounding rows. Host rate 5 forms its own group only when it counts.
const VatClassRule reduced_rules[] = {
    {.vat_class = VatClass::second_reduced,
     .equal_to = {RateName::second_reduced},
     .needs_distinct_second_reduced = true},
    {.vat_class = VatClass::reduced,
     .equal_to = {RateName::reduced},
     .band = {{Limit::above, Decimal(0)}, {Limit::below, Decimal(), RateName::basic}, {Limit::at_most, Decimal(16)}}},
};
// With a reduced rate of 12, a rate of 19 lies in this band and 16.5 does not. The reduced band
// ends at 16 and this one starts at 17, so no rate lies in both.
const VatClassRule basic_rules[] = {
    {.vat_class = VatClass::basic,
     .equal_to = {RateName::document_basic},
     .band = {{Limit::above, Decimal(), RateName::reduced}, {Limit::at_least, Decimal(17)}}},
};
// The rows whose dimensions a cash document's basic row takes.
const VatClassRule cash_basic_dimension_rules[] = {
    {.vat_class = VatClass::basic,
     .equal_to = {RateName::document_basic, RateName::basic},
     .band = {{Limit::at_least, Decimal(17)}}},
};

struct Dimensions {
  Text zavod, stredisko, zakazka, vin_kod, spz_kod;

  // Each field keeps its own greatest value, so the result can mix rows: plant 1 with centre 20
  // and plant 2 with centre 10 give plant 2 with centre 20. Row order does not matter, and an
  // empty value never replaces a filled one.
  void take(const Row& row) {
    auto greatest = [](Text& kept, const Text& value) {
      if (value > kept) kept = value;
    };
    greatest(zavod, row[fi_polo::zavod]);
    greatest(stredisko, row[fi_polo::stredisko]);
    greatest(zakazka, row[fi_polo::zakazka]);
    greatest(vin_kod, row[fi_polo::vin_kod]);
    greatest(spz_kod, row[fi_polo::spz_kod]);
  }
};

// What the copies do differently.
struct Copy {
  bool invoice;
  SessionTable rows;
  std::string_view subsystem;
  // The document number is the one shared value whose column differs between the two tables, hence
  // a pointer.
  const Field<Text>* number_field;
};
const Copy cash_copy{false, SessionTable::fi_polo, ledger_subsystem::cash, &fi_polo::cis_dok};
const Copy invoice_copy{true, SessionTable::fi_radky, ledger_subsystem::issued_invoices, &fi_radky::cis_fak};

// One routine's view of a write.
struct RoundingRows {
  Context& context;
  const Copy& copy;
  DocumentCommon& common;
  SharedDocumentInputs& in;
  // Null for a cash document; `write` reads it only when `copy.invoice` is set, so an invoice
  // caller must supply it.
  const Row* header = nullptr;  // the invoice header
  bool fleet = false;
  Int fleet_number = 0;

  Table& rows() const { return context.data->table(alias_of(copy.rows)); }
  VatRates rates() const { return host_vat_rates(context.goTC, in._skutprocdph); }
  // The new number is either text or an Int; both are brought to text for the number column and
  // the check after writing.
  Text number() const {
    const DocumentNumber& n = common.result.noveCislo;
    return std::holds_alternative<Text>(n) ? std::get<Text>(n) : std::to_string(std::get<Int>(n));
  }

  // Rows are found by the document's id. The cash table is also filtered by subsystem, so that
  // rows of another subsystem with the same id do not enter the sums.
  std::vector<Row> document_rows() const {
    std::vector<Row> found = rows().find(fi_polo::ID_FAK, common.result.noveID).all();
    if (!copy.invoice)
      std::erase_if(found, [&](const Row& row) { return text::trim(row[fi_polo::subsystem]) != copy.subsystem; });
    return found;
  }

  // An invoice takes its dimensions from item rows and internal-order rows only.
  bool gives_dimensions(const Row& row) const {
    if (!copy.invoice) return true;
    const Text kind = text::trim(row[fi_radky::druh_radku]);
    return kind == row_kind::item || kind == row_kind::internal_order;
  }

  // The basic group gets one more step than the reduced groups, a step with default settings. The
  // step that ignores the operation comes last and is added after the clearing, so without an
  // operation id it is the only one left.
  std::vector<ApplicationRowStep> code_steps(bool basic) const {
    const Int app = in._id_aplikace.value_or(0);
    const std::string_view fleet_kind = copy.invoice && fleet ? fleet_row_kind(fleet, fleet_number) : "";
    std::vector<ApplicationRowStep> steps = application_steps(app, fleet_kind);
    steps.push_back({.series = SeriesTest::empty});
    if (basic) steps.push_back({});
    // Without an operation id (internal mode needs none) no row matches an operation.
    if (!in._id_operace) steps.clear();
    steps.push_back({.operation = false});
    return steps;
  }

  // The VAT code of a group from list 202, and its VAT account from list 13; both empty when no
  // account is found.
  std::pair<Text, Text> vat_code(VatClass group) const {
    // Missing inputs enter the search key as 0 or empty text, so the lookup runs even for a
    // sparsely filled document.
    const Table& lists = context.data->table(alias_of(SessionTable::ci_polo));
    const ApplicationKey key{.application = in._id_aplikace.value_or(0),
                             .operation = in._id_operace.value_or(0),
                             .job_order = in._zakazka.value_or(Text{}),
                             .cost_centre = in._stredisko.value_or(Text{})};
    const std::optional<Row> settings = search_application_rows(lists, key, code_steps(group == VatClass::basic));
    Text code;
    if (settings) {
      if (group == VatClass::basic) code = (*settings)[ci_polo::hod4];
      if (group == VatClass::reduced) code = (*settings)[ci_polo::hod5];
      if (group == VatClass::second_reduced) {
        code = (*settings)[ci_polo::hod11];
        // A blank code for the second reduced rate falls back to the code of the reduced rate.
        if (text::trim(code).empty()) code = (*settings)[ci_polo::hod5];
      }
    }
    Text account;
    // When several rows carry the code, the greatest account wins, whatever their order in the
    // list.
    for (const Row& row : code_list_rows(lists, code_list::vat_codes, code))
      if (row[ci_polo::hod2] > account) account = row[ci_polo::hod2];
    // A code without an account is dropped as well; `write` still stores the row, with both fields
    // empty.
    if (text::trim(account).empty()) return {};
    return {code, account};
  }

  // A whole rate is shown without decimals, any other with two and the host's decimal sign: 21
  // gives "21", and 12.5 gives "12,50" where that sign is a comma.
  std::string rate_text(const Decimal& rate) const {
    if (rate == rate.rounded(0, Rounding::half_away_from_zero))
      return rate.rounded(0, Rounding::half_away_from_zero).to_string(0);
    return text::replace_all(rate.to_string(2), ".", context.goTC.cnumber_point);
  }

  // Writes one rounding row; false when it does not read back.
  bool write(VatClass group, const Decimal& rate, const Decimal& amount, const Dimensions& dims, bool vin_and_plate) {
    const auto [code, account] = vat_code(group);
    Table& table = rows();
    Row row = table.append();
    // The invoice's rows have the cash rows' fields of these names, of the same kinds and widths.
    table.set(row, fi_polo::id_fak, common.result.noveID);
    table.set(row, fi_polo::dat_ucto, in._dat_ucto.value_or(Date{}));
    table.set(row, fi_polo::subsystem, Text(copy.subsystem));
    table.set(row, *copy.number_field, number());
    table.set(row, fi_polo::cis_radku, reserved_row::rounding);
    if (copy.invoice) {
      table.set(row, fi_radky::druh_fak, (*header)[fi_hlav::druh_fak]);
      table.set(row, fi_radky::druh_radku, Text(row_kind::vat_rounding));
      // The row has no base, so its total equals its VAT.
      table.set(row, fi_radky::cast_kc, amount);
    }
    table.set(row, fi_polo::pol_text, "zaokrouhlení DPH " + rate_text(rate) + "%");
    table.set(row, fi_polo::dph_proc, rate);
    table.set(row, fi_polo::zavod, dims.zavod);
    table.set(row, fi_polo::stredisko, dims.stredisko);
    table.set(row, fi_polo::zakazka, dims.zakazka);
    // True only for the reduced groups of a cash document. The basic row gets neither field,
    // although `take` collects them there too.
    if (vin_and_plate) {
      table.set(row, fi_polo::vin_kod, dims.vin_kod);
      table.set(row, fi_polo::spz_kod, dims.spz_kod);
    }
    table.set(row, fi_polo::ucet_pol, Text{});
    table.set(row, fi_polo::v_id, in._id_vozu.value_or(0));
    // The whole difference is VAT. With 21.00 stated and 20.98 in the rows, the base is 0 and the
    // VAT 0.02, which brings the group to the stated sum.
    table.set(row, fi_polo::cast_b_d, Decimal());
    table.set(row, fi_polo::cast_dph, amount);
    table.set(row, fi_polo::dph_kod, code);
    table.set(row, fi_polo::ucet_dph, account);
    // Read back by record number and compared by id, document number and row number; the amounts
    // are not compared. The numbers are trimmed so that padding in the column does not count as a
    // difference.
    const std::optional<Row> back = table.get(row.recno());
    return back && (*back)[fi_polo::id_fak] == common.result.noveID &&
           text::trim((*back)[*copy.number_field]) == text::trim(number()) &&
           (*back)[fi_polo::cis_radku] == reserved_row::rounding;
  }

  // What is stated for each group. A host rate 5 that does not count adds its stated VAT to the
  // group its rate falls in, so that no VAT is lost.
  Decimal stated_reduced() const {
    const VatRates r = rates();
    Decimal stated = in._dph_sni_d.value_or(Decimal());
    // Example with a rate 5 that does not count: 12.00 stated as reduced and 3.00 under rate 5
    // give 15.00 here. If rate 5 equals the basic rate, the 3.00 goes to `stated_basic` instead.
    // The two conditions exclude each other, so the amount is added once.
    if (!second_reduced_rate_counts(r) && r.second_reduced != r.basic) stated += in._dph_zvl_d.value_or(Decimal());
    return stated;
  }
  Decimal stated_basic() const {
    const VatRates r = rates();
    Decimal stated = in._dph_zak_d.value_or(Decimal());
    if (!second_reduced_rate_counts(r) && r.second_reduced == r.basic) stated += in._dph_zvl_d.value_or(Decimal());
    return stated;
  }

  // Returns false so that callers can refuse and leave in one statement. The code is the same for
  // all groups; the text tells which one failed.
  bool fail(std::string_view text) {
    common.result.refuse(rounding_row_failed, text);
    return false;
  }

  // Handles both reduced groups in one pass. They share one set of dimensions, so a row of either
  // group can supply those of both rounding rows.
  bool reduced_rows() {
    const VatRates r = rates();
    Decimal reduced_vat, second_vat;
    Dimensions dims;
    for (const Row& row : document_rows()) {
      const VatClass group = classify(row[fi_polo::dph_proc], r, reduced_rules);
      if (group == VatClass::none) continue;
      (group == VatClass::second_reduced ? second_vat : reduced_vat) += row[fi_polo::cast_dph];
      // A cash row numbered 99999 or higher still adds its VAT to the sum but gives no dimensions.
      const bool counts = copy.invoice ? gives_dimensions(row) : row[fi_polo::cis_radku] < 99999;
      if (counts) dims.take(row);
    }
    // The difference keeps its sign: 20.95 stated against 21.00 in the rows writes -0.05.
    const Decimal reduced = stated_reduced() - reduced_vat;
    // Used only when rate 5 counts as a group; otherwise its stated VAT is already inside
    // `stated_reduced` or `stated_basic`.
    const Decimal second = in._dph_zvl_d.value_or(Decimal()) - second_vat;
    // The order of the conditions matters: `write` must come before the last test, or an invoice
    // would get no row. That test only decides whether a failed write ends the routine. For cash
    // it does, before the second reduced row is tried.
    if (!reduced.is_zero() && !write(VatClass::reduced, r.reduced, reduced, dims, !copy.invoice) && !copy.invoice)
      return fail(rounding_text::reduced_failed);
    if (second_reduced_rate_counts(r) && !second.is_zero() &&
        !write(VatClass::second_reduced, r.second_reduced, second, dims, !copy.invoice) && !copy.invoice)
      return fail(rounding_text::second_reduced_failed);
    return true;
  }

  bool basic_row() {
    const VatRates r = rates();
    Decimal basic_vat;
    Dimensions dims;
    for (const Row& row : document_rows()) {
      const bool in_group = classify(row[fi_polo::dph_proc], r, basic_rules) == VatClass::basic;
      if (in_group) basic_vat += row[fi_polo::cast_dph];
      // For cash the dimension rules are wider than the summing rules: they also name the host's
      // basic rate and have no lower limit from the reduced rate. A row can thus give dimensions
      // without adding to the sum. An invoice row must meet both tests.
      const bool counts = copy.invoice
                              ? in_group && gives_dimensions(row)
                              : classify(row[fi_polo::dph_proc], r, cash_basic_dimension_rules) == VatClass::basic;
      if (counts) dims.take(row);
    }
    const Decimal basic = stated_basic() - basic_vat;
    // The row carries the document's own basic rate, not the host's.
    if (!basic.is_zero() && !write(VatClass::basic, in._skutprocdph, basic, dims, false) && !copy.invoice)
      return fail(rounding_text::basic_failed);
    return true;
  }
};

}  // namespace

bool _zapis_zaok_dphsni(Context& context, CashState& cash) {
  return RoundingRows{context, cash_copy, cash.common, cash.in}.reduced_rows();
}
bool _zapis_zaok_dphzak(Context& context, CashState& cash) {
  return RoundingRows{context, cash_copy, cash.common, cash.in}.basic_row();
}
// The result is dropped, so a rounding row that does not read back leaves no refusal on the
// invoice.
void _zapis_zaok_dphsni(Context& context, InvoiceState& invoice, const Row& header) {
  InvoiceInputs& in = invoice.in;
  // A missing fleet number counts as 0.
  RoundingRows{context, invoice_copy, invoice.common, in, &header, in._fleet, in._fleet_numer.value_or(0)}
      .reduced_rows();
}
void _zapis_zaok_dphzak(Context& context, InvoiceState& invoice, const Row& header) {
  InvoiceInputs& in = invoice.in;
  RoundingRows{context, invoice_copy, invoice.common, in, &header, in._fleet, in._fleet_numer.value_or(0)}.basic_row();
}

}  // namespace dilna
