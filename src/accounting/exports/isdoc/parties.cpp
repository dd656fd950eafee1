// The e-invoice's order extension, the supplier and customer parties, and the host's
// extension nodes.
#include <fmt/format.h>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/exports/isdoc/run.h"
#include "accounting/foundation/folders.h"
#include "accounting/foundation/table_session.h"
#include "base/text.h"
#include "host/context.h"
#include "io/paths.h"
#include "schema/invoices.h"
#include "schema/system_company.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::isdoc {

namespace {

// The contact values of a branch card: the first telephone; a mobile, or a second telephone
// while no mobile is known; the last e-mail. The walk ends at ten connections.
void read_branch_connections(SupplierCard& supplier) {
  bool have_telephone = false;
  std::size_t count = 0;
  for (const CardConnection& c : supplier.card.connections) {
    if (++count > 10) break;
    const Text number = text::trim(c.zs_spoj);
    if (c.kind == 10 && !have_telephone) {
      supplier.telephone = number;
      have_telephone = true;
    } else if (c.kind == 30 || (c.kind == 10 && number != supplier.telephone && supplier.mobile.empty())) {
      supplier.mobile = number;
    } else if (c.kind == 40) {
      supplier.email = number;
    }
  }
}

// The system database's tables of one lookup, opened shared under aliases of their own (the
// host's own openings of the same tables stay as they are) and closed again on every exit, with
// the accounting database current afterwards.
class SystemCompanyTables {
 public:
  SystemCompanyTables(const Context& context, const Text& suite_root) : data_(*context.data) {
    was_open_ = data_.is_database_open(system_database);
    const Text folder = io::with_separator(suite_root) + "system\\";
    for (const TableDef* def : {&firma::table, &firma_ad::table, &firma_ts::table}) {
      const std::string path = real_suite_path(context, folder + std::string(def->name));
      if (!data_.exists(path)) return;
      const std::string alias = own_alias(*def);
      data_.open(path, {.alias = alias, .database = std::string(system_database)});
      opened_.push_back(alias);
    }
  }
  ~SystemCompanyTables() {
    for (const std::string& alias : opened_) data_.close(alias);
    if (!was_open_ && data_.is_database_open(system_database)) data_.close_database(system_database);
    if (data_.is_database_open(accounting_database)) data_.set_current_database(accounting_database);
  }
  SystemCompanyTables(const SystemCompanyTables&) = delete;
  SystemCompanyTables& operator=(const SystemCompanyTables&) = delete;

  // All three tables are there.
  bool complete() const { return opened_.size() == 3; }
  Table& table(const TableDef& def) { return data_.table(own_alias(def)); }

 private:
  static std::string own_alias(const TableDef& def) { return "isdoc_" + std::string(def.name); }

  DataSession& data_;
  bool was_open_ = false;
  std::vector<std::string> opened_;
};

// A branch that only the system database knows: its numbers, its address and its main
// contact's connections (the last of each kind wins). The card's id, and its address's, is the
// branch's.
std::optional<SupplierCard> supplier_from_system_database(const Context& context, const Text& suite_root, Int branch) {
  SystemCompanyTables tables(context, suite_root);
  if (!tables.complete()) return std::nullopt;
  const std::optional<Row> firm = tables.table(firma::table).first(firma::F_ID, branch);
  if (!firm) return std::nullopt;
  SupplierCard supplier;
  CompanyCard& card = supplier.card;
  card.f_id = branch;
  card.f_ico = (*firm)[firma::f_ico];
  card.f_dic = (*firm)[firma::f_dic];
  card.f_registr = (*firm)[firma::f_registr];
  CardAddress address;
  if (const std::optional<Row> a = tables.table(firma_ad::table).first(firma_ad::FA_ID, (*firm)[firma::f_aproid]))
    address = CardAddress{(*a)[firma_ad::fa_firma1], (*a)[firma_ad::fa_firma2], (*a)[firma_ad::fa_ulice1],
                          (*a)[firma_ad::fa_ulice2], (*a)[firma_ad::fa_psc],    (*a)[firma_ad::fa_misto]};
  address.za_id = branch;
  card.addresses = {address};
  for (const Row& c : tables.table(firma_ts::table).find(firma_ts::FK_ID, (*firm)[firma::f_hkoid])) {
    const Int kind = c[firma_ts::typ];
    const Text number = text::trim(c[firma_ts::fs_spoj]);
    if (kind == 10) supplier.telephone = number;
    if (kind == 30) supplier.mobile = number;
    if (kind == 40) supplier.email = number;
  }
  return supplier;
}

Text catalogue_id(const Run& run, std::string_view ico) {
  const std::optional<CatalogueException>& exception = run.exports.catalogue_exception;
  if (exception && text::trim(ico) == text::trim(exception->ico)) return exception->catalogue_id;
  return "0";
}

Text joined_names(std::initializer_list<std::string_view> names) {
  Text out;
  for (std::string_view n : names) out += (out.empty() ? "" : " ") + text::trim(n);
  return text::trim(out);
}

Text without_blanks(std::string_view s) { return text::replace_all(s, " ", ""); }

struct Country {
  std::string_view code, name;
};
constexpr Country czech{"CZ", "Ceská republika"};
constexpr Country slovak{"SK", "Slovenská republika"};
constexpr Country polish{"PL", "Rzeczpospolita Polska"};

// The values of one party, placeholders already in place.
struct PartyValues {
  Text user_id, catalogue = "0", id, name;
  Text street, building, city, zone;
  Country country = czech;
  Text company_id;
  std::optional<Text> register_kept_at;  // nothing: no register entry is written
  Text contact_name, telephone, email;
};

// The one writer of every party of both versions.
void write_party(io::xml::Element parent, std::string_view role, const PartyValues& v) {
  io::xml::Element party = parent.add(role).add("Party");
  io::xml::Element id = party.add("PartyIdentification");
  id.add("UserID", v.user_id);
  id.add("CatalogFirmIdentification", v.catalogue);
  id.add("ID", v.id);
  party.add("PartyName").add("Name", v.name);
  io::xml::Element address = party.add("PostalAddress");
  address.add("StreetName", v.street);
  address.add("BuildingNumber", v.building);
  address.add("CityName", v.city);
  address.add("PostalZone", v.zone);
  io::xml::Element country = address.add("Country");
  country.add("IdentificationCode", v.country.code);
  country.add("Name", v.country.name);
  io::xml::Element scheme = party.add("PartyTaxScheme");
  scheme.add("CompanyID", v.company_id);
  scheme.add("TaxScheme", "VAT");
  if (v.register_kept_at) {
    io::xml::Element reg = party.add("RegisterIdentification");
    reg.add("RegisterKeptAt", *v.register_kept_at);
    reg.add("RegisterFileRef", "0");
    reg.add("RegisterDate", "2001-01-01");
  }
  io::xml::Element contact = party.add("Contact");
  contact.add("Name", v.contact_name);
  contact.add("Telephone", v.telephone);
  contact.add("ElectronicMail", v.email);
}

Country supplier_country(const Context& context) {
  const int variant = context.goTC.iNarodSpec;
  return variant == national_variant::slovak ? slovak : variant == national_variant::polish ? polish : czech;
}

Country customer_country(std::string_view stat) {
  const Text s = text::trim(stat);
  if (s == "SK") return slovak;
  if (s == "PL") return polish;
  return czech;  // "CZE..." and every unknown code
}

// The supplier's party from the branch card.
PartyValues supplier_values(const Run& run, const SupplierCard& supplier) {
  const CompanyCard& card = supplier.card;
  const CardAddress& a = card.address();
  PartyValues v;
  v.user_id = std::to_string(a.za_id);  // the id of the card's address record
  v.catalogue = run.v51() ? Text("0") : catalogue_id(run, card.f_ico);
  v.id = or_fallback(card.f_ico, "0");
  // The joined name is not trimmed again: an empty second line leaves its blank.
  const Text name = text::trim(a.za_firma1) + " " + text::trim(a.za_firma2);
  v.name = text::trim(name).empty() ? Text(".") : name;
  v.street = or_fallback(a.za_ulice1, " ");
  v.building = or_fallback(a.za_ulice2, " ");
  v.city = or_fallback(a.za_misto, " ");
  v.zone = or_fallback(without_blanks(a.za_psc), "0");
  v.country = supplier_country(run.context);
  v.company_id = or_fallback(card.f_dic, "0");
  v.register_kept_at = or_fallback(card.f_registr, "0");
  // 5.1 takes telephone and e-mail from the contact person only; 5.2.3 starts from the branch's.
  Text telephone = run.v51() ? Text{} : supplier.telephone.empty() ? supplier.mobile : supplier.telephone;
  Text email = run.v51() ? Text{} : supplier.email;
  Text contact_name;
  if (!card.contacts.empty()) {
    const CardContact& person = card.contacts.front();
    contact_name = joined_names({person.zk_jmeno1, person.zk_jmeno2, person.zk_prijmeni});
    // The person's connections are told apart by their names; a later one replaces an earlier.
    for (const CardConnection& c : person.aTelSpoj) {
      if (text::starts_with(c.nazev, "Telefon")) telephone = text::trim(c.zs_spoj);
      if (text::starts_with(c.nazev, "El. adresa")) email = text::trim(c.zs_spoj);
    }
  }
  const Text placeholder = run.v51() ? " " : "0";
  v.contact_name = or_fallback(contact_name, placeholder);
  v.telephone = or_fallback(telephone, placeholder);
  v.email = or_fallback(email, placeholder);
  return v;
}

// The contact of a customer card, after its address is selected: the first contact person and
// the first connection of any kind, which stands as the telephone.
void add_customer_contact(const Run& run, PartyValues& v, Int customer, int address, bool missing_person_blank) {
  CustomerCard card = run.context.goTC.Zakaznik_Karta(customer, 2, {}, run.context.data);
  card.iAdresaIndex = address;
  if (card.contacts.empty()) {
    v.contact_name = missing_person_blank ? " " : "0";
  } else {
    const CardContact& person = card.contacts.front();
    v.contact_name = or_fallback(joined_names({person.zk_jmeno1, person.zk_jmeno2, person.zk_prijmeni}), " ");
  }
  v.telephone = or_fallback(card.connections.empty() ? Text{} : card.connections.front().zs_spoj, " ");
  v.email = " ";
}

// A customer's party from name, address and tax fields of the invoice header.
struct CustomerFields {
  const FieldInfo& id_organ;
  const FieldInfo &ico, &dic, &name1, &name2, &street, &building, &city, &zone, &country;
};

constexpr CustomerFields invoice_customer{
    fi_hlav::id_organ, fi_hlav::ico_organ, fi_hlav::dic_organ, fi_hlav::naz_organ1, fi_hlav::naz_organ2,
    fi_hlav::ulice1,   fi_hlav::ulice2,    fi_hlav::misto,     fi_hlav::psc,        fi_hlav::stat};
constexpr CustomerFields final_customer{fi_hlav::id_organk, fi_hlav::ico_organk, fi_hlav::dic_organk, fi_hlav::k_organ1,
                                        fi_hlav::k_organ2,  fi_hlav::k_ulice1,   fi_hlav::k_ulice2,   fi_hlav::k_misto,
                                        fi_hlav::k_psc,     fi_hlav::k_stat};
constexpr CustomerFields postal_address{fi_hlav::id_organ, fi_hlav::ico_organ, fi_hlav::dic_organ, fi_hlav::p_organ1,
                                        fi_hlav::p_organ2, fi_hlav::p_ulice1,  fi_hlav::p_ulice2,  fi_hlav::p_misto,
                                        fi_hlav::p_psc,    fi_hlav::p_stat};

Text text_of(const Row& h, const FieldInfo& f) {
  const Value v = h.value(f.name);
  return v.is<Text>() ? v.get<Text>() : Text{};
}

PartyValues customer_values(const Run& run, const CustomerFields& f, std::string_view empty_address) {
  const Row& h = run.header;
  PartyValues v;
  const Value id = h.value(f.id_organ.name);
  v.user_id = std::to_string(id.is<Int>() ? id.get<Int>() : 0);
  v.catalogue = run.v51() ? Text("0") : catalogue_id(run, text_of(h, f.ico));
  v.id = or_fallback(text_of(h, f.ico), "0");
  v.name = or_fallback(joined_names({text_of(h, f.name1), text_of(h, f.name2)}), " ");
  v.street = or_fallback(text_of(h, f.street), empty_address);
  v.building = or_fallback(text_of(h, f.building), empty_address);
  v.city = or_fallback(text_of(h, f.city), empty_address);
  v.zone = or_fallback(without_blanks(text_of(h, f.zone)), "0");
  v.country = customer_country(text_of(h, f.country));
  v.company_id = or_fallback(text_of(h, f.dic), "0");
  return v;
}

void write_supplier(Run& run, const SupplierCard& supplier) {
  write_party(run.document.root(), "AccountingSupplierParty", supplier_values(run, supplier));
}

void write_customer(Run& run) {
  PartyValues v = customer_values(run, invoice_customer, "0");
  v.register_kept_at = Text("0");
  add_customer_contact(run, v, run.header[fi_hlav::id_organ], address_index::main, false);
  write_party(run.document.root(), "AccountingCustomerParty", v);
}

void write_order_extension(Run& run) {
  const std::optional<Text>& given = run.invoice.in._objednavka;
  const Text order =
      given && !text::trim(*given).empty() ? text::trim(*given) : text::trim(run.header[fi_hlav::objednavka]);
  io::xml::Element element = run.document.root().add("Extensions").add("ino:orderelement");
  element.add("ino:id_orderelement", "1");
  element.add("ino:Ordernumber", order);
  element.add("ino:OrderDepartment", run.exports._stred_odber.value_or(Text{}));
}

}  // namespace

void add_extension(io::xml::Element parent, const HostNode& node, std::string_view job_order) {
  if (!node.nodeName || !node.nodeValue || text::trim(*node.nodeValue) != text::trim(job_order)) return;
  io::xml::Element extensions = parent.add("Extensions");
  extensions.add("ino:" + *node.nodeName, *node.nodeValue);
  if (node.childNodes)
    for (const HostNode& child : *node.childNodes)
      if (child.nodeName) extensions.add("ino:" + *child.nodeName, child.nodeValue.value_or(Text{}));
  if (node.Attributes)
    for (const HostAttribute& a : *node.Attributes)
      if (a.nodeName && a.nodeValue) extensions.set_attribute(*a.nodeName, *a.nodeValue);
}

void add_extensions(io::xml::Element parent, const HostNodes& nodes, std::string_view job_order) {
  if (!nodes) return;
  for (const HostNode& node : *nodes) add_extension(parent, node, job_order);
}

// The branch's card when the host knows the branch, else the branch from the system database,
// else the main company's card without branch contacts.
void export_xmlisdoc_dej_provoz(const Context& context, ExportInputs& exports, std::optional<Int> branch_id) {
  const Int branch = branch_id.value_or(0);
  exports.loMf.reset();
  SupplierCard supplier;
  if (std::optional<CompanyCard> card = context.goTC.Firma_Karta(2, branch)) {
    supplier.card = *card;
    read_branch_connections(supplier);
  } else if (std::optional<SupplierCard> known =
                 branch != 0 ? supplier_from_system_database(context, context.goTC.gCesta_Hoxa, branch)
                             : std::nullopt) {
    supplier = *known;
  } else if (std::optional<CompanyCard> main = context.goTC.Firma_Karta(2)) {
    supplier.card = *main;
  }
  supplier.card.iAdresaIndex = address_index::main;
  exports.loMf = std::move(supplier);
}

void write_parties(Run& run, Int branch) {
  write_order_extension(run);
  export_xmlisdoc_dej_provoz(run.context, run.exports, branch);
  write_supplier(run, *run.exports.loMf);
  write_customer(run);
  // The header's nodes are kept for the invoice's own job order.
  add_extensions(run.document.root(), run.exports._isDoc_head, run.header[fi_hlav::zakazka]);
}

void write_parties_51(Run& run, Int branch) {
  export_xmlisdoc_dej_provoz(run.context, run.exports, branch);
  const SupplierCard& supplier = *run.exports.loMf;
  PartyValues accounting = supplier_values(run, supplier);
  write_party(run.document.root(), "AccountingSupplierParty", accounting);
  PartyValues seller = accounting;
  if (seller.name == ".") seller.name = " ";
  write_party(run.document.root(), "SellerSupplierParty", seller);

  const Row& h = run.header;
  PartyValues customer = customer_values(run, invoice_customer, " ");
  add_customer_contact(run, customer, h[fi_hlav::id_organ], address_index::main, true);
  write_party(run.document.root(), "AccountingCustomerParty", customer);

  PartyValues buyer = customer;
  if (h[fi_hlav::id_organk] != 0) {
    buyer = customer_values(run, final_customer, " ");
    // An end customer without a postcode is written with a blank, not "0".
    buyer.zone = or_fallback(without_blanks(h[fi_hlav::k_psc]), " ");
    add_customer_contact(run, buyer, h[fi_hlav::id_organk], address_index::main, true);
  }
  write_party(run.document.root(), "BuyerCustomerParty", buyer);

  const bool postal = !text::trim(h[fi_hlav::p_organ1]).empty();
  PartyValues delivery = customer_values(run, postal ? postal_address : invoice_customer, " ");
  if (postal && text::trim(h[fi_hlav::p_misto]).empty()) delivery.city.clear();  // no town: empty content
  add_customer_contact(run, delivery, h[fi_hlav::id_organ], address_index::postal, true);
  write_party(run.document.root(), "Delivery", delivery);
}

}  // namespace dilna::isdoc
