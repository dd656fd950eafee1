/*
 * Applies a fleet customer's discount percentages to the parts of the current order. The fleet row
 * gives the customer number, one service call gives the three percentages, and one further call
 * for each part decides which percentage it gets. Each step needs the results of the one before
 * and is skipped after a failure, but save and zapis_do_fleet run regardless: parts already
 * changed are stored and the failure is recorded. changed_parts_ links the pricing to save, and a
 * null eElitCode tells zapis_do_fleet that no list was received.
 */
#include "distributors/fleet/get_discount.h"

#include "base/text.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/stock.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// The discounted price: the list price less the percentage, kept at the field's precision.
Decimal discounted(const Decimal& price, const Decimal& percent) { return price * (Decimal(1) - percent / 100); }

// Names the three columns of one slot by reference, so that one piece of code can price any slot.
struct SlotFields {
  const Field<Decimal>& list_price;
  const Field<Decimal>& discount;
  const Field<Decimal>& price;
};

// The price fields of a share slot 1 to 6 of a parent order.
SlotFields slot_fields(int slot) {
  // Any number outside 1 to 5 falls to slot 6, so the caller must check the range first, as
  // projdi_operace does.
  switch (slot) {
    case 1:
      return {skarty::socena1, skarty::sslev1, skarty::skcena1};
    case 2:
      return {skarty::socena2, skarty::sslev2, skarty::skcena2};
    case 3:
      return {skarty::socena3, skarty::sslev3, skarty::skcena3};
    case 4:
      return {skarty::socena4, skarty::sslev4, skarty::skcena4};
    case 5:
      return {skarty::socena5, skarty::sslev5, skarty::skcena5};
    default:
      return {skarty::socena6, skarty::sslev6, skarty::skcena6};
  }
}

bool is_buffered(const Table& table) { return table.buffering() != Buffering::none; }

void refused(const Table& table) {
  dilna::fail(error_number::update_conflict, "the changes of " + table.alias() + " could not be stored");
}

// Commits what `table` holds, forced; a refused commit fails the step.
void stored(Table& table) {
  if (!table.commit(CommitMode::force)) refused(table);
}

// Commits one row's changes alone, forced; a refused commit fails the step.
void stored_row(Table& table, const Row& row) {
  if (!table.commit_row(row, CommitMode::force)) refused(table);
}

}  // namespace

int get_discount::_write_discount(cuszakazka* /*order*/) {
  bool good = lInitialized;
  good = good && open_data({fleet_table, supplier_table});
  good = good && test_parametru();
  good = good && zjisti_slevy();
  good = good && projdi_operace();
  // Both run in any case; what they cannot store fails the run.
  good = save() && good;
  // After save, so that the state in the fleet row also covers parts that could not be stored.
  good = zapis_do_fleet(good) && good;
  zobraz_hlaseni(good);
  oData.reset();
  // A negative iResult set by a step is kept; after a failure any other value becomes the general
  // failure, so a refused part does not return the refused result.
  iResult = good ? fleet_result::success : (iResult < 0 ? iResult : fleet_result::failure);
  return iResult;
}

bool get_discount::test_parametru() {
  return step([&] {
    who_ = credentials();
    cDealer = who_.dealer;
    wwwlogin = who_.login;
    wwwpasw = who_.password;
    fleet_row_ = table(fleet::table.name).first(fleet::CZAK, current_order()[aozak::czak]);
    // Ends the run before any service call. fleet_row_ stays empty, which zapis_do_fleet takes as
    // having no row to write to.
    if (!fleet_row_) fail(fleet_result::invalid, text("ELI4"));
    cCustomerNo = (*fleet_row_)[fleet::customerno];
  });
}

bool get_discount::zjisti_slevy() {
  return step([&] {
    auto form = call_service("GetElitCustomerDiscountList", who_,
                             {{"company", get_statkod()},
                              {"login", wwwlogin},
                              {"password", wwwpasw},
                              {"customerNo", text::rtrim(cCustomerNo)}});
    if (form->lnChyba != 0) {
      // A refused list must not reach the parts as zero discounts: the run stops here.
      eElitCode.reset();
      // The null set above makes zapis_do_fleet leave the stored percentages alone.
      fail(fleet_result::failure, text("ELI41") + "\r\n" + form->lcChyba.value_or(""));
    }
    const auto* records = std::get_if<std::vector<AnswerRecord>>(&form->eReturn);
    if (records == nullptr) return;
    for (const AnswerRecord& record : *records) {
      // Declared inside the loop so that a record lacking one of the two values does not inherit
      // it from the record before.
      std::string code, percent;
      for (const auto& [name, value] : record) {
        if (name == "discountCode") code = value;
        if (name == "discountPct") percent = value;
      }
      // Text that does not parse counts as zero. Unknown codes are ignored, and of two records
      // with the same code the later one wins.
      const Decimal value = Decimal::parse(text::trim(percent)).value_or(Decimal());
      if (code == "OPERATIONS") nSleva_prac = value;
      if (code == "ELIT_PARTS") nSleva_mate = value;
      if (code == "OTHER_PARTS") nSleva_mato = value;
    }
  });
}

// Does not fail by itself: on a refusal it sets iResult and the message and returns nothing, and
// the caller ends the run with them. Only the exact answer ELIT_PARTS makes a distributor's part;
// any other answer makes another part.
std::optional<Int> get_discount::zjisti_typ_materialu(const std::string& part) {
  auto form = call_service("GetElitDiscountCode", who_,
                           {{"company", get_statkod()}, {"login", wwwlogin}, {"password", wwwpasw}, {"itemNo", part}});
  if (form->lnChyba != 0) {
    iResult = fleet_result::refused;
    cErrorMessage = text("ELI42") + "\r\n" + form->lcChyba.value_or("");
    return std::nullopt;
  }
  const auto* code = std::get_if<std::string>(&form->eReturn);
  return code != nullptr && *code == "ELIT_PARTS" ? discount_group::distributor_parts : discount_group::other_parts;
}

bool get_discount::projdi_operace() {
  return step([&] {
    const Row order = current_order();
    const std::string czak = text::rtrim(order[aozak::czak]);
    const std::string parent = text::rtrim(order[aozak::czakr]);
    // The slot is kept as text: "3" on an order with a parent gives slot 3, while "7", a blank or
    // an order without a parent gives 0.
    const int slot_number = Decimal::parse(text::trim(order[aozak::atypr])).value_or(Decimal()).to_int();
    // The order's share slot in its parent, 1 to 6; 0 for none.
    const int slot = !parent.empty() && slot_number >= 1 && slot_number <= 6 ? static_cast<int>(slot_number) : 0;
    Table& stock = table(skarty::table.name);
    std::vector<Int> ids;
    // The ids are collected first, so the loop that calls the service and changes stock rows no
    // longer depends on the cursor's position.
    for (const Row& row : table(c_skarty::table.name).all()) ids.push_back(row[skarty::id]);
    for (Int id : ids) {
      std::optional<Row> row = stock.first(skarty::ID, id);
      if (!row) continue;
      const std::optional<Int> group = zjisti_typ_materialu(text::rtrim((*row)[skarty::sjkpov]));
      // One refused part stops the run; parts handled before it keep their new prices and are
      // stored by save.
      if (!group) fail(fleet_result::refused, cErrorMessage);
      stock.set(*row, skarty::skupina, *group);
      // Noted as soon as the group is set, because the slot check below can still end the run and
      // save must know of this row.
      changed_parts_.push_back(id);
      const Decimal& percent = *group == discount_group::distributor_parts ? nSleva_mate : nSleva_mato;
      const std::string owner = text::rtrim((*row)[skarty::czak]);
      // Who owns the row decides the columns: the order's own parts use the plain discount fields,
      // the parent's parts those of this order's share slot. A row of any other owner gets the
      // group only.
      if (owner == czak) {
        stock.set(*row, skarty::sslev, percent);
        // Computed from the list price, not from the present one, so a second run does not
        // discount twice: 200 at 15 percent gives 200 * (1 - 0.15) = 170 each time.
        stock.set(*row, skarty::skcenac, discounted((*row)[skarty::socena], percent));
      } else if (!parent.empty() && owner == parent) {
        if (slot == 0) fail(fleet_result::invalid, text("ELI40"));
        const SlotFields fields = slot_fields(slot);
        stock.set(*row, fields.discount, percent);
        stock.set(*row, fields.price, discounted((*row)[fields.list_price], percent));
      }
    }
  });
}

// Also runs after a failed step, when tables may not be open; find lets it pass over a missing
// table instead of failing.
bool get_discount::save() {
  return step([&] {
    // The form's labour positions are committed whole; of the stock rows only those the run
    // changed, each alone, so that a change the form still holds on another row stays its own.
    Table* positions = context.data ? context.data->find(aopozice::table.name) : nullptr;
    if (positions != nullptr && is_buffered(*positions)) stored(*positions);
    Table* stock = context.data ? context.data->find(skarty::table.name) : nullptr;
    if (stock == nullptr || !is_buffered(*stock)) return;
    for (Int id : changed_parts_)
      if (const std::optional<Row> row = stock->first(skarty::ID, id)) stored_row(*stock, *row);
  });
}

bool get_discount::zapis_do_fleet(bool good) {
  return step([&] {
    if (!fleet_row_) return;
    Table& rows = table(fleet::table.name);
    // The row is looked up again instead of using the copy taken at the start, since service calls
    // and commits lie between; a row that is gone fails the step.
    std::optional<Row> found = rows.first(fleet::CZAK, (*fleet_row_)[fleet::czak]);
    if (!found) dilna::fail(error_number::general, "Řádek fleet zakázky zmizel během výpočtu slev");
    Row& row = *found;
    // 1 for a run without failure so far, -1 otherwise, with the error text beside it.
    rows.set(row, fleet::chk_sl_ok, Int{good ? 1 : -1});
    rows.set(row, fleet::chk_sl_msg, cErrorMessage);
    if (eElitCode) {  // a refused list keeps the percentages stored before
      rows.set(row, fleet::sleva_prac, nSleva_prac);
      rows.set(row, fleet::sleva_mate, nSleva_mate);
      rows.set(row, fleet::sleva_mato, nSleva_mato);
    }
    if (is_buffered(rows)) stored(rows);
  });
}

void get_discount::zobraz_hlaseni(bool good) {
  if (good) {
    information_box("ELI45", "ELI29");
  } else {
    error_box("ELI43", "ELI44", cErrorMessage);
  }
}

}  // namespace dilna
