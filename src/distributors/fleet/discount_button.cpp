/*
 * Puts the fleet-discount button on the job-order form and carries out its clicks. The create
 * functions check the argument, choose the position and hand the button over to the container;
 * after that the button works on the context's data session, whose current aozak row must be the
 * form's order. A left click runs get_discount and redisplays the bill, a right click clears the
 * code in the fleet row and in the job-order object. Refresh reads that object again, so the
 * button disappears once the code is gone.
 */
#include "distributors/fleet/discount_button.h"

#include "application/app_serw.h"
#include "base/text.h"
#include "distributors/fleet/get_discount.h"
#include "host/class_registry.h"
#include "job_order/cuszakazka.h"
#include "schema/fleet.h"
#include "schema/job_orders.h"
#include "schema/settings.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

// The user works with the editable list of operations.
constexpr Int editable_operations = 1 << 16;

// This program takes the probe in any letter case.
bool is_probe(const Value& argument) {
  // A value that is not text is no probe. Blanks are not trimmed, so a padded word counts as an
  // ordinary argument.
  const Text* word = argument.get_if<Text>();
  return word != nullptr && text::upper(*word) == entry_probe;
}

// False when the application object is of another type or has no such setting. The test looks at
// one bit: a setting of 65539 (65536 + 3) passes, 65535 does not.
bool edits_operations(const Context& context) {
  const auto* app = dynamic_cast<const app_serw*>(context.goApp);
  if (app == nullptr || !app->oZakOsna || !app->oZakOsna->has(osnaza_f::o_nastav)) return false;
  return ((*app->oZakOsna)[osnaza_f::o_nastav] & editable_operations) != 0;
}

}  // namespace

cmddiscount400::cmddiscount400(Context& context, JobOrderForm& form) : context_(context), form_(form) {
  ToolTipText = context.goLn.PS("ELI36") + "\r\n" + context.goLn.PS("ELI37");
}

std::string cmddiscount400::order_number() const {
  return text::trim(context_.data->table(aozak::table.name).current()[aozak::czak]);
}

// Visibility follows the code in the job-order object, usability the invoice date in the table's
// current row: an empty date means not yet invoiced.
void cmddiscount400::Refresh() {
  cuszakazka* order = form_.cusZakazka();
  Visible = order != nullptr && !text::trim(order->s.order.header.zak_fleet).empty();
  Enabled = context_.data->table(aozak::table.name).current()[aozak::adatfa].empty();
}

void cmddiscount400::Click() {
  std::unique_ptr<get_discount> discount;
  try {
    discount = std::make_unique<get_discount>(context_);
  } catch (const Error& error) {
    // The error goes to the handler without a dialog; the box below is what the user sees.
    handle_quietly(context_.goEr, "cmddiscount400", error, context_.data_session_id);
  }
  if (!discount) {
    context_.ui.message_box(
        {.text = context_.goLn.PS("ELI34") + "   ", .style = box_style::stop_icon, .title = context_.goLn.PS("ELI35")});
    return;
  }
  discount->_write_discount();  // shows its own outcome
  // The bill is recomputed whatever the run returned, because a failed run may already have stored
  // changed parts.
  form_.rekapitu(order_number());
  OperationsList* operations = form_.cntOperaceZakazky();
  if (edits_operations(context_) && operations != nullptr) {
    operations->_refresh();
    operations->focus_active_page();
    operations->nastav_tlacitka();
  }
}

void cmddiscount400::RightClick() {
  const auto answer = context_.ui.message_box({.text = context_.goLn.PS("ELI38") + "   ",
                                               .style = box_style::yes_no | box_style::question_icon,
                                               .title = context_.goLn.PS("ELI39") + "..."});
  if (answer != box_answer::yes) return;
  Table& fleet_rows = context_.data->table(fleet::table.name);
  std::optional<Row> row = fleet_rows.first(fleet::CZAK, Text(order_number()));
  // Without a fleet row nothing changes, the code in the job-order object included.
  if (!row) return;
  // Only the code goes: the row keeps its states, discounts and customer number.
  fleet_rows.set(*row, fleet::fleetcislo, Text());
  // The order's row alone: the form's other changes of the table stay its own to save.
  if (!fleet_rows.commit_row(*row))
    fail(error_number::update_conflict, "the fleet code of the order could not be cleared");
  // The object's copy is blanked only after the row is stored, so a refused commit leaves both
  // with the code. It must precede Refresh, which reads it.
  if (cuszakazka* order = form_.cusZakazka()) order->s.order.header.zak_fleet = text::padded("", 20);
  Refresh();
}

bool create_cmd_discount_400(Context& context, ButtonContainer& argument) {
  ButtonContainer* container = &argument;
  // Position for a form without a button container; inside one the coordinates are relative to it
  // and depend on whether cmdAdvanced is present.
  int top = 466, left = 828;
  if (ButtonContainer* buttons = argument.cntTlacitka()) {
    container = buttons;
    top = buttons->has_member("cmdAdvanced") ? 119 : 107;
    left = 43;
  }
  try {
    // Ownership passes to the container; the returned reference is used only to place the button.
    cmddiscount400& button =
        container->add_member("cmdDiscount400", std::make_unique<cmddiscount400>(context, argument.form()));
    button.Top = top;
    button.Left = left;
    // The form's next refresh decides: the form may place the button before its tables open.
    button.Visible = true;
  } catch (const Error& error) {
    // A user error is not even recorded; the result is true as for any other failed placement.
    if (error.number() == error_number::user_error) return true;
    handle_quietly(context.goEr, container->name(), error, context.data_session_id);
  }
  return true;
}

bool create_cmd_discount_400(Context& context, const EntryArgument& argument) {
  // The probe is answered before the object is looked at, so it needs no container.
  if (is_probe(argument.value)) return false;
  if (auto* container = dynamic_cast<ButtonContainer*>(argument.object))
    return create_cmd_discount_400(context, *container);
  // Only a form's container can receive the button; any other argument places nothing.
  handle_quietly(context.goEr, "",
                 Error(error_number::general, "create_cmd_discount_400: argument není kontejner formuláře"),
                 context.data_session_id);
  return true;
}

}  // namespace dilna
