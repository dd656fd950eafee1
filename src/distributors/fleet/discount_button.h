#pragma once
// The fleet-discount button of the host's job-order form: a view model that the host draws.
// It shows for an order with a fleet code, is usable until the order is invoiced, applies
// the fleet discounts on a click and, on a right click and after a question, clears the
// order's fleet code.
#include <memory>
#include <string>
#include <string_view>

#include "host/class_registry.h"
#include "host/context.h"

namespace dilna {

class cuszakazka;

// The list of the order's operations on the form's third page.
class OperationsList {
 public:
  virtual ~OperationsList() = default;
  virtual void _refresh() = 0;
  // Focus to the control that the active page of its page frame remembers (oFocus).
  virtual void focus_active_page() = 0;
  virtual void nastav_tlacitka() = 0;
};

// The host's job-order form as the button sees it. Its data session (the context's) holds
// aozak, with the order as its current row, and fleet.
class JobOrderForm {
 public:
  virtual ~JobOrderForm() = default;
  virtual cuszakazka* cusZakazka() = 0;  // null when the form has none
  // Recomputes and redisplays the final bill of the order.
  virtual void rekapitu(const std::string& czak) = 0;
  // cpageframe1.page3.cntPage.cntOperaceZakazky; null when the form has none.
  virtual OperationsList* cntOperaceZakazky() = 0;
};

class cmddiscount400;

// A container of the form that can receive the button; the host hands it to the entry
// program as its argument.
class ButtonContainer : public HostObject {
 public:
  virtual ButtonContainer* cntTlacitka() { return nullptr; }  // the form's button container
  virtual bool has_member(std::string_view name) const = 0;
  virtual std::string name() const = 0;  // as the error handler records the object
  // The form that holds the container.
  virtual JobOrderForm& form() = 0;
  // Takes the new member; raises an Error when it cannot.
  virtual cmddiscount400& add_member(std::string_view name, std::unique_ptr<cmddiscount400> button) = 0;
};

class cmddiscount400 : public HostObject {
 public:
  cmddiscount400(Context& context, JobOrderForm& form);

  // The distributor's logo among the suite's graphics, relative to the class library.
  std::string Picture = "..\\..\\graphics\\bmp\\logo_elit32.bmp";
  std::string Caption;
  std::string ToolTipText;
  int Top = 0;
  int Left = 0;
  bool Visible = false;
  bool Enabled = true;

  void Refresh();
  void Click();
  void RightClick();

 private:
  std::string order_number() const;  // the current aozak row's czak, without trailing blanks

  Context& context_;
  JobOrderForm& form_;
};

// Places the button into a job-order form's container; false only for the host's probe, a
// "TEST" in any letter case. A failed placement, or an argument that is no container, is
// recorded without a dialog and leaves the form without the button.
bool create_cmd_discount_400(Context& context, ButtonContainer& container);
bool create_cmd_discount_400(Context& context, const EntryArgument& argument);

}  // namespace dilna
