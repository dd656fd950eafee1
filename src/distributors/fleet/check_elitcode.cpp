/*
 * Assigns or cancels an order's fleet code as a chain of steps that hand on one success flag.
 * test_parametru picks the action from whether the order already has a code; only an assignment
 * asks the service and writes the outcome to the fleet row, while payer and message follow either
 * action. The steps share iAkce and eElitCode, where null means refused, empty means no fleet
 * customer and text is the code. state() folds these and the flag into one number that the later
 * steps act on, so they must run after the service call.
 */
#include "distributors/fleet/check_elitcode.h"

#include "base/text.h"
#include "host/distributor_settings.h"
#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// The payer text of an order billed to the distributor.
constexpr std::string_view distributor_payer = "Elit CZ, spol. s r.o.";

// The fleet states of a call as the fleet row stores them.
namespace fleet_state {
// Callers test the sign: a negative state leaves the payer as it is and never overwrites a code
// already stored.
constexpr int failed = -1;
constexpr int refused = -2;
constexpr int none = 0;
constexpr int found = 1;
}  // namespace fleet_state

// A new order carries the text "Nová..." in place of its number.
bool is_new_order(std::string_view czak) { return text::starts_with(czak, "Nová"); }

}  // namespace

int check_elitcode::_check(cuszakazka* order) {
  bool good = lInitialized;
  good = good && open_data({fleet_table, supplier_table});
  good = good && test_parametru(order);
  // iAkce starts as assign, so a call that fails before the action is chosen also comes here. The
  // write is the left operand and runs even after a failure, which it then records in the fleet
  // row.
  if (iAkce == fleet_action::assign) {
    good = good && zjisti_fleetove_cislo();
    good = zapis_do_fleet(good) && good;
  }
  // The payer runs in any case; when it cannot be stored, the call has failed.
  good = zapis_f_id(good) && good;
  // The message comes last so that a payer that could not be stored is reported as a failure.
  zobraz_hlaseni(good);
  return finish(good);
}

bool check_elitcode::test_parametru(cuszakazka* order) {
  return step([&] {
    const DistributorCredentials who = credentials();
    cDealer = who.dealer;
    wwwlogin = who.login;
    wwwpasw = who.password;
    d_id = who.supplier_id;
    if (order == nullptr) fail(fleet_result::invalid, text("ELI23"));
    cusZakazka = order;
    auto& kept = order->s.order.oFleet_400;
    // Without a record or with a blank code the action stays at its default, assign.
    if (!kept || text::trim((*kept)[fleet::fleetcislo]).empty()) return;
    // The order has a code: this call cancels it.
    iAkce = fleet_action::cancel;
    // Empty, not null: state() would take null for a refusal and the payer would not be reset.
    eElitCode = std::string();
    Table& rows = table(fleet::table.name);
    kept = Record(rows.blank());
    if (auto row = rows.first(fleet::CZAK, current_order()[aozak::czak])) rows.remove(*row);
    order->s.order.header.zak_fleet = text::padded("", 20);
  });
}

// Every condition must hold; any missing piece answers false and the distributor is asked. True
// leaves eElitCode empty, so the order is treated like that of a customer without a contract.
bool check_elitcode::brand_410_takes_precedence() const {
  const auto& served = context.goTC.znacPodp;
  if (!served || served(0, {410}) != 1) return false;
  const std::string leasing = context.distributors ? context.distributors->fleet_leasing_ico : std::string();
  // The empty test comes first: an unset leasing number would otherwise equal a blank registration
  // number.
  if (leasing.empty() || text::rtrim(cusZakazka->s.order.orderer.ico) != leasing) return false;
  if (!oZak_410) return false;
  const Value status = oZak_410->value("status");  // by name: the brand's order record has no fixed layout
  return status.is<Int>() && status.get<Int>() == 3;
}

bool check_elitcode::zjisti_fleetove_cislo() {
  return step([&] {
    eElitCode = std::string();
    if (brand_410_takes_precedence()) return;
    const std::string ico = text::rtrim(cusZakazka->s.order.orderer.ico);
    if (ico.empty()) return;
    const DistributorCredentials who{cDealer, wwwlogin, wwwpasw, d_id};
    auto form = call_service("GetElitCustomerByRegistrationNo", who,
                             {{"VIN", text::rtrim(current_order()[aozak::akaros])},
                              {"PartnerID", cDealer},
                              {"company", get_statkod()},
                              {"login", wwwlogin},
                              {"password", wwwpasw},
                              {"registrationNo", ico}});
    if (form->lnChyba != 0) {
      // The step itself succeeds after a refusal. Null eElitCode is what makes state() answer
      // refused, and iResult carries the result.
      eElitCode.reset();
      iResult = fleet_result::refused;
      cErrorMessage = text("ELI25") + "\r\n" + form->lcChyba.value_or("");
      return;
    }
    // An answer that is not text leaves eElitCode empty, which counts as no fleet customer.
    if (const auto* code = std::get_if<std::string>(&form->eReturn)) {
      eElitCode = *code;
      cCustomerNo = *code;
    }
  });
}

// The order of the tests matters: null must be ruled out before the code is read. With good set
// and iAkce assign, null gives -2, a blank code 0 and any other text 1; without good the answer is
// -1 whatever the code.
int check_elitcode::state(bool good) const {
  if (!good) return fleet_state::failed;
  if (!eElitCode) return fleet_state::refused;
  if (iAkce == fleet_action::cancel || text::trim(*eElitCode).empty()) return fleet_state::none;
  return fleet_state::found;
}

bool check_elitcode::zapis_do_fleet(bool good) {
  return step([&] {
    Table* rows = context.data ? context.data->find(fleet::table.name) : nullptr;
    if (rows == nullptr) return;
    const int fleet_state = state(good);
    // State none writes nothing, neither the row nor the order's header.
    if (fleet_state == fleet_state::none) return;
    const std::string code = fleet_state == fleet_state::found ? *eElitCode : std::string();
    const std::string czak = text::trim(current_order()[aozak::czak]);
    auto fill = [&](Row& row) {
      rows->set(row, fleet::fleetcislo, code);
      rows->set(row, fleet::chk_fl_ok, Int{fleet_state});
      rows->set(row, fleet::chk_fl_msg, cErrorMessage);
      rows->set(row, fleet::customerno, fleet_state == fleet_state::found ? cCustomerNo : std::string());
    };
    // Only an eight-character order number gets a row in the table. For any other, such as the
    // text of a new order, the same four fields go into a blank record on the job-order object
    // alone.
    if (text::length(czak) == 8) {
      std::optional<Row> row = rows->first(fleet::CZAK, czak);
      // A failure says nothing about a code already stored: such a row stays as it is.
      if (row && fleet_state < 0 && !text::trim((*row)[fleet::fleetcislo]).empty()) return;
      if (!row) {
        row = rows->append();
        rows->set(*row, fleet::czak, czak);
      }
      fill(*row);
      if (cusZakazka) cusZakazka->s.order.oFleet_400 = Record(*row);
    } else if (cusZakazka) {
      Record record(rows->blank());
      record.set(fleet::fleetcislo, Text(code));
      record.set(fleet::chk_fl_ok, Int{fleet_state});
      record.set(fleet::chk_fl_msg, Text(cErrorMessage));
      record.set(fleet::customerno, fleet_state == fleet_state::found ? Text(cCustomerNo) : Text());
      cusZakazka->s.order.oFleet_400 = record;
    }
    if (cusZakazka) cusZakazka->s.order.header.zak_fleet = text::padded(code, 20);
  });
}

bool check_elitcode::zapis_f_id(bool good) {
  return step([&] {
    const int fleet_state = state(good);
    // After a failure or a refusal it is unknown whether the customer has a contract, so the payer
    // stays.
    if (fleet_state < 0) return;
    Table& orders = table(aozak::table.name);
    Row row = orders.current();
    if (iAkce == fleet_action::assign && fleet_state == fleet_state::found) {
      orders.set(row, aozak::f_id, d_id);
      orders.set(row, aozak::aobjed2, std::string(distributor_payer));
    } else {
      // Cancelling and "no fleet customer" both end here: the payer text is taken back from
      // aobjed, which also undoes what an earlier assignment wrote.
      orders.set(row, aozak::f_id, Int{0});
      orders.set(row, aozak::aobjed2, row[aozak::aobjed]);
    }
    // The order's row alone, over a concurrent change.
    if (!orders.commit_row(row, CommitMode::force))
      dilna::fail(error_number::update_conflict, "the payer of the order could not be stored");
  });
}

void check_elitcode::zobraz_hlaseni(bool good) {
  if (iAkce == fleet_action::cancel) {
    if (good) {
      information_box("ELI33", "ELI29");
    } else {
      error_box("ELI31", "ELI32", cErrorMessage);
    }
    return;
  }
  const int fleet_state = state(good);
  if (fleet_state < 0) {
    error_box("ELI26", "ELI27", cErrorMessage);
  } else if (fleet_state == fleet_state::found) {
    information_box("ELI30", "ELI29");
  } else if (!is_new_order(cusZakazka ? cusZakazka->s.order.czak : std::string())) {
    information_box("ELI28", "ELI29");
  }
}

}  // namespace dilna
