// The customer side of a loaded order: the orderer (holder), the payer, the leasing company
// and the final customer of a new order, all from the host's customer cards.
#include "application/app_serw.h"
#include "job_order/loading/steps.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {
namespace {

constexpr int no_vin_bit = 2, no_plate_bit = 3;

CustomerCard card_of(JobOrder& order, Int customer_id) {
  return order.context.goTC.Zakaznik_Karta(customer_id, 2, 1, order.context.data);
}

PartyAddress address_of(CustomerCard card, int index) {
  card.iAdresaIndex = index;
  const CardAddress& a = card.address();
  PartyAddress to;
  to.firma1 = a.za_firma1;
  to.firma2 = a.za_firma2;
  to.ulice1 = a.za_ulice1;
  to.ulice2 = a.za_ulice2;
  to.misto = a.za_misto;
  to.psc = a.za_psc;
  return to;
}

bool has_address(CustomerCard card, int index) {
  card.iAdresaIndex = index;
  return card.address().za_id != 0;
}

// The card's main address, and its registration address, or the main one when it has none.
void take_addresses(const CustomerCard& card, PartyAddress& main, PartyAddress& registration) {
  main = address_of(card, address_index::main);
  registration = has_address(card, address_index::registration) ? address_of(card, address_index::registration) : main;
}

// The card's main bank account.
void take_bank_account(const CustomerCard& card, PaymentTerms& terms) {
  CustomerCard accounts = card;
  accounts.zu_id = card.z_hucid;
  const CardBankAccount& account = accounts.account();
  terms.predc = account.predc;
  terms.cislo = account.cislo;
  terms.bkod = account.bkod;
  terms.bnazev = account.bnazev;
}

void take_names(PersonNames& names, const CardContact& c, bool with_birth_date) {
  names.prijmeni = c.zk_prijmeni;
  names.jmeno1 = c.zk_jmeno1;
  names.jmeno2 = c.zk_jmeno2;
  names.titul1 = c.zk_titul1;
  names.titul2 = c.zk_titul2;
  names.oslov = c.zk_oslov;
  names.rc = c.zk_rc;
  names.cop = c.zk_cop;
  if (with_birth_date) names.datnar = c.zk_datnar;
}

const CardContact* contact_of(const CustomerCard& card, Int id) {
  for (const CardContact& c : card.contacts)
    if (c.zk_id == id) return &c;
  return nullptr;
}

// Where a customer card's values land. The orderer's card fills the orderer and starts the
// payer's identity and main address as copies of the orderer's; a separate payer's card (or
// the leasing company's payer) fills the payer's side alone. Names and connections come from
// the card's contacts, apart from this.
struct CardTarget {
  PartyIdentity& identity;
  PartyAddress& main;
  PartyIdentity* identity_copy;
  PartyAddress* main_copy;
};

CardTarget orderer_target(JobOrderState& s) {
  return {s.order.orderer, s.order.orderer.h, &s.order.payer, &s.customers_kept.fh};
}
CardTarget payer_target(JobOrderState& s) { return {s.order.payer, s.customers_kept.fh, nullptr, nullptr}; }

void take_identity(const CustomerCard& card, PartyIdentity& party) {
  party.ico = card.z_ico;
  party.dic = card.z_dic;
  party.fic = card.z_fic;
  party.pf = card.z_pf;
  party.vur = card.z_vur.value_or(Decimal());
  party.kod = card.z_kod;
  if (card.stat_kod) party.stat_kod = *card.stat_kod;
  if (card.stat_nazev) party.stat_nazev = *card.stat_nazev;
}

// The one routine that copies a card into a party: its identity, main and registration
// address (the main one when the card has none), and what the order takes from whoever
// pays: the bank account, the payment term and the two flags.
void copy_card_into_party(const CustomerCard& card, const CardTarget& to, JobOrderState& s) {
  take_identity(card, to.identity);
  take_addresses(card, to.main, s.customers_kept.fr);
  if (to.identity_copy != nullptr) *to.identity_copy = to.identity;
  if (to.main_copy != nullptr) *to.main_copy = to.main;
  take_bank_account(card, s.order.terms);
  s.order.terms.splatnost = card.z_dnuspl;
  s.customers_kept.z_zakaz_fakturovat = (card.z_flags & 1) != 0;
  s.customers_kept.z_uvadet_obe_adresy = (card.z_flags & 2) != 0;
}

}  // namespace

Text display_name(const PersonNames& names, int pf, const Text& firm_line) {
  if (pf != legal_form_natural_person && pf != 0) return firm_line;
  Text name = text::trim(names.prijmeni) + " " + text::trim(names.jmeno1);
  if (!text::trim(names.titul1).empty()) name += ", " + text::trim(names.titul1) + " ";
  if (!text::trim(names.titul2).empty()) name += ", " + text::trim(names.titul2);
  return name;
}

namespace {

// The order's contact person, the names and the orderer's connections.
void take_contacts(JobOrder& order, const CustomerCard& card) {
  OrderReset& o = order.s.order;
  if (o.v_k_id > 0) {
    if (!card.has_contact(o.v_k_id)) o.v_k_id = card.z_hkoid;
  } else {
    o.v_k_id = card.z_hkoid;
  }
  if (o.kjm_id == 0 && card.z_pf == legal_form_natural_person) o.kjm_id = card.z_hkoid;
  PartyConnections& connections = o.orderer.connections;
  bool met_order_contact = false;
  for (const CardContact& contact : card.contacts) {
    const bool is_order_contact = contact.zk_id == o.v_k_id;
    if (is_order_contact) {
      connections = PartyConnections{};
      for (const CardConnection& c : contact.aTelSpoj)
        if (Text* member = connections.of_kind(c.kind)) *member = c.zs_spoj;
      met_order_contact = true;
    } else if (!met_order_contact) {
      for (const CardConnection& c : contact.aTelSpoj)
        if (Text* member = connections.of_kind(c.kind); member && text::trim(*member).empty()) *member = c.zs_spoj;
    }
    const bool names_from_here =
        is_order_contact ? (o.kjm_id == 0 || o.kjm_id == contact.zk_id) : (o.kjm_id > 0 && o.kjm_id == contact.zk_id);
    if (names_from_here) {
      take_names(o.orderer.names, contact, true);
      take_names(o.payer.names, contact, true);
    }
  }
}

// The separate payer's card, for the orderer and again for the leasing company. A payer whose
// card was just read for the orderer's side (`taken`) is not read again: most orders are paid
// by the customer who orders them.
void take_separate_payer(JobOrder& order, bool blank_connections, const CustomerCard& taken) {
  OrderReset& o = order.s.order;
  const Int payer_id = order.s.prepared.f_id;
  if (payer_id <= 0) return;
  if (blank_connections) o.payer.connections = PartyConnections{};
  const CustomerCard card = payer_id == taken.z_id ? taken : card_of(order, payer_id);
  if (card.z_id <= 0) return;
  order.s.oKoncovy = card;
  copy_card_into_party(card, payer_target(order.s), order.s);
  if (const CardContact* main = contact_of(card, card.z_hkoid)) {
    take_names(o.payer.names, *main, false);
    for (const CardConnection& c : main->aTelSpoj)
      if (Text* member = o.payer.connections.of_kind(c.kind)) *member = c.zs_spoj;
  }
}

// The orderer's or the leasing company's card into the orderer and payer.
void take_orderer_card(JobOrder& order, const LoadRun* run, const CustomerCard& card) {
  OrderReset& o = order.s.order;
  order.s.oObjednatel = card;
  order.s.oKoncovy = card;
  copy_card_into_party(card, orderer_target(order.s), order.s);
  const bool new_order = run == nullptr || run->tiStatus == 0;
  if (new_order) {
    o.orderer.ObjCis = card.z_ObjCis;
  } else if (Table* aozak = open_alias(order.context, aozak::table.name)) {
    o.orderer.ObjCis = aozak->current()[aozak::objcis];
  }
  o.orderer.pozn = card.z_pozn;
  o.orderer.t_Souhl = card.z_t_Souhl;
  if ((card.z_flags & (1 << no_vin_bit)) != 0) o.vehicle.v_vin_tisk = blanks(21);
  if ((card.z_flags & (1 << no_plate_bit)) != 0) o.vehicle.v_spz_tisk = blanks(10);
}

// An order without a customer forgets the previous order's customer: both cards become the
// empty card (readers such as the fleet check take its z_ico), the addresses go blank and
// the two flags false. A payer or leasing company may still fill them afterwards.
void forget_customer(JobOrder& order, const CustomerCard& card) {
  order.s.oObjednatel = card;
  order.s.oKoncovy = card;
  order.s.customers_kept = CustomersKept{};
  order.s.order.orderer.h = PartyAddress{};
}

}  // namespace

void napln_vlastnosti_zakaznika(JobOrder& order, const LoadRun* run, const CustomerCard& card) {
  OrderReset& o = order.s.order;
  empty_contact_lists(order);
  o.orderer.connections = PartyConnections{};
  if (card.z_id > 0) {
    take_orderer_card(order, run, card);
    take_contacts(order, card);
    list_contacts(order, card);
  } else {
    forget_customer(order, card);
  }
  o.payer.connections = o.orderer.connections;
  take_separate_payer(order, true, card);
  o.orderer.drzitel = display_name(o.orderer.names, o.orderer.pf, o.orderer.h.firma1);
  o.payer.odberatel = display_name(o.payer.names, o.payer.pf, order.s.customers_kept.fr.firma1);
  kampane(order);
  marketing_marks(order);
  stand_on_order_contact(order);
  napln_vlastnosti_zakaznika_leasing(order, run);
}

bool register_rows(JobOrder& order, RegisterKey key, const Value& value, std::vector<RegisterRow>& rows,
                   std::string_view failure_title) {
  const bool by_id = key == RegisterKey::customer_id;
  const TechnicalContext& tc = order.context.goTC;
  if (!tc.aPlatforma.empty() && tc.aPlatforma.front() > 0 && tc.goJP != nullptr) {
    // The service names its key by the register's field.
    const std::string_view field = by_id ? zakaz_ev::z_id.name : zakaz_ev::z_ico.name;
    std::string error;
    if (tc.goJP->zakaznik_get(field, value, rows, error) == 1) return true;
    order.context.ui.message_box({error, box_style::exclamation_icon, Text(failure_title)});
    return false;
  }
  Table* customers = open_alias(order.context, zakaz_ev::table.name);
  if (customers == nullptr) return false;
  auto found = by_id ? customers->find(zakaz_ev::Z_ID, value.get_if<Int>() ? *value.get_if<Int>() : Int{0})
                     : customers->find(zakaz_ev::ICO, text_of(value));
  for (const Row& row : found) rows.push_back({row[zakaz_ev::z_id], row[zakaz_ev::z_ico], row[zakaz_ev::z_hledat]});
  return true;
}

void napln_vlastnosti_zakaznika_leasing(JobOrder& order, const LoadRun* run) {
  Table* relations = open_alias(order.context, zak_relat::table.name);
  if (relations == nullptr) return;
  const std::optional<Row> relation = relations->first(zak_relat::Z_ID_R_TYP, order.s.order.aozak_id, Int{1});
  const Int leasing_id = relation ? (*relation)[zak_relat::r_id] : 0;
  if (leasing_id > 0) {
    std::vector<RegisterRow> rows;
    if (register_rows(order, RegisterKey::customer_id, Value(leasing_id), rows,
                      "Nepodařilo se načíst některá data týkající se zákazníka") &&
        !rows.empty()) {
      order.s.order.leasing.leas_id = rows.front().z_id;
      order.s.order.leasing.leas_nazev = text::trim(rows.front().z_hledat);
    }
  }
  if (!order.s.host.lTiskneme) return;
  order.s.host.lTiskneme = false;
  if (leasing_id <= 0) return;
  const CustomerCard card = card_of(order, leasing_id);
  if (card.z_id <= 0) return;
  OrderReset& o = order.s.order;
  take_orderer_card(order, run, card);  // names and connections stay the orderer's
  take_separate_payer(order, false, card);
  o.orderer.drzitel = display_name(o.orderer.names, o.orderer.pf, o.orderer.h.firma1);
  o.payer.odberatel = display_name(o.payer.names, o.payer.pf, order.s.customers_kept.fr.firma1);
}

CustomerCard zakaznik(JobOrder& order, LoadRun& run, const std::optional<VehicleCard>& vehicle) {
  PreparedIdentity& p = order.s.prepared;
  CustomerCard card = card_of(order, p.z_id);
  bool changed = false;
  if (card.z_id == 0 && vehicle) {
    CustomerCard holder = card_of(order, vehicle->v_z_id);
    if (holder.z_id != 0) {
      p.z_id = holder.z_id;
      card = holder;
      changed = true;
    }
  } else if (vehicle && card.z_id != vehicle->v_z_id && run.plZmenaVozidla) {
    // The caller asked that the holder follow the vehicle, also to no holder at all.
    p.z_id = vehicle->v_z_id;
    card = card_of(order, p.z_id);
    changed = true;
  }
  if (changed && run.record)
    if (Table* aozak = open_alias(order.context, aozak::table.name)) {
      aozak->set(*run.record, aozak::z_id, p.z_id);
      if (run.tiStatus > 0) commit_order_row(order, *aozak, *run.record);
    }
  napln_vlastnosti_zakaznika(order, &run, card);
  const auto* full_app = dynamic_cast<const app_serw*>(order.context.goApp);
  const Record* user = full_app && full_app->oZakOsna ? &*full_app->oZakOsna : nullptr;
  const TechnicalContext& tc = order.context.goTC;
  const bool right = tc.upp_pos && tc.upp_pos(2, 1, 1, 1) > 0;
  if ((right && user && (*user)[osnaza_f::o_pohled] == 2) ||
      (user && run.with_invoice && (*user)[osnaza_f::o_dluhuzav] == 1))
    zjisti_neuhrazene_pohledavky(order);
  return card;
}

bool take_final_customer(JobOrder& order, Int customer_id) {
  const CustomerCard card = card_of(order, customer_id);
  if (card.z_id <= 0) return false;
  OrderReset& o = order.s.order;
  order.s.oKoncovy = card;
  order.s.prepared.f_id = card.z_id;
  o.payer.ico = card.z_ico;
  o.payer.dic = card.z_dic;
  o.payer.pf = card.z_pf;
  take_bank_account(card, o.terms);
  if (const CardContact* main = contact_of(card, card.z_hkoid)) take_names(o.payer.names, *main, false);
  take_addresses(card, order.s.customers_kept.fh, order.s.customers_kept.fr);
  return true;
}

int urci_koncoveho_odberatele(JobOrder& order, int load_status) {
  if (load_status != 0 || order.s.prepared.f_id > 0) return -1;
  Int candidate = 0;
  const Date today = order.context.clock.local_now().date();
  if (const auto& vehicle = order.s.order.oVozidla) {
    if (vehicle->v_fv_id != 0) {
      candidate = vehicle->v_fv_id;
    } else if (vehicle->v_l_typ == 1 && vehicle->v_l_id != 0 && vehicle->v_l_oddatum <= today &&
               today <= vehicle->v_l_dodatum) {
      candidate = vehicle->v_l_id;
    }
  }
  if (candidate == 0)
    if (Table* payers = open_alias(order.context, vzkz::table.name))
      if (auto row = payers->first(vzkz::DZK_TZK, order.s.prepared.dzk_id, order.s.prepared.tzk_id))
        candidate = (*row)[vzkz::z_id];
  if (candidate > 0) take_final_customer(order, candidate);
  return 1;
}

}  // namespace dilna
