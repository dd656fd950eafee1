/*
 * Clears an order's state, converts its first date and time between joined and split form, and
 * settles its VAT. vat_class_of chooses the class a line is summed in, and class_rate turns a
 * class into a rate through urci_sazbu_dph. Both read the order's tax switch, export mark and
 * rates, so these must be set first.
 */
#include "job_order/state/order_state.h"

#include <fmt/format.h>

namespace dilna {

Text* PartyConnections::of_kind(int zs_typ) {
  switch (zs_typ) {
    case 10:
      return &telefon;
    case 20:
      return &fax;
    case 30:
      return &mobil;
    case 40:
      return &email;
    case 50:
      return &http;
    default:
      return nullptr;
  }
}

// Padding makes text order follow numeric order for ids that are not negative: 9 sorts before 10.
Text job_key(Int job_id) { return text::padded_left(std::to_string(job_id), 10); }

void clear_order_state(JobOrderState& state, int status) {
  state.order = OrderReset{};
  if (status == clear_status::existing_order) state.prepared = PreparedIdentity{};
  // Only a blank value is reset to its width; any other text survives the clearing.
  if (text::trim(state.cSezPozZakazka).empty()) state.cSezPozZakazka = blanks(8);
}

void set_zak_adattimprv(OrderHeader& header, bool join) {
  if (join) {
    auto two_digits = [&](std::size_t from, int limit) {
      const Text part = text::mid(header.zak_atimprv, from, 2);
      const auto value = Decimal::parse(text::trim(part));
      // A part that is no whole number within its limit counts as 0, so "25:70" becomes "00:00".
      if (!value || value->fraction() != Decimal() || value->is_negative() || *value > Decimal(limit)) return 0;
      return static_cast<int>(value->to_int());
    };
    const int hours = two_digits(0, 23);
    const int minutes = two_digits(3, 59);
    header.zak_atimprv = fmt::format("{:02}:{:02}", hours, minutes);
    header.zak_adattimprv =
        header.zak_adatprv.empty() ? DateTime{} : DateTime(header.zak_adatprv, hours * 3600 + minutes * 60);
    return;
  }
  header.zak_atimprv = "00:00";
  if (header.zak_adattimprv.empty()) {
    header.zak_adatprv = Date{};
    return;
  }
  header.zak_adatprv = header.zak_adattimprv.date();
  header.zak_atimprv = fmt::format("{:02}:{:02}", header.zak_adattimprv.hour(), header.zak_adattimprv.minute());
}

Decimal urci_sazbu_dph(const JobOrderState& state, int vat_type) {
  const OrderHeader& header = state.order.header;
  int type = vat_type;
  // No tax wins over export, and both override the given type; the last fallback keeps the index
  // inside the table.
  if (header.zak_danova == 0)
    type = 4;
  else if (state.prepared.zak_vyvoz > 0)
    type = 3;
  else if (type < 1 || type > 5)
    type = 1;
  return state.order.vat.sazba_dph[static_cast<std::size_t>(type)];
}

VatClass vat_class_of(const JobOrderState& state, Int vat_type, const VatClassRule& rule) {
  const bool taxed = state.order.header.zak_danova == 1 && state.prepared.zak_vyvoz == 0;
  if ((rule.taxed_orders_only && !taxed) || (rule.none_on_export && state.prepared.zak_vyvoz > 0))
    return VatClass::none;
  const OrderVatRates& vat = state.order.vat;
  switch (vat_type) {
    case 3:
    case 4:
      return VatClass::none;
    case 2:
      // With both rates at 21, type 2 is summed as basic under item_line but stays reduced under
      // surcharge.
      return rule.equal_rates_merge && vat.sazba_dph[1] == vat.sazba_dph[2] ? VatClass::basic : VatClass::reduced;
    case 5:
      return VatClass::second_reduced;
    default:
      return VatClass::basic;
  }
}

Decimal class_rate(const JobOrderState& state, VatClass vat_class) {
  switch (vat_class) {
    case VatClass::basic:
      // Going through urci_sazbu_dph makes even this class yield the untaxed or export rate where
      // the order calls for it.
      return urci_sazbu_dph(state, 1);
    case VatClass::reduced:
      return urci_sazbu_dph(state, 2);
    case VatClass::second_reduced:
      return urci_sazbu_dph(state, 5);
    case VatClass::none:
      break;
  }
  return Decimal();
}

void joby_zapocitej_hodnotu(JobOrderState& state, Int job_id, Decimal JobValues::*member, const Decimal& amount) {
  // An existing entry is left as it is, so amounts add up: 100 and then -30 leave 70.
  auto [it, added] = state.order.oJobsVal.try_emplace(job_key(job_id));
  if (added) it->second.ajobs_id = job_id;
  it->second.*member += amount;
}

}  // namespace dilna
