// The VAT code and account of a row. The invoice takes its codes from the list-202 row that the
// application, operation and job order choose, each stage by its own rate bands; the internal
// document chooses no row, and a class takes the greatest code that any row of its application
// and operation gives it. A code's account is the greatest `hod2` of its list-13 rows.
#include <utility>

#include "accounting/foundation/code_lists.h"
#include "accounting/writers/row_write.h"
#include "base/text.h"
#include "schema/code_lists.h"

namespace dilna {
namespace {

// The list-202 row whose VAT codes a priced or deposit row takes.
const std::optional<Row>& vat_code_row(InvoiceWrite& write) {
  const InvoiceInputs& in = write.in();
  const Int app = write.application();
  const ApplicationKey key{.application = app,
                           .operation = in._id_operace.value_or(0),
                           .job_order = text::trim(or_empty(in._zakazka)),
                           .customer_group = text::trim(or_empty(in._skup_zak)),
                           .cost_centre = text::trim(or_empty(in._stredisko))};
  const std::string_view fleet_kind = in._fleet ? fleet_row_kind(true, in._fleet_numer.value_or(0)) : "";
  const bool by_operation = in._id_operace.has_value();
  const ListRows list = write.code_list(code_list::application_settings);
  const std::optional<InvoiceWrite::VatCodeRow>& kept = write.vat_code_row;
  if (kept && kept->list == list && kept->key == key && kept->fleet_kind == fleet_kind &&
      kept->by_operation == by_operation)
    return kept->row;
  std::vector<ApplicationRowStep> steps = application_steps(app, fleet_kind);
  steps.push_back({.series = SeriesTest::empty});
  // Without an operation id (internal mode needs none) no row matches an operation.
  if (!by_operation) steps.clear();
  steps.push_back({.operation = false});
  std::optional<Row> row = search_application_rows(*list, key, steps);
  write.vat_code_row = InvoiceWrite::VatCodeRow{list, key, std::string(fleet_kind), by_operation, std::move(row)};
  return write.vat_code_row->row;
}

// The VAT code of a rate. Each stage has its own bands for a rate that is no host rate: priced
// rows count every rate from 18 as basic, deposit rows and deductions only 19 to 22, applied
// deposits 19 to 29; a deduction knows no second reduced class and no reduced band.
Text vat_code_of(InvoiceWrite& write, const Row& codes, const Decimal& rate, bool non_tax, RateBands bands) {
  const auto& host = write.context.goTC.ats_dph;
  const Decimal top = bands == RateBands::applied_deposit ? Decimal(29) : Decimal(22);
  const bool basic =
      rate == host[1] || (bands == RateBands::item ? rate >= Decimal(18) : rate >= Decimal(19) && rate <= top);
  if (basic) return text::trim(codes[ci_polo::hod4]);
  const bool second_counts = host[5] > Decimal(0) && host[5] != host[2] && host[5] != host[1];
  if (second_counts && rate == host[5] && bands != RateBands::deduction) return text::trim(codes[ci_polo::hod11]);
  const bool reduced_band = bands != RateBands::deduction;
  if (rate == host[2] || (reduced_band && rate > Decimal(0) && rate < Decimal(18)))
    return text::trim(codes[ci_polo::hod5]);
  if (rate == host[3] && !non_tax) {
    const Text export_code = text::trim(codes[ci_polo::hod10]);
    if (write.extra._mimoeu && !export_code.empty()) return export_code;
    return text::trim(codes[ci_polo::hod8]);
  }
  return {};
}

// The VAT account of a code: the greatest `hod2` of its list-13 rows.
Text vat_account_of(InvoiceWrite& write, const Text& code) {
  const ListRows list = write.code_list(code_list::vat_codes);
  InvoiceWrite::VatAccounts& kept = write.vat_accounts;
  if (kept.list != list) kept = {list, {}};
  if (const auto known = kept.of_code.find(code); known != kept.of_code.end()) return known->second;
  Text account;
  for (const Row& row : *list)
    if (text::rtrim(row[ci_polo::cislo_po]) == code) account = std::max(account, text::trim(row[ci_polo::hod2]));
  kept.of_code.emplace(code, account);
  return account;
}

// A code with its account; both empty when the code has none.
std::pair<Text, Text> with_account(InvoiceWrite& write, const Text& code) {
  if (code.empty()) return {};
  const Text account = vat_account_of(write, code);
  if (account.empty()) return {};
  return {code, account};
}

// The internal document's class of a rate: basic is the host's rate or 19 to 22, reduced the
// document's effective reduced rate, exempt the host's zero rate on a taxed line.
const Field<Text>* internal_class_field(InvoiceWrite& write, const Decimal& rate, bool non_tax) {
  const auto& host = write.context.goTC.ats_dph;
  if (rate == host[1] || (rate >= Decimal(19) && rate <= Decimal(22))) return &ci_polo::hod4;
  if (rate == write.in()._skutprocsndph) return &ci_polo::hod5;
  if (rate == host[3] && !non_tax) return &ci_polo::hod8;
  return nullptr;
}

}  // namespace

std::pair<Text, Text> internal_class_vat_code(InvoiceWrite& write, const Field<Text>& code_field) {
  // Without an operation id (internal mode needs none) no row is the operation's.
  if (!write.in()._id_operace) return {};
  const Text application = std::to_string(write.application());
  const Text operation = std::to_string(*write.in()._id_operace);
  Text code;
  for (const Row& row : *write.code_list(code_list::application_settings))
    if (text::trim(row[ci_polo::cislo_po]) == application && text::trim(row[ci_polo::hod1]) == operation)
      code = std::max(code, text::trim(row[code_field]));
  return with_account(write, code);
}

std::pair<Text, Text> vat_code_and_account(InvoiceWrite& write, const Decimal& rate, bool non_tax, RateBands bands) {
  const std::optional<Row>& codes = vat_code_row(write);
  if (!codes) return {};
  return with_account(write, vat_code_of(write, *codes, rate, non_tax, bands));
}

std::pair<Text, Text> class_vat_code(InvoiceWrite& write, const Decimal& rate, bool non_tax) {
  switch (write.differs.class_vat_codes) {
    case ClassVatCodes::application_row:
      return vat_code_and_account(write, rate, non_tax, RateBands::item);
    case ClassVatCodes::greatest_of_operation:
      if (const Field<Text>* field = internal_class_field(write, rate, non_tax))
        return internal_class_vat_code(write, *field);
      return {};
  }
  return {};
}

}  // namespace dilna
