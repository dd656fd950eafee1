/*
 * Fills an installation with generated orders that are the same on each run. add_busy_orders
 * starts a host on a fake clock, and write_orders draws each order and its lines from one seeded
 * generator, buffers them in the tables and commits them together. Only then are the deposits
 * stored, one by one in the order of their days, with the clock moved to each day. All orders
 * share the generator, so adding, removing or reordering a draw changes everything drawn after it.
 */
#include "devhost/busy_workshop.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "devhost/clocks.h"
#include "devhost/host_session.h"
#include "devhost/order_deposits.h"
#include "devhost/order_lines.h"
#include "devhost/sample_company.h"
#include "devhost/sample_workshop.h"
#include "host/table_homes.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "schema/stock_orders.h"
#include "schema/vehicles.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

// ---- What the orders are made of.

// The sample's vehicles, with who orders the work and who pays for it.
struct VehicleOrder {
  // The orderer goes to the order's z_id and the payer to its f_id.
  Int vehicle, orderer, payer;
};
// The rows are drawn with equal weight. The last is the one whose orderer and payer differ: the
// leasing customer orders and the company pays.
constexpr VehicleOrder vehicles[] = {
    {sample_vehicle::octavia, sample_customer::company, sample_customer::company},
    {sample_vehicle::transporter, sample_customer::company, sample_customer::company},
    {sample_vehicle::i30, sample_customer::natural_person, sample_customer::natural_person},
    {sample_vehicle::superb, sample_customer::leasing, sample_customer::company},
};

// Labour positions of the workshop; an order's hours may be longer than the standard ones.
constexpr Labour labour_catalogue[] = {
    {"0101", "Výměna motorového oleje a olejového filtru", "0.8", "950", "0"},
    {"0102", "Výměna vzduchového filtru", "0.3", "950", "0"},
    {"0103", "Výměna pylového filtru", "0.4", "950", "0"},
    {"0104", "Výměna palivového filtru", "0.6", "950", "0"},
    {"0201", "Diagnostika řídicích jednotek", "0.5", "1150", "0"},
    {"0202", "Kontrola a nastavení geometrie náprav", "1.2", "1150", "0"},
    {"0301", "Výměna zapalovacích svíček", "0.7", "950", "0"},
    {"0302", "Výměna rozvodového řemene a napínací kladky", "3.2", "950", "0"},
    {"0402", "Výměna brzdových destiček vpředu", "1.5", "950", "0"},
    {"0403", "Výměna brzdových destiček vzadu", "1.3", "950", "0"},
    {"0405", "Výměna brzdových kotoučů vpředu", "1.2", "950", "0"},
    {"0406", "Výměna brzdové kapaliny", "0.6", "950", "0"},
    {"0501", "Výměna tlumičů pérování vpředu", "2.1", "950", "0"},
    {"0601", "Plnění a kontrola klimatizace", "0.9", "1150", "0"},
    {"0701", "Výměna stíracích lišt", "0.2", "950", "0"},
    {"0801", "Kontrola osvětlení a seřízení světlometů", "0.4", "950", "0"},
    {"0901", "Přezutí a vyvážení kol", "1", "800", "0"},
    {"0902", "Oprava defektu pneumatiky", "0.5", "800", "0"},
};

// Parts on the warehouses' stock cards, at their selling and purchase prices; an order takes
// the quantity given or a multiple of it.
struct StockPart {
  // This becomes the card's key, poloz_id, and is also passed with each movement, so it must be
  // unique within the catalogue: add_stock_cards skips a number that it finds already stored.
  Int stock_card;
  Int warehouse;
  // Numbers are kept as text and turned into Decimal where they are calculated with, so 59.90
  // never passes through binary floating point.
  std::string_view part, name, unit, quantity, price, purchase, location;
};
constexpr StockPart part_catalogue[] = {
    {3101, sample_warehouse::oils, "5W30-LL-5L", "Motorový olej 5W-30 Longlife", "l", "4.5", "289", "198.50", "O-01"},
    {3102, sample_warehouse::oils, "G013A8J1G", "Chladicí kapalina G13", "l", "1.5", "164", "109", "O-02"},
    {3103, sample_warehouse::oils, "B000750M3", "Brzdová kapalina DOT 4", "l", "1", "238", "152", "O-03"},
    {3104, sample_warehouse::oils, "G052164M2", "Náplň ostřikovačů zimní", "l", "3", "59.90", "31.40", "O-04"},
    {3105, sample_warehouse::parts, "04E115561H", "Filtr olejový", "ks", "1", "342", "231.20", "A-12"},
    {3106, sample_warehouse::parts, "1K0129620D", "Filtr vzduchový", "ks", "1", "456", "301", "A-14"},
    {3107, sample_warehouse::parts, "5Q0819653", "Filtr pylový s aktivním uhlím", "ks", "1", "612", "398", "A-15"},
    {3108, sample_warehouse::parts, "5Q0127177", "Filtr palivový", "ks", "1", "1184", "790", "A-16"},
    {3109, sample_warehouse::parts, "04E905612C", "Svíčka zapalovací", "ks", "4", "218", "139.50", "A-21"},
    {3110, sample_warehouse::parts, "5Q0698151", "Destičky brzdové přední", "sada", "1", "1890", "1240", "B-03"},
    {3111, sample_warehouse::parts, "5Q0698451", "Destičky brzdové zadní", "sada", "1", "1460", "962", "B-04"},
    {3112, sample_warehouse::parts, "5Q0615301F", "Kotouč brzdový přední", "ks", "2", "1150", "780", "B-07"},
    {3113, sample_warehouse::parts, "04E198119", "Sada rozvodového řemene", "sada", "1", "4860", "3320", "C-01"},
    {3114, sample_warehouse::parts, "04E121600AD", "Čerpadlo chladicí kapaliny", "ks", "1", "2790", "1875", "C-02"},
    {3115, sample_warehouse::parts, "5Q0413031", "Tlumič pérování přední", "ks", "2", "2380", "1610", "D-02"},
    {3116, sample_warehouse::parts, "5Q0407366", "Čep řízení", "ks", "1", "1320", "870", "D-05"},
    {3117, sample_warehouse::parts, "5E1955427", "Lišta stírače sada", "sada", "1", "689", "452", "E-01"},
    {3118, sample_warehouse::parts, "N10721701", "Žárovka H7", "ks", "2", "149", "82", "E-03"},
    {3119, sample_warehouse::parts, "N90813202", "Šroub kola", "ks", "4", "38.50", "21.10", "E-07"},
    {3120, sample_warehouse::parts, "WHT003858", "Ventilek pneumatiky", "ks", "4", "24", "11.80", "E-08"},
    {3121, sample_warehouse::parts, "000098300", "Vyvažovací závaží", "ks", "8", "6.50", "2.90", "E-09"},
    {3122, sample_warehouse::parts, "R134A-0500", "Chladivo klimatizace R134a", "kg", "0.5", "780", "512", "O-05"},
    {3123, sample_warehouse::parts, "N0138157", "Těsnicí kroužek vypouštěcího šroubu", "ks", "1", "18", "7.40", "A-11"},
    {3124, sample_warehouse::parts, "1K0945415", "Žárovka brzdového světla", "ks", "2", "56", "29", "E-04"},
};

// What the customer reported when the order was taken.
constexpr std::string_view order_texts[] = {
    "Pravidelný servis podle servisní knížky.",
    "Zákazník hlásí pískání brzd při couvání.",
    "Kontrolka motoru svítí od včerejška.",
    "Klimatizace málo chladí.",
    "Vůz táhne při brzdění doprava.",
    "Před technickou kontrolou: zkontrolovat světla a brzdy.",
    "Klepání v podvozku na nerovnostech.",
    "Výměna kol za sezónní, kola uložit.",
    "Zákazník žádá cenovou nabídku před opravou nad 10 000 Kč.",
    "Vůz vyzvedne řidič firmy, fakturu poslat do účtárny.",
};

constexpr int discounts_in_percent[] = {5, 10, 15, 20};
constexpr int deposit_bases[] = {1000, 1500, 2000, 3000, 5000};

// How the orders vary: shares in percent and ranges of line counts.
struct Mix {
  // The orders that aren't paid in cash, about three in four, are the ones billed by an invoice.
  int cash_percent = 25;
  int discount_percent = 35;
  // Taken of the invoiced orders alone, this comes to about 22 or 23 of every 100 orders.
  int deposit_percent = 30;  // of the orders billed by an invoice
  // A count is the minimum plus a draw below the span, so 8 and 5 give 8 to 12 lines. The greatest
  // count must not exceed the catalogue, which has 18 positions here, because the lines of an
  // order are all different.
  int labour_lines_min = 8, labour_lines_span = 5;
  // Gives 16 to 21 lines out of 24 parts.
  int part_lines_min = 16, part_lines_span = 6;
  int text_lines_min = 2, text_lines_span = 3;
  // The draw is below 600, so the last possible day is 599 days after the first.
  int days_of_orders = 600;  // received over this many days from the first day
};
constexpr Mix mix;
// Another seed gives other orders under the same order numbers.
constexpr std::uint64_t seed = 0x44696c6e61;  // the same for every installation
inline const Date first_day = Date::ymd(2024, 4, 1);

// ---- One order.

struct BusyOrder {
  std::string czak;
  VehicleOrder vehicle;
  Date received;
  bool in_cash = false;
  // In percent; 0 means none. These apply to the order, but only some of its lines take them.
  int labour_discount = 0, part_discount = 0;
  int deposit_base = 0;  // 0: none
};

template <class T, std::size_t N>
const T& pick(SeededRandom& random, const T (&list)[N]) {
  // The length comes from the array's type, so a list can grow without a change here. A new entry
  // still alters what the same seed draws.
  return list[random.below(static_cast<int>(N))];
}

// `count` different indexes below `size`, in drawn order.
std::vector<int> distinct(SeededRandom& random, int count, int size) {
  // Shuffles only the first `count` places: each one is swapped with a place drawn from itself
  // onwards, so no index comes twice. With size 4, count 2 and draws 2 and 0, the list 0 1 2 3
  // becomes 2 1 0 3 and the result is 2, 1. `count` must not exceed `size`.
  std::vector<int> all(size);
  for (int i = 0; i < size; ++i) all[i] = i;
  for (int i = 0; i < count; ++i) std::swap(all[i], all[i + random.below(size - i)]);
  all.resize(count);
  return all;
}

// Some draws happen only if an earlier one succeeded, so orders use up different numbers of random
// values. This is harmless, as orders are always drawn from the first one on: the first 10 of 50
// equal a run of 10.
BusyOrder draw_order(SeededRandom& random, int n) {
  BusyOrder order;
  order.czak = busy_order_number(n);
  order.vehicle = pick(random, vehicles);
  order.received = first_day.plus_days(random.below(mix.days_of_orders));
  order.in_cash = random.chance(mix.cash_percent);
  if (random.chance(mix.discount_percent)) {
    // Labour and parts draw their discounts separately, so one order can have 5 percent on labour
    // and 20 on parts.
    order.labour_discount = pick(random, discounts_in_percent);
    order.part_discount = pick(random, discounts_in_percent);
  }
  // A cash order stops at the first test and never gets a deposit.
  if (!order.in_cash && random.chance(mix.deposit_percent)) order.deposit_base = pick(random, deposit_bases);
  return order;
}

std::string percent_text(int percent) { return std::to_string(percent); }

void write_header(Table& orders, const Table& cards, const BusyOrder& x) {
  // The orders carry copies of some of the vehicle card's fields. Without a card those fields are
  // left unset and the order is still written.
  const std::optional<Row> card = cards.first(vozid_ev::V_ID, x.vehicle.vehicle);
  Row o = orders.append();
  orders.set(o, aozak::czak, x.czak);
  orders.set(o, aozak::dzk_id, "Z");
  orders.set(o, aozak::tzk_id, "1");
  orders.set(o, aozak::tzk_tzk, Int{1});
  orders.set(o, aozak::z_id, x.vehicle.orderer);
  orders.set(o, aozak::f_id, x.vehicle.payer);
  orders.set(o, aozak::v_id, x.vehicle.vehicle);
  orders.set(o, aozak::adatpr, x.received);
  orders.set(o, aozak::atimpr, "07:30");
  orders.set(o, aozak::adatdok, x.received.plus_days(1));
  orders.set(o, aozak::atimdok, "16:00");
  orders.set(o, aozak::stredisko, "100");
  orders.set(o, aozak::uzi_id_zal, Int{1});
  // The rate of 21 percent also stands in the deposit's factor of 1.21 below and in the call that
  // stores the deposit. Change all three together.
  orders.set(o, aozak::asazdph1, Decimal{21});
  orders.set(o, aozak::asazdph2, Decimal{12});
  orders.set(o, aozak::asazdph5, Decimal{12});
  if (x.in_cash) {
    orders.set(o, aozak::atypz, "H");  // paid in cash at the desk
  } else {
    orders.set(o, aozak::uct_objekt, Int{1});  // billed by an invoice
  }
  if (x.deposit_base != 0) {  // the deposit's totals, as its bill stores them
    // The total with VAT and the base: a deposit base of 1,000 gives 1,210 and 1,000.
    orders.set(o, aozak::azaloha, Decimal(x.deposit_base) * Decimal::from_text("1.21"));
    orders.set(o, aozak::azakdanzal, Decimal(x.deposit_base));
  }
  if (card) {
    orders.set(o, aozak::k_id, (*card)[vozid_ev::v_ko_id]);
    orders.set(o, aozak::aspz, (*card)[vozid_ev::v_spz]);
    orders.set(o, aozak::akaros, (*card)[vozid_ev::v_vin]);
    orders.set(o, aozak::atypv, (*card)[vozid_ev::v_model]);
    orders.set(o, aozak::adatpro, (*card)[vozid_ev::v_dat_prod]);
  }
}

void write_labour(SeededRandom& random, Table& positions, const BusyOrder& x) {
  const int count = mix.labour_lines_min + random.below(mix.labour_lines_span);
  for (int index : distinct(random, count, static_cast<int>(std::size(labour_catalogue)))) {
    // A copy, because the catalogue is constant and the hours and discount differ from order to
    // order. For example, standard hours of 0.8 and a draw of 3 give 1.1.
    Labour line = labour_catalogue[index];
    // Some work takes longer than the standard time: up to four tenths of an hour more.
    const std::string hours = (Decimal::from_text(line.hours) + Decimal(random.below(5)) / 10).to_string(1);
    // About half the lines take the order's discount. The chance is drawn even if the order has
    // none, so the number of draws doesn't depend on the discount.
    const std::string discount = percent_text(random.chance(50) ? x.labour_discount : 0);
    // The line refers to the two local strings instead of owning their text, so they must live
    // until append_labour has been called.
    line.hours = hours;
    line.discount = discount;
    append_labour(positions, x.czak, line);
  }
}

void write_parts(SeededRandom& random, Table& movements, const BusyOrder& x) {
  const int count = mix.part_lines_min + random.below(mix.part_lines_span);
  for (int index : distinct(random, count, static_cast<int>(std::size(part_catalogue)))) {
    const StockPart& card = part_catalogue[index];
    // The catalogue's quantity once or twice: 4.5 litres of oil stay 4.5 or become 9.
    const std::string quantity = (Decimal::from_text(card.quantity) * (1 + random.below(2))).to_string();
    const std::string discount = percent_text(random.chance(50) ? x.part_discount : 0);
    // The values are matched by position, and the discount stands between the selling and the
    // purchase price, unlike in the catalogue's rows.
    append_part(movements, x.czak, 0, card.stock_card,
                {card.warehouse, card.part, card.name, card.unit, quantity, card.price, discount, card.purchase, ""});
  }
}

void write_texts(SeededRandom& random, Table& texts, const BusyOrder& x) {
  const int count = mix.text_lines_min + random.below(mix.text_lines_span);
  for (int index : distinct(random, count, static_cast<int>(std::size(order_texts)))) {
    Row t = texts.append();
    texts.set(t, aotext::czak, x.czak);
    texts.set(t, aotext::typ_textu, Int{1});
    // The catalogue holds views, so the text is converted to the table's own type here.
    texts.set(t, aotext::t_poloz, Text(order_texts[index]));
  }
}

void add_stock_cards(Table& cards) {
  for (const StockPart& x : part_catalogue) {
    // A card that is already stored is left as it is, so adding orders again doesn't duplicate the
    // cards.
    if (cards.first(sklad::POLOZ_ID, x.stock_card)) continue;
    Row r = cards.append();
    cards.set(r, sklad::poloz_id, x.stock_card);
    cards.set(r, sklad::spopis, Text(x.name));
    cards.set(r, sklad::sjedno, Text(x.unit));
    cards.set(r, sklad::smisto, Text(x.location));
  }
}

Table& opened(DataSession& session, const TechnicalContext& tc, const TableDef& def) {
  // The alias is built from the table's name, and write_orders closes the tables by these same
  // aliases. With table buffering, appended rows wait for the commit.
  return session.open(table_path(tc, def),
                      {.alias = "busy_" + std::string(def.name), .buffering = Buffering::table_optimistic});
}

// The orders and their lines, stored in one transaction.
std::vector<BusyOrder> write_orders(Context& context, int count) {
  DataSession& session = *context.data;
  const TechnicalContext& tc = context.goTC;
  Table& orders = opened(session, tc, aozak::table);
  Table& positions = opened(session, tc, aopozice::table);
  Table& movements = opened(session, tc, skarty::table);
  Table& texts = opened(session, tc, aotext::table);
  Table& cards = opened(session, tc, sklad::table);
  Table& vehicle_cards = opened(session, tc, vozid_ev::table);
  // The cards are buffered with the orders and committed in the same transaction, so the parts'
  // movements are never stored without them.
  add_stock_cards(cards);
  // One generator serves all orders. The calls in the loop below must keep their sequence for the
  // data to stay the same.
  SeededRandom random(seed);
  std::vector<BusyOrder> made;
  for (int n = 1; n <= count; ++n) {
    BusyOrder order = draw_order(random, n);
    write_header(orders, vehicle_cards, order);
    write_texts(random, texts, order);
    write_labour(random, positions, order);
    write_parts(random, movements, order);
    made.push_back(std::move(order));
  }
  Connections& connections = session.connections();
  // The outer transaction joins the commits of the five tables: if one fails, the rollback also
  // undoes those that succeeded before it. The vehicle cards are only read, so they aren't in the
  // list.
  connections.begin();
  for (Table* table : {&orders, &positions, &movements, &texts, &cards})
    if (!table->commit(CommitMode::force)) {
      connections.rollback();
      throw Error(error_number::general, "the generated orders could not be stored");
    }
  connections.end();
  // The tables are closed before the deposits are stored, which happens in the same session.
  for (const char* alias : {"busy_aozak", "busy_aopozice", "busy_skarty", "busy_aotext", "busy_sklad", "busy_vozid_ev"})
    session.close(alias);
  return made;
}

}  // namespace

std::uint64_t SeededRandom::next() {
  // The SplitMix64 generator: the state moves on by a fixed step, and the shifts and
  // multiplications scramble a copy of it. Unsigned arithmetic wraps by definition, so the same
  // seed gives the same sequence on every platform, which the standard library's distributions
  // don't promise.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Gives 0 to bound - 1. The bound must be positive, as zero would divide by zero.
int SeededRandom::below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

// n = 1 gives Z1000007. Numbers keep their eight characters up to n = 8,999,993.
std::string busy_order_number(int n) { return fmt::format("Z{}", 1000006 + n); }

void add_busy_orders(const InstallationLayout& layout, int count) {
  if (count <= 0) return;
  // The reference is taken before the pointer is moved into the host. The clock object itself
  // stays where it is, so it can still be set below while the host owns it.
  auto owned = std::make_unique<FakeClock>(DateTime(first_day, 8 * 3600));
  FakeClock& clock = *owned;
  HostSession host(layout.root, std::move(owned), discarded_output());
  // All orders are committed when this returns. The sort that follows is stable, so orders
  // received on the same day keep the sequence of their numbers.
  std::vector<BusyOrder> orders = write_orders(host.context(), count);
  // Deposit invoices are numbered in the order of their days, as they were written.
  std::stable_sort(orders.begin(), orders.end(),
                   [](const BusyOrder& a, const BusyOrder& b) { return a.received < b.received; });
  for (const BusyOrder& order : orders) {
    // Orders without a deposit were needed only for the tables and are passed over here.
    if (order.deposit_base == 0) continue;
    // The deposit is paid on the day the order is taken, on that day's clock.
    clock.set(DateTime(order.received, 8 * 3600));
    // The context's date moves together with the clock, so both name the same day when the deposit
    // is stored.
    host.context().goTC.dwkdate = order.received;
    // The payer, not the orderer, is the deposit's customer, and the base is the same one that the
    // order's header was written with.
    store_paid_deposit(host.context(), {.czak = order.czak,
                                        .customer = order.vehicle.payer,
                                        .paid_on = order.received,
                                        .base = Decimal(order.deposit_base),
                                        .vat_rate = Decimal(21)});
  }
}

}  // namespace dilna::devhost
