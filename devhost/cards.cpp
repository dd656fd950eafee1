/*
 * Builds customer and company cards by reading one main row and then gathering the rows that
 * belong to it. Both card methods hand the found row's id to the same helpers, which match it
 * together with an owner marker, so a customer and a company with the same id keep separate
 * addresses, accounts and connections. The tables stay open in the shared session between calls.
 */
#include "devhost/cards.h"

#include "devhost/host_tables.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// Opens a table on first use and finds it again by its alias afterwards. The "dh_" prefix keeps
// this alias apart from one opened under the table's plain name.
Table& open_table(DataSession& session, const InstallationLayout& layout, const TableDef& def) {
  const std::string alias = "dh_" + std::string(def.name);
  if (Table* open = session.find(alias)) return *open;
  return session.open(layout.host_table(def), {.alias = alias});
}

// Addresses by their kind: index 0 main, 1 registration, 2 postal; missing ones stay blank.
std::vector<CardAddress> addresses_of(Table& table, const char* owner, Int id) {
  // Sized up front, so callers can index all three kinds even when no row matches.
  std::vector<CardAddress> addresses(3);
  for (const Row& row : table.find(adresy::VLASTNIK, Text(owner), id)) {
    const Int kind = row[adresy::typ];
    // Keeps the index below within 0 to 2: kind 3 goes to index 2, while kind 0 or 4 is dropped.
    if (kind < 1 || kind > 3) continue;
    // An installation made before addresses had ids of their own names them by their kind.
    const Int record_id = row.has(adresy::za_id) && row[adresy::za_id] != 0 ? row[adresy::za_id] : kind;
    // When two rows share a kind, the later one read replaces the earlier.
    addresses[static_cast<std::size_t>(kind - 1)] =
        CardAddress{row[adresy::za_firma1], row[adresy::za_firma2], row[adresy::za_ulice1], row[adresy::za_ulice2],
                    row[adresy::za_psc],    row[adresy::za_misto],  row[adresy::za_stat],   record_id};
  }
  return addresses;
}

// Keeps the order in which the table yields the rows; Firma_Karta relies on it when it takes the
// first account.
std::vector<CardBankAccount> accounts_of(Table& table, const char* owner, Int id) {
  std::vector<CardBankAccount> accounts;
  for (const Row& row : table.find(ucty::VLASTNIK, Text(owner), id))
    accounts.push_back({row[ucty::id_uctu], static_cast<int>(row[ucty::akz]), row[ucty::predc], row[ucty::cislo],
                        row[ucty::bkod], row[ucty::bnazev], row[ucty::nazev], row[ucty::swift], row[ucty::iban]});
  return accounts;
}

std::vector<CardConnection> connections_of(Table& table, const char* owner, Int id) {
  std::vector<CardConnection> connections;
  for (const Row& row : table.find(spoje::VLASTNIK, Text(owner), id))
    connections.push_back({static_cast<int>(row[spoje::druh]), row[spoje::zs_spoj]});
  return connections;
}

// Matches by customer id alone, without an owner marker, so it must not be given a company's id.
std::vector<CardContact> contacts_of(Table& table, Int id) {
  std::vector<CardContact> contacts;
  for (const Row& row : table.find(osoby::Z_ID, id)) {
    CardContact c;
    c.zk_id = row[osoby::zk_id];
    c.zk_titul1 = row[osoby::zk_titul1];
    c.zk_jmeno1 = row[osoby::zk_jmeno1];
    c.zk_jmeno2 = row[osoby::zk_jmeno2];
    c.zk_prijmeni = row[osoby::zk_prijmeni];
    c.zk_titul2 = row[osoby::zk_titul2];
    c.zk_oslov = row[osoby::zk_oslov];
    contacts.push_back(std::move(c));
  }
  return contacts;
}

}  // namespace

// The mode, variant and session arguments are ignored: reading goes through `session_`. An unknown
// id gives a card with nothing filled in, not an error.
CustomerCard TableCards::Zakaznik_Karta(Int customer_id, int, std::optional<int>, DataSession*) {
  CustomerCard card;
  const std::optional<Row> row = open_table(session_, layout_, zakaznik::table).first(zakaznik::Z_ID, customer_id);
  if (!row) return card;
  card.z_id = (*row)[zakaznik::z_id];
  card.z_ico = (*row)[zakaznik::z_ico];
  card.z_dic = (*row)[zakaznik::z_dic];
  card.z_fic = (*row)[zakaznik::z_fic];
  card.z_pf = static_cast<int>((*row)[zakaznik::z_pf]);
  card.z_hucid = (*row)[zakaznik::z_hucid];
  card.z_hkoid = (*row)[zakaznik::z_hkoid];
  card.addresses = addresses_of(open_table(session_, layout_, adresy::table), owner_customer, card.z_id);
  card.contacts = contacts_of(open_table(session_, layout_, osoby::table), card.z_id);
  card.accounts = accounts_of(open_table(session_, layout_, ucty::table), owner_customer, card.z_id);
  card.connections = connections_of(open_table(session_, layout_, spoje::table), owner_customer, card.z_id);
  return card;
}

// Finds a branch by its id, or without one the first firm whose `f_nadr` is 0. With firm 1
// (`f_nadr` 0) and firm 2 (`f_nadr` 1), no id gives firm 1, id 2 gives firm 2, and id 1 gives no
// card.
std::optional<CompanyCard> TableCards::Firma_Karta(int, std::optional<Int> branch_id) {
  Table& companies = open_table(session_, layout_, firmy::table);
  std::optional<Row> row;
  if (branch_id) {
    row = companies.first(firmy::F_ID, *branch_id);
    if (!row || (*row)[firmy::f_nadr] == 0) return std::nullopt;  // not a branch
  } else {
    // Walks in F_ID order, which decides the choice when several firms have `f_nadr` 0.
    for (const Row& candidate : companies.all(firmy::F_ID))
      if (candidate[firmy::f_nadr] == 0) {
        row = candidate;
        break;
      }
    if (!row) return std::nullopt;
  }
  CompanyCard card;
  card.f_id = (*row)[firmy::f_id];
  card.f_nazev = (*row)[firmy::f_nazev];
  card.f_ico = (*row)[firmy::f_ico];
  card.f_dic = (*row)[firmy::f_dic];
  card.addresses = addresses_of(open_table(session_, layout_, adresy::table), owner_company, card.f_id);
  // Must be filled before the main account is chosen from it.
  card.accounts = accounts_of(open_table(session_, layout_, ucty::table), owner_company, card.f_id);
  // The stand-in's firms name no main account: their first account is the main one.
  if (!card.accounts.empty()) card.f_hucid = card.accounts.front().id;
  card.connections = connections_of(open_table(session_, layout_, spoje::table), owner_company, card.f_id);
  return card;
}

}  // namespace dilna::devhost
