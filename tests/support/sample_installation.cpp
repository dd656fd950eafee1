/*
 * Fills a temporary folder with the sample company's data and documents, then points the test
 * host's context, clock and session at that installation.
 */
#include "support/sample_installation.h"

#include "devhost/sample_company.h"
#include "devhost/sample_documents.h"

namespace dilna::testing {

namespace {

std::shared_ptr<Installation> built(const devhost::InstallationLayout& layout) {
  std::filesystem::create_directories(layout.program_folder());
  auto installation = Installation::create(layout.root);
  Connections connections;
  // This session ends with the function; the fixture's own session is opened separately
  // afterwards.
  DataSession session(connections);
  devhost::build_sample_installation(session, layout);
  devhost::store_sample_documents(layout);
  return installation;
}

}  // namespace

SampleInstallation::SampleInstallation() : installation(built(layout)) {
  devhost::fill_sample_context(host.tc, layout);
  host.tc.server_clock = &host.clock;
  host.context.data = &session;
}

}  // namespace dilna::testing
