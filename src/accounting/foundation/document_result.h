#pragma once
// The result properties that every document object and accounting query leaves for the host.
#include <string>
#include <string_view>
#include <variant>

#include "accounting/foundation/result_codes.h"
#include "base/value.h"

namespace dilna {

// `noveCislo`: the final number of the written document as text, or the number -1 after a
// failure. A caller tests which it holds.
using DocumentNumber = std::variant<Int, Text>;

struct DocumentResult {
  Int kodchyby = result_code::ok;  // result_code
  Text popischyby;                 // the refusal's text
  Int radekchyby = 0;              // item line of the refusal, -1 for the document, 0 after success
  Int noveID = 0;                  // id of the written document, -1 after a failure
  DocumentNumber noveCislo = Int{0};

  // A refusal of the document as a whole: no id and no number.
  void refuse(Int code, std::string_view text, Int row = -1) {
    kodchyby = code;
    popischyby = std::string(text);
    radekchyby = row;
    noveID = -1;
    noveCislo = Int{-1};
  }
  // A refusal that names only the row, as the queries report wrong arguments.
  void refuse_row_only(Int code, std::string_view text) {
    kodchyby = code;
    popischyby = std::string(text);
    radekchyby = -1;
  }
  bool refused() const { return kodchyby != result_code::ok; }
  // The number as text, or nothing when it holds the failure number.
  const Text* number_text() const { return std::get_if<Text>(&noveCislo); }
};

}  // namespace dilna
