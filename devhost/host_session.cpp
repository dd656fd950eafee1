/*
 * Prepares what the module needs to run on one installation folder and hands it over in a Context.
 * The constructor checks the folder, loads the texts, fills the technical context and then points
 * the Context at members of the session. Those are shared by address, so the HostSession must
 * outlive the use of its context.
 */
#include "devhost/host_session.h"

#include <algorithm>

#include "base/error.h"
#include "devhost/host_tables.h"
#include "devhost/sample_company.h"
#include "devhost/store_messages.h"
#include "programs/entry_programs.h"
#include "tables/table.h"

namespace dilna::devhost {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> stored_texts(DataSession& session, const InstallationLayout& layout) {
  std::map<std::string, std::string> texts;
  Table& table = session.open(layout.host_table(texty::table), {.alias = "dh_texty"});
  const bool keeps_blanks = table.has(texty::mezery);
  for (const Row& row : table.all(texty::KLIC)) {
    const Int blanks = keeps_blanks ? row[texty::mezery] : 0;
    // A stored "Celkem" with mezery 1 becomes "Celkem" and one blank; a negative count is raised
    // to 0, as size_t would turn it into a huge length.
    texts[row[texty::klic]] = Text(row[texty::text]) + std::string(static_cast<size_t>(std::max<Int>(blanks, 0)), ' ');
  }
  session.close("dh_texty");
  return texts;
}

}  // namespace

std::ostream& discarded_output() {
  // Without a buffer the stream is in a failed state, so output to it is dropped.
  static std::ostream nowhere(nullptr);
  return nowhere;
}

// Members are initialised in the order of their declaration; errors_ uses layout_ and clock_, so
// both must stay declared above it.
HostSession::HostSession(const fs::path& root, std::unique_ptr<Clock> clock, std::ostream& ui_out)
    : layout_{fs::absolute(root).lexically_normal()},
      clock_(std::move(clock)),
      ui_(ui_out),
      errors_(layout_.error_log(), *clock_) {
  // Thrown outside the try, so a missing installation makes no log entry.
  if (!fs::exists(root / "dilna.sqlite")) throw HostRefusal{"Instalace nenalezena: " + root.string()};
  try {
    installation_ = Installation::at(layout_.root);
    texts_of_table_ = stored_texts(session_, layout_);
  } catch (const Error& error) {
    // The user is told what to do; what the store said is the log's.
    log_error(layout_.error_log(), "dilna-host", error);
    throw HostRefusal{store_message(error, layout_.error_log())};
  }
  register_module(registry_);
  numbering_.emplace(installation_, layout_, *clock_);
  texts_.emplace(texts_of_table_);
  fill_sample_context(tc_, layout_);
  tc_.server_clock = clock_.get();
  tc_.dwkdate = clock_->local_now().date();
  tc_.numbering = &*numbering_;
  tc_.customers = &cards_;
  tc_.companies = &cards_;
  if (auto company = cards_.Firma_Karta(2)) tc_.oFirma = *company;
  context_.emplace(tc_, *texts_, errors_, ui_, *clock_);
  context_->data = &session_;
  context_->classes = &registry_;
  context_->modules.common = &common_;
  context_->modules.fiscal_devices = &fiscal_devices_;
}

void HostSession::install_support_module(const std::string& fleet_services) {
  distributors_.fleet_services = fleet_services;
  context_->distributors = &distributors_;
  context_->modules.support = &support_;
}

}  // namespace dilna::devhost
