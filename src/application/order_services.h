#pragma once
// Services of goApp on the host's job orders: the other open orders of a customer and a
// vehicle, the partner XML exports of a created or closed order, and the rights upgrade.
#include <string>

#include "base/value.h"

namespace dilna {

struct Context;
class DataSession;
class JobOrderView;
class Table;
class app_serw;

// The 8-byte key of a customer and a vehicle: each id as four bytes of the host's index form
// (most significant byte first, sign bit inverted).
std::string customer_vehicle_key(Int customer_id, Int vehicle_id);

// The lists of the other open orders of the customer and of the vehicle in the key, as the
// user's settings choose them, or empty text. `orders` is the open orders table.
std::string KONTROLA_ZAKAZEK(Context& context, const Table& orders, const std::string& key, const Value& order_number);
// The host's variant: at most 15 numbers a list, the vehicle's free number left out, and the
// orders of the data session's open AOZAK.
std::string kontrola_zakazek(Context& context, const std::string& key, const Value& order_number,
                             DataSession* session = nullptr);

// When an order is created or closed.
namespace partner_action {
inline constexpr const char* order_created = "TVORBA_ZAK";
inline constexpr const char* order_closed = "UZAVRENI_ZAK";
}  // namespace partner_action

// Hands the order to the installation's partner export in the support module. Never raises.
void gen_xml(Context& context, const std::string& action, JobOrderView& order, DataSession* session = nullptr);

// Gives every workshop user who may create orders the right to create credit-note orders,
// once; the host's open table `skripty` then records "TVORBA_DBPS".
void skript_tvorba_dbps(Context& context);

}  // namespace dilna
