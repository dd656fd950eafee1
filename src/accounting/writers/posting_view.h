#pragma once
// The invoice being written as the posting sees it: the books it reads and the document read
// from the buffered header and rows. Made afresh where it is needed, since the rows change.
#include <optional>

#include "accounting/posting/posting.h"
#include "accounting/writers/invoice_write.h"
#include "schema/ledger.h"

namespace dilna {

class PostingView {
 public:
  explicit PostingView(InvoiceWrite& write);
  PostingBooks& books() { return *books_; }
  PostedDocument& document() { return *document_; }
  LedgerTables ledger() { return {write_.table(uc_hlav::table.name), write_.table(uc_radky::table.name)}; }

 private:
  InvoiceWrite& write_;
  Row header_;
  std::optional<PostingBooks> books_;
  std::optional<PostedDocument> document_;
};

}  // namespace dilna
