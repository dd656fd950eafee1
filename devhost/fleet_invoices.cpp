/*
 * Writes an order's fleet invoice as an XML file into the outbox and keeps the outcome in the
 * export object. A caller names the method in call, then reads iElitFleetResult and
 * cElitFleetErrMes, which describe the last call that was handled.
 */
#include "devhost/fleet_invoices.h"

#include "base/text.h"
#include "host/job_order_view.h"
#include "io/files.h"
#include "io/xml.h"

namespace dilna::devhost {

namespace {

constexpr std::string_view fleet_invoice = "Xml_Faktura_Elit";

class OutboxExport final : public PartnerXmlExport {
 public:
  explicit OutboxExport(std::filesystem::path outbox) : outbox_(std::move(outbox)) {}

  // Both names are put in upper case, so XML_FAKTURA_ELIT matches too.
  bool has_method(std::string_view name) const override { return text::upper(name) == text::upper(fleet_invoice); }

  void call(std::string_view method, JobOrderView& order) override {
    // An unknown method leaves the result and message of the call before in place.
    if (!has_method(method)) return;
    const std::string fleet_code = text::trim(order.zak_fleet());
    if (fleet_code.empty()) {
      result_ = 0;
      message_ = "Zakázka " + order.czak() + " není fleetová.";
      return;
    }
    io::make_folders(outbox_.string());
    // The order number names the file, so a repeated call for an order targets the same one.
    io::write_file((outbox_ / (order.czak() + ".xml")).string(),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<FleetFaktura><Zakazka>" +
                       io::xml::escape(order.czak()) + "</Zakazka><Fleet>" + io::xml::escape(fleet_code) +
                       "</Fleet></FleetFaktura>\r\n");
    result_ = 1;
    message_.clear();
  }

  std::optional<int> iElitFleetResult() const override { return result_; }
  std::optional<std::string> cElitFleetErrMes() const override { return message_; }

 private:
  std::filesystem::path outbox_;
  int result_ = 0;
  std::string message_;
};

}  // namespace

std::unique_ptr<PartnerXmlExport> OutboxSupportModule::create_xml() { return std::make_unique<OutboxExport>(outbox_); }

}  // namespace dilna::devhost
