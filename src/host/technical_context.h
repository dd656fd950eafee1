#pragma once
// goTC: the company and technical context that the host gives the module. Folders are the
// suite's own paths (backslashes, any case), turned into real paths only by io/.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "base/value.h"
#include "host/cards.h"
#include "host/clock.h"
#include "host/exchange_rates.h"
#include "host/numbering.h"
#include "host/outside_services.h"
#include "host/second_currency.h"
#include "host/users.h"

namespace dilna {

// National variants (iNarodSpec).
namespace national_variant {
inline constexpr int czech = 1;
inline constexpr int slovak = 2;
inline constexpr int polish = 7;
}  // namespace national_variant

struct TechnicalContext {
  // Folders.
  std::string cfn_dataroot;  // root of the company data
  std::string cfn_dataroot_1;
  std::string cfn_tcdata;         // the current company's data folder
  std::string cfn_systemroot;     // the suite's system folder
  std::string cfn_dblsystemroot;  // the data-system root, ending in a backslash
  std::string cfn_dblsystemservice;
  std::string cfn_root;  // the installation's root
  // The suite's root folder: its "system" folder holds the company tables of the branches that
  // the host has no card for. Empty: the "system" folder under the program folder.
  std::string gCesta_Hoxa;
  std::string cfn_tcdisk;
  std::string cfl_tcdisk;
  std::string cfl_appdata;
  std::string cfl_apptemp;  // temporary folder
  std::string cfn_TempRoot;
  std::string cfn_docarchroot;  // document archive

  // The host's program folder as a real path: the current folder of the suite's own relative
  // paths.
  std::filesystem::path program_folder;
  // Where the suite's drive letters land on this machine ("C:\" is <drives_folder>/c).
  std::filesystem::path drives_folder;

  // Identities.
  int apl_id = 106;  // the application: 106 workshop
  Int uzi_id = 0;
  std::string uzi_jmeno;
  std::string uzi_stat;
  Int sta_id = 0;
  std::string sta_jmeno;
  CompanyCard oFirma;
  std::string cKodFirmy;
  std::string cKodUcta;
  std::string cstatvychozi;  // the home country code
  int iNarodSpec = national_variant::czech;
  std::string cPlatforma;
  bool lProvozovny = false;  // the company has branches
  bool lDevMode = false;
  // The SQL versions the host supports, bit 0 any; empty when the host gives no number.
  std::optional<int> i_SqlVersions;
  std::string cworksid;  // the works id of the installation
  std::optional<std::string> cVersion_cId;

  // Served brands.
  std::vector<std::string> aZnacPodpory;
  int iZnacPodpory = 0;
  // The host's brand test: asked with a mode (0: whether the installation supports them) and
  // brand numbers, it answers 1 when it does; empty when the host has none (taken as 0).
  std::function<int(int mode, const std::vector<int>& brands)> znacPodp;

  // VAT: rates by VAT type, index 1 to 5 (index 0 unused), and the default method,
  // rounding and decimals of the VAT calculator.
  std::array<Decimal, 6> ats_dph{};
  int idph_desm = 2;
  int idph_zaok = 4;
  int idph_tcal = 1;

  // Currency and numbers.
  std::string ccurrency_symbol = "Kč";
  std::string ccurrency_kod = "CZK";
  std::string cnumber_point = ",";
  // The host shows amounts in a second currency, and its dates of the change to the euro
  // (the second element is the day from which the euro applies).
  bool op_knm2e = false;
  std::vector<Date> a_datDZC;
  // The second-currency display itself, when the host gives one.
  const SecondCurrencyService* op_knm2e_display = nullptr;

  // Site ini text.
  std::string cHoxa_ini_sit;

  // Times: the working date of the session, and the server's clock.
  Date dwkdate;
  const Clock* server_clock = nullptr;
  DateTime ServerNow() const { return server_clock ? server_clock->local_now() : DateTime{}; }

  // Services.
  NumberingService* numbering = nullptr;
  CustomerCards* customers = nullptr;
  CompanyCards* companies = nullptr;
  UserDirectory* users = nullptr;  // null: no user is found
  const ExchangeRates* rates = nullptr;

  // What the job order reads besides: the platform list, the direct-sale customer, the
  // user-rights test (none: every right refused), the works of the company, the SQL support
  // with its switch (none: the member is missing) and the customer register service goJP.
  std::vector<int> aPlatforma;
  Int iez_primyprodej = 0;
  std::function<int(int, int, int, int)> upp_pos;
  struct Works {
    std::string dataroot;
    int centrala = 0;  // 1: the head office
  };
  std::vector<Works> oWorksy;
  SqlSupport* oSql_support = nullptr;
  std::optional<bool> xSQL_on;
  CustomerRegister* goJP = nullptr;

  ExchangeRate Kurzy_Listek(std::string_view currency_code, const Date& day) const {
    return rates ? rates->Kurzy_Listek(currency_code, day) : ExchangeRate{};
  }

  // The host's shut-down test: 1 when the host ends once nothing is open; empty when it offers none.
  std::function<int()> autoShutDown;

  std::unique_ptr<DocumentNumbering> DoklRady_Cislovac(DataSession& session) const;
  CustomerCard Zakaznik_Karta(Int customer_id, int mode, std::optional<int> variant = {},
                              DataSession* session = nullptr) const;
  std::optional<CompanyCard> Firma_Karta(int mode, std::optional<Int> branch_id = {}) const;
};

}  // namespace dilna
