#pragma once
// The stand-in host around one installation: its tables, numbering, cards, texts and clock,
// and the context the module is called with. The dilna-host commands and the builder of the
// sample's documents each run the module through one.
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "devhost/cards.h"
#include "devhost/console_ui.h"
#include "devhost/contract_prices.h"
#include "devhost/error_log.h"
#include "devhost/fleet_invoices.h"
#include "devhost/language_texts.h"
#include "devhost/layout.h"
#include "devhost/numbering.h"
#include "host/class_registry.h"
#include "host/clock.h"
#include "host/context.h"
#include "host/distributor_settings.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna::devhost {

// An installation that cannot be used: one line for the user.
struct HostRefusal {
  std::string message;
};

// A stream that drops what is written to it: for boxes nobody is to see, as when the sample's
// documents are written, where a refusal raises instead.
std::ostream& discarded_output();

class HostSession {
 public:
  // Opens the installation at `root`, or raises HostRefusal when there is none or it cannot be
  // read. The host's boxes and reports go to `ui_out`; `clock` is the stations's clock.
  HostSession(const std::filesystem::path& root, std::unique_ptr<Clock> clock, std::ostream& ui_out);

  Context& context() { return *context_; }
  ClassRegistry& registry() { return registry_; }
  SeriesNumbering& numbering() { return *numbering_; }
  const InstallationLayout& layout() const { return layout_; }
  // The support module's stand-in, which sends fleet invoices into the installation's outbox,
  // and the address of the first distributor's fleet services (empty: not set).
  void install_support_module(const std::string& fleet_services);

 private:
  InstallationLayout layout_;
  std::shared_ptr<Installation> installation_;
  Connections connections_;
  DataSession session_{connections_};
  std::map<std::string, std::string> texts_of_table_;
  ClassRegistry registry_;
  std::unique_ptr<Clock> clock_;
  ConsoleUserInterface ui_;
  FileErrorHandler errors_;
  std::optional<LanguageTexts> texts_;
  std::optional<SeriesNumbering> numbering_;
  TableCards cards_{session_, layout_};
  TechnicalContext tc_;
  DistributorSettings distributors_;
  PriceAdjustingModule common_;
  ConsoleDeviceStatus device_status_{std::cerr};
  FiscalDevices fiscal_devices_{.status = &device_status_};
  OutboxSupportModule support_{layout_.root / "podpory" / "odeslano"};
  std::optional<Context> context_;
};

}  // namespace dilna::devhost
