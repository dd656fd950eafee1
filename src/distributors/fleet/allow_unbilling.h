#pragma once
// allow_unbilling: asks the first distributor's fleet services whether it already holds a
// billing of one invoice of the workshop, named by the sender's and the recipient's
// registration numbers and the sender's invoice number. The request is the installation's
// template with the three values filled in; request and reply are archived. It shows nothing:
// the caller reads iResult and cErrorMessage.
#include <optional>
#include <string>
#include <string_view>

#include "distributors/fleet/service_frame.h"
#include "io/http.h"

namespace dilna {

namespace io::xml {
struct Node;
}

// The request template, relative to the host's program folder; installation data.
inline constexpr std::string_view billing_template = "..\\_400\\xml\\_fakturace.xml";

class allow_unbilling : public FleetService {
 public:
  explicit allow_unbilling(Context& context) : FleetService(context, "allow_unbilling") {}

  // 1 the distributor holds no billing of the invoice; 2 it does, or its reply does not say
  // plainly that it does not; -2 a missing argument or setting, or a reply that is unusable or
  // reports an error; -1 any other failure (a transport failure among them).
  int _check(const std::optional<std::string>& sender, const std::optional<std::string>& recipient,
             const std::optional<std::string>& invoice);

  std::string icoOdesilatele;
  std::string icoPrijemce;
  std::string cisloFakturyOdesilatele;
  bool lTestMode = false;
  io::HttpTimeouts timeouts;  // 30 s for each stage

 private:
  bool test_parametru(const std::optional<std::string>& sender, const std::optional<std::string>& recipient,
                      const std::optional<std::string>& invoice);
  bool call_ws();
  std::string request_body() const;
  DateTime server_time() const;
};

// What the distributor's reply says of the invoice. Only the exact answer "not billed" counts
// as such; a reply that lacks either element, or reports an error, is unusable.
enum class UnbillingAnswer {
  no_error_element,    // <existujeChyba> is missing
  no_billing_element,  // <existujeFakturace> is missing
  reports_error,       // <existujeChyba> is not FALSE
  billed,              // the distributor holds a billing, or does not say plainly that it does not
  not_billed,
};

// The reply as it is archived (compact XML; empty when the body does not parse) and what it says.
struct UnbillingReply {
  std::string archived;
  UnbillingAnswer answer = UnbillingAnswer::no_error_element;
};
UnbillingReply read_unbilling_reply(std::string_view body);

// The template with "#icoOdesilatele#", "#icoPrijemce#" and "#cisloFakturyOdesilatele#"
// replaced, in one pass, by the XML-escaped values: a value that holds a placeholder's text
// stays as it is.
std::string fill_billing_template(std::string_view text, const std::string& sender, const std::string& recipient,
                                  const std::string& invoice);

}  // namespace dilna
