#pragma once
// isconnector: the client of the first distributor's e-catalogue. It asks the catalogue's
// SOAP service whether a car reference is registered and keeps the vehicle it names, turns
// the vehicle detail list of the last reply into a cursor, and opens the catalogue's
// registration and detail pages in the station's browser. It stores nothing in the
// installation's tables; the catalogue form does.
//
//   isconnector connector(context);
//   connector.Init(service, user, "cs", pages);
//   const int id = connector.getvehicleregistration("ZK000123");  // > 0: registered
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "distributors/soap/soap_value.h"
#include "host/context.h"
#include "io/http.h"

namespace dilna {

// Answers of getvehicleregistration other than a vehicle id.
namespace catalogue_answer {
inline constexpr int unreachable = -1;  // the service did not answer, or the SOAP call failed
inline constexpr int general_error = -2;
inline constexpr int detail_not_found = -3;
inline constexpr int vehicle_not_found = -4;
inline constexpr int register_again = -5;  // vehicle not found; the registration is to be repeated
inline constexpr int entered_twice = -6;   // the registration is to be repeated
inline constexpr int missing_parameter = -99;
}  // namespace catalogue_answer

// What a GET of gethttpreq brings back.
struct HttpGetReply {
  int readyState = 0;  // 4 once the exchange has ended, with or without an answer
  std::string responseHeaders;
  std::string responseBody;
  std::string responseText;
  long status = 0;
  std::string statusText;
};

class isconnector : public HostObject {
 public:
  explicit isconnector(Context& context);

  // Each non-empty argument replaces its default.
  void Init(const std::string& service, const std::string& user, const std::string& region, const std::string& pages);

  std::string cBaseUrl;  // scheme and host of the SOAP service, no closing slash
  std::string cWsName = "wsISConnector.asmx";
  std::string cUrlWebPg;  // scheme and host of the web pages
  std::string cUserName;
  std::string cRegion = "cs";
  std::string cCarReference;
  std::string cErrMessage;
  std::optional<std::string> cGUID;
  std::optional<Int> iVehicleId;
  std::optional<Int> iVehicleTypeId;
  std::string cVehiclename;
  std::optional<std::string> xXMLResp;  // the whole last SOAP reply

  // The catalogue vehicle id, or one of catalogue_answer. A given user or region replaces the
  // property for this and later calls.
  int getvehicleregistration(const std::string& reference, const std::optional<std::string>& user = {},
                             const std::optional<std::string>& region = {});
  // Builds the cursor (default "VehicleDetailItem") of KEY and Value rows from the last reply;
  // false when there is none.
  bool vehicledetailtocursor(const std::string& table_name = {});
  bool carregistration(const std::string& reference, const std::optional<std::string>& user = {});
  // Each given argument replaces its property; ids may come as numbers or as texts.
  bool cardetail(const std::optional<Value>& reference = {}, const std::optional<Value>& vehicle_id = {},
                 const std::optional<Value>& vehicle_type_id = {});
  // A synchronous GET: the status (200 for success), 0 when no answer came at all.
  long gethttpreq(const std::string& address, HttpGetReply& reply);
  // Escapes a query value: "%" first, then "/", "=", "&", "?", blank, "#" and "+".
  static std::string codehttpspecchar(std::string_view text);
  void spustsoubor(const std::string& file, int window_mode = 1, const std::string& verb = "open",
                   const std::string& parameters = {}, const std::string& folder = {}, long owner_window = 0);
  // Writes the fixed copy of the service's description into the station's temporary folder,
  // unless it is there already, and returns its path.
  std::string createwsdl();

  // The wait for the service check, per stage, and for the description and the SOAP call.
  io::HttpTimeouts timeouts;
  int soap_timeout_seconds = 30;
  // The exchange with the service; tests may put a failing one in its place.
  std::function<io::HttpReply(const io::HttpRequest&)> http = io::http_send;

 private:
  void inform(const std::string& text);
  bool pages_known();
  int read_result(const SoapValue& result);

  Context& context_;
};

// One key and value of the vehicle detail list.
struct VehicleDetail {
  std::string key;
  std::string value;
};
// The vehicle detail list of a GetVehicleRegistration reply, in the reply's order: each
// VehicleDetailItem with exactly two children; nothing when the reply is not that envelope.
std::vector<VehicleDetail> vehicle_details(std::string_view reply);

}  // namespace dilna
