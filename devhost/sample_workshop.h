#pragma once
// The workshop side of the sample company: vehicles, warehouses and stock suppliers, order
// variants, the record-id counter and one open job order with its texts, labour and parts.
#include "host/technical_context.h"

namespace dilna {
class DataSession;
}

namespace dilna::devhost {

// Vehicle ids of the sample company's customers.
namespace sample_vehicle {
inline constexpr Int octavia = 2001;      // Škoda Octavia Combi of Stavby Polák a syn, 2S1 4578
inline constexpr Int transporter = 2002;  // Volkswagen Transporter of Stavby Polák a syn
inline constexpr Int i30 = 2003;          // Hyundai i30 of Ing. Jana Dvořáková
inline constexpr Int superb = 2004;       // Škoda Superb of Moravia Leasing, driven by Stavby Polák a syn
}  // namespace sample_vehicle

// Warehouse numbers.
namespace sample_warehouse {
inline constexpr Int parts = 1;              // Sklad náhradních dílů
inline constexpr Int oils = 2;               // Sklad olejů a maziv
inline constexpr Int distributor_parts = 3;  // Sklad dílů distributora
inline constexpr Int free_issue = 997;       // Volný výdej
}  // namespace sample_warehouse

// The open job order of the sample company: an oil service of the Octavia.
inline constexpr const char* sample_order = "Z1000001";
// Further open orders that bill differently.
namespace sample_orders {
inline constexpr const char* with_deposit = "Z1000002";    // brakes, with a tax deposit of 1,210 Kč
inline constexpr const char* paid_in_cash = "Z1000003";    // a service paid in cash, rounded to crowns
inline constexpr const char* in_euros = "Z1000004";        // tyres billed in euros
inline constexpr const char* with_discounts = "Z1000005";  // a package price and discounts
inline constexpr const char* contract_price = "Z1000006";  // a brake repair at an agreed price of 4,500 Kč
}  // namespace sample_orders
// The day the further orders came in; their deposit was paid on it.
inline const Date sample_orders_received = Date::ymd(2024, 3, 18);
// The last id that the record-id counter has handed out.
inline constexpr Int sample_last_record_id = 100;

// Creates and fills the workshop tables at their homes for `tc`, in `session`. The tables
// stay open under aliases beginning "i_" until the caller commits and closes them.
void build_sample_workshop(DataSession& session, const TechnicalContext& tc);

}  // namespace dilna::devhost
