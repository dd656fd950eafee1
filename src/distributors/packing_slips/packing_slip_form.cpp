#include "distributors/packing_slips/packing_slip_form.h"

#include <fmt/format.h>

#include "application/app_paths.h"
#include "base/text.h"
#include "distributors/fleet/service_frame.h"
#include "distributors/packing_slips/value_converters.h"
#include "io/files.h"
#include "io/paths.h"

namespace dilna {

namespace {

std::string real(const Context& context, std::string_view suite_path) {
  return real_path(context, suite_path).string();
}

std::string without_ignoring_case(const std::string& haystack, const std::string& phrase) {
  const auto at = text::upper(haystack).find(text::upper(phrase));
  if (at == std::string::npos) return haystack;
  return haystack.substr(0, at) + haystack.substr(at + phrase.size());
}

const char* const calls[] = {"getcustpackingslipheaders", "getcustpackingsliplines",
                             "thp_tavrel_sag_getcustpackingslipheaders", "thp_tavrel_sag_getcustpackingsliplines"};

}  // namespace

frmkomunik421::frmkomunik421(Context& context, const DistributorSettings& settings)
    : loXml(context, form, settings), context_(context) {}

std::unique_ptr<frmkomunik421> frmkomunik421::create(Context& context, const DistributorSettings& settings,
                                                     const std::string& user, const std::string& password,
                                                     const Date& date_from, const std::string& address) {
  std::string brands;
  for (const std::string& brand : context.goTC.aZnacPodpory) {
    const auto number = Decimal::parse(brand);
    brands += fmt::format("{:03},", number ? number->to_int() : 0);
  }
  if (brands.find("421,") == std::string::npos) return nullptr;
  io::make_folders(real(context, context.goTC.cfn_systemroot + "\\service\\ArchXML"));
  std::unique_ptr<frmkomunik421> f(new frmkomunik421(context, settings));
  // A user name or password of blanks only is none.
  const bool credentials = !text::trim(user).empty() && !text::trim(password).empty();
  if (credentials) f->form.Parametry = {text::trim(user), text::trim(password), date_from};
  f->form._adresaws = address.empty() ? settings.packing_slip_integration_url : address;
  if (!credentials) {
    context.ui.message_box({.text = context.goLn.PS("ELI111"),
                            .style = box_style::stop_icon,
                            .title = "",
                            .timeout = std::chrono::seconds(3)});
    return nullptr;
  }
  f->height = 65;
  return f;
}

Value frmkomunik421::prev_val(std::string_view text, char type) { return packing_slips::form_value(text, type); }

int frmkomunik421::do_(const Value& service, const std::optional<PackingSlipLinesParameter>& parameter) {
  lnchyba = -1;
  const auto* name = service.get_if<Text>();
  if (name == nullptr) {
    lcchyba = context_.goLn.PS("ELI100");
    return -1;
  }
  lcsluzba = *name;
  int call = -1;
  for (int i = 0; i < 4; ++i) {
    if (text::equal_ignoring_case(*name, calls[i])) call = i;
  }
  // Only the four calls are run by name.
  if (call < 0) {
    lcchyba = context_.goLn.PS("ELI104") + " " + *name + " " + context_.goLn.PS("ELI105");
    lnchyba = -1;
    return -1;
  }
  form.Info = "Volání služby " + *name;
  if (form.repaint) form.repaint();
  context_.clock.sleep(std::chrono::milliseconds(100));
  const PackingSlipLinesParameter lines = parameter.value_or(PackingSlipLinesParameter{});
  switch (call) {
    case 0:
      loXml.getcustpackingslipheaders();
      break;
    case 1:
      loXml.getcustpackingsliplines(lines);
      break;
    case 2:
      loXml.thp_tavrel_sag_getcustpackingslipheaders();
      break;
    default:
      loXml.thp_tavrel_sag_getcustpackingsliplines(lines);
      break;
  }
  lcchyba = loXml.lcchyba;
  lnchyba = loXml.lnchyba;
  if (lcchyba.empty()) return lnchyba;

  const std::string shown = text::trim(shown_text(lcchyba));
  edtErr = shown;
  std::string logged = shown;
  if (shown == context_.goLn.PS("ELI103")) {
    alarm_colours = true;
    logged = text::replace_all(text::replace_all(logged, "\r", "|"), "\n", "|");
  }
  log_error(logged);
  if (ukazerr) {
    height = 300;
    context_.clock.sleep(_tichy_rezim ? std::chrono::milliseconds(100) : std::chrono::milliseconds(20000));
  }
  return lnchyba;
}

std::string frmkomunik421::shown_text(const std::string& error) {
  static const std::string english =
      "Error: 1429 - OLE IDispatch exception code 0 from ?: Server was unable to process request.";
  static const std::string czech =
      "Error: 1429 - Kód výjimky OLE IDispatch 0 z ?: System.Web.Services.Protocols.SoapException: Server was unable "
      "to process request.";
  if (contains_ignoring_case(error, "host not found")) {
    return context_.goLn.PS("ELI101") + "\n\n" + context_.goLn.PS("ELI102") + "\n..";
  }
  if (contains_ignoring_case(error, english)) return without_ignoring_case(error, english);
  if (contains_ignoring_case(error, czech)) return without_ignoring_case(error, czech);
  if (contains_ignoring_case(error, "Error: 1429")) {
    ukazerr = false;
    return {};
  }
  return error;
}

void frmkomunik421::log_error(const std::string& text) {
  const DateTime now = context_.clock.local_now();
  const std::string folder = real(context_, context_.goTC.cfn_systemroot + "\\service");
  io::make_folders(folder);
  io::append_line(io::joined(folder, "ErrSAG.log"), "\r\n### " + lcsluzba + "\r\n" + text + now.dmy(), "");
}

}  // namespace dilna
