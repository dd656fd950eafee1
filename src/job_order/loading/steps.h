#pragma once
// The steps that make and load a job-order object: construction, the load and the steps it
// calls in a fixed order, and the operations the host calls beside them.
#include <optional>
#include <string>

#include "host/outside_services.h"
#include "host/vehicle_module.h"
#include "job_order/state/job_order.h"
#include "tables/row.h"

namespace dilna {

class Table;

// What one load makes visible to every step it calls.
struct LoadRun {
  int tiStatus = 0;  // 0 new order, 1 existing, 2 existing being closed
  Text tcZakazka;
  Int tiFlags = 0;
  bool plZmenaDrzitele = false;       // bit 1: write the holder's name into the order
  bool plZmenaOdberatele = false;     // bit 2: write the payer's name
  bool plZmenaVozidla = false;        // bit 3: write the vehicle, and follow the vehicle's holder
  bool with_invoice = false;          // the load runs inside a bill given an invoice object
  bool rebate_group_applies = false;  // the discount policy found a group for the order's brand
  // The order's row of aozak, the one handle through which every step reads and writes it, so
  // that each step sees what the steps before it wrote; nothing past the end of the table.
  std::optional<Row> record;
  bool found_by_number = false;  // the record is the row the order's number found
};

// Load flag bits.
namespace load_flag {
inline constexpr Int store_rebate_type = 1;
inline constexpr Int write_holder = 2;
inline constexpr Int write_payer = 4;
inline constexpr Int write_vehicle = 8;
inline constexpr Int closing = 16;
inline constexpr Int read_deposits = 32;
}  // namespace load_flag

// ---- Helpers over the context.
// The general workshop settings, or null when goApp has none.
const Record* general_settings(const Context& context);
Int general_flag(const Context& context, const Field<Int>& field);
// The bit of the general settings' z_flags1 that switches the orders' jobs on.
inline constexpr Int jobs_on = Int{1} << 8;
// A table open in the caller's data session, or null.
Table* open_alias(const Context& context, std::string_view alias);
// Commits the order's row alone when aozak is buffered, forced or not as the writing step
// says; the host's changes of other rows stay pending.
void commit_order_row(JobOrder& order, Table& aozak, const Row& row);
void commit_order_row_unforced(JobOrder& order, Table& aozak, const Row& row);

// ---- Construction and clearing.
void construct_job_order(JobOrder& order);
// Whether the bill's popup list shows lines whose share for the order is 0: goApp's
// lZobrazitPrevedene, true when goApp lacks it. Read at each bill, since a batch replaces goApp.
bool shows_transferred_lines(const Context& context);
void vyprazdneni(JobOrder& order, int status);

// ---- The load.
void naplneni(JobOrder& order, int tiStatus, const Text& tcZakazka, std::optional<Int> tiFlags,
              bool with_invoice = false);

// ---- Customers.
CustomerCard zakaznik(JobOrder& order, LoadRun& run, const std::optional<VehicleCard>& vehicle);
// `card` is the orderer's card as the host's card service gives it; a payer of the same card takes it over.
void napln_vlastnosti_zakaznika(JobOrder& order, const LoadRun* run, const CustomerCard& card);
void napln_vlastnosti_zakaznika_leasing(JobOrder& order, const LoadRun* run);
// -1 when it does not apply, 1 otherwise; the outcome is in f_id.
int urci_koncoveho_odberatele(JobOrder& order, int load_status);
// Makes a customer the payer: its card, id, identity, bank account, main contact's names and
// addresses. False when the card names no customer.
bool take_final_customer(JobOrder& order, Int customer_id);
// The holder's or payer's display name from names and legal form.
Text display_name(const PersonNames& names, int pf, const Text& firm_line);

// The order form's contact lists, emptied, filled from the orderer's card and positioned on
// the order's contact person.
void empty_contact_lists(JobOrder& order);
void list_contacts(JobOrder& order, const CustomerCard& card);
void stand_on_order_contact(JobOrder& order);
// A text through a picture in which each "X" takes one character.
Text with_picture(const Text& value, const Text& picture);
void marketing_marks(JobOrder& order);
// "OPEN" in any case opens the customer register tables; anything else closes them.
bool database_zakazniku(JobOrder& order, std::string_view action);

// What the customer register is asked by: the customer's id or the registration number.
enum class RegisterKey { customer_id, registration_number };

// The register rows of a customer by the key: through the host's service on platforms that
// have it (a failure shown under the title), else from zakaz_ev when open.
bool register_rows(JobOrder& order, RegisterKey key, const Value& value, std::vector<RegisterRow>& rows,
                   std::string_view failure_title);

// ---- Discounts.
void rabat_skup(JobOrder& order, LoadRun& run, const CustomerCard& card);
void zakaznicke_skupiny(JobOrder& order);

// ---- Vehicle.
std::optional<VehicleCard> vozidlo(JobOrder& order);
void zjisti_uschovu_pneu(JobOrder& order);
// The equipment list and the form's equipment cursor; `run` is the load, when one runs.
void doplnky(JobOrder& order, const LoadRun* run);
void kampane(JobOrder& order);
// Keeps the order's surcharge position in step with the last bill; the host calls it with
// the order's row of aozak current.
void napln_djm(JobOrder& order);
// "OPEN" in any case opens the vehicle tables; anything else closes them.
bool database_vozidel(JobOrder& order, std::string_view action);
Decimal hodnota_djm(const Context& context, const Decimal& material, const Decimal& labour);

// ---- Debts and related orders.

void zjisti_neuhrazene_pohledavky(JobOrder& order);

// A labour position or stock movement as the related-order check reads it.
struct SharedOperation {
  Text czak;                      // the order it was written on
  Decimal kulcc;                  // its share on that order, 1 wholly
  std::array<Decimal, 6> kulc{};  // the shares moved to the derived orders of slots 1 to 6
};
// Whether a shared operation ("P" position, "S" stock movement) touches a closed related
// order; the current aozak row must be this order's.
bool pribuzna_zakazka_uzavrena(JobOrder& order, std::string_view kind, const SharedOperation& operation);
// The slot ("1" to "6") of a derived order at its parent; empty when it cannot be found.
Text poradi_odvozene(JobOrder& order, const Text& parent, const Text& derived);
// The order form's order groups: marks and the filter of what may be offered.
void skupiny(JobOrder& order);

// ---- History.
// What the visit history reads: the customer's statistics, the vehicle's visits; forced, the
// statistics even for a customer they are otherwise not kept for.
namespace history_want {
inline constexpr Int customer = 1;
inline constexpr Int vehicle = 2;
inline constexpr Int forced = 4;
}  // namespace history_want
bool historie_vozidla(JobOrder& order, std::optional<Int> bits);

// ---- Deposits of the order (its read for the bill). When it updates the order, it writes the
// order's totals through `order_row` where the caller holds the order's row of aozak, which so
// stays current, or else through the row it looks up.
Int nacti_zalohy(JobOrder& order, bool update_order, Row* order_row = nullptr);

// ---- Extra tables of the load.
void load_fleet_and_brand_rows(JobOrder& order);
void load_order_marks(JobOrder& order);
void load_first_date_time(JobOrder& order);
void load_cost_centre_name(JobOrder& order);
void load_bank_account(JobOrder& order, const Row& current);
void load_brand_7_checks(JobOrder& order);
// The session's cursor cUctyAll of the company's bank accounts, made once per session.
void create_bank_accounts_cursor(JobOrder& order);
// The brand extra records: made blank, filled from the order's row, blanked by clearing.
void vytvoreni_ozak_702(JobOrder& order);
void naplneni_ozak_702(JobOrder& order, const Row& row);
void vytvoreni_ozak_007(JobOrder& order);
void naplneni_ozak_007(JobOrder& order, const Row& row);
void clear_brand_records(JobOrder& order);

// ---- Jobs and contract price, read at load for the bill.
void napln_joby(JobOrder& order);
void smluvni_cena_zakazky(JobOrder& order);

// ---- SQL preload and EET codes.
bool nacti_data_sql(JobOrder& order, const Text& tcCzak, const Text& tcCzakR, std::string& error);
void eet_dotaz_na_kody(JobOrder& order);

}  // namespace dilna
