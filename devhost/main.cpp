// dilna-host: makes an installation of the sample workshop and runs the module's entry
// programs in it.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "devhost/bill_print.h"
#include "devhost/billing_state_service.h"
#include "devhost/billing_template.h"
#include "devhost/busy_workshop.h"
#include "devhost/cards.h"
#include "devhost/clocks.h"
#include "devhost/close_orders.h"
#include "devhost/console_ui.h"
#include "devhost/error_log.h"
#include "devhost/fleet_invoices.h"
#include "devhost/host_session.h"
#include "devhost/host_tables.h"
#include "devhost/language_texts.h"
#include "devhost/leftovers.h"
#include "devhost/numbering.h"
#include "devhost/sample_company.h"
#include "devhost/sample_documents.h"
#include "devhost/store_messages.h"
#include "host/distributor_settings.h"
#include "programs/entry_programs.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"
#include "tables/table.h"

namespace fs = std::filesystem;
using namespace dilna;

namespace {

// A refusal of the command: one line for the user and a non-zero exit.
struct Refusal {
  std::string message;
};

// The folder argument of a command: a path that is not empty.
const CLI::Validator folder_given{[](const std::string& folder) { return folder.empty() ? "složka není zadána" : ""; },
                                  "DIR"};

// The number of further orders of `init`: a whole number from 0 to the most a sample is made with.
constexpr int most_busy_orders = 100000;
const CLI::Validator busy_order_count{[](const std::string& count) {
                                        // A CLI11 validator accepts by returning an empty text.
                                        // Range does the parsing and the comparison, and only its
                                        // message is replaced: 100000 passes, while 100001 and
                                        // "abc" get the Czech one.
                                        return CLI::Range(0, most_busy_orders)(count).empty()
                                                   ? ""
                                                   : fmt::format("počet zakázek musí být celé číslo od 0 do {}",
                                                                 most_busy_orders);
                                      },
                                      "N"};

// The folder test comes first because is_empty also accepts a regular file of no bytes, which must
// not pass for an empty folder.
bool empty_folder(const fs::path& folder) { return fs::is_directory(folder) && fs::is_empty(folder); }

// Builds the installation, with `busy_orders` further open orders, in a staging folder beside
// the target and moves it into place only when it is whole, so that a failure leaves nothing
// behind.
void init(const fs::path& target, int busy_orders) {
  // Asked before the general test for an empty folder, which would refuse an existing installation
  // too, but with a less exact message.
  if (fs::exists(target / "dilna.sqlite")) throw Refusal{"Instalace již existuje: " + target.string()};
  if (fs::exists(target) && !empty_folder(target))
    throw Refusal{"Složka není prázdná, instalaci do ní nelze založit: " + target.string()};
  // Made absolute because a bare name such as "dilna" has an empty parent path, which the folder
  // test below would refuse.
  const fs::path absolute = fs::absolute(target).lexically_normal();
  // For the target /srv/dilna and process 41 this is /srv/.dilna.init-41. Being in the same parent
  // folder, it can be put in place by a plain rename.
  const fs::path staging = devhost::staging_folder(target);
  // Without this test create_directories would make the missing parents as well, and the cleaning
  // after a failure removes only the staging folder.
  if (!fs::is_directory(absolute.parent_path()))
    throw Refusal{"Nadřazená složka neexistuje: " + absolute.parent_path().string()};
  devhost::remove_abandoned_staging(target);
  try {
    const devhost::InstallationLayout layout{staging};
    fs::create_directories(layout.program_folder());
    fs::create_directories(layout.distributor_folder());
    devhost::write_billing_template(layout.program_folder());
    {
      // The block ends the session, then the connections, then the installation, so all three are
      // closed before the later steps work on the same folder and before it is renamed.
      auto installation = Installation::create(staging);
      Connections connections;
      DataSession session(connections);
      devhost::build_sample_installation(session, layout);
    }
    devhost::store_sample_documents(layout);
    devhost::add_busy_orders(layout, busy_orders);
    // Only an empty folder got this far. If something was put into it meanwhile, remove fails on
    // the non-empty folder and the init ends without deleting the user's files.
    if (fs::exists(absolute)) fs::remove(absolute);
    // The last step, so that a folder under the target's name is a finished installation.
    fs::rename(staging, absolute);
  } catch (const fs::filesystem_error& error) {
    // The staging folder is gone and was never the user's: the folder that refused is the
    // one the installation was to be made in.
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed cleaning cannot take the place
    // of the error being handled.
    fs::remove_all(staging, ignored);
    const fs::path& refused = error.path1();
    // Compares the paths part by part. When every part of staging matches, the refused path is the
    // staging folder or lies in it, and the error is made anew with the parent folder. A path
    // outside it, such as the target itself, is reported as it stands.
    if (std::mismatch(staging.begin(), staging.end(), refused.begin(), refused.end()).first != staging.end()) throw;
    throw fs::filesystem_error(error.what(), absolute.parent_path(), error.code());
  } catch (...) {
    // Other errors carry no path to replace, so after the same cleaning they pass on unchanged.
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
}

// The entries that a program added to the fleet batch's log `log` past `before` bytes, when one of
// them is not an invoice sent: the batch logged a failure.
bool batch_logged_failure(const fs::path& log, std::uintmax_t before, const std::string& sent) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(log, error);
  // The error has to be tested first: a failed file_size returns the largest value, which would
  // look like a log that has grown.
  if (error || size <= before) return false;
  std::ifstream in(log, std::ios::binary);
  // Skips what earlier runs logged, so that an old failure is not reported again.
  in.seekg(static_cast<std::streamoff>(before));
  const std::string added{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A blank line ends each entry, and the search goes on 4 bytes after its start. With " sent" as
  // the mark, "A sent" ends at 6, the next entry starts at 10, and an entry "B" there makes the
  // result true. Text after the last blank line is not judged.
  for (std::size_t at = 0, end; (end = added.find("\r\n\r\n", at)) != std::string::npos; at = end + 4)
    if (!std::string_view(added).substr(at, end - at).ends_with(sent)) return true;
  return false;
}

// The program's own result is only printed: the exit code is 0 for false too, and also when the
// batch logged a failure. A caller that needs the outcome has to read the output.
int run(const fs::path& root, const std::string& program, const std::optional<std::string>& argument,
        const std::string& fleet_services) {
  devhost::HostSession host(root, std::make_unique<devhost::SystemClock>(), std::cout);
  host.install_support_module(fleet_services);
  if (!host.registry().has_program(program)) throw Refusal{"Neznámý program: " + program};
  const fs::path batch_log = host.layout().system_folder() / "DocArch" / "ElitCFS" / "Log" / "Davka.log";
  std::error_code missing;
  // Measured before the program runs, as the mark from which its entries are read. A log that does
  // not exist yet counts as 0 bytes, so a new one is read whole.
  const std::uintmax_t logged = fs::exists(batch_log) ? fs::file_size(batch_log, missing) : 0;
  // An argument that was not given becomes a default Value, which keeps it apart from an empty
  // text given on the command line.
  const bool result = host.registry().run(program, host.context(), argument ? Value(*argument) : Value());
  std::cout << program << ": " << (result ? "true" : "false") << "\n";
  if (batch_logged_failure(batch_log, logged, host.context().goLn.PS("ELI49")))
    std::cout << "Dávka zapsala chybu do protokolu: " << batch_log.string() << "\n";
  return 0;
}

int bill(const fs::path& root, const std::string& order) {
  devhost::HostSession host(root, std::make_unique<devhost::SystemClock>(), std::cout);
  if (!devhost::print_bill(host.context(), order, std::cout)) throw Refusal{"Zakázka nenalezena: " + order};
  return 0;
}

// With all set, the order list is not looked at. Progress is asked for only when standard output
// is a terminal, which keeps it out of files and pipes. The count or code returned here becomes
// the exit code of the process.
int close(const fs::path& root, const std::vector<std::string>& orders, bool all) {
  devhost::HostSession host(root, std::make_unique<devhost::SystemClock>(), std::cout);
  devhost::ClosingRun run;
  if (all)
    return devhost::close_all_orders(host.context(), host.numbering(), run, std::cout, ::isatty(STDOUT_FILENO) == 1);
  return devhost::close_orders(host.context(), host.numbering(), run, orders, std::cout);
}

}  // namespace

// Parses the command line, then runs the one chosen subcommand. The exit code is 2 for a wrong
// command line and 1 for an error caught while the command runs; otherwise it is what the
// subcommand returns.
int main(int argc, char** argv) {
  CLI::App app{"Stand-in host of the Dílna module: a sample workshop installation and its entry programs."};
  // Exactly one subcommand must be given. The choices further down rely on it: when no other
  // command is set, it can only be run.
  app.require_subcommand(1);
  std::string init_dir;
  CLI::App* init_command = app.add_subcommand("init", "Make an installation of the sample workshop in DIR.");
  init_command->add_option("DIR", init_dir, "folder of the new installation")->required()->check(folder_given);
  int busy_orders = 0;
  init_command
      ->add_option("--orders", busy_orders, "add N varied open orders, the same for the same N, after the sample's own")
      ->check(busy_order_count);
  std::string run_dir, program;
  std::optional<std::string> argument;
  CLI::App* run_command = app.add_subcommand("run", "Run an entry program of the module in the installation DIR.");
  run_command->add_option("DIR", run_dir, "folder of the installation")->required()->check(folder_given);
  run_command->add_option("PROGRAM", program, "entry program, for example import_400_launcher_save")->required();
  run_command->add_option("ARG", argument, "the program's one argument");
  std::string fleet_services;
  run_command->add_option("--fleet-services", fleet_services,
                          "scheme and host of the first distributor's fleet services, for batch_fleet_automat");
  std::string close_dir;
  std::vector<std::string> close_orders;
  CLI::App* close_command =
      app.add_subcommand("close", "Close job orders of the installation DIR: bill each and write its document.");
  close_command->add_option("DIR", close_dir, "folder of the installation")->required()->check(folder_given);
  bool close_all = false;
  CLI::Option* close_order_option =
      close_command->add_option("ORDER", close_orders, "order numbers, for example Z000123");
  close_command->add_flag("--all", close_all, "close every open order, showing the progress on a terminal")
      ->excludes(close_order_option);
  int service_port = 0, service_seconds = 300;
  CLI::App* service_command = app.add_subcommand(
      "fleet-service", "Serve a stand-in of the distributor's billing-state service on a loopback port.");
  service_command->add_option("--port", service_port, "port on 127.0.0.1; 0 takes a free one")
      ->check(CLI::Range(0, 65535));
  service_command->add_option("--seconds", service_seconds, "how long it serves before it stops")
      ->check(CLI::Range(1, 3600));
  std::string bill_dir, bill_order;
  CLI::App* bill_command = app.add_subcommand("bill", "Print the final bill of the job order ORDER in DIR.");
  bill_command->add_option("DIR", bill_dir, "folder of the installation")->required()->check(folder_given);
  bill_command->add_option("ORDER", bill_order, "number of the job order, for example Z1000001")->required();
  try {
    // CallForHelp is itself a ParseError, so its handler has to stand first; otherwise asking for
    // help would be reported as a mistake with exit code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "dilna-host: " << error.what() << " (dilna-host --help)\n";
    return 2;
  }
  // True when both sides agree. Neither orders nor --all gives false == false and is refused here;
  // --all alone gives true == false and orders alone false == true, which go on. Both together
  // were already refused by excludes while parsing.
  if (*close_command && close_all == !close_orders.empty()) {
    std::cerr << "dilna-host: close: give the order numbers or --all (dilna-host --help)\n";
    return 2;
  }
  // Each order's line is out as soon as it is closed, also into a file, and a file size limit
  // fails the write that passes it instead of killing the run in the middle.
  std::cout.setf(std::ios::unitbuf);
  std::signal(SIGXFSZ, SIG_IGN);
  // Served before a folder is chosen, because this command works without an installation.
  if (*service_command) return devhost::serve_billing_state(service_port, service_seconds, std::cout);
  // Kept outside the try block because the handler for Error needs it to find the installation's
  // log.
  const std::string dir = *init_command ? init_dir : *close_command ? close_dir : *bill_command ? bill_dir : run_dir;
  try {
    if (*init_command) {
      init(init_dir, busy_orders);
      std::cout << "Instalace založena: " << init_dir << "\n";
      return 0;
    }
    if (*close_command) return close(close_dir, close_orders, close_all);
    if (*bill_command) return bill(bill_dir, bill_order);
    return run(run_dir, program, argument, fleet_services);
  } catch (const Refusal& refusal) {
    // A refusal is for the user to put right, so it is shown but not written to the error log.
    std::cerr << "dilna-host: " << refusal.message << "\n";
  } catch (const devhost::HostRefusal& refusal) {
    std::cerr << "dilna-host: " << refusal.message << "\n";
  } catch (const Error& error) {
    // An installation that init did not make has no log, and its folder is to stay empty.
    const fs::path log = devhost::InstallationLayout{fs::absolute(dir)}.error_log();
    if (!*init_command) devhost::log_error(log, "dilna-host", error);
    std::cerr << "dilna-host: " << devhost::store_message(error, log) << "\n";
  } catch (const fs::filesystem_error& error) {
    // Has to stand before the handler for std::exception, its base class, which would otherwise
    // take it and lose the message about the folder.
    std::cerr << "dilna-host: " << devhost::folder_message(error) << "\n";
  } catch (const std::exception& error) {
    std::cerr << "dilna-host: " << error.what() << "\n";
  }
  // Reached only through a handler, as every path through the try block returns.
  return 1;
}
