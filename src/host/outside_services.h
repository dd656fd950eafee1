#pragma once
// Smaller outside components the job order calls: the host's SQL support, the EET components
// and the customer register service. Each is null in the context when it is not there.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace dilna {

class DataSession;

// The host's SQL support: a request is a table, a key or a row condition with bound values,
// and the indexes to build.
struct SqlRequest {
  Text cTable, cKey, cValue, cWhere, cIndexy;
  std::vector<Value> bound;  // values of the condition's placeholders, in order
};

class SqlSupport {
 public:
  virtual ~SqlSupport() = default;
  static constexpr int failed = -99;
  // 1 when the local table lies on the SQL server, -99 on an error; `request` is "1,<table>".
  virtual int _is_sql(std::string_view request, DataSession& session) = 0;
  // Selects the rows into the local table of the same name; -99 on an error.
  virtual int _select(const SqlRequest& request, DataSession& session) = 0;
  virtual std::string cErrorMessage() const = 0;
};

// Printable EET codes of a stored document.
struct EetPrintCodes {
  Text _tisk_eet_bkp, _tisk_eet_kod, _tisk_eet_rezim, _tisk_eet_provoz, _tisk_eet_pokladna;
};

class EetComponents {
 public:
  virtual ~EetComponents() = default;
  // True on success with the codes filled; false with a warning text when it has one.
  virtual bool get_EET(std::string_view document_number, std::string_view subsystem, EetPrintCodes& codes,
                       std::string& warning) = 0;
};

// One row of the customer register (the layout of zakaz_ev that the module reads).
struct RegisterRow {
  Int z_id = 0;
  Text z_ico, z_hledat;
};

class CustomerRegister {
 public:
  virtual ~CustomerRegister() = default;
  // goJP.zakaznik_get with key "z_id" or "z_ico": 1 with the rows, else the error text.
  virtual int zakaznik_get(std::string_view key, const Value& value, std::vector<RegisterRow>& rows,
                           std::string& error) = 0;
};

}  // namespace dilna
