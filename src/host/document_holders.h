#pragma once
// What the host and its sibling modules see of the module's document objects beyond their
// class: the history export that the common module's e-history rebuild calls on each document
// object, and the form that may hold a cash document.
#include "base/decimal.h"
#include "host/class_registry.h"

namespace dilna {

// An invoice, cash or internal document object, as the e-history rebuild receives it.
class HistoryDocument : public HostObject {
 public:
  // The vehicle-history XML of the document that the object stands on, into its
  // `_xml_path_history`; false with the object's result set when it failed.
  virtual bool export_xml_history() = 0;
};

// The host's form that holds a cash document object. It pairs the exchange-rate difference of
// a paid foreign-currency invoice in the open items.
class CashDocumentHolder {
 public:
  virtual ~CashDocumentHolder() = default;
  // The signed difference: the cash total minus the currency total at the bank rate.
  virtual void sparovat_kurz_rozdil(const Decimal& difference) = 0;
};

}  // namespace dilna
