#pragma once
// CommonModule's classes as the job order reaches them: the order searcher, the discount
// object and the tablet values. Each factory answers null when the class cannot be made.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/value.h"
#include "host/class_registry.h"
#include "host/document_holders.h"
#include "host/job_order_view.h"
#include "host/module_classes.h"
#include "tables/row.h"

namespace dilna {

class DataSession;

// One order that the searcher found, here or in another works.
struct SearchedOrder {
  Text czak;
  Int ini_id = 0;  // 0: this company's data; above 0 an order found elsewhere
  Text provoz;     // the works of the order
  bool lArchiv = false;
  Row oAozak;  // the order row
};

class OrderSearcher {
 public:
  virtual ~OrderSearcher() = default;
  // The orders whose key under the tag equals the value (the host's _get and oZakazky).
  virtual std::vector<SearchedOrder> _get(const Value& value, std::string_view tag) = 0;
};

struct LabourDiscountAnswer {
  int s_prace = 0;  // 2: a labour percentage applies
  Decimal sp_proc;
};
struct MaterialDiscountAnswer {
  int s_mater = 0;  // a discount type; 3 a material percentage
  Decimal sm_proc;
};
struct DiscountContract {
  std::optional<int> s_zdroj;  // none when not a number
  Text s_kod, s_popis;
};

class DiscountObject {
 public:
  virtual ~DiscountObject() = default;
  virtual LabourDiscountAnswer _poz_zjistit_slevu(std::string_view czak) = 0;
  // After the labour question: the contract that covers the order, if any.
  virtual std::optional<DiscountContract> oSmlouva() const = 0;
  virtual MaterialDiscountAnswer _mat_zjistit_slevu(std::string_view czak) = 0;
};

class cuszakazka;

class TabletValues {
 public:
  virtual ~TabletValues() = default;
  virtual void _load_values_order(cuszakazka& order) = 0;
  virtual int _load_values_accessories(cuszakazka& order) = 0;  // 1 on success
};

// The ISDOC service object `isdoc`.
class IsdocService : public HostObject {
 public:
  virtual int _check_enabled() = 0;  // the module's ISDOC readiness, kept as it comes
};

// The e-history class `qor_ehistorie`: rebuilds a customer's e-history from the four objects.
class EHistory : public HostObject {
 public:
  // The objects may be null when their class could not be made.
  virtual void _rebuild_history(Int customer_id, JobOrderView* order, HistoryDocument* invoice, HistoryDocument* cash,
                                HistoryDocument* internal) = 0;
};

// Its other classes (`isdoc`, `qor_ehistorie`) are made by name through ModuleClasses.
class CommonModule : public ModuleClasses {
 public:
  ~CommonModule() override = default;
  virtual std::unique_ptr<OrderSearcher> zak_vyhledavac() = 0;
  virtual std::unique_ptr<DiscountObject> zak_slevy(DataSession& session) = 0;
  virtual std::unique_ptr<TabletValues> zak_tablet() = 0;
};

}  // namespace dilna
