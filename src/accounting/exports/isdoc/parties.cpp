// The e-invoice's order extension, the supplier and customer parties, and the host's
// extension nodes.
#include <fmt/format.h>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/run.h"
#include "base/text.h"
#include "host/context.h"
#include "schema/invoices.h"

namespace dilna::isdoc {

namespace {

// The supplier's card and the branch's own telephone, mobile and e-mail.
struct Supplier {
  CompanyCard card;
  Text telephone, mobile, email;
};

// The contact values of a branch card: the first telephone; a mobile, or a second telephone
// while no mobile is known; the last e-mail. The walk ends at ten connections.
void read_branch_connections(Supplier& supplier) {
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

// `export_xmlisdoc_dej_provoz`: the branch's card when the host knows the branch, else the
// main company's card without branch contacts.
Supplier supplier_of(const Context& context, Int branch) {
  Supplier supplier;
  if (std::optional<CompanyCard> card = context.goTC.Firma_Karta(2, branch)) {
    supplier.card = *card;
    read_branch_connections(supplier);
  } else if (std::optional<CompanyCard> main = context.goTC.Firma_Karta(2)) {
    supplier.card = *main;
  }
  supplier.card.iAdresaIndex = address_index::main;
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

void add_country(xml::Node address, const Country& country) {
  xml::Node c = address.add("Country");
  c.add("IdentificationCode", country.code);
  c.add("Name", country.name);
}

void add_tax_scheme(xml::Node party, std::string_view dic) {
  xml::Node scheme = party.add("PartyTaxScheme");
  scheme.add("CompanyID", or_fallback(dic, "0"));
  scheme.add("TaxScheme", "VAT");
}

void add_register(xml::Node party, std::string_view kept_at) {
  xml::Node reg = party.add("RegisterIdentification");
  reg.add("RegisterKeptAt", or_fallback(kept_at, "0"));
  reg.add("RegisterFileRef", "0");
  reg.add("RegisterDate", "2001-01-01");
}

void write_supplier(Run& run, Int branch) {
  const Supplier supplier = supplier_of(run.context, branch);
  const CompanyCard& card = supplier.card;
  const CardAddress& a = card.address();
  xml::Node party = run.document.root().add("AccountingSupplierParty").add("Party");
  xml::Node id = party.add("PartyIdentification");
  id.add("UserID", std::to_string(card.f_id));
  id.add("CatalogFirmIdentification", catalogue_id(run, card.f_ico));
  id.add("ID", or_fallback(card.f_ico, "0"));
  // The joined name is not trimmed again: an empty second line leaves its blank.
  const Text name = text::trim(a.za_firma1) + " " + text::trim(a.za_firma2);
  party.add("PartyName").add("Name", text::trim(name).empty() ? Text(".") : name);
  xml::Node address = party.add("PostalAddress");
  address.add("StreetName", or_fallback(a.za_ulice1, " "));
  address.add("BuildingNumber", or_fallback(a.za_ulice2, " "));
  address.add("CityName", or_fallback(a.za_misto, " "));
  address.add("PostalZone", or_fallback(without_blanks(a.za_psc), "0"));
  const int variant = run.context.goTC.iNarodSpec;
  add_country(address, variant == national_variant::slovak   ? slovak
                       : variant == national_variant::polish ? polish
                                                             : czech);
  add_tax_scheme(party, card.f_dic);
  add_register(party, "");  // the host's company card carries no register entry
  xml::Node contact = party.add("Contact");
  contact.add("Name", "0");  // the host's company card carries no contact person
  const Text telephone = supplier.telephone.empty() ? supplier.mobile : supplier.telephone;
  contact.add("Telephone", or_fallback(telephone, "0"));
  contact.add("ElectronicMail", or_fallback(supplier.email, "0"));
}

Country customer_country(std::string_view stat) {
  const Text s = text::trim(stat);
  if (s == "SK") return slovak;
  if (s == "PL") return polish;
  return czech;  // "CZE..." and every unknown code
}

void write_customer(Run& run) {
  const Row& h = run.header;
  xml::Node party = run.document.root().add("AccountingCustomerParty").add("Party");
  xml::Node id = party.add("PartyIdentification");
  id.add("UserID", std::to_string(h[fi_hlav::id_organ]));
  id.add("CatalogFirmIdentification", catalogue_id(run, h[fi_hlav::ico_organ]));
  id.add("ID", or_fallback(h[fi_hlav::ico_organ], "0"));
  party.add("PartyName").add("Name", or_fallback(joined_names({h[fi_hlav::naz_organ1], h[fi_hlav::naz_organ2]}), " "));
  xml::Node address = party.add("PostalAddress");
  address.add("StreetName", or_fallback(h[fi_hlav::ulice1], "0"));
  address.add("BuildingNumber", or_fallback(h[fi_hlav::ulice2], "0"));
  address.add("CityName", or_fallback(h[fi_hlav::misto], "0"));
  address.add("PostalZone", or_fallback(without_blanks(h[fi_hlav::psc]), "0"));
  add_country(address, customer_country(h[fi_hlav::stat]));
  add_tax_scheme(party, h[fi_hlav::dic_organ]);
  add_register(party, "");
  CustomerCard card = run.context.goTC.Zakaznik_Karta(h[fi_hlav::id_organ], 2, {}, run.context.data);
  card.iAdresaIndex = address_index::main;
  xml::Node contact = party.add("Contact");
  if (card.contacts.empty()) {
    contact.add("Name", "0");
  } else {
    const CardContact& person = card.contacts.front();
    contact.add("Name", or_fallback(joined_names({person.zk_jmeno1, person.zk_jmeno2, person.zk_prijmeni}), " "));
  }
  // The customer's first connection of any kind stands as the telephone.
  contact.add("Telephone", or_fallback(card.connections.empty() ? Text{} : card.connections.front().zs_spoj, " "));
  contact.add("ElectronicMail", " ");
}

void write_order_extension(Run& run) {
  const std::optional<Text>& given = run.invoice.in._objednavka;
  const Text order =
      given && !text::trim(*given).empty() ? text::trim(*given) : text::trim(run.header[fi_hlav::objednavka]);
  xml::Node element = run.document.root().add("Extensions").add("ino:orderelement");
  element.add("ino:id_orderelement", "1");
  element.add("ino:Ordernumber", order);
  element.add("ino:OrderDepartment", run.exports._stred_odber.value_or(Text{}));
}

}  // namespace

void add_extensions(xml::Node parent, const HostNodes& nodes, std::string_view job_order) {
  if (!nodes) return;
  const Text wanted = text::trim(job_order);
  for (const HostNode& node : *nodes) {
    if (!node.nodeName || !node.nodeValue || text::trim(*node.nodeValue) != wanted) continue;
    xml::Node extensions = parent.add("Extensions");
    extensions.add("ino:" + *node.nodeName, *node.nodeValue);
    if (node.childNodes)
      for (const HostNode& child : *node.childNodes)
        if (child.nodeName) extensions.add("ino:" + *child.nodeName, child.nodeValue.value_or(Text{}));
    if (node.Attributes)
      for (const HostAttribute& a : *node.Attributes)
        if (a.nodeName && a.nodeValue) extensions.set_attribute(*a.nodeName, *a.nodeValue);
  }
}

void write_parties(Run& run, Int branch) {
  write_order_extension(run);
  write_supplier(run, branch);
  write_customer(run);
  // The header's nodes are kept for the invoice's own job order.
  add_extensions(run.document.root(), run.exports._isDoc_head, run.header[fi_hlav::zakazka]);
}

}  // namespace dilna::isdoc
