#pragma once
// ws_sag: reads the second distributor's packing slips for the host's import: the slips
// issued from a date until today, and the lines of one slip, either directly from the
// distributor's SOAP service or through the maker's integration endpoint. Each call archives
// its request (the password masked) and the reply, and leaves its result in the cursor
// c_InvList or c_InvLines; a call that fails leaves neither.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "host/context.h"
#include "host/distributor_settings.h"
#include "io/http.h"
#include "io/xml.h"

namespace dilna {

// What a call uses of the form that holds the service object.
struct PackingSlipForm {
  struct Parameters {
    std::string p_wsUser;
    std::string p_wsHesl;
    Date p_datod;
  } Parametry;
  std::string _adresaws;
  std::string Info;               // the status line
  std::function<void()> repaint;  // redraws the status line; may be empty
};

// The parameter of the two lines calls.
struct PackingSlipLinesParameter {
  std::string lcCode;  // packing-slip id
  std::string lcDate;  // delivery date, sent as given (DDMMYYYY)
};

// The service's reply read into rows, apart from the cursors that take them.
struct PackingSlipHeader {
  std::string id;
  Date created;
  DateTime posted;  // the creation date at its time of day, or at midnight
};
std::vector<PackingSlipHeader> read_packing_slip_headers(const io::xml::Node& reply);

// One map of field name to value per slip line. A value beyond its field's range leaves no
// rows and names the field.
struct PackingSlipLines {
  std::vector<std::map<std::string, Value>> rows;
  std::optional<std::string> overflow;
};
PackingSlipLines read_packing_slip_lines(const io::xml::Node& reply);

class ws_sag : public HostObject {
 public:
  ws_sag(Context& context, PackingSlipForm& form, const DistributorSettings& settings);

  std::string lcchyba;  // error text of the current call; empty when it reported none
  int lnchyba = 0;      // its number: the HTTP client's, or -999

  int getcustpackingslipheaders();
  int thp_tavrel_sag_getcustpackingslipheaders();
  void getcustpackingsliplines(const PackingSlipLinesParameter& parameter);
  void thp_tavrel_sag_getcustpackingsliplines(const PackingSlipLinesParameter& parameter);

  static Value prev_val(std::string_view text, char type);
  static std::string dttoxml(const DateTime& value);
  std::string get_statkod() const;

  struct Call;  // what one of the four calls sends and where it archives

  io::HttpTimeouts timeouts;  // 30 s for each stage
  // The exchange with the service; tests may put a failing one in its place. Empty when
  // the host has no HTTP client: a call then tells the user and sends nothing.
  std::function<io::HttpReply(const io::HttpRequest&)> http = io::http_send;

 private:
  void run(const Call& call, const std::string& code = {}, const std::string& date = {});
  std::string request_text(const Call& call, const std::string& third, const std::string& fourth, bool masked) const;
  void exchange(const Call& call, const std::string& code, const std::string& date);
  bool judge_and_parse(const Call& call, const io::xml::Node& reply);
  void archive_reply(const Call& call, const io::xml::Node& reply, bool accepted);
  bool parse_headers(const io::xml::Node& reply);
  bool parse_lines(const io::xml::Node& reply);
  void refuse_box(const std::string& text);
  void status(const std::string& text);
  std::string archive_folder() const;
  std::string real(std::string_view suite_path) const;

  Context& context_;
  PackingSlipForm& form_;
  const DistributorSettings& settings_;
};

}  // namespace dilna
