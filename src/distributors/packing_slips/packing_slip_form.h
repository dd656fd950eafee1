#pragma once
// frmkomunik421: the small status window (caption "SAG") through which the host calls the
// packing-slip service. A view model: the host draws its call line, status line, error box,
// height and colours. A failed call is shown, held on screen, appended to the error log
// "service\ErrSAG.log" below the system root and returned as its number.
#include <memory>
#include <optional>
#include <string>
#include "host/class_registry.h"

#include "distributors/packing_slips/ws_sag.h"

namespace dilna {

class frmkomunik421 : public HostObject {
 public:
  // No form when the installation does not serve brand 421 (silently) or when the user name
  // or password is missing (a message for 3 seconds). An empty address takes the
  // integration endpoint.
  static std::unique_ptr<frmkomunik421> create(Context& context, const DistributorSettings& settings,
                                               const std::string& user, const std::string& password,
                                               const Date& date_from, const std::string& address = {});

  // Runs one of the four service calls by name; the lines calls take their parameter (a
  // missing one is an empty slip id). Returns 0, -1 when the call could not be made, or the
  // service's error number.
  int do_(const Value& service, const std::optional<PackingSlipLinesParameter>& parameter = {});

  static Value prev_val(std::string_view text, char type);

  std::string caption = "SAG";
  std::string lcsluzba;  // the call of the last do
  std::string lcchyba;
  int lnchyba = 0;
  bool ukazerr = true;        // a failed call enlarges the form and waits; once cleared it stays so
  bool _tichy_rezim = false;  // quiet mode: the wait after an error is a tenth of a second
  int height = 65;
  bool alarm_colours = false;
  std::string edtErr;  // the error shown
  PackingSlipForm form;
  ws_sag loXml;

 private:
  frmkomunik421(Context& context, const DistributorSettings& settings);
  std::string shown_text(const std::string& error);
  void log_error(const std::string& text);

  Context& context_;
};

}  // namespace dilna
