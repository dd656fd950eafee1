/*
 * Supplies the steps that the bill's sections share: writing headings, formatting numbers and
 * popup texts, reading settings and the operations classifier, closing a section's VAT and
 * choosing the rows to bill. The functions keep no state of their own; they work from the context,
 * the order state and the run passed in. For shared rows, billed_rows asks reads_parent_rows
 * whether the parent order counts and filters its rows by the share of the run's slot.
 * popup_share_text then words that split through share_entries and percent_text.
 */
#include "job_order/bill/bill_common.h"

#include <utility>

#include "application/app_serw.h"
#include "job_order/bill/bill_tables.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "schema/stock.h"
#include "tables/row.h"
#include "tables/table.h"

namespace dilna {

Text number_text(const Decimal& value, std::size_t width, int decimals) {
  return text::padded_left(value.to_string(decimals), width);
}

// Counts the characters after the point, so it relies on to_string() without arguments giving no
// trailing zeros: "12.5" has 4 characters with the point at index 1, which gives 1.
int decimals_of(const Decimal& value) {
  const std::string plain = value.to_string();
  const auto point = plain.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(plain.size() - point - 1);
}

// Each share is rounded by itself, so the printed percentages of a row need not add up to 100:
// three shares of 0.333 print as 33 each. A half rounds up: 0.125 becomes 12.5, then "13".
Text percent_text(const Decimal& share) { return (share * 100).rounded(0, Rounding::half_away_from_zero).to_string(0); }

// The "~" takes the lead's place to show that leading digits were cut: 123456 gives "~23456",
// while 42 with lead "#" and no padding gives "#42".
Text mechanic_mark(Int mechanic, const char* lead, bool padded) {
  const Text digits = text::right(std::to_string(mechanic), 5);
  return Text(mechanic > 99999 ? "~" : lead) + (padded ? text::padded_left(digits, 5) : digits);
}

Text host_text(const Context& context, std::string_view key) { return context.goLn.PS(key); }

Text ordered_part_note(const Context& context, const Text& ordered, std::size_t width) {
  return "(" + host_text(context, "QOR30726") + " " + text::padded(text::trim(ordered) + ")", width);
}

void write_section_heading(const Context& context, Table& bill, Int kod, std::string_view title_key,
                           std::initializer_list<ColumnCaption> captions) {
  Row title = add_bill_row(bill, kod, bill_row::heading);
  bill.set(title, rekapitu::ctext, host_text(context, title_key));
  Row row = add_bill_row(bill, kod, bill_row::captions);
  for (const ColumnCaption& caption : captions) bill.set(row, *caption.field, host_text(context, caption.key));
}

bool platform_set(const Context& context) {
  // A platform text that does not parse as a number counts as not set, the same as zero or a
  // negative number.
  const std::optional<Decimal> number = Decimal::parse(context.goTC.cPlatforma);
  return number && *number > 0;
}

BillSettings read_bill_settings(const Context& context) {
  BillSettings s;
  const Record* g = general_settings(context);
  // Without general settings the bill runs on the defaults of BillSettings.
  if (g == nullptr) return s;
  const Record& r = *g;
  s.z_flags = r[zakazky::z_flags];
  s.z_flags1 = r[zakazky::z_flags1];
  s.z_djmvypis = r[zakazky::z_djmvypis];
  s.z_djmmech = r[zakazky::z_djmmech];
  s.z_sortskup = r[zakazky::z_sortskup];
  s.z_tvyrskl = r[zakazky::z_tvyrskl];
  s.z_tvydskl = r[zakazky::z_tvydskl];
  s.z_ord_tmat = r[zakazky::z_ord_tmat];
  s.z_tnulkul = r[zakazky::z_tnulkul];
  s.z_tnulkonc = r[zakazky::z_tnulkonc];
  s.z_slevsum = r[zakazky::z_slevsum];
  s.z_tiskslkc = r[zakazky::z_tiskslkc];
  s.z_tisklakm = r[zakazky::z_tisklakm];
  s.z_skupkoop = r[zakazky::z_skupkoop];
  s.z_nakuppra = r[zakazky::z_nakuppra];
  return s;
}

namespace {

const Record* classifier_entry(const Context& context, Int group) {
  if (group == 0) return nullptr;
  // The cast also gives null when goApp is null or another kind of application, so the one test
  // below covers both.
  const auto* app = dynamic_cast<const app_serw*>(context.goApp);
  if (app == nullptr || !app->oTridnikOperaci) return nullptr;
  return app->oTridnikOperaci->oOperace(group);
}

}  // namespace

Text group_text(const Context& context, Int group) {
  const Record* entry = classifier_entry(context, group);
  return entry ? text::trim((*entry)[tr_oper::popis]) : Text();
}

std::optional<int> group_operation(const Context& context, Int group, bool labour) {
  const Record* entry = classifier_entry(context, group);
  if (entry == nullptr) return std::nullopt;
  const std::optional<Decimal> number = Decimal::parse((*entry)[labour ? tr_oper::kodoperpoz : tr_oper::kodopermat]);
  // A code of zero means no operation, just like one that does not parse, so callers never receive
  // 0 as an operation number.
  if (!number || number->is_zero()) return std::nullopt;
  return static_cast<int>(number->to_int());
}

void finish_section_vat(const Context& context, const JobOrderState& state, TotalsFamily& family) {
  // The bases after discount must be final before this runs. A base of 1000 at a rate of 20 gives
  // 200. The Slovak variant keeps the VAT already gathered in the classes, but the sum below is
  // taken anew in either case.
  if (context.goTC.iNarodSpec != national_variant::slovak)
    for (VatClass c : {VatClass::basic, VatClass::reduced, VatClass::second_reduced})
      family.dan_of(c) = family.posleve_of(c) * class_rate(state, c) / 100;
  family.dan_sum =
      family.dan_of(VatClass::basic) + family.dan_of(VatClass::reduced) + family.dan_of(VatClass::second_reduced);
}

bool is_package_item(const BillRun& run, const Text& package) {
  static const Text fixed_price_package = "PEVNA_CENA";
  // Only trailing blanks are dropped before the comparison, so a code padded to its column's width
  // still matches the fixed-price mark.
  const Text code = text::rtrim(package);
  return !text::trim(code).empty() && code != fixed_price_package && run.settings.flag(bill_flag::package_section);
}

const LabourSlotFields& labour_slot(int slot) { return aopozice::slots[slot]; }

const MovementSlotFields& movement_slot(int slot) { return skarty::slots[slot]; }

// Slot 0 answers 0 here although the row has a share of its own in that slot; share_entries reads
// that one directly through labour_slot.
Decimal labour_share_of_slot(const Row& row, int slot) { return slot == 0 ? Decimal() : row[*labour_slot(slot).share]; }

Decimal movement_share_of_slot(const Row& row, int slot) {
  return slot == 0 ? Decimal() : row[*movement_slot(slot).share];
}

bool reads_parent_rows(const JobOrderState& state, const BillRun& run) {
  return !text::trim(run.tcCzakR).empty() && state.order.header.zak_typ != 7;
}

std::vector<Row> billed_rows(const JobOrderState& state, const BillRun& run, const Table& source, const Tag& by_order,
                             Decimal (*share_of_slot)(const Row&, int)) {
  // The rows are taken over from the walk, which is done with them, rather than copied.
  std::vector<Row> rows = source.find(by_order, run.tcCzak).all();
  // The order's own rows come first and are taken whatever their shares. A run with slot 0 gets no
  // parent rows, since the share functions return 0 for it and the test wants more than 0.
  if (reads_parent_rows(state, run))
    for (Row& row : source.find(by_order, run.tcCzakR).all())
      if (share_of_slot(row, run.slot) > 0) rows.push_back(std::move(row));
  return rows;
}

// On a parent row with own share 0.5, slot 1 at 0.2 and slot 2 at 0.3, a run in slot 2 gets the
// parent at 50% and slot 1's order at 20%.
Text share_entries(const Row& row, bool parent_row, const BillRun& run, bool labour) {
  auto share_of = [&](int slot) { return labour ? row[*labour_slot(slot).share] : row[*movement_slot(slot).share]; };
  Text entries;
  if (parent_row) entries += run.tcCzakR + ": " + percent_text(share_of(0)) + "%  ";
  for (int slot = 1; slot <= 6; ++slot) {
    // The billed order's own share is left out here because popup_share_text prints it ahead of
    // the bracket.
    if (parent_row && slot == run.slot) continue;
    const Decimal share = share_of(slot);
    if (share > 0) entries += run.tcCzak_slots[static_cast<std::size_t>(slot - 1)] + ": " + percent_text(share) + "%  ";
  }
  return entries;
}

Text popup_share_text(const Context& context, const Row& row, bool parent_row, const BillRun& run, const Decimal& share,
                      bool labour) {
  Text shared =
      host_text(context, "QOR72") + percent_text(share) + "%  (" + share_entries(row, parent_row, run, labour);
  // Cuts the two blanks that end the last entry, so the bracket closes right after its "%". The
  // number cut must match the blanks share_entries appends.
  return text::left(shared, text::length(shared) - 2) + ")";
}

}  // namespace dilna
