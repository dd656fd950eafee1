#pragma once
// The suite's support module: partner XML exports of orders and invoices, its task object for
// brand lists, and its communication object. Null in the context when not installed.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dilna {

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

class SupportModule {
 public:
  virtual ~SupportModule() = default;
  virtual std::unique_ptr<PartnerXmlExport> create_xml() = 0;
  virtual std::unique_ptr<SupportTasks> create_tasks() = 0;
  virtual std::unique_ptr<Communication> create_komunik(int flags) = 0;
};

}  // namespace dilna
