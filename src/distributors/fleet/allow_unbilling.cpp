#include "distributors/fleet/allow_unbilling.h"

#include <fmt/format.h>

#include <array>

#include "application/app_paths.h"
#include "application/application_object.h"
#include "base/text.h"
#include "host/distributor_settings.h"
#include "io/files.h"
#include "io/http.h"
#include "io/paths.h"
#include "io/xml.h"

namespace dilna {

namespace {

bool blank(const std::optional<std::string>& value) { return !value || text::trim(*value).empty(); }

// The first element of that local name in the document, under any prefix, the root included.
const io::xml::Node* first_element(const std::optional<io::xml::Node>& document, std::string_view name) {
  if (!document) return nullptr;
  if (document->local_name() == name) return &*document;
  const auto found = document->descendants(name, true);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

std::string fill_billing_template(std::string_view text, const std::string& sender, const std::string& recipient,
                                  const std::string& invoice) {
  const std::array<std::pair<std::string_view, std::string>, 3> placeholders{{
      {"#icoOdesilatele#", io::xml::escape(sender)},
      {"#icoPrijemce#", io::xml::escape(recipient)},
      {"#cisloFakturyOdesilatele#", io::xml::escape(invoice)},
  }};
  std::string filled;
  std::size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (const auto& [placeholder, value] : placeholders) {
      if (text.substr(at, placeholder.size()) != placeholder) continue;
      filled += value;
      at += placeholder.size();
      replaced = true;
      break;
    }
    if (!replaced) filled += text[at++];
  }
  return filled;
}

int allow_unbilling::_check(const std::optional<std::string>& sender, const std::optional<std::string>& recipient,
                            const std::optional<std::string>& invoice) {
  bool good = lInitialized;
  good = good && test_parametru(sender, recipient, invoice);
  good = good && call_ws();
  return finish(good);
}

bool allow_unbilling::test_parametru(const std::optional<std::string>& sender,
                                     const std::optional<std::string>& recipient,
                                     const std::optional<std::string>& invoice) {
  return step([&] {
    if (blank(sender)) fail(fleet_result::invalid, text("ELI14"));
    if (blank(recipient)) fail(fleet_result::invalid, text("ELI15"));
    if (blank(invoice)) fail(fleet_result::invalid, text("ELI16"));
    icoOdesilatele = *sender;
    icoPrijemce = *recipient;
    cisloFakturyOdesilatele = *invoice;
    lTestMode = context.distributors != nullptr && context.distributors->fleet_test_mode;
    if (context.distributors == nullptr || context.distributors->fleet_services.empty())
      fail(fleet_result::invalid, "Adresa fleetových služeb distributora není nastavena");
  });
}

DateTime allow_unbilling::server_time() const {
  if (context.goApp == nullptr || !context.goApp->iServerMachineSeconds) return context.goTC.ServerNow();
  return context.clock.local_now().plus_seconds(*context.goApp->iServerMachineSeconds);
}

std::string allow_unbilling::request_body() const {
  const std::string path = real_path(context, billing_template).string();
  return fill_billing_template(io::read_file(path), icoOdesilatele, icoPrijemce, cisloFakturyOdesilatele);
}

bool allow_unbilling::call_ws() {
  return step([&] {
    io::HttpRequest request{
        .method = "POST",
        .url = context.distributors->fleet_services + (lTestMode ? "/test/hoxa.asmx" : "/hoxa.asmx"),
        .headers = {{"Accept-Encoding", "utf-8"}, {"Content-Type", "text/xml; charset=utf-8"}},
        .timeouts = timeouts};
    request.body = request_body();

    const auto& tc = context.goTC;
    const std::string folder = real_path(context, tc.cfn_systemroot + "\\DocArch\\ElitCFS\\Allow_unbilling").string();
    io::make_folders(folder);
    // Calls of one station in one second (normal in a batch) get "_2", "_3" rather than
    // overwrite each other; a request and its reply keep one name.
    const std::string base = fmt::format("{:06}_{}", tc.sta_id, archive_stamp(server_time()));
    std::string suffix;
    for (int n = 2; io::exists(io::joined(folder, "REQ_" + base + suffix + ".XML")) ||
                    io::exists(io::joined(folder, "RES_" + base + suffix + ".XML"));
         ++n)
      suffix = "_" + std::to_string(n);
    io::write_file(io::joined(folder, "REQ_" + base + suffix + ".XML"), request.body);

    const io::HttpReply reply = io::http_send(request);
    if (reply.error != 0) dilna::fail(reply.error, reply.error_text);
    // The status line is not judged: a reply of any status is archived and read by its
    // content, so a SOAP fault (HTTP 500) is kept in the archive and counts as unusable.

    const UnbillingReply read = read_unbilling_reply(reply.body);
    io::write_file(io::joined(folder, "RES_" + base + suffix + ".XML"), read.archived);
    switch (read.answer) {
      case UnbillingAnswer::no_error_element:
        fail(fleet_result::invalid, text("ELI18") + " <existujeChyba>");
      case UnbillingAnswer::no_billing_element:
        fail(fleet_result::invalid, text("ELI18") + " <existujeFakturace>");
      case UnbillingAnswer::reports_error:
        fail(fleet_result::invalid, text("ELI19"));
      case UnbillingAnswer::billed:
        iResult = fleet_result::refused;
        cErrorMessage = text("ELI20");
        break;
      case UnbillingAnswer::not_billed:
        break;
    }
  });
}

UnbillingReply read_unbilling_reply(std::string_view body) {
  const io::xml::Parsed parsed = io::xml::parse(body);
  UnbillingReply read;
  read.archived = parsed.root ? io::xml::to_xml(*parsed.root) : std::string();
  const io::xml::Node* error = first_element(parsed.root, "existujeChyba");
  if (error == nullptr) return read;
  read.answer = UnbillingAnswer::no_billing_element;
  if (first_element(parsed.root, "existujeFakturace") == nullptr) return read;
  read.answer = UnbillingAnswer::reports_error;
  if (text::upper(error->text()) != "FALSE") return read;
  // The distributor's protocol: only this exact answer means "not billed"; anything else
  // errs towards "billed".
  const bool not_billed =
      text::upper(read.archived).find("<EXISTUJEFAKTURACE>FALSE</EXISTUJEFAKTURACE>") != std::string::npos;
  read.answer = not_billed ? UnbillingAnswer::not_billed : UnbillingAnswer::billed;
  return read;
}

}  // namespace dilna
