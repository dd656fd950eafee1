#pragma once
// The operations classifier: each row of the classifier table, by position and by operation
// number.
#include <map>
#include <vector>

#include "application/record.h"

namespace dilna {

struct Context;
class app_serw;

struct OperationsClassifier {
  std::vector<Record> aOperace;  // every row, in table order
  int iPocetOperaci = 0;
  std::map<Int, std::size_t> members;  // oOperace_<number>: the last row of that number
  // The operation of that number; null when there is none.
  const Record* oOperace(Int number) const;
};

// Replaces oTridnikOperaci; false when the classifier table cannot be opened.
bool napln_tr_oper(app_serw& app, Context& context);

}  // namespace dilna
