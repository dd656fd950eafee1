#include "distributors/packing_slips/ws_sag.h"

#include <fmt/format.h>

#include <limits>

#include "application/app_paths.h"
#include "application/session_switch.h"
#include "base/text.h"
#include "distributors/fleet/service_frame.h"
#include "distributors/packing_slips/value_converters.h"
#include "host/distributor_settings.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/packing_slips.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

namespace {

constexpr std::string_view envelope_uri = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view stg_uri = "STG.DAX.WebService.Customer.PackingSlip";
constexpr int service_error = -999;

std::string ddmmyyyy(const Date& d) {
  return d.empty() ? std::string() : fmt::format("{:02}{:02}{:04}", d.day(), d.month(), d.year());
}

// The last element of that local name anywhere in the reply, under any prefix.
const io::xml::Node* last_named(const io::xml::Node& root, std::string_view name) {
  if (root.local_name() == name) {
    if (const auto* below = root.last_descendant(name, true)) return below;
    return &root;
  }
  return root.last_descendant(name, true);
}

bool holds(const io::xml::Node& root, std::string_view name) { return last_named(root, name) != nullptr; }

// A value out of a field's range fails the call rather than being stored wrong.
struct Overflow {
  std::string field;
};

}  // namespace

// What the four calls differ in; the exchange itself is one.
struct ws_sag::Call {
  const char* name;
  bool integration;    // through the maker's integration endpoint, with its credential
  bool lines;          // the lines of one slip, else the list of slips
  bool declaration;    // an XML declaration before the envelope
  const char* prefix;  // of the request and parameter elements, with its colon
  const char* request_element;
  const char* third;  // the third and fourth parameter elements, after user and pass
  const char* fourth;
  const char* request_file;
  bool request_in_temp;  // the request file goes to the temporary folder, not the archive
  const char* reply_file;
  const char* action;
  const char* content_type;
};

namespace {

const ws_sag::Call direct_headers{.name = "getcustpackingslipheaders",
                                  .integration = false,
                                  .lines = false,
                                  .declaration = false,
                                  .prefix = "stg:",
                                  .request_element = "GetCustPackingSlipHeaders",
                                  .third = "DateFromDDMMYYYY",
                                  .fourth = "DateToDDMMYYYY",
                                  .request_file = "getCustPackingSlipheadersReq.xml",
                                  .request_in_temp = false,
                                  .reply_file = "GetCustPackingSlipHeaders",
                                  .action = "STG.DAX.WebService.Customer.PackingSlip/GetCustPackingSlipHeaders",
                                  .content_type = "application/xml;charset=UTF-8"};

const ws_sag::Call direct_lines{.name = "getcustpackingsliplines",
                                .integration = false,
                                .lines = true,
                                .declaration = true,
                                .prefix = "stg:",
                                .request_element = "GetCustPackingSlipLines",
                                .third = "packingSlipId",
                                .fourth = "deliveryDateDDMMYYYY",
                                .request_file = "GetCustPackingSlipLinesReq.xml",
                                .request_in_temp = true,
                                .reply_file = "GetCustPackingSlipLines",
                                .action = "STG.DAX.WebService.Customer.PackingSlip/GetCustPackingSlipLines",
                                .content_type = "text/xml;charset=UTF-8"};

const ws_sag::Call integration_headers{.name = "thp_tavrel_sag_getcustpackingslipheaders",
                                       .integration = true,
                                       .lines = false,
                                       .declaration = true,
                                       .prefix = "",
                                       .request_element = "GetCustPackingSlipHeadersRequest",
                                       .third = "DateFromDDMMYYYY",
                                       .fourth = "DateToDDMMYYYY",
                                       .request_file = "THP_getCustPackingSlipheadersReq.xml",
                                       .request_in_temp = false,
                                       .reply_file = "THP_GetCustPackingSlipHeaders",
                                       .action = "GetCustPackingSlipHeaders",
                                       .content_type = "text/xml;charset=UTF-8"};

const ws_sag::Call integration_lines{.name = "thp_tavrel_sag_getcustpackingsliplines",
                                     .integration = true,
                                     .lines = true,
                                     .declaration = true,
                                     .prefix = "",
                                     .request_element = "GetCustPackingSlipLinesRequest",
                                     .third = "packingSlipId",
                                     .fourth = "deliveryDateDDMMYYYY",
                                     .request_file = "THP_Tavrel_SAG_GetCustPackingSlipLinesReq.xml",
                                     .request_in_temp = false,
                                     .reply_file = "THP_Tavrel_SAG_GetCustPackingSlipLines",
                                     .action = "GetCustPackingSlipLines",
                                     .content_type = "text/xml;charset=UTF-8"};

}  // namespace

ws_sag::ws_sag(Context& context, PackingSlipForm& form, const DistributorSettings& settings)
    : context_(context), form_(form), settings_(settings) {}

int ws_sag::getcustpackingslipheaders() {
  run(direct_headers);
  return 0;
}

void ws_sag::getcustpackingsliplines(const PackingSlipLinesParameter& parameter) {
  run(direct_lines, parameter.lcCode, parameter.lcDate);
}

int ws_sag::thp_tavrel_sag_getcustpackingslipheaders() {
  // The integration endpoint stays the form's address for every later call of the form.
  form_._adresaws = settings_.packing_slip_integration_url;
  run(integration_headers);
  return 0;
}

void ws_sag::thp_tavrel_sag_getcustpackingsliplines(const PackingSlipLinesParameter& parameter) {
  run(integration_lines, parameter.lcCode, parameter.lcDate);
}

std::string ws_sag::real(std::string_view suite_path) const { return real_path(context_, suite_path).string(); }

std::string ws_sag::archive_folder() const { return real(context_.goTC.cfn_systemroot + "\\service\\ArchXML"); }

void ws_sag::status(const std::string& text) {
  form_.Info = text;
  if (form_.repaint) form_.repaint();
  context_.clock.sleep(std::chrono::milliseconds(100));
}

std::string ws_sag::request_text(const Call& call, const std::string& third, const std::string& fourth,
                                 bool masked) const {
  const std::string p = call.prefix;
  const std::string user = text::trim(form_.Parametry.p_wsUser);
  const std::string pass = masked ? std::string("*****") : text::trim(form_.Parametry.p_wsHesl);
  auto parameter = [&](const char* name, const std::string& value) {
    return "         <!--Optional:-->\r\n         <" + p + name + ">" + io::xml::escape(value) + "</" + p + name +
           ">\r\n";
  };
  std::string out;
  if (call.declaration) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out += "<soapenv:Envelope xmlns:soapenv=\"" + std::string(envelope_uri) + "\"";
  if (!p.empty()) out += " xmlns:stg=\"" + std::string(stg_uri) + "\"";
  out += ">\r\n   <soapenv:Header/>\r\n   <soapenv:Body>\r\n      <" + p + call.request_element + ">\r\n";
  out +=
      parameter("user", user) + parameter("pass", pass) + parameter(call.third, third) + parameter(call.fourth, fourth);
  out += "      </" + p + call.request_element + ">\r\n   </soapenv:Body>\r\n</soapenv:Envelope>";
  return out;
}

void ws_sag::run(const Call& call, const std::string& code, const std::string& date) {
  // The status line is emptied at the end of every call, however it ended.
  try {
    exchange(call, code, date);
  } catch (...) {
    status("");
    throw;
  }
  status("");
}

void ws_sag::exchange(const Call& call, const std::string& code, const std::string& date) {
  lcchyba.clear();
  lnchyba = 0;
  // A result table left by an earlier call would read as this call's success.
  context_.data->close(call.lines ? c_invlines::table.name : c_invlist::table.name);
  if (call.lines && code.empty()) {
    lcchyba = context_.goLn.PS("ELI125");
    lnchyba = service_error;
    return;
  }
  if (!http) {
    // Only the user hears of it: the error members stay as the call's start left them.
    context_.ui.message_box({.text = context_.goLn.PS("ELI124"),
                             .style = box_style::stop_icon,
                             .title = "SAG",
                             .timeout = std::chrono::seconds(5)});
    return;
  }
  const std::string address = form_._adresaws;
  if (address.empty()) {
    lcchyba = "Není nastavena adresa služby dodacích listů.";
    lnchyba = service_error;
    return;
  }
  if (call.integration && settings_.packing_slip_integration_credential.empty()) {
    lcchyba = "Není nastaven přístup k integračnímu rozhraní dodacích listů.";
    lnchyba = service_error;
    return;
  }
  const std::string third = call.lines ? code : ddmmyyyy(form_.Parametry.p_datod);
  const std::string fourth = call.lines ? date : ddmmyyyy(context_.clock.local_now().date());
  const std::string body = request_text(call, third, fourth, false);

  io::HttpRequest post{.method = "POST", .url = address, .body = body, .timeouts = timeouts};
  post.headers.emplace_back("SOAPAction", call.action);
  if (call.integration) {
    post.headers.emplace_back("Authorization", "Basic " + settings_.packing_slip_integration_credential);
  }
  post.headers.emplace_back("Content-Type", call.content_type);
  if (!call.integration && !call.lines) {
    post.headers.emplace_back("Accept-Encoding", "gzip,deflate,br");
    post.headers.emplace_back("Connection", "Keep-Alive");
    post.headers.emplace_back("Content-Length", std::to_string(body.size()));  // UTF-8 bytes
    if (!settings_.packing_slip_service_host.empty())
      post.headers.emplace_back("Host", settings_.packing_slip_service_host);
  }

  const std::string folder = call.request_in_temp ? real(context_.goTC.cfl_apptemp) : archive_folder();
  io::make_folders(folder);
  // The archived copy never holds the password.
  io::write_file(io::joined(folder, call.request_file), request_text(call, third, fourth, true));

  const io::HttpReply reply = http(post);
  if (reply.error != 0) {
    lcchyba = "Error: " + std::to_string(reply.error) + " - " + reply.error_text;
    lnchyba = reply.error;
    return;
  }
  const io::xml::Parsed parsed = io::xml::parse(reply.body);
  if (!parsed.root) {
    lcchyba = context_.goLn.PS("ELI123");
    lnchyba = service_error;
    return;
  }
  judge_and_parse(call, *parsed.root);
}

void ws_sag::refuse_box(const std::string& text) {
  context_.ui.message_box(
      {.text = text, .style = box_style::stop_icon, .title = "Ordimo", .timeout = std::chrono::seconds(5)});
}

bool ws_sag::judge_and_parse(const Call& call, const io::xml::Node& reply) {
  std::optional<std::string> refusal;
  if (call.lines) {
    if (const auto* message = last_named(reply, "message")) {
      refusal = message->text();
    } else if (const auto* fault = last_named(reply, "faultstring")) {
      refusal = fault->text();
    }
  } else {
    // An element without text is no error text.
    if (const auto* message = last_named(reply, "ErrorMessage")) refusal = message->text();
    if (const auto* fault = last_named(reply, "faultstring")) refusal = fault->text();
    if (refusal && refusal->empty()) refusal.reset();
  }
  if (refusal) {
    refuse_box(*refusal);
    archive_reply(call, reply, false);
    return false;
  }
  if (!holds(reply, call.lines ? "CustPckSlipLines" : "CustPackingSlipHeadersList")) {
    archive_reply(call, reply, false);
    return false;
  }
  archive_reply(call, reply, true);
  status("Zpracování odpovědi");
  return call.lines ? parse_lines(reply) : parse_headers(reply);
}

void ws_sag::archive_reply(const Call& call, const io::xml::Node& reply, bool accepted) {
  const std::string folder = archive_folder();
  io::make_folders(folder);
  const std::string base =
      std::string(call.reply_file) + (accepted ? "" : "Err") + archive_stamp(context_.clock.local_now());
  // Replies of one second (normal in a run of calls) get "_2", "_3" rather than overwrite.
  std::string path = io::joined(folder, base + ".xml");
  for (int n = 2; io::exists(path); ++n) path = io::joined(folder, base + "_" + std::to_string(n) + ".xml");
  io::write_file(path, "<?xml version = \"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + io::xml::to_xml(reply));
}

std::vector<PackingSlipHeader> read_packing_slip_headers(const io::xml::Node& reply) {
  std::vector<PackingSlipHeader> rows;
  for (const io::xml::Node* slip : reply.descendants("CustPackingSlipHeader", true)) {
    PackingSlipHeader row;
    std::string time;
    for (const auto& child : slip->children) {
      if (!child.is_element()) continue;
      const std::string name = child.local_name();
      if (text::equal_ignoring_case(name, "PckSlipId")) row.id = text::left(child.text(), 20);
      if (text::equal_ignoring_case(name, "PckSlipCreationDate")) {
        row.created = packing_slips::service_value(child.text(), 'D').get<Date>();
      }
      if (text::equal_ignoring_case(name, "PckSlipCreationTime")) time = text::left(child.text(), 8);
    }
    row.posted = DateTime(row.created, 0);
    if (!time.empty()) {
      const Value t = packing_slips::service_value(row.created.iso() + "T" + time, 'T');
      if (!t.get<DateTime>().empty()) row.posted = t.get<DateTime>();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

bool ws_sag::parse_headers(const io::xml::Node& reply) {
  const std::vector<PackingSlipHeader> rows = read_packing_slip_headers(reply);
  const SelectionKept host_selection(*context_.data);
  Table& list = context_.data->create_cursor(c_invlist::table.name, c_invlist::table);
  for (const PackingSlipHeader& h : rows) {
    Row row = list.append();
    list.set(row, c_invlist::no, h.id);
    list.set(row, c_invlist::postingdat, h.posted);
  }
  return true;
}

namespace {

using LineValues = std::map<std::string, Value>;

// How a reply's value is kept in a column of c_invlines.
enum class ColumnType { text, integer, number, currency };

ColumnType column_type(const FieldInfo& f) {
  switch (f.kind) {
    case FieldKind::decimal:
      return f.decimals == 4 ? ColumnType::currency : ColumnType::number;
    case FieldKind::integer:
      return ColumnType::integer;
    default:
      return ColumnType::text;
  }
}

// The value of a column from the reply's text; throws Overflow when it does not fit.
Value column_value(const FieldInfo& f, const std::string& text) {
  const ColumnType type = column_type(f);
  if (type == ColumnType::text) return Value(text::left(text, static_cast<std::size_t>(f.width)));
  const Decimal number = packing_slips::form_value(text, 'N').get<Decimal>();
  if (type == ColumnType::integer) {
    if (number.abs() > Decimal(std::numeric_limits<std::int32_t>::max())) throw Overflow{std::string(f.name)};
    return Value(number.to_int());
  }
  if (type == ColumnType::currency) {
    // The largest currency amount: a signed 64-bit count of ten-thousandths.
    if (number.abs() > Decimal::from_text("922337203685477.5807")) throw Overflow{std::string(f.name)};
    return Value(number);
  }
  // A number column holds its width less the point and the decimals before the point.
  Decimal limit(1);
  for (int i = 0; i < f.width - f.decimals - (f.decimals > 0 ? 1 : 0); ++i) limit *= Decimal(10);
  if (number.rounded(f.decimals, Rounding::half_away_from_zero).abs() >= limit) throw Overflow{std::string(f.name)};
  return Value(number);
}

// The element's value into the column of its name, when c_invlines has one.
void set_column(LineValues& row, const io::xml::Node& element) {
  for (const FieldInfo& f : c_invlines::fields) {
    if (!text::equal_ignoring_case(f.name, element.local_name())) continue;
    row[std::string(f.name)] = column_value(f, element.text());
    return;
  }
}

// One line's values: its own elements, and those of its document references. Children are
// visited from the last, so the first occurrence of a name wins.
LineValues read_line(const io::xml::Node& line) {
  LineValues row;
  for (auto c = line.children.rbegin(); c != line.children.rend(); ++c) {
    if (!c->is_element()) continue;
    if (c->local_name() != "DocuRefs") {
      set_column(row, *c);
      continue;
    }
    for (auto r = c->children.rbegin(); r != c->children.rend(); ++r) {
      if (!r->is_element()) continue;
      if (r->local_name() != "DocuRef") {
        set_column(row, *r);
        continue;
      }
      for (auto d = r->children.rbegin(); d != r->children.rend(); ++d) {
        if (d->is_element()) set_column(row, *d);
      }
    }
  }
  return row;
}

}  // namespace

PackingSlipLines read_packing_slip_lines(const io::xml::Node& reply) {
  PackingSlipLines result;
  try {
    for (const io::xml::Node* line : reply.descendants("CustPackingSlipLine", true))
      result.rows.push_back(read_line(*line));
  } catch (const Overflow& overflow) {
    result.rows.clear();
    result.overflow = overflow.field;
  }
  return result;
}

bool ws_sag::parse_lines(const io::xml::Node& reply) {
  const PackingSlipLines read = read_packing_slip_lines(reply);
  if (read.overflow) {
    lcchyba = "Hodnota pole " + *read.overflow + " se nevejde do výsledné tabulky.";
    lnchyba = service_error;
    return false;
  }
  const SelectionKept host_selection(*context_.data);
  Table& lines = context_.data->create_cursor(c_invlines::table.name, c_invlines::table);
  for (const auto& values : read.rows) {
    Row row = lines.append();
    for (const auto& [name, value] : values) lines.set_value(row, name, value);
  }
  return true;
}

Value ws_sag::prev_val(std::string_view text, char type) { return packing_slips::service_value(text, type); }

std::string ws_sag::dttoxml(const DateTime& value) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.000+01:00", value.date().year(), value.date().month(),
                     value.date().day(), value.hour(), value.minute(), value.second());
}

std::string ws_sag::get_statkod() const { return distributor_country_code(context_.goTC.iNarodSpec); }

}  // namespace dilna
