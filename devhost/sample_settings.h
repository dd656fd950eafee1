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
// The stand-in's brand test: with mode 0, 1 when one of the asked brands is among the served
// ones (the installation's brand licences are its served brands), else 0.
std::function<int(int, const std::vector<int>&)> sample_brand_test(std::vector<std::string> served);
// Served brands ŠKODA (16) and the first parts distributor (400), the brand test over them,
// and the company's card.
void fill_sample_brands(TechnicalContext& tc);

}  // namespace dilna::devhost
