/*
 * Fills the workshop tables with a small, fixed set of rows that refer to one another. One entry
 * point at the end opens or creates each table and hands it to a filler, which appends rows from
 * constants. The fillers share no state beyond the tables and the numbers that link their rows:
 * vehicle, customer, warehouse, stock card and order. Several amounts, dates and names are typed
 * in more than one place, so a change to one has to be carried to its twins. Nothing here commits,
 * or looks for rows already present.
 */
#include "devhost/sample_workshop.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "devhost/order_lines.h"
#include "devhost/sample_company.h"
#include "host/table_homes.h"
#include "schema/all.h"
#include "schema/order_jobs.h"
#include "schema/stock_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// Amounts are parsed from text because binary floating point cannot hold a value such as 0.8 or
// 231.20 exactly.
Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// The alias, "i_" plus the definition's name, is what identifies a table within the session. The
// first request creates it at its path for `tc`; later requests return the open one with the rows
// it has gained.
Table& created(DataSession& session, const TechnicalContext& tc, const TableDef& def) {
  std::string alias = "i_" + std::string(def.name);
  // Several order fillers ask for the same tables, so without this test the second request would
  // try to create a table that already holds rows.
  if (Table* open = session.find(alias)) return *open;
  return session.create(table_path(tc, def), def, {.alias = alias});
}

// The member order is the order of the initialisers in the list below. A payer of 0 means that
// none is named: the leased Superb alone has one, with the leasing company as owner and the sample
// company as payer.
struct Vehicle {
  Int id, owner, payer, contact;
  const char *vin, *plate, *make, *model, *engine;
  Int capacity;
  const char *fuel, *colour;
  Date produced;
  Int km;
  Date next_test;
};

// Writes a card for each vehicle and the service intervals that hang on it by vehicle id. The i30
// and the Superb get no service records, so both kinds of vehicle are there to be read.
void vehicles(Table& cards, Table& records) {
  namespace v = vozid_ev;
  static const Vehicle list[] = {
      {sample_vehicle::octavia, sample_customer::company, 0, 21, "TMBJG7NE4J0215784", "2S1 4578", "Škoda",
       "Octavia Combi", "CHPB", 1498, "benzin", "šedá metalíza", Date::ymd(2018, 4, 11), 48210, Date::ymd(2026, 5, 2)},
      {sample_vehicle::transporter, sample_customer::company, 0, 21, "WV1ZZZ7HZKH031266", "3S8 1190", "Volkswagen",
       "Transporter T6", "DAAB", 1968, "nafta", "bílá", Date::ymd(2019, 2, 20), 131456, Date::ymd(2025, 3, 1)},
      {sample_vehicle::i30, sample_customer::natural_person, 0, 22, "TMAH351UMKJ740512", "4S6 7702", "Hyundai",
       "i30 kombi", "G4LD", 1353, "benzin", "modrá", Date::ymd(2019, 9, 3), 62900, Date::ymd(2025, 10, 14)},
      {sample_vehicle::superb, sample_customer::leasing, sample_customer::company, 23, "TMBJJ9NP7M7044813", "9B2 1174",
       "Škoda", "Superb", "DTUA", 1968, "nafta", "černá", Date::ymd(2021, 1, 18), 87340, Date::ymd(2025, 1, 20)},
  };
  for (const Vehicle& x : list) {
    Row r = cards.append();
    cards.set(r, v::v_id, x.id);
    cards.set(r, v::v_z_id, x.owner);
    cards.set(r, v::v_fv_id, x.payer);
    cards.set(r, v::v_ko_id, x.contact);
    cards.set(r, v::v_vin, x.vin);
    cards.set(r, v::v_spz, x.plate);
    cards.set(r, v::v_vyrobce, x.make);
    cards.set(r, v::v_model, x.model);
    cards.set(r, v::v_mot, x.engine);
    cards.set(r, v::v_obsah, x.capacity);
    cards.set(r, v::v_palivo, x.fuel);
    cards.set(r, v::v_barva, x.colour);
    cards.set(r, v::v_dat_prod, x.produced);
    // Taken from the production date so that the two cannot disagree: 11 April 2018 gives 2018.
    cards.set(r, v::v_rok_v, Int{x.produced.year()});
    cards.set(r, v::v_dat_pr, x.produced);
    cards.set(r, v::v_pos_km, x.km);
    cards.set(r, v::v_stk, x.next_test);
    // One date in the list serves both v_stk and v_emise.
    cards.set(r, v::v_emise, x.next_test);
  }
  // An interval in months and kilometres, with the reading and date of the last service to count
  // from. The brake fluid record has 24 months and a distance of 0.
  struct Record {
    Int vehicle, kind, months, km, last_km;
    Date last;
  };
  // The Octavia's oil record is past both limits when its order comes in on 14 March 2024: 33,180
  // + 15,000 is 48,180 km against 48,210 on the card, and twelve months from 9 March 2023 ended
  // five days earlier. The Transporter is still 584 km short: 112,040 + 20,000 is 132,040 against
  // 131,456.
  static const Record services[] = {
      {sample_vehicle::octavia, service_kind::timing_belt, 60, 120000, 0, Date::ymd(2018, 4, 11)},
      {sample_vehicle::octavia, service_kind::brake_fluid, 24, 0, 0, Date::ymd(2022, 5, 3)},
      {sample_vehicle::octavia, service_kind::oil, 12, 15000, 33180, Date::ymd(2023, 3, 9)},
      {sample_vehicle::transporter, service_kind::oil, 12, 20000, 112040, Date::ymd(2023, 11, 28)},
  };
  for (const Record& x : services) {
    Row r = records.append();
    records.set(r, vozid_ad::v_id, x.vehicle);
    records.set(r, vozid_ad::status, x.kind);
    records.set(r, vozid_ad::dt_int, x.months);
    records.set(r, vozid_ad::km_int, x.km);
    records.set(r, vozid_ad::km_last, x.last_km);
    records.set(r, vozid_ad::dt_last, x.last);
  }
}

void warehouses(Table& t) {
  // A warehouse tied to no brand has brand 0 and an empty dealer number, as the oils and the free
  // issue do.
  struct Warehouse {
    Int id;
    const char* name;
    Int brand;
    const char *dealer, *centre;
  };
  static const Warehouse list[] = {
      {sample_warehouse::parts, "Sklad náhradních dílů", 16, "CZ016-0421", "300"},
      {sample_warehouse::distributor_parts, "Sklad dílů distributora", brand::first_distributor, "4000421", "300"},
      {sample_warehouse::oils, "Sklad olejů a maziv", 0, "", "300"},
      {sample_warehouse::free_issue, "Volný výdej", 0, "", "300"},
  };
  for (const Warehouse& x : list) {
    Row r = t.append();
    t.set(r, sklady::sklad_id, x.id);
    t.set(r, sklady::nazev, x.name);
    t.set(r, sklady::znacka_id, x.brand);
    t.set(r, sklady::jwsklm, x.dealer);
    t.set(r, sklady::stred_id, x.centre);
    t.set(r, sklady::sk_zauct, Int{1});
  }
}

// The first supplier carries the same brand number as the distributor's warehouse in warehouses(),
// so the two have to change together. Its dealer number is a different one from the warehouse's.
void suppliers(Table& t) {
  struct Supplier {
    const char *code, *name;
    Int brand;
    const char *dealer, *login, *password;
  };
  // The distributor's login of a sample company: invented, and reaching no real service.
  static const Supplier list[] = {
      {"ELIT", "Distributor dílů, pobočka Praha", brand::first_distributor, "CZ10482", "horak.kolin", "Kolin-2024"},
      {"VRBA", "Motodíly Vrba s.r.o.", 0, "", "", ""},
  };
  // Ids follow the list order, starting at 1 because of the increment before use. A row inserted
  // above another therefore renumbers those after it.
  Int supplier_id = 0;
  for (const Supplier& x : list) {
    Row r = t.append();
    t.set(r, skdoda::d_id, ++supplier_id);
    t.set(r, skdoda::dodavatel, x.code);
    t.set(r, skdoda::nazev, x.name);
    t.set(r, skdoda::znacka_id, x.brand);
    t.set(r, skdoda::jwsklm, x.dealer);
    t.set(r, skdoda::wwwlogin, x.login);
    t.set(r, skdoda::wwwpasw, x.password);
  }
}

// The kind and variant together name a variant. Both order row functions below write "Z", "1" and
// type 1, which is the first entry here.
void order_variants(Table& t) {
  struct Variant {
    const char *kind, *variant, *name;
    Int series, type, days;
  };
  static const Variant list[] = {
      {"Z", "1", "Zakázka servisu", sample_series::job_orders, 1, 1},
      {"Z", "2", "Garanční zakázka", sample_series::job_orders, 2, 3},
      {"K", "1", "Zakázka karosárny", sample_series::job_orders, 1, 5},
  };
  for (const Variant& x : list) {
    Row r = t.append();
    t.set(r, vzk::dzk_id, x.kind);
    t.set(r, vzk::tzk_id, x.variant);
    t.set(r, vzk::vzk_nazev, x.name);
    t.set(r, vzk::czk_id, x.series);
    t.set(r, vzk::tzk_tzk, x.type);
    t.set(r, vzk::znacka_id, Int{999999});
    // The 1 day of variant Z/1 agrees with the open order, whose adatdok is the day after it was
    // received.
    t.set(r, vzk::dok_dnu, x.days);
  }
}

// The stock cards of the parts the sample orders issue: every movement names its card, whose
// unit the documents print beside the quantity.
struct StockCard {
  Int id;
  // The part number is the key that stock_card_of searches by. It is not written to the stock
  // table, and reaches the tables through the movements instead.
  const char *part, *description, *unit, *location;
};
// Part numbers must be unique, as the search stops at the first match. The units are typed again
// in each movement and have to stay the same there.
constexpr StockCard stock_cards[] = {
    {3001, "5W30-LL-5L", "Motorový olej 5W-30 Longlife", "l", "O-01"},
    {3002, "04E115561H", "Filtr olejový", "ks", "A-12"},
    {3003, "5Q0698151", "Destičky brzdové přední", "sada", "B-03"},
    {3004, "1K0129620D", "Filtr vzduchový", "ks", "A-14"},
    {3005, "5Q0615301F", "Kotouč brzdový přední", "ks", "B-07"},
};

// Looks up the card id by exact part number: "04E115561H" gives 3002. The ids come from the
// constant list, so movements can be written before the stock table is filled.
Int stock_card_of(std::string_view part) {
  for (const StockCard& card : stock_cards)
    if (card.part == part) return card.id;
  // A mistyped part number stops the build here instead of leaving a movement that points to no
  // card. Rows appended before that point are not taken back by this code.
  throw std::logic_error("the sample has no stock card for " + std::string(part));
}

// Writes the same ids that stock_card_of hands out, which is what makes the link from movement to
// card hold.
void fill_stock_cards(Table& cards) {
  for (const StockCard& x : stock_cards) {
    Row r = cards.append();
    cards.set(r, sklad::poloz_id, x.id);
    cards.set(r, sklad::spopis, x.description);
    cards.set(r, sklad::sjedno, x.unit);
    cards.set(r, sklad::smisto, x.location);
  }
}

// Fills more columns than order_row does, among them times, contact people and a copy of the
// vehicle's details.
void open_order_row(Table& orders, Date received) {
  Row o = orders.append();
  orders.set(o, aozak::czak, sample_order);
  orders.set(o, aozak::dzk_id, "Z");
  orders.set(o, aozak::tzk_id, "1");
  orders.set(o, aozak::tzk_tzk, Int{1});
  orders.set(o, aozak::z_id, sample_customer::company);
  orders.set(o, aozak::f_id, sample_customer::company);
  // The same contact number as on the Octavia's card in vehicles().
  orders.set(o, aozak::k_id, Int{21});
  orders.set(o, aozak::v_id, sample_vehicle::octavia);
  orders.set(o, aozak::adatpr, received);
  orders.set(o, aozak::atimpr, "07:45");
  // Received on 14 March 2024, so this is 15 March.
  orders.set(o, aozak::adatdok, received.plus_days(1));
  orders.set(o, aozak::atimdok, "16:00");
  orders.set(o, aozak::aprivez, "Martin Polák");
  // The odometer reading is stored as text here, and equals the number in the vehicle's v_pos_km.
  orders.set(o, aozak::atachom, "48210");
  orders.set(o, aozak::aprevz, "Eva Marková");
  orders.set(o, aozak::apohon, "1/2");
  orders.set(o, aozak::stredisko, "100");
  orders.set(o, aozak::uct_objekt, Int{1});  // billed by an invoice
  orders.set(o, aozak::uzi_id_zal, Int{1});
  // The VAT percentages are stored on the order itself. order_row writes the same three values, so
  // a change of rate touches both functions.
  orders.set(o, aozak::asazdph1, Decimal{21});
  orders.set(o, aozak::asazdph2, Decimal{12});
  orders.set(o, aozak::asazdph5, Decimal{12});
  orders.set(o, aozak::atypzp, "H");
  orders.set(o, aozak::aobjed, "Stavby Polák a syn s.r.o.");
  orders.set(o, aozak::aobjed2, "Stavby Polák a syn s.r.o.");
  // From here on the plate, VIN, model and production date are copies of the Octavia's card, typed
  // again and not read from it.
  orders.set(o, aozak::aspz, "2S1 4578");
  orders.set(o, aozak::akaros, "TMBJG7NE4J0215784");
  orders.set(o, aozak::atypv, "Octavia Combi");
  orders.set(o, aozak::adatpro, Date::ymd(2018, 4, 11));
}

// Each line of text is a row of its own under the order number, in the order listed. The 15 000 km
// in the first agrees with the Octavia's oil interval.
void open_order_texts(Table& texts) {
  for (const char* line :
       {"Pravidelný servis po 15 000 km: výměna oleje a filtrů.", "Kontrola brzd, zákazník hlásí pískání vpředu."}) {
    Row t = texts.append();
    texts.set(t, aotext::czak, sample_order);
    texts.set(t, aotext::typ_textu, Int{1});
    texts.set(t, aotext::t_poloz, line);
  }
}

void open_order_position(Table& positions, Date received) {
  Row p = positions.append();
  positions.set(p, aopozice::czak, sample_order);
  positions.set(p, aopozice::bpol, "0101");
  positions.set(p, aopozice::bkods, Int{1});
  positions.set(p, aopozice::bvyx, Decimal{1});
  positions.set(p, aopozice::bnh, dec("0.8"));
  positions.set(p, aopozice::bmj, "h");
  positions.set(p, aopozice::bskut, dec("0.8"));
  positions.set(p, aopozice::bskut1, dec("0.8"));
  // The same mechanic number as on the issued parts in open_order_movements.
  positions.set(p, aopozice::bcmech1, Int{101});
  positions.set(p, aopozice::bdatum1, received);
  positions.set(p, aopozice::bhodc, Decimal{950});
  // Worked out by hand from the hours and the hourly rate above: 0.8 × 950 = 760. Changing either
  // means changing this amount and the next one.
  positions.set(p, aopozice::bscnc, Decimal{760});
  positions.set(p, aopozice::bkcnc, Decimal{760});
  positions.set(p, aopozice::kulcc, Decimal{1});
  positions.set(p, aopozice::btext1, "Výměna motorového oleje a olejového filtru");
  positions.set(p, aopozice::typdph, Int{1});
}

void open_order_movements(Table& movements, Date received) {
  struct Movement {
    Int warehouse;
    const char *part, *name, *unit, *quantity, *price, *purchase;
  };
  // Quantities are negative because the parts leave the stock: -4.5 is four and a half litres
  // issued. The append_part calls further down are given positive quantities.
  static const Movement parts[] = {
      {sample_warehouse::oils, "5W30-LL-5L", "Motorový olej 5W-30 Longlife", "l", "-4.5", "289", "198.50"},
      {sample_warehouse::parts, "04E115561H", "Filtr olejový", "ks", "-1", "342", "231.20"},
  };
  for (const Movement& x : parts) {
    Row m = movements.append();
    movements.set(m, skarty::czak, sample_order);
    movements.set(m, skarty::sklad_id, x.warehouse);
    // Throws when the part has no card, so a new movement needs its part in stock_cards first.
    movements.set(m, skarty::poloz_id, stock_card_of(x.part));
    movements.set(m, skarty::sjkpov, x.part);
    movements.set(m, skarty::snazev, x.name);
    movements.set(m, skarty::sjedno, x.unit);
    movements.set(m, skarty::spocet, dec(x.quantity));
    movements.set(m, skarty::kulcc, Decimal{1});
    // With no discount on these lines, one selling price fills all three price columns; the
    // purchase price goes to scena.
    movements.set(m, skarty::socenac, dec(x.price));
    movements.set(m, skarty::skcenac, dec(x.price));
    movements.set(m, skarty::socena, dec(x.price));
    movements.set(m, skarty::scena, dec(x.purchase));
    movements.set(m, skarty::typdph, Int{1});
    movements.set(m, skarty::bmech, Int{101});
    movements.set(m, skarty::cvyd, "V00012");
    movements.set(m, skarty::ddat, received);
  }
}

// The sample's open order: its row, texts, one labour position and two issued parts.
void open_order(Table& orders, Table& texts, Table& positions, Table& movements) {
  // One date for the order, its labour and its parts, so that they cannot drift apart.
  const Date received = Date::ymd(2024, 3, 14);
  open_order_row(orders, received);
  open_order_texts(texts);
  open_order_position(positions, received);
  open_order_movements(movements, received);
}

// An open order of the company's Octavia, received on a day in March.
Row order_row(Table& orders, const char* czak, Date received) {
  Row o = orders.append();
  orders.set(o, aozak::czak, czak);
  orders.set(o, aozak::dzk_id, "Z");
  orders.set(o, aozak::tzk_id, "1");
  orders.set(o, aozak::tzk_tzk, Int{1});
  orders.set(o, aozak::z_id, sample_customer::company);
  orders.set(o, aozak::f_id, sample_customer::company);
  orders.set(o, aozak::k_id, Int{21});  // the Octavia's customer card, as the order form stores it
  orders.set(o, aozak::v_id, sample_vehicle::octavia);
  orders.set(o, aozak::adatpr, received);
  orders.set(o, aozak::stredisko, "100");
  orders.set(o, aozak::asazdph1, Decimal{21});
  orders.set(o, aozak::asazdph2, Decimal{12});
  orders.set(o, aozak::asazdph5, Decimal{12});
  orders.set(o, aozak::aspz, "2S1 4578");
  // The row is returned so that the caller can add the columns that differ, such as uct_objekt,
  // atypz or the currency.
  return o;
}

// Orders that bill differently: a deposit, cash, euros, and a package with discounts.
void further_orders(Table& orders, Table& positions, Table& movements) {
  // The day comes from the header because the deposit is dated by it too.
  const Date received = sample_orders_received;
  Row deposit = order_row(orders, sample_orders::with_deposit, received);
  orders.set(deposit, aozak::uct_objekt, Int{1});  // billed by an invoice
  // The deposit with VAT, and below it the base: 1,000 plus 21 % is 1,210. The two amounts have to
  // be changed together.
  orders.set(deposit, aozak::azaloha, Decimal{1210});
  orders.set(deposit, aozak::azakdanzal, Decimal{1000});
  // The work comes to 1.5 × 950 = 1,425 with no discount.
  append_labour(positions, sample_orders::with_deposit,
                {"0402", "Výměna brzdových destiček vpředu", "1.5", "950", "0"});
  // The numbers 501 to 506 are each used once, here and in contract_price_order; a further part
  // takes a new one.
  append_part(movements, sample_orders::with_deposit, 501, stock_card_of("5Q0698151"),
              {sample_warehouse::parts, "5Q0698151", "Destičky brzdové přední", "sada", "1", "1890", "0", "1240", ""});

  Row cash = order_row(orders, sample_orders::paid_in_cash, received);
  orders.set(cash, aozak::atypz, "H");
  append_labour(positions, sample_orders::paid_in_cash, {"0101", "Výměna motorového oleje", "0.8", "950", "0"});
  // The odd price gives the rounding to crowns something to do: 0.8 × 950 + 342.45 is 1,102.45
  // before VAT.
  append_part(movements, sample_orders::paid_in_cash, 502, stock_card_of("04E115561H"),
              {sample_warehouse::parts, "04E115561H", "Filtr olejový", "ks", "1", "342.45", "0", "231.20", ""});

  Row euros = order_row(orders, sample_orders::in_euros, received);
  orders.set(euros, aozak::me_kod, "EUR");
  // Crowns for one euro: the 800 of labour below is 800 / 25.20, about 31.75 euros.
  orders.set(euros, aozak::me_kurz, dec("25.20"));
  orders.set(euros, aozak::me_jedn, Int{1});
  orders.set(euros, aozak::uct_objekt, Int{1});  // billed by an invoice
  append_labour(positions, sample_orders::in_euros, {"0901", "Přezutí a vyvážení kol", "1", "800", "0"});

  Row discounts = order_row(orders, sample_orders::with_discounts, received);
  orders.set(discounts, aozak::atypz, "F");
  orders.set(discounts, aozak::uct_objekt, Int{1});  // billed by an invoice
  // Ten per cent off 2 × 950 leaves 1,710.
  append_labour(positions, sample_orders::with_discounts, {"0101", "Servisní prohlídka", "2", "950", "10"});
  // Fifteen per cent off 4.5 × 289 = 1,300.50 leaves about 1,105.43. The package code at the end
  // is shared with the air filter below, and the labour has none.
  append_part(movements, sample_orders::with_discounts, 503, stock_card_of("5W30-LL-5L"),
              {sample_warehouse::oils, "5W30-LL-5L", "Motorový olej 5W-30 Longlife", "l", "4.5", "289", "15", "198.50",
               "SERVIS-A"});
  append_part(movements, sample_orders::with_discounts, 504, stock_card_of("1K0129620D"),
              {sample_warehouse::parts, "1K0129620D", "Filtr vzduchový", "ks", "1", "456", "15", "301", "SERVIS-A"});
}

// A brake repair agreed at 4,500 Kč without VAT: the bill lists the agreed lines beside the work
// and parts, and the documents bill the agreed lines alone.
void contract_price_order(Table& orders, Table& positions, Table& movements, Table& prices) {
  const char* czak = sample_orders::contract_price;
  // Received a day after the other further orders, so it does not use their shared date.
  Row order = order_row(orders, czak, Date::ymd(2024, 3, 19));
  orders.set(order, aozak::uct_objekt, Int{1});  // billed by an invoice
  // Priced by the work and parts, the order would come to 6,755: labour of 1,425 + 1,140, and
  // parts of 1,890 + 2 × 1,150. That differs clearly from the agreed 4,500, so it shows which of
  // the two was billed.
  append_labour(positions, czak, {"0402", "Výměna brzdových destiček vpředu", "1.5", "950", "0"});
  append_labour(positions, czak, {"0405", "Výměna brzdových kotoučů vpředu", "1.2", "950", "0"});
  append_part(movements, czak, 505, stock_card_of("5Q0698151"),
              {sample_warehouse::parts, "5Q0698151", "Destičky brzdové přední", "sada", "1", "1890", "0", "1240", ""});
  append_part(movements, czak, 506, stock_card_of("5Q0615301F"),
              {sample_warehouse::parts, "5Q0615301F", "Kotouč brzdový přední", "ks", "2", "1150", "0", "780", ""});
  // Row 0 holds the agreed total, without code or text; the rows after it divide that total. The
  // kind is 0 for the total, 1 for work and 2 for parts.
  struct Price {
    Int row;
    const char *code, *text, *amount;
    Int kind;
  };
  // The divided amounts must add up to row 0: 2,000 + 2,500 = 4,500.
  static const Price agreed[] = {
      {0, "", "", "4500", 0},
      {1, "SC-PRACE", "Výměna brzd vpředu, práce", "2000", 1},
      {2, "SC-DILY", "Brzdové destičky a kotouče", "2500", 2},
  };
  for (const Price& x : agreed) {
    Row r = prices.append();
    prices.set(r, zak_smlc::czak, czak);
    prices.set(r, zak_smlc::zm_radek, x.row);
    prices.set(r, zak_smlc::zm_kod, x.code);
    prices.set(r, zak_smlc::zm_popis, x.text);
    prices.set(r, zak_smlc::zm_cena, dec(x.amount));
    prices.set(r, zak_smlc::zm_typdph, Int{1});
    prices.set(r, zak_smlc::zm_kodoper, x.kind);
  }
}

// The agreed brake repair is for a fleet customer of the first distributor: once invoiced, the
// fleet invoice batch sends its invoice.
void fleet_order(Table& fleet_rows) {
  Row row = fleet_rows.append();
  // The order number is the link to the order written by contract_price_order.
  fleet_rows.set(row, fleet::czak, sample_orders::contract_price);
  // One fleet number fills both this column and the next.
  fleet_rows.set(row, fleet::fleetcislo, "F-2040");
  fleet_rows.set(row, fleet::customerno, "F-2040");
}

}  // namespace

// Meant to run once on a session: a second run while the aliases are open would find the same
// tables and append every row again.
void build_sample_workshop(DataSession& session, const TechnicalContext& tc) {
  vehicles(created(session, tc, vozid_ev::table), created(session, tc, vozid_ad::table));
  warehouses(created(session, tc, sklady::table));
  suppliers(created(session, tc, skdoda::table));
  order_variants(created(session, tc, vzk::table));
  // The counter table gets a single row. With 100 as the last id given out, the next one is 101.
  Table& counter = created(session, tc, zzcis::table);
  Row last = counter.append();
  counter.set(last, zzcis::lid, sample_last_record_id);
  open_order(created(session, tc, aozak::table), created(session, tc, aotext::table),
             created(session, tc, aopozice::table), created(session, tc, skarty::table));
  // These calls return the tables that open_order has just written to, so the further orders
  // follow its rows.
  further_orders(created(session, tc, aozak::table), created(session, tc, aopozice::table),
                 created(session, tc, skarty::table));
  contract_price_order(created(session, tc, aozak::table), created(session, tc, aopozice::table),
                       created(session, tc, skarty::table), created(session, tc, zak_smlc::table));
  fleet_order(created(session, tc, fleet::table));
  fill_stock_cards(created(session, tc, sklad::table));
  // These tables are created without rows, so that they exist for whoever opens them.
  for (const TableDef* def : {&skrezer::table, &skobjed::table, &skkobjed::table, &skidro::table})
    created(session, tc, *def);
}

}  // namespace dilna::devhost
