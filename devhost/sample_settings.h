#pragma once
// The sample company's settings tables below its data root, and the brands it serves.
#include "devhost/layout.h"
#include "host/technical_context.h"

namespace dilna {
class DataSession;
}

namespace dilna::devhost {

// Creates and fills the settings tables; their aliases stay open for the caller to commit.
void build_sample_settings(DataSession& session, const InstallationLayout& layout);
// Served brands ŠKODA (16) and the first parts distributor (400), and the company's card.
void fill_sample_brands(TechnicalContext& tc);

}  // namespace dilna::devhost
