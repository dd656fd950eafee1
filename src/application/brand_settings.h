#pragma once
// The brand settings records: the current company's row (or the user's) of each served
// brand's settings table, read by name (goSet016, goSet400, EWANET ...), and the identity
// record _system of the installation.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "application/record.h"

namespace dilna {

struct Context;
class ProgressWindow;
class app_serw;

struct BrandRecords {
  // The served brands, each as three digits and a comma: "016,400,".
  std::string _znacpodpory;
  // By record name. A name that is absent is undefined; one that holds no record was declared
  // and holds false (a brand table without a row of the company).
  std::map<std::string, std::optional<Record>, std::less<>> records;
  // The installation's identity row, or the default identity; none before the first load.
  std::optional<Record> _system;

  bool defined(std::string_view name) const { return records.contains(name); }
  // The record of that name; null when it is undefined or false.
  const Record* find(std::string_view name) const;
};

// Builds _znacpodpory, the brand records and _system. The caller's progress window, when it
// holds one, is hidden before each message box and shown again after it.
void _naplnobjektyznacek(app_serw& app, Context& context, ProgressWindow* loMesaage = nullptr);

}  // namespace dilna
