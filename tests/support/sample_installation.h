#pragma once
// The sample workshop, built by the same code as `dilna-host init`, in a temporary folder,
// with the host's context filled for it and one data session on it.
#include <filesystem>
#include <memory>

#include "devhost/layout.h"
#include "support/test_host.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna::testing {

struct SampleInstallation {
  SampleInstallation();

  TestHost host;
  devhost::InstallationLayout layout{host.folder.path() / "inst"};
  std::shared_ptr<Installation> installation;
  Connections connections;
  DataSession session{connections};
};

}  // namespace dilna::testing
