#pragma once
// Where the suite keeps its stored tables: one home per family of tables, a root folder of the
// context and the suite folder below it.
#include "tables/field.h"

namespace dilna::home {

// The accounting tables of the company.
inline constexpr TableHome accounting{TableRoot::accounting};
// The company's free tables, such as the currency list.
inline constexpr TableHome company_free{TableRoot::company_data, "free\\"};
// Open job orders with their positions, texts and extra values.
inline constexpr TableHome job_orders{TableRoot::data_root, "servis\\zakazky\\"};
// Archived job orders and their positions and texts.
inline constexpr TableHome job_order_archive{TableRoot::data_root, "servis\\zakazk_a\\"};
// The workshop's code lists: order variants, the id counter.
inline constexpr TableHome workshop_code_lists{TableRoot::data_root, "servis\\ciselnik\\"};
// The workshop's settings tables.
inline constexpr TableHome workshop_settings{TableRoot::data_root, "servis\\free\\"};
// Warehouses, stock suppliers and stock movements.
inline constexpr TableHome stock{TableRoot::data_root, "sklady\\"};
// Archived stock movements.
inline constexpr TableHome stock_archive{TableRoot::data_root, "sklad_a\\"};
// Vehicle cards and their service records.
inline constexpr TableHome vehicles{TableRoot::data_root, "vozidla\\"};
// The first parts distributor's free tables.
inline constexpr TableHome distributor_free{TableRoot::data_root, "400\\free\\"};
// The customer register of the suite.
inline constexpr TableHome customers{TableRoot::data_root, "zakaznik\\"};
// Free tables of the data root, such as the support log.
inline constexpr TableHome data_free{TableRoot::data_root, "free\\"};

}  // namespace dilna::home
