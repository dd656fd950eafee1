// The item rows of an invoice: one stored row per item line, priced rows with their unit price
// and VAT by the VAT mode, their VAT code and account, their revenue account and centre from
// the account rules, deposit lines, and the cost row that follows a stock or subcontract item.
#include "accounting/foundation/code_lists.h"
#include "accounting/foundation/settings_defaults.h"
#include "accounting/writers/invoice_write.h"
#include "accounting/writers/item_kind_rules.h"
#include "accounting/writers/missing_values.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// What one row's stages share.
struct RowWrite {
  InvoiceWrite& write;
  InvoiceLine& line;
  Int number;  // nRadek, from 1
  Row row;
  Table& rows;

  template <class T>
  void set(const Field<T>& field, const std::type_identity_t<T>& value) {
    rows.set(row, field, value);
  }
  // The internal document's row prices round as the host does.
  Decimal vat(const Decimal& amount, int method) const {
    const InvoiceInputs& in = write.in();
    const bool host = write.differs.host_rounds_rows;
    const TechnicalContext& tc = write.context.goTC;
    const Int rounding = host ? tc.idph_zaok : in._zp_zaok_dph.value_or(tc.idph_zaok);
    const Int decimals = host ? tc.idph_desm : in._zaok_dph.value_or(tc.idph_desm);
    return write.invoice.common.oDPH.dph(amount, or_zero(line.vat_rate), method, rounding, decimals).money();
  }
};

Text item_code(const InvoiceLine& line) {
  const Text code = text::trim(or_empty(line.posting_rule));
  return code.empty() ? text::trim(or_empty(line.kod_poloz)) : code;
}

// The list-202 row whose VAT codes a priced or deposit row takes.
std::optional<Row> vat_code_row(InvoiceWrite& write) {
  const InvoiceInputs& in = write.in();
  const Int app = write.application();
  const ApplicationKey key{.application = app,
                           .operation = in._id_operace.value_or(0),
                           .job_order = text::trim(or_empty(in._zakazka)),
                           .customer_group = text::trim(or_empty(in._skup_zak)),
                           .cost_centre = text::trim(or_empty(in._stredisko))};
  const std::string_view fleet_kind = in._fleet ? fleet_row_kind(true, in._fleet_numer.value_or(0)) : "";
  std::vector<ApplicationRowStep> steps = application_steps(app, fleet_kind);
  steps.push_back({.series = SeriesTest::empty});
  // Without an operation id (internal mode needs none) no row matches an operation.
  if (!in._id_operace) steps.clear();
  steps.push_back({.operation = false});
  return search_application_rows(*write.code_list(code_list::application_settings), key, steps);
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
  Text account;
  for (const Row& row : *write.code_list(code_list::vat_codes))
    if (text::rtrim(row[ci_polo::cislo_po]) == code) account = std::max(account, text::trim(row[ci_polo::hod2]));
  return account;
}

// The internal document chooses no list-202 row: a class takes the greatest code that any row of
// the application and operation gives it. Basic is the host's rate or 19 to 22, reduced the
// document's effective reduced rate, exempt the host's zero rate on a taxed line.
std::pair<Text, Text> internal_vat_code(InvoiceWrite& write, const Decimal& rate, bool non_tax) {
  const InvoiceInputs& in = write.in();
  const auto& host = write.context.goTC.ats_dph;
  const Field<Text>* field = nullptr;
  if (rate == host[1] || (rate >= Decimal(19) && rate <= Decimal(22)))
    field = &ci_polo::hod4;
  else if (rate == in._skutprocsndph)
    field = &ci_polo::hod5;
  else if (rate == host[3] && !non_tax)
    field = &ci_polo::hod8;
  if (field == nullptr) return {};
  return internal_class_vat_code(write, *field);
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
  if (code.empty()) return {};
  const Text account = vat_account_of(write, code);
  if (account.empty()) return {};
  return {code, account};
}

std::pair<Text, Text> vat_code_and_account(InvoiceWrite& write, const Decimal& rate, bool non_tax, RateBands bands) {
  std::optional<Row> codes = vat_code_row(write);
  if (!codes) return {};
  const Text code = vat_code_of(write, *codes, rate, non_tax, bands);
  if (code.empty()) return {};
  const Text account = vat_account_of(write, code);
  if (account.empty()) return {};
  return {code, account};
}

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

bool in_range(Int k, Int from, Int to) { return k >= from && k <= to; }

// Revenue account and centre of a priced row.
void assign_accounts(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  if (in._interni) {
    r.set(fi_radky::ucet_pol, text::trim(or_empty(r.line.account)));
    r.set(fi_radky::stredisko, text::trim(or_empty(r.line.cost_centre)));
    return;
  }
  if (write.differs.internal) {  // the internal document's own rules, whatever the application
    apply_to_invoice_row(
        r.rows, r.row,
        internal_document_accounts(write.rule_books, rule_document(write), rule_row(r.line), write.cost));
    return;
  }
  const Text order = text::trim(or_empty(r.line.job_order));
  if (write.application() == application::workshop && text::length(order) == 8) in._zakazka = order;
  const Int k = r.line.kind_code.value_or(0);
  const bool workshop = in_range(k, 1, 8) || in_range(k, 50, 98) || in_range(k, 10000, 29999);
  RowAccounts accounts;
  if (write.application() == application::workshop && workshop)
    accounts = invoice_workshop_accounts(write.rule_books, rule_document(write), rule_row(r.line), write.cost);
  else if (write.application() == application::new_cars && in_range(k, 11, 109))
    accounts = vehicle_sale_accounts(write.rule_books, rule_document(write), rule_row(r.line), write.cost);
  else if (k >= 110)
    accounts = item_kind_rule_205(write.rule_books.rules,
                                  {.application = write.application(),
                                   .job_order = order,
                                   .cost_centre = text::trim(or_empty(in._stredisko)),
                                   .warehouse = r.line.warehouse.value_or(0),
                                   .kind = k},
                                  write.cost);
  else
    return;  // kinds of no rule keep empty accounts; the posting refuses what it must
  apply_to_invoice_row(r.rows, r.row, accounts);
}

// Account and centre of a deposit row from a list-205 rule, when one gives both: by warehouse
// and kind for a car sale, by the job order's series and kind in the workshop.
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

// The unit price without VAT and the amounts of a priced row, by the VAT mode.
void price_item(RowWrite& r) {
  const InvoiceLine& line = r.line;
  const Decimal price = or_zero(line.unit_price);
  const Decimal quantity = or_zero(line.quantity);
  const Int mode = r.write.in()._druh_vyp_dph.value_or(0);
  const bool line_total = price_is_line_total(line, mode);
  Decimal unit = price, base, vat;
  switch (mode) {
    case -1:
    case 5:
    case 6: {  // a gross unit price: the row's total is exactly the gross line amount
      const int method = mode == -1 ? vat_method::coefficient : mode;
      unit = price - r.vat(price, method);
      base = quantity * unit;
      vat = quantity * price - base;
      break;
    }
    case 1:
      if (line_total) {
        // A gross line total: its base is the total less the VAT it contains.
        base = price - r.vat(price, vat_method::through_base);
        unit = base / quantity;
      } else if (r.write.differs.internal) {  // the internal document's unit price knows no quantity rule
        unit = price - r.vat(price, vat_method::through_base);
        base = quantity * unit;
      } else {
        unit = quantity.abs() > Decimal(1)
                   ? price - (r.vat(price * quantity, vat_method::through_base) / quantity).money()
                   : price - r.vat(price, vat_method::through_base);
        base = quantity * unit;
      }
      vat = base / Decimal(100) * or_zero(line.vat_rate);
      break;
    default:  // 0 and free VAT: prices without VAT
      if (line_total) {
        base = price;
        unit = price / quantity;
      } else {
        base = quantity * unit;
      }
      vat = mode == -2 ? or_zero(line.vat_amount) : base / Decimal(100) * or_zero(line.vat_rate);
  }
  r.set(fi_radky::cena_jed, unit);
  r.set(fi_radky::cast_b_d, base);
  r.set(fi_radky::cast_dph, vat);
  r.set(fi_radky::cast_kc, base + vat);
}

void write_item(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  r.set(fi_radky::tj, text::trim(or_empty(r.line.unit)));
  r.set(fi_radky::mnozstvi, or_zero(r.line.quantity));
  r.set(fi_radky::dph_proc, or_zero(r.line.vat_rate));
  const bool internal = write.differs.internal;
  const Decimal rate = or_zero(r.line.vat_rate);
  const bool non_tax = r.line.non_tax.value_or(false);
  const auto [code, vat_account] =
      internal ? internal_vat_code(write, rate, non_tax) : vat_code_and_account(write, rate, non_tax, RateBands::item);
  r.set(fi_radky::dph_kod, code);
  r.set(fi_radky::ucet_dph, vat_account);
  if (!r.line.warehouse) r.line.warehouse = 0;
  r.set(fi_radky::zavod, text::trim(or_empty(r.line.plant)));
  r.set(fi_radky::kalkul_vz, text::trim(or_empty(r.line.costing_order)));
  if (write.differs.stock_fields) r.set(fi_radky::sklad, *r.line.warehouse);
  assign_accounts(r);
  if (write.differs.contract_types) {
    const Text account = text::trim(r.row[fi_radky::ucet_pol]);
    const Text contracted = contract_account(write, account, ci_polo::hod5, ci_polo::hod2);
    if (contracted != account) r.set(fi_radky::ucet_pol, contracted);
  }
  r.set(fi_radky::zakazka, text::trim(or_empty(r.line.job_order)));
  r.set(fi_radky::druh_rad, r.line.kind_code.value_or(0));
  if (!internal || !in._interni) r.set(fi_radky::id_apl, write.application());
  price_item(r);
  const bool tax_document =
      text::starts_with(text::trim(or_empty(in._dan_udaj)), "D") || (!internal && in.typ_fak_I == "R");
  if (!tax_document) {
    r.set(fi_radky::ucet_dph, Text{});
    r.set(fi_radky::dph_kod, Text{});
  }
  if (write.foreign) {
    r.set(fi_radky::cast_cm, or_zero(r.line.currency_amount));
    r.set(fi_radky::kurz, or_zero(r.line.exchange_rate));
  }
  const Text centre = text::trim(or_empty(in._stredisko));
  const Row& settings = write.settings();
  if (setting_bit(settings, settings_bit::document_centre) && !centre.empty() &&
      (internal || write.application() == application::workshop))
    r.set(fi_radky::stredisko, centre);
}

// Whether an item line gets a cost row: a stock or subcontract kind with a purchase price, or
// material without one where the settings switch allows it.
bool takes_cost_row(InvoiceWrite& write, const InvoiceLine& line, const Row& settings) {
  const Int k = line.kind_code.value_or(0);
  const WriterDifferences& differs = write.differs;
  const bool cost_kind = in_range(k, 2, 4) || in_range(k, 11, 19) ||
                         (in_range(k, 80, differs.cost_kinds_to) && k != 100 && k != 101) ||
                         in_range(k, differs.cost_classes_from, 29999);
  const bool material = k == 2 || k == 11 || in_range(k, 80, 99) || in_range(k, 20000, 29999);
  const bool priced = !or_zero(line.purchase_price).is_zero() ||
                      (differs.cost_rows_unpriced &&
                       setting_switch_is(settings, settings_switch::cost_rows_without_price, "A") && material);
  return line.kind == LineKind::item && cost_kind && settings[uc_nast::vy_naklad] && !write.in()._interni && priced;
}

// The cost row's quantity, unit price and total: the purchase price is per unit unless the
// line's price flag gives it for the whole quantity.
struct CostAmounts {
  Decimal quantity, unit, total;
};

CostAmounts cost_amounts(const InvoiceLine& line) {
  const Decimal q = or_zero(line.quantity), c = or_zero(line.purchase_price);
  const Int flag = line.price_flag.value_or(0);
  const bool total_given =
      (flag == price_flag::purchase_price_is_total || flag == price_flag::purchase_price_is_total_too) &&
      q != Decimal(0) && q != Decimal(1);
  return {.quantity = q, .unit = total_given ? c / q : c, .total = total_given ? c : (c * q).money()};
}

// The cost row of a stock or subcontract item: its purchase cost moves from the stock or
// work-in-progress account to the cost account.
void write_cost_row(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  InvoiceLine& line = r.line;
  const Row& settings = write.settings();
  if (!takes_cost_row(write, line, settings)) return;
  const Int k = line.kind_code.value_or(0);

  if (write.application() == application::workshop &&
      !setting_switch_is(settings, settings_switch::workshop_cost_rows, "A") && !item_kind::subcontracting(k))
    write.cost.sklad_ucet = text::trim(settings[uc_nast::ob_roz_vyr]);
  CostLine& cost = write.cost;
  if (text::trim(cost.nakl_ucet) == text::trim(cost.sklad_ucet)) {
    if (write.differs.cost_values_per_item) cost.nakl_stred.clear(), cost.nakl_ucet.clear();
    return;
  }

  if (write.differs.slip_from_header && or_empty(line.issue_slip).empty()) line.issue_slip = or_empty(in._cislo_vydej);
  if (setting_bit(settings, settings_bit::cost_row_centre) && !text::trim(or_empty(in._stredisko)).empty())
    cost.nakl_stred = text::trim(*in._stredisko);
  const CostAmounts amounts = cost_amounts(line);

  Row cost_row = r.rows.append();
  auto set = [&](const auto& field, const auto& value) { r.rows.set(cost_row, field, value); };
  set(fi_radky::id_fak, write.header_id);
  set(fi_radky::cis_fak, write.number);
  set(fi_radky::dat_ucto, in._dat_ucto.value_or(Date{}));
  set(fi_radky::subsystem, Text("VYF"));
  set(fi_radky::druh_fak, r.row[fi_radky::druh_fak]);
  set(fi_radky::cis_radku, r.number);
  set(fi_radky::druh_radku, Text(row_kind::cost));
  set(fi_radky::pol_text, text::trim(or_empty(line.issue_slip)));
  if (write.differs.cost_row_item_code) set(fi_radky::pol_cislo, item_code(line));
  set(fi_radky::mnozstvi, amounts.quantity);
  set(fi_radky::cena_jed, amounts.unit);
  set(fi_radky::cast_b_d, amounts.total);
  set(fi_radky::dph_proc, Decimal{});
  set(fi_radky::cast_dph, Decimal{});
  set(fi_radky::cast_kc, amounts.total);
  set(fi_radky::zavod, r.row[fi_radky::zavod]);
  set(fi_radky::zakazka, r.row[fi_radky::zakazka]);
  set(fi_radky::stredisko, cost.nakl_stred);
  set(fi_radky::ucet_pol, write.differs.contract_types
                              ? contract_account(write, cost.nakl_ucet, ci_polo::hod6, ci_polo::hod3)
                              : cost.nakl_ucet);
  set(fi_radky::ucet_pom,
      text::trim(cost.sklad_ucet).empty() ? text::trim(or_empty(line.account)) : text::trim(cost.sklad_ucet));
  set(fi_radky::druh_rad, k);
  set(fi_radky::id_apl, write.application());
  if (write.differs.stock_fields) {
    set(fi_radky::kalkul_vz, text::trim(or_empty(line.costing_order)));
    set(fi_radky::sklad, line.warehouse.value_or(0));
    set(fi_radky::v_id, in._id_vozu.value_or(0));
  } else if (settings[uc_nast::vy_mat_st] == 3 || settings[uc_nast::vy_mat_uc] == 3) {
    if (!line.warehouse) line.warehouse = 0;
    set(fi_radky::sklad, *line.warehouse);
  }
  const bool subcontract =
      item_kind::subcontracting(k) || (line.object && line.object->kategorie_prace &&
                                       in_range(*line.object->kategorie_prace, work_category::own_subcontracting,
                                                work_category::outside_subcontracting));
  if (subcontract) {
    const Text related = text::trim(or_empty(line.exter_dok));
    set(fi_radky::parov_sym, related.empty() ? text::trim(or_empty(line.issue_slip)) : related);
  }
  cost.nakl_stred.clear();
  cost.nakl_ucet.clear();
}

// A deposit row: the advance a deposit or advance invoice asks for, on the deposit account.
void write_deposit_row(RowWrite& r) {
  InvoiceWrite& write = r.write;
  InvoiceInputs& in = write.in();
  InvoiceLine& line = r.line;
  const Text type = in.typ_fak_I;
  if (type == "Z" || type == "R") r.set(fi_radky::druh_radku, Text(row_kind::item));
  if (!line.warehouse) line.warehouse = 0;
  r.set(fi_radky::tj, text::trim(or_empty(line.unit)));
  r.set(fi_radky::mnozstvi, or_zero(line.quantity));
  r.set(fi_radky::zavod, text::trim(or_empty(line.plant)));
  r.set(fi_radky::zakazka, text::trim(or_empty(line.job_order)));
  r.set(fi_radky::kalkul_vz, text::trim(or_empty(line.costing_order)));
  r.set(fi_radky::sklad, *line.warehouse);
  r.set(fi_radky::parov_sym, text::trim(or_empty(in._parov_sym)));
  r.set(fi_radky::id_apl, write.application());

  // The base is quantity x unit price. Only an advance invoice's item may give its line total
  // instead, and then the price counts once, as the sums and the stated totals count it.
  const Decimal quantity = or_zero(line.quantity), price = or_zero(line.unit_price), rate = or_zero(line.vat_rate);
  const Int mode = in._druh_vyp_dph.value_or(0);
  const bool line_total = price_is_line_total(line, mode);
  const Decimal amount = line_total ? price : quantity * price;  // net or gross by the mode
  Decimal unit = price, base, vat;
  if (mode == 0 || mode == -2) {
    base = amount;
    if (line_total) unit = price / quantity;
    vat = mode == -2 ? or_zero(line.vat_amount) : base / Decimal(100) * rate;
  } else {
    const int method = mode == -1 ? vat_method::coefficient : mode == 1 ? vat_method::through_base : int(mode);
    if (line_total) {
      base = price - r.vat(price, method);
      unit = base / quantity;
    } else {
      unit = price - r.vat(price, method);
      base = quantity * unit;
    }
    vat = amount - base;
  }
  r.set(fi_radky::dph_proc, rate);
  r.set(fi_radky::cena_jed, unit);
  r.set(fi_radky::cast_b_d, base);
  r.set(fi_radky::cast_dph, vat);
  r.set(fi_radky::cast_kc, base + vat);
  const bool non_tax = line.non_tax.value_or(false);
  if (!rate.is_zero() || !non_tax) {
    const auto [code, account] = vat_code_and_account(write, rate, non_tax, RateBands::deposit_row);
    r.set(fi_radky::dph_kod, code);
    r.set(fi_radky::ucet_dph, account);
  } else {
    r.set(fi_radky::dph_kod, Text{});
    r.set(fi_radky::ucet_dph, Text{});
  }
  r.set(fi_radky::ucet_pol, text::trim(write.deposit_base_account));
  const Text name = text::trim(or_empty(line.name));
  r.set(fi_radky::pol_text, text::lower(text::left(name, 6)) == "záloha" ? name : "záloha " + name);
  if (write.foreign) {
    r.set(fi_radky::cast_cm, or_zero(line.currency_amount));
    r.set(fi_radky::kurz, or_zero(line.exchange_rate));
  }
  const Row header = write.header();
  if (text::trim(r.row[fi_radky::zavod]).empty()) r.set(fi_radky::zavod, text::trim(header[fi_hlav::zavod]));
  if (text::trim(r.row[fi_radky::stredisko]).empty())
    r.set(fi_radky::stredisko, text::trim(header[fi_hlav::stredisko]));
  if (text::trim(r.row[fi_radky::zakazka]).empty()) r.set(fi_radky::zakazka, text::trim(or_empty(in._zakazka)));
  deposit_row_rules(r);
}

// Fields that every stored row gets; `document_kind` is the header's kind.
RowWrite common_row(InvoiceWrite& write, InvoiceLine& line, Int number, const Text& document_kind) {
  InvoiceInputs& in = write.in();
  Table& rows = write.rows();
  const bool internal = write.differs.internal;
  if (!internal && line.object && line.object->pol_id_vozu.value_or(0) > 0 && line.object->pol_id_vozu != in._id_vozu)
    in._id_vozu = line.object->pol_id_vozu;
  RowWrite r{write, line, number, rows.append(), rows};
  r.set(fi_radky::dat_ucto, in._dat_ucto.value_or(Date{}));
  r.set(fi_radky::subsystem, "VYF");
  r.set(fi_radky::druh_fak, document_kind);
  r.set(fi_radky::cis_radku, number);
  r.set(fi_radky::druh_radku, Text(code_of(*line.kind->known())));
  r.set(fi_radky::pol_cislo, internal ? text::trim(or_empty(line.posting_rule)) : item_code(line));
  r.set(fi_radky::pol_text, text::trim(or_empty(line.name)));
  r.set(fi_radky::id_fak, write.header_id);
  r.set(fi_radky::cis_fak, text::padded(write.number, 20));
  if (internal) return r;  // no vehicle and no stock item
  r.set(fi_radky::v_id, in._id_vozu.value_or(0));
  if (line.id_skl_pol) r.set(fi_radky::id_poloz_skl, *line.id_skl_pol);
  return r;
}

}  // namespace

bool write_rows(InvoiceWrite& write) {
  write.rule_books = AccountRuleBooks::read(write.table("ci_polo"), write.settings());
  if (write.args.oprava) drop_stored_rows(write);
  // The header stage has given the header its kind, and no row changes it.
  const Text document_kind = write.header()[fi_hlav::druh_fak];
  Int number = 1;
  for (InvoiceLine& line : write.invoice._polozky) {
    if (line.ends_lines()) break;
    RowWrite r = common_row(write, line, number, document_kind);
    const bool internal = write.differs.internal;
    const bool advance_invoice = !internal && write.in().typ_fak_I == "R";
    switch (*line.kind->known()) {
      case LineKind::item:
        write_item(r);
        if (advance_invoice) write_deposit_row(r);
        write_cost_row(r);
        break;
      case LineKind::advance_payment:
        if (internal)
          write_internal_deposit_row(write, line, r.row);
        else
          write_deposit_row(r);
        break;
      case LineKind::deposit_application:
        if (internal) {
          apply_internal_deposit(write, line, r.row);
        } else if (!apply_deposit(write, line, r.row)) {
          return false;
        }
        break;
      case LineKind::text:
        break;
    }
    ++number;
  }
  return true;
}

}  // namespace dilna
