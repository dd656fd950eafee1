#pragma once
// Customer and company cards as the host hands them out. A card shows one of its addresses,
// contact persons, bank accounts or connections at a time; its selector members choose which.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"

namespace dilna {

class DataSession;

struct CardAddress {
  std::string za_firma1, za_firma2, za_ulice1, za_ulice2, za_psc, za_misto, za_stat;
  Int za_id = 0;  // 0: the card has no address of this kind
};

// A telephone, mobile or e-mail connection: kind 10 telephone, 20 fax, 30 mobile, 40 e-mail,
// 50 web address.
struct CardConnection {
  int kind = 0;
  std::string zs_spoj;
  std::string nazev;  // the connection's name as the card shows it ("Telefon", "El. adresa")
};

struct CardContact {
  Int zk_id = 0;
  std::string zk_titul1, zk_prijmeni, zk_jmeno1, zk_jmeno2, zk_titul2, zk_oslov, zk_rc, zk_cop;
  Date zk_datnar;
  std::vector<CardConnection> aTelSpoj;  // the contact's own connections
};

// A rebate group of a customer: 1 labour, 2 material, 3 material for orders of type 9.
struct CardRebateGroup {
  Int rs_id = 0;
  std::string rs_kod, rs_nazev;
  int rs_typ = 0;
  Decimal rs_vykon;              // percentage: a discount, or a margin for rebate kind 3
  Decimal rs_sazba;              // fixed labour rate
  std::optional<Int> znac_id;    // brand; 999999 all brands; none when not a number
  std::optional<int> rs_rbtTyp;  // rebate kind, when the card carries one
};

// A customer group of a customer, by brand.
struct CardCustomerGroup {
  Int znac_id = 0;
  std::string zsk_kod, zsk_nazev;
};

struct CardBankAccount {
  Int id = 0;
  int akz = 1;  // 1: the account is in use
  std::string predc, cislo, bkod, bnazev, nazev, swift, iban;
};

// Address selectors.
namespace address_index {
inline constexpr int main = 1;
inline constexpr int registration = 2;
inline constexpr int postal = 3;
}  // namespace address_index

inline constexpr int legal_form_natural_person = 10;  // z_pf of a natural person

struct CustomerCard {
  Int z_id = 0;  // 0: no such customer
  std::string z_ico, z_dic, z_fic;
  int z_pf = 0;
  Int z_hucid = 0;                     // id of the main bank account
  Int z_hkoid = 0;                     // id of the main contact person
  std::vector<CardAddress> addresses;  // main, registration, postal; missing ones read blank
  std::vector<CardContact> contacts;
  std::vector<CardBankAccount> accounts;
  std::vector<CardConnection> connections;

  // Selectors.
  int iAdresaIndex = address_index::main;
  Int zk_id = 0;  // 0: the first contact person
  Int zu_id = 0;  // 0: the first bank account

  // What the job order reads besides: order reference, note, payment term in days, a further
  // value (none when not a number), flag bits (0 invoicing barred, 1 both addresses, 2 no VIN,
  // 3 no plate), consent mark, code, country (none when the card lacks it), contract validity,
  // leasing-company mark, rebate and customer groups.
  std::string z_ObjCis, z_pozn;
  Int z_dnuspl = 0;
  std::optional<Decimal> z_vur;
  Int z_flags = 0;
  std::string z_t_Souhl, z_kod;
  std::optional<std::string> stat_kod, stat_nazev;
  Date z_smldp;
  int z_leasSp = 0;
  std::vector<CardRebateGroup> aRabGroups;
  std::vector<CardCustomerGroup> aZakSkup_vs;

  const CardAddress& address() const;  // the selected address, blank when missing
  const CardContact& contact() const;  // the selected contact person, blank when missing
  // Selects a contact person by id; false when the card has none of that id.
  bool has_contact(Int id) const;
  const CardBankAccount& account() const;
};

struct CompanyCard {
  Int f_id = 0;
  std::string f_ico, f_dic, f_nazev;
  std::string f_registr;  // the commercial-register entry
  int f_pf = 0;           // the company's legal-form code
  int f_platdph = 1;      // 0: the company is not a VAT payer
  Int f_hucid = 0;        // the main bank account
  std::vector<CardAddress> addresses;
  std::vector<CardBankAccount> accounts;
  std::vector<CardConnection> connections;
  std::vector<CardContact> contacts;  // the first is the company's contact person

  int iAdresaIndex = address_index::main;
  int iucetindex = 1;  // 1 .. iuctu()

  int iuctu() const { return static_cast<int>(accounts.size()); }
  const CardAddress& address() const;
  const CardBankAccount& account() const;  // the account at iucetindex, blank outside the range
};

class CustomerCards {
 public:
  virtual ~CustomerCards() = default;
  // The card of a customer id; a card with z_id 0 when there is none. `mode` and `variant`
  // are the host's call arguments (2 and 1 as the module passes them).
  virtual CustomerCard Zakaznik_Karta(Int customer_id, int mode, std::optional<int> variant = {},
                                      DataSession* session = nullptr) = 0;
};

class CompanyCards {
 public:
  virtual ~CompanyCards() = default;
  // The main company's card, or a branch's when `branch_id` is given; nothing when the
  // branch does not exist.
  virtual std::optional<CompanyCard> Firma_Karta(int mode, std::optional<Int> branch_id = {}) = 0;
};

}  // namespace dilna
