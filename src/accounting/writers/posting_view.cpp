#include "accounting/writers/posting_view.h"

#include "accounting/foundation/settings_defaults.h"
#include "schema/invoices.h"
#include "tables/data_session.h"

namespace dilna {

PostingView::PostingView(InvoiceWrite& write) : write_(write), header_(write.header()) {
  books_.emplace(PostingBooks{.settings = PostingSettings::from(settings_row(write.table("uc_nast"))),
                              .chart = Chart(write.table("uc_osno")),
                              .stav_sys = write.table("stav_sys"),
                              .ci_polo = write.table("ci_polo")});
  Table& rows = write.table("fi_radky");
  document_.emplace(PostedDocument{write.table("fi_hlav"), header_, rows, read_invoice_header(header_),
                                   read_rows(rows.find(fi_radky::ID_FAK, write.header_id).all())});
}

}  // namespace dilna
