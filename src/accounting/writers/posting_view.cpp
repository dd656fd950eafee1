/*
 * Builds, once and in its constructor, the books and then the document that the posting works on,
 * from the tables and header of one invoice write.
 */
#include "accounting/writers/posting_view.h"

#include <utility>

#include "schema/code_lists.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "tables/data_session.h"

namespace dilna {

PostingView::PostingView(InvoiceWrite& write) : write_(write), header_(write.header()) {
  // The books keep a pointer to `write.reads` and the view a reference to `write`, so the write
  // must outlive the view.
  books_.emplace(PostingBooks{.settings = PostingSettings::from(write.settings()),
                              .chart = Chart(write.table(uc_osno::table.name), &write.reads),
                              .stav_sys = write.table(stav_sys::table.name),
                              .ci_polo = write.table(ci_polo::table.name),
                              .reads = &write.reads});
  Table& rows = write.rows();
  // The internal document's cursor holds its rows alone; it has no index to look them up by.
  std::vector<Row> own =
      write.differs.in_cursors ? rows.all().all() : rows.find(fi_radky::ID_FAK, write.header_id).all();
  document_.emplace(
      PostedDocument{write.headers(), header_, rows, read_invoice_header(header_), read_rows(std::move(own))});
}

}  // namespace dilna
