#pragma once
// The installation's settings for the parts distributors: the partners' addresses and the
// credentials that the installation holds. All are empty until the installation sets them;
// a call that needs one that is empty fails with a clear message. None of them is ever
// written to a log.
#include <string>

namespace dilna {

// The first distributor's code of the company's country, by the national variant (iNarodSpec):
// the services of both distributors name the calling company by it.
inline std::string distributor_country_code(int national_variant) {
  switch (national_variant) {
    case 2:
      return "ELIT_SK";
    case 3:
      return "ELIT_PL";
    case 4:
      return "ELIT_UA";
    default:
      return "ELIT_CZ";
  }
}

struct DistributorSettings {
  // The first distributor's e-catalogue: SOAP service base (scheme and host, no closing
  // slash) and web-page base, per national variant; the catalogue user when none is known.
  struct Catalogue {
    std::string service;
    std::string pages;
  };
  Catalogue ecat_czech;
  Catalogue ecat_slovak;
  Catalogue ecat_ukrainian;
  std::string ecat_default_user;

  // The second distributor's packing slips: the maker's integration endpoint (its path is
  // "/esb/hoxa/api/tavrel/v1"), its Basic credential (Base64 of "user:password"), and the
  // host name that the direct headers call sends in its Host header.
  std::string packing_slip_integration_url;
  std::string packing_slip_integration_credential;
  std::string packing_slip_service_host;

  // The first distributor's fleet services: scheme and host of the billing-state service (no
  // closing slash), and whether its test service is used instead of the production one.
  std::string fleet_services;
  bool fleet_test_mode = false;
  // Registration number of the leasing company whose fleet orders of the brand-410 network
  // take precedence over the first distributor's fleet code; empty switches the rule off.
  std::string fleet_leasing_ico;
};

}  // namespace dilna
