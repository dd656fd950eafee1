// The discount policy of a loaded order and the texts of the customer's groups.
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr Int all_brands = 999999;
constexpr Int all_brands_for_groups = 999998;  // counts as all brands for the customer groups
constexpr int rebate_kind_margin = 3;          // a margin on the purchase price: shown, never applied

// The discount object's answers: a labour percentage (s_prace), a material percentage (s_mater).
constexpr int labour_percentage_applies = 2;
constexpr int material_percentage_applies = 3;

// Contracts from the sources 0 and 3 are in force only while the orderer's card dates them.
bool needs_card_date(int contract_source) { return contract_source == 0 || contract_source == 3; }

// Kinds of a customer's rebate group.
namespace rebate_group {
inline constexpr int labour = 1, material = 2, material_type_9 = 3;  // the last for orders of type 9
}

void apply_labour_group(JobOrder& order, const CardRebateGroup& group) {
  Orderer& o = order.s.order.orderer;
  o.sleva_sazba = group.rs_vykon;
  order.s.order.header.zak_slevavyk = group.rs_vykon;
  o.pevna_sazba = group.rs_sazba;
  o.rabsk = group.rs_kod;
  o.rabskpopis = group.rs_nazev;
}

// A material group applied: its code and name, and either its margin or its discount rows.
// Without srabaty the group records nothing.
void apply_material_group(JobOrder& order, const CardRebateGroup& group) {
  Table* rows = open_alias(order.context, srabaty::table.name);
  if (rows == nullptr) return;
  Orderer& o = order.s.order.orderer;
  OrderHeader& h = order.s.order.header;
  o.rabskm = group.rs_kod;
  o.rabskpopism = group.rs_nazev;
  if (group.rs_rbtTyp) o.rbtTyp = *group.rs_rbtTyp;
  if (o.rbtTyp == rebate_kind_margin) {
    h.zak_slevamat = group.rs_vykon;
    return;
  }
  // The group's own percentage, when it has one, covers every material group in the first
  // record; the table's rows follow it, or take the place of the blank first record.
  o.RabatovychSkupin = 0;
  order.s.z_aSleva.assign(1, RebateRow{});
  if (group.rs_vykon > Decimal()) {
    order.s.z_aSleva[0].shrabsl = group.rs_vykon;
    o.RabatovychSkupin = 1;
    h.zak_slevamat = group.rs_vykon;
  }
  // The group's rows by their key, in the order they were stored.
  for (const Row& row : rows->find(srabaty::SRABATZ, text::trim(group.rs_kod))) {
    if (!text::equal_trimmed(row[srabaty::srabatz], group.rs_kod)) continue;
    const RebateRow rebate{row[srabaty::srabats], row[srabaty::shrabsl], row[srabaty::shrabrb]};
    order.s.z_aSleva.resize(static_cast<std::size_t>(o.RabatovychSkupin));
    order.s.z_aSleva.push_back(rebate);
    ++o.RabatovychSkupin;
    if (text::trim(rebate.srabats).empty()) h.zak_slevamat = rebate.shrabsl;
  }
}

void list_for_stock(JobOrder& order, const CardRebateGroup& group) {
  order.s.ZakSkupinaProSklad.resize(static_cast<std::size_t>(order.s.order.work.PocetZakSkupinProSklad));
  order.s.ZakSkupinaProSklad.push_back(group);
  ++order.s.order.work.PocetZakSkupinProSklad;
  order.s.order.header.zak_slevamat = group.rs_vykon;
  if (group.rs_rbtTyp) order.s.order.orderer.rbtTyp = *group.rs_rbtTyp;
}

// Asks the discount object; true when a contract is in force.
bool ask_discount_object(JobOrder& order, const CustomerCard& card) {
  DiscountObject* discounts = order.oZak_slevy.get();
  if (discounts == nullptr) return false;
  OrderHeader& h = order.s.order.header;
  const LabourDiscountAnswer labour = discounts->_poz_zjistit_slevu(order.s.order.czak);
  bool in_force = false;
  if (const std::optional<DiscountContract> contract = discounts->oSmlouva()) {
    const int source = contract->s_zdroj.value_or(0);
    const Date today = order.context.clock.local_now().date();
    in_force = !needs_card_date(source) || (card.z_id > 0 && card.z_smldp >= today);
    if (in_force) {
      order.s.order.work.cSmlouvaKod = contract->s_kod;
      order.s.order.work.cSmlouvaPopis = contract->s_popis;
      order.s.order.work.dSmlouvaPlatnost = card.z_smldp;
      order.s.order.work.iSmlouvaZdroj = source;
    }
  }
  order.s.order.work.lSmlouva = in_force;
  if (labour.s_prace == labour_percentage_applies) h.zak_slevavyk = labour.sp_proc;
  const MaterialDiscountAnswer material = discounts->_mat_zjistit_slevu(order.s.order.czak);
  if (material.s_mater > 0) h.zak_typslevy = material.s_mater;
  if (material.s_mater == material_percentage_applies) h.zak_slevamat = material.sm_proc;
  h.zak_sleva1 = h.zak_slevamat;
  return in_force;
}

}  // namespace

void rabat_skup(JobOrder& order, LoadRun& run, const CustomerCard& card) {
  order.s.order.work.PocetZakSkupinProSklad = 0;
  if (order.s.oVzk[vzk::zakaz_slev] == 1) return;
  const bool contract = ask_discount_object(order, card);
  OrderHeader& h = order.s.order.header;
  if (contract || !(h.zak_typslevy == discount_type::rebate_groups || run.tiStatus == 0)) return;
  std::optional<Int> brand;
  if (h.zak_znacka_id == all_brands) {
    if (order.s.prepared.v_id > 0) brand = order.s.order.vehicle.v_znacka_id;
  } else {
    brand = h.zak_znacka_id;
  }
  // A group for the order's own brand latches its kind, so that it wins over a group for all
  // brands of the same kind whichever comes first; without a brand only all-brands groups
  // apply, and the material groups of every brand are listed for the stock side.
  bool labour_latch = false, material_latch = false, type3_latch = false, passed = false;
  for (const CardRebateGroup& group : card.aRabGroups) {
    if (!group.znac_id) continue;
    const bool for_all = *group.znac_id == all_brands;
    if (brand && !for_all && *group.znac_id != *brand) continue;
    passed = true;
    h.zak_typslevy = discount_type::rebate_groups;
    const bool own_brand = brand && !for_all;
    switch (group.rs_typ) {
      case rebate_group::labour:
        if (own_brand) {
          apply_labour_group(order, group);
          labour_latch = true;
        } else if (for_all && !labour_latch) {
          apply_labour_group(order, group);
        }
        break;
      case rebate_group::material:
        if (!brand) {
          list_for_stock(order, group);
        } else if (own_brand) {
          apply_material_group(order, group);
          material_latch = true;
        } else if (!material_latch) {
          apply_material_group(order, group);
        }
        break;
      case rebate_group::material_type_9:
        if (h.zak_typ != 9) break;
        if (own_brand) {
          apply_material_group(order, group);
          type3_latch = true;
        } else if (for_all && !type3_latch) {
          apply_material_group(order, group);
        }
        break;
      default:
        break;
    }
  }
  run.rebate_group_applies = passed;
  if (!passed && h.zak_typslevy == discount_type::rebate_groups) h.zak_typslevy = discount_type::none;
  Orderer& o = order.s.order.orderer;
  if (!text::trim(o.rabskm).empty() && o.rbtTyp == rebate_kind_margin) {
    h.zak_sleva1 = h.zak_slevamat;
    h.zak_slevamat = Decimal();
  }
}

void zakaznicke_skupiny(JobOrder& order) {
  const OrderHeader& h = order.s.order.header;
  Int brand = all_brands;
  if (h.zak_znacka_id == all_brands || h.zak_znacka_id == all_brands_for_groups) {
    if (order.s.prepared.v_id > 0) brand = order.s.order.vehicle.v_znacka_id;
  } else {
    brand = h.zak_znacka_id;
  }
  if (!order.s.oObjednatel) return;
  WorkFlags& w = order.s.order.work;
  std::vector<Text> codes, names;
  for (const CardCustomerGroup& g : order.s.oObjednatel->aZakSkup_vs)
    if (g.znac_id == all_brands || g.znac_id == brand) {
      codes.push_back(text::rtrim(g.zsk_kod));
      names.push_back(text::rtrim(g.zsk_nazev));
    }
  auto joined = [](const std::vector<Text>& parts, const Text& separator) {
    Text out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : Text()) + parts[i];
    return out;
  };
  w.cZakskup_vs_kody += joined(codes, ", ");
  w.cZakskup_vs_popisy += joined(names, ", ");
  w.cZakskup_vs_popisy_crlf += joined(names, "\r\n");
}

}  // namespace dilna
