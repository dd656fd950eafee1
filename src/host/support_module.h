#pragma once
// The suite's support module: partner XML exports of orders and invoices, its task object for
// brand lists, and its communication object. Null in the context when not installed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dilna {

class DataSession;
class JobOrderView;

// The support module's class `xml`: one export method per partner, called by name.
class PartnerXmlExport {
 public:
  virtual ~PartnerXmlExport() = default;
  virtual bool has_method(std::string_view name) const = 0;
  virtual void call(std::string_view method, JobOrderView& order) = 0;
  // The outcome of the first distributor's fleet invoice, when the object reports one.
  virtual std::optional<int> iElitFleetResult() const { return std::nullopt; }
  virtual std::optional<std::string> cElitFleetErrMes() const { return std::nullopt; }
};

// The parameters of a support task (made by the support module's `crea_podp`).
struct SupportTaskParameters {
  std::string name;  // "KX" and the brand, or "BD5"
  long _skladid = 0;
  long _znacka = 0;
  std::string _filter;
  std::string caption;
};

// The support module's task object `opodpory`.
class SupportTasks {
 public:
  virtual ~SupportTasks() = default;
  // Runs a task; the result is the object's evysledek when it is logical.
  virtual std::optional<bool> opodpory(const SupportTaskParameters& parameters) = 0;
};

// The support module's communication object `komunik`.
class Communication {
 public:
  virtual ~Communication() = default;
  virtual int iZnackaID() const = 0;  // the brand it writes into support-log rows
};

// The parameters of the support module's customer cursors (`_zakaznik_cursor`).
struct CustomerCursorRequest {
  std::string cKey;    // how customers are found: "z_id", by their customer id
  std::string eValue;  // the cursor and field that hold the ids: "sezaz1.id_organ"
  // Bit 0: fill the contacts cursor; bit 1: all contacts, not only the main ones; bit 2: one row
  // per connection, not one per contact with its last phone, mobile and e-mail.
  int iKontakty = 0;
  std::string cAlias_out;           // the customer-list cursor to make
  std::string cAlias_out_kontakty;  // the contacts cursor to make
  int DataSessionID = 0;            // the data session that gets them
};

class SupportModule {
 public:
  virtual ~SupportModule() = default;
  virtual std::unique_ptr<PartnerXmlExport> create_xml() = 0;
  virtual std::unique_ptr<SupportTasks> create_tasks() = 0;
  virtual std::unique_ptr<Communication> create_komunik(int flags) = 0;
  // Makes the customer-list cursor (`z_azef` the customer's e-mail address) and, when asked,
  // the contacts cursor (`email`) of the request's customers in `session`. Raises Error when it
  // fails. A module without customer cursors makes none.
  virtual void _zakaznik_cursor(const CustomerCursorRequest& request, DataSession& session) {
    (void)request;
    (void)session;
  }
};

}  // namespace dilna
