/*
 * Copies a customer card into an invoice header: identification numbers, up to four address blocks
 * and, for people, a composed name in place of the company line. write_card_addresses() is the
 * path through it all: it opens the customer's card, then the final recipient's if there is one,
 * and the registration and postal blocks come from the recipient in that case, otherwise from the
 * customer. The card is a cursor with a selected address and contact, and the steps share that
 * selection, so their order matters.
 */
#include "accounting/writers/card_address.h"

#include "base/text.h"
#include "schema/invoices.h"
#include "tables/table.h"

namespace dilna {
namespace {

// The seven fields of one address block of the header.
struct AddressBlock {
  // The blocks below are initialised by position and the members share one type, so a swapped pair
  // would compile and put, say, the town into the postcode.
  const Field<Text>& firma1;
  const Field<Text>& firma2;
  const Field<Text>& ulice1;
  const Field<Text>& ulice2;
  const Field<Text>& psc;
  const Field<Text>& misto;
  const Field<Text>& stat;
};

const AddressBlock customer_block{fi_hlav::naz_organ1, fi_hlav::naz_organ2, fi_hlav::ulice1, fi_hlav::ulice2,
                                  fi_hlav::psc,        fi_hlav::misto,      fi_hlav::stat};
const AddressBlock recipient_block{fi_hlav::k_organ1, fi_hlav::k_organ2, fi_hlav::k_ulice1, fi_hlav::k_ulice2,
                                   fi_hlav::k_psc,    fi_hlav::k_misto,  fi_hlav::k_stat};
const AddressBlock registration_block{fi_hlav::r_organ1, fi_hlav::r_organ2, fi_hlav::r_ulice1, fi_hlav::r_ulice2,
                                      fi_hlav::r_psc,    fi_hlav::r_misto,  fi_hlav::r_stat};
const AddressBlock postal_block{fi_hlav::p_organ1, fi_hlav::p_organ2, fi_hlav::p_ulice1, fi_hlav::p_ulice2,
                                fi_hlav::p_psc,    fi_hlav::p_misto,  fi_hlav::p_stat};

// The index must be set before address() is read, since it selects which address that returns. The
// card stays on this address afterwards.
void fill(Table& headers, Row& header, const AddressBlock& block, CustomerCard& card, int index) {
  card.iAdresaIndex = index;
  const CardAddress& a = card.address();
  headers.set(header, block.firma1, a.za_firma1);
  headers.set(header, block.firma2, a.za_firma2);
  headers.set(header, block.ulice1, a.za_ulice1);
  headers.set(header, block.ulice2, a.za_ulice2);
  headers.set(header, block.psc, a.za_psc);
  headers.set(header, block.misto, a.za_misto);
  headers.set(header, block.stat, a.za_stat);
}

}  // namespace

// Gives the composed name for a natural person, or for a card with no legal form (0) and a blank
// company line. Under the invoice rule the latter also needs a contact with a surname. An empty
// result means that the company line stands. A positive `contact_id` switches the card to that
// contact, under the invoice rule only.
std::optional<std::string> person_name(CustomerCard& card, std::string_view company_line, Int contact_id,
                                       NameRule rule) {
  const bool invoice = rule == NameRule::invoice;
  const bool natural = card.z_pf == legal_form_natural_person;
  const bool nameless = card.z_pf == 0 && text::trim(company_line).empty();
  if (invoice && contact_id > 0) card.zk_id = contact_id;
  const CardContact& c = card.contact();
  const bool named = invoice ? !text::trim(c.zk_prijmeni).empty() : true;
  if (!natural && !(nameless && named)) return std::nullopt;
  std::string name;
  bool first = true;
  // The separator is added even for an empty part. Without a first title the name starts with a
  // blank, which the invoice rule trims and the other rule keeps; a missing first name before a
  // second title leaves two blanks.
  for (const std::string& part : {c.zk_titul1, c.zk_prijmeni, c.zk_jmeno1, c.zk_titul2}) {
    if (!first) name += ' ';
    name += text::trim(part);
    first = false;
  }
  return invoice ? text::trim(name) : text::rtrim(name);
}

void write_customer(Table& headers, Row& header, CustomerCard& card, Int contact_id, NameRule rule) {
  headers.set(header, fi_hlav::ico_organ, card.z_ico);
  headers.set(header, fi_hlav::dic_organ, card.z_dic);
  // The internal document's header cursor keeps no tax-office number.
  if (headers.has(fi_hlav::fic_organ)) headers.set(header, fi_hlav::fic_organ, card.z_fic);
  headers.set(header, fi_hlav::fyz_osoba, static_cast<Int>(card.z_pf));
  fill(headers, header, customer_block, card, address_index::main);
  // Comes after fill(), which writes the company line into the same field and leaves the card on
  // the main address read here.
  if (auto name = person_name(card, card.address().za_firma1, contact_id, rule))
    headers.set(header, fi_hlav::naz_organ1, *name);
}

void write_final_recipient(Table& headers, Row& header, CustomerCard& card, Int contact_id, NameRule rule) {
  headers.set(header, fi_hlav::ico_organk, card.z_ico);
  headers.set(header, fi_hlav::dic_organk, card.z_dic);
  fill(headers, header, recipient_block, card, address_index::main);
  if (auto name = person_name(card, card.address().za_firma1, contact_id, rule))
    headers.set(header, fi_hlav::k_organ1, *name);
}

void write_other_addresses(Table& headers, Row& header, CustomerCard& card) {
  fill(headers, header, registration_block, card, address_index::registration);
  fill(headers, header, postal_block, card, address_index::postal);
}

void write_card_addresses(Table& headers, Row& header, CustomerCards* cards, DataSession* session, Int customer_id,
                          Int contact_id, Int recipient_id, Int recipient_contact_id, NameRule rule) {
  // Without a card source the header keeps the addresses it has.
  if (cards == nullptr) return;
  CustomerCard customer = cards->Zakaznik_Karta(customer_id, 2, std::nullopt, session);
  write_customer(headers, header, customer, contact_id, rule);
  if (recipient_id <= 0) return write_other_addresses(headers, header, customer);
  CustomerCard recipient = cards->Zakaznik_Karta(recipient_id, 2, std::nullopt, session);
  write_final_recipient(headers, header, recipient, recipient_contact_id, rule);
  write_other_addresses(headers, header, recipient);
}

}  // namespace dilna
