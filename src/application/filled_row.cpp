#include "application/filled_row.h"

#include "base/error.h"
#include "tables/table.h"

namespace dilna {
namespace {

// Row buffering for the scope, on an unbuffered table; the table's changes that no commit
// stored are dropped, as an unbuffered write that fails drops them.
class RowBuffered {
 public:
  explicit RowBuffered(Table& table) : table_(table) { table_.set_buffering(Buffering::row_optimistic); }
  ~RowBuffered() {
    table_.revert();
    table_.set_buffering(Buffering::none);
  }
  RowBuffered(const RowBuffered&) = delete;
  RowBuffered& operator=(const RowBuffered&) = delete;

 private:
  Table& table_;
};

}  // namespace

Row append_filled(Table& table, const std::function<void(Row&)>& fill) {
  if (table.buffering() != Buffering::none) {
    Row row = table.append();
    fill(row);
    return row;
  }
  RowBuffered buffered(table);
  Row row = table.append();
  fill(row);
  if (!table.commit()) fail(table.refusal(), "the new row of " + table.alias() + " could not be stored");
  return row;
}

}  // namespace dilna
