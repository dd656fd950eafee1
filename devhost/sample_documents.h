#pragma once
// The documents that the sample company has written before the installation is handed over:
// the paid deposit of the order with a deposit. They are written through the module's own
// writers, on a clock set to the day the sample's orders came in, so every installation holds
// the same documents under the same numbers.
#include "devhost/layout.h"

namespace dilna::devhost {

// Writes the sample's documents into the new installation at `layout.root`, whose tables
// `build_sample_installation` has made.
void store_sample_documents(const InstallationLayout& layout);

}  // namespace dilna::devhost
