#pragma once
// A believable invented Czech workshop: Autoservis Horák s.r.o. in Kolín. `dilna-host init`
// and the test fixture build the same installation.
#include <filesystem>

#include "devhost/layout.h"
#include "host/technical_context.h"

namespace dilna {
class DataSession;
}

namespace dilna::devhost {

// Customer ids of the sample company's customers.
namespace sample_customer {
inline constexpr Int company = 1001;         // Stavby Polák a syn s.r.o.
inline constexpr Int natural_person = 1002;  // Ing. Jana Dvořáková
inline constexpr Int leasing = 1003;         // Moravia Leasing a.s.
}  // namespace sample_customer

// Series ids of the sample company.
namespace sample_series {
inline constexpr Int invoices = 1;     // FV24nnnnn, yearly
inline constexpr Int cash = 2;         // PP24nnnnn, yearly
inline constexpr Int internal = 3;     // ID24nnnnn, yearly
inline constexpr Int job_orders = 10;  // Z000001, running on
}  // namespace sample_series

// The sample's crown cash desk, at Kolín.
inline constexpr const char* sample_desk = "211000";

// Creates every table of an installation at `layout.root` in `session` and fills it with the
// sample company. The folder must hold no installation yet.
void build_sample_installation(DataSession& session, const InstallationLayout& layout);

// The technical context of the sample company at an installation.
void fill_sample_context(TechnicalContext& tc, const InstallationLayout& layout);

}  // namespace dilna::devhost
