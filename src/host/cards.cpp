/*
 * Resolves a card's selector members to the address, contact person or bank account they choose. A
 * selector that matches nothing yields a shared blank object, so callers can read fields without a
 * check. Other references point into the card's own vectors and hold only while those stay
 * unchanged.
 */
#include "host/cards.h"

namespace dilna {
namespace {

template <class T>
const T& blank() {
  static const T value{};
  return value;
}

const CardAddress& address_at(const std::vector<CardAddress>& addresses, int index) {
  // Positions count from 1: index 2 reads the second element, at offset 1.
  if (index < 1 || index > static_cast<int>(addresses.size())) return blank<CardAddress>();
  return addresses[static_cast<std::size_t>(index - 1)];
}

}  // namespace

const CardAddress& CustomerCard::address() const { return address_at(addresses, iAdresaIndex); }

const CardContact& CustomerCard::contact() const {
  if (zk_id == 0) return contacts.empty() ? blank<CardContact>() : contacts.front();
  for (const CardContact& c : contacts)
    if (c.zk_id == zk_id) return c;
  return blank<CardContact>();
}

// Only searches: zk_id stays as it was, so contact() still gives the same person afterwards.
bool CustomerCard::has_contact(Int id) const {
  for (const CardContact& c : contacts)
    if (c.zk_id == id) return true;
  return false;
}

const CardBankAccount& CustomerCard::account() const {
  if (zu_id == 0) return accounts.empty() ? blank<CardBankAccount>() : accounts.front();
  for (const CardBankAccount& a : accounts)
    if (a.id == zu_id) return a;
  return blank<CardBankAccount>();
}

const CardAddress& CompanyCard::address() const { return address_at(addresses, iAdresaIndex); }

const CardBankAccount& CompanyCard::account() const {
  if (iucetindex < 1 || iucetindex > iuctu()) return blank<CardBankAccount>();
  return accounts[static_cast<std::size_t>(iucetindex - 1)];
}

}  // namespace dilna
