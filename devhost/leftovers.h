#pragma once
// What a killed run leaves behind, removed by the next run: the staging folder of an `init`
// and the temporary files of the e-invoices being written.
#include <filesystem>

#include "tables/locks.h"

namespace dilna::devhost {

// The staging folder that an `init` of `target` builds in before it moves it into place.
std::filesystem::path staging_folder(const std::filesystem::path& target);

// Removes the staging folders of earlier `init`s of `target` whose process has ended.
void remove_abandoned_staging(const std::filesystem::path& target);

// Held by a run that writes e-invoices into `folder` of the installation whose lock file is
// `lock_file`, for as long as it writes. A run that holds it alone removes the temporary files
// that runs before it left in the folder; a run beside another leaves them, as they may be the
// other's files in the making.
class EInvoiceWriting {
 public:
  EInvoiceWriting(const std::filesystem::path& lock_file, const std::filesystem::path& folder);

 private:
  LockFile lock_;
};

}  // namespace dilna::devhost
