#pragma once
// The host's client of the electronic registration of sales. Signing the submission and
// speaking to the tax office lie behind it; the module only prepares the sale and reads the
// answer. The host's factory may have no client to give (the component is not installed).
#include <memory>
#include <optional>
#include <string>

#include "base/decimal.h"

namespace dilna {

// Where the submission is signed and where it comes from. The password is handed to the client
// and nowhere else: it is never stored, logged or shown.
struct EetSettings {
  std::string certificate;    // real path of the certificate file
  std::string password;       // the certificate's password, when the host gave it
  std::string password_file;  // else the real path of the file that holds it
  std::string premises;       // premises number, 1 to 6 digits
  std::string register_id;    // the cash device, 1 to 20 characters
  int timeout_ms = 2000;      // the wait for one answer
  int attempts = 1;           // sendings in all, repeated only on a time-out or a broken line
};

// The sale's amounts in the home currency, signed as the document has them.
struct EetBreakdown {
  Decimal exempt;                                // base without VAT
  Decimal basic_base, basic_vat;                 // basic rate
  Decimal reduced_base, reduced_vat;             // first reduced rate
  Decimal second_base, second_vat;               // second reduced rate
  Decimal used_goods_basic, used_goods_reduced;  // special scheme for used goods
  Decimal used_goods_second, travel;             // ... and for travel services
  Decimal drawing_intended, drawing_settled;     // amounts for later drawing and drawn
};

struct EetSale {
  std::string tax_number;  // the seller's tax number, as the host keeps it
  std::string proxy;       // the host's proxy; empty for none
  int mode = 0;            // 0 standard, 1 simplified
  bool verification = false;
  bool first_attempt = true;
  std::string receipt_number;
  std::string sale_time, sending_time;  // "2024-03-31T10:00:00+02:00"
  Decimal total;
  EetBreakdown breakdown;
};

namespace eet_result {
inline constexpr int accepted = 0;
inline constexpr int time_out = -1;
inline constexpr int communication = -2;
inline constexpr int certificate = -3;
// Above 0: the tax office's own error code.
}  // namespace eet_result

struct EetAnswer {
  int result = eet_result::communication;
  std::string text;  // the office's message or the client's reason
  std::string fik;   // fiscal identification code: 39 characters when the sale was accepted
  std::string bkp;   // security code
  std::string pkp;   // signature code
};

class EetClient {
 public:
  virtual ~EetClient() = default;
  virtual EetAnswer send(const EetSettings& settings, const EetSale& sale) = 0;
};

class EetClientFactory {
 public:
  virtual ~EetClientFactory() = default;
  // Null when no client can be made.
  virtual std::unique_ptr<EetClient> create() = 0;
  virtual std::string tax_number() const = 0;
  virtual std::string proxy() const { return {}; }
};

}  // namespace dilna
