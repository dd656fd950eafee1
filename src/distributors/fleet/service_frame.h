#pragma once
// The frame that the first distributor's fleet classes share: initialisation, the result
// convention, the chain of steps, how a step fails and how failures are worded, message
// boxes, table opening, the distributor credentials and company code, and one call of the
// distributor's communication form.
//
//   bool good = lInitialized;
//   good = good && open_data({fleet_table, supplier_table});
//   good = good && step([&] { ... fail(fleet_result::invalid, text("ELI4")); ... });
//   return finish(good);
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "application/table_set.h"
#include "host/class_registry.h"
#include "host/context.h"
#include "host/distributor_module.h"
#include "tables/row.h"
#include "tables/row_range.h"

namespace dilna {

class Table;

// iResult of the fleet classes.
namespace fleet_result {
inline constexpr int not_run = 0;
inline constexpr int success = 1;
inline constexpr int refused = 2;   // the partner refused, or a check found shortcomings
inline constexpr int failure = -1;  // a step failed without a code of its own
inline constexpr int invalid = -2;  // a missing host object, argument, file, row or setting
}  // namespace fleet_result

// Suite paths of the tables the fleet classes declare, below the company data root.
inline constexpr std::string_view fleet_table = "400\\free\\fleet.dbf";
inline constexpr std::string_view supplier_table = "Sklady\\Skdoda.dbf";

// A time as archive names carry it: YYYYMMDDhhmmss.
std::string archive_stamp(const DateTime& time);

// Whether `needle` occurs in `haystack`, letter case aside.
bool contains_ignoring_case(std::string_view haystack, std::string_view needle);

// The rows of the stock suppliers' table in its present order: the host may have it open by
// a tag.
RowRange suppliers_in_table_order(const Table& suppliers);

// The first distributor's credentials of the installation, trimmed; empty when no supplier
// row of brand 400 has all three.
struct DistributorCredentials {
  std::string dealer;
  std::string login;
  std::string password;
  Int supplier_id = 0;
};

class FleetService : public HostObject {
 public:
  int iResult = fleet_result::not_run;
  std::string cErrorMessage;
  bool lInitialized = false;
  std::unique_ptr<data__400> oData;
  std::string cHlaseni;  // findings of the pre-invoice check

 protected:
  FleetService(Context& context, std::string class_name);

  // Runs one step: true unless it failed. An expected failure (fail) keeps its message; any
  // other error is recorded and described in cErrorMessage when that is still empty.
  bool step(const std::function<void()>& body);
  // Ends the running step as an expected failure with its code and message.
  [[noreturn]] void fail(int code, std::string message);
  // Records an unexpected error and describes it, when no message is set yet.
  void unexpected(const Error& error);
  // The entry method's result: the table set released, iResult set by the outcome.
  int finish(bool good);

  // Opens the class's tables in the caller's data session through a new table set.
  bool open_data(std::span<const std::string_view> tables);
  bool open_data(std::initializer_list<std::string_view> tables) {
    return open_data(std::span<const std::string_view>(tables.begin(), tables.size()));
  }
  Table& table(std::string_view alias) const;
  Row current_order() const;  // the caller's current aozak row

  // The first brand-400 supplier row, in the table's order, with all three values.
  DistributorCredentials credentials() const;
  std::string get_statkod() const;
  // Runs one service through a new communication form; the form is returned for reading.
  // Raises an Error when the distributor module or the form is missing.
  std::unique_ptr<frmKomunik400> call_service(std::string_view service, const DistributorCredentials& who,
                                              const ServiceParameters& parameters) const;

  std::string text(std::string_view key) const { return context.goLn.PS(key); }
  // A message box of the frame's layout: the key's text, three blanks, and the message on the
  // next line when one is given.
  void error_box(std::string_view key, std::string_view title, std::string_view message) const;
  void information_box(std::string_view key, std::string_view title) const;

  Context& context;
  std::string class_name_;
};

// Thrown by FleetService::fail: the user error by which a step leaves.
struct ExpectedFailure {
  static constexpr int number = 2071;
};

}  // namespace dilna
