// The revenue account and centre of an item row. In internal mode the line brings its own;
// otherwise the account rules give them: the invoice's by application and item kind, the
// internal document's its own whatever the application. A deposit row may take both from a
// list-205 rule.
#include "accounting/foundation/code_lists.h"
#include "accounting/writers/item_kind_rules.h"
#include "accounting/writers/row_write.h"
#include "base/text.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"

namespace dilna {
namespace {

RuleDocument rule_document(InvoiceWrite& write) {
  const InvoiceInputs& in = write.in();
  return {._id_aplikace = write.application(),
          ._zakazka = text::trim(or_empty(in._zakazka)),
          ._skupina = text::trim(or_empty(in._skupina)),
          .typ_fak = in.typ_fak_I,
          ._zp_platby = text::trim(or_empty(in._zp_platby)),
          .keys = {in._ucto_typ, in._ucto_plat},
          .header_type = in.typ_fak_I,
          ._interni = in._interni,
          ._modrada = text::trim(or_empty(in._modrada)),
          ._fleet = in._fleet,
          ._fleet_numer = in._fleet_numer.value_or(0)};
}

RuleRow rule_row(const InvoiceLine& line) {
  return {.kind = line.kind_code.value_or(0),
          .person = line.mechanic.value_or(0),
          .own_account = text::trim(or_empty(line.account)),
          .own_centre = text::trim(or_empty(line.cost_centre)),
          .warehouse = line.warehouse.value_or(0),
          .kategorie_prace = line.object ? line.object->kategorie_prace : std::nullopt};
}

// The invoice's rules: the workshop's for its kinds, the car sale's for the showroom's, the
// list-205 rules for kinds from 110. Kinds of no rule give nothing.
std::optional<RowAccounts> application_accounts(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  const Text order = text::trim(or_empty(r.line.job_order));
  if (write.application() == application::workshop && text::length(order) == 8) in._zakazka = order;
  const Int k = r.line.kind_code.value_or(0);
  const bool workshop = in_range(k, 1, 8) || in_range(k, 50, 98) || in_range(k, 10000, 29999);
  if (write.application() == application::workshop && workshop)
    return invoice_workshop_accounts(write.rule_books, rule_document(write), rule_row(r.line), write.cost);
  if (write.application() == application::new_cars && in_range(k, 11, 109))
    return vehicle_sale_accounts(write.rule_books, rule_document(write), rule_row(r.line), write.cost);
  if (k >= 110)
    return item_kind_rule_205(write.rule_books.rules,
                              {.application = write.application(),
                               .job_order = order,
                               .cost_centre = text::trim(or_empty(in._stredisko)),
                               .warehouse = r.line.warehouse.value_or(0),
                               .kind = k},
                              write.cost);
  return std::nullopt;
}

std::optional<RowAccounts> rule_accounts(RowWrite& r) {
  InvoiceWrite& write = r.write;
  switch (write.differs.revenue_rules) {
    case RevenueRules::by_application:
      return application_accounts(r);
    case RevenueRules::internal_document:
      return internal_document_accounts(write.rule_books, rule_document(write), rule_row(r.line), write.cost);
  }
  return std::nullopt;
}

}  // namespace

void assign_accounts(RowWrite& r) {
  if (r.write.in()._interni) {
    r.set(fi_radky::ucet_pol, text::trim(or_empty(r.line.account)));
    r.set(fi_radky::stredisko, text::trim(or_empty(r.line.cost_centre)));
    return;
  }
  // A row of no rule keeps empty accounts; the posting refuses what it must.
  if (const std::optional<RowAccounts> accounts = rule_accounts(r)) apply_to_invoice_row(r.rows, r.row, *accounts);
}

void deposit_row_rules(RowWrite& r) {
  InvoiceWrite& write = r.write;
  if (!r.line.kind_code) return;
  const Int kind = *r.line.kind_code;
  const ListRows rules = write.code_list(account_rules_list);
  auto rule = [&](const Text& key) -> std::optional<Row> {
    for (const Row& row : *rules)
      if (text::trim(row[ci_polo::cislo_po]) == key && Decimal::parse(text::trim(row[ci_polo::hod1])) == Decimal(kind))
        return row;
    return std::nullopt;
  };
  // By warehouse and kind for a car sale, by the job order's series and kind in the workshop.
  std::optional<Row> found;
  if (write.application() == application::new_cars) {
    found = rule(std::to_string(r.line.warehouse.value_or(0)));
  } else if (write.application() == application::workshop) {
    const Text order = text::trim(or_empty(r.line.job_order));
    found = rule(text::left(order, 2));
    if (!found) found = rule(text::left(order, 1));
  }
  if (!found || text::trim((*found)[ci_polo::hod2]).empty() || text::trim((*found)[ci_polo::hod3]).empty()) return;
  r.set(fi_radky::ucet_pol, text::trim((*found)[ci_polo::hod3]));
  r.set(fi_radky::stredisko, text::trim((*found)[ci_polo::hod2]));
}

}  // namespace dilna
