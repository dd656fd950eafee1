#pragma once
// Summary rows of the summarised invoice and internal-document postings: like rows merged into
// one, with the texts of their groups replaced by the name of their item kind.
#include <vector>

#include "accounting/posting/posted_document.h"
#include "accounting/posting/posting_books.h"

namespace dilna {

// Invoice: a row joins a summary row of the same key; rows on accounts beginning with 31 or
// 32 never merge; rows whose keys are made of different fields never merge. Deposit rows
// follow, one each. Summed: base, VAT and currency amount; the rest is the first row's.
std::vector<DocumentRow> invoice_summary_rows(const PostingSettings& settings, const std::vector<DocumentRow>& rows);

// Internal document: a row joins the first summary row that matches it on the fields of the
// incoming row's own key. Summed: base and VAT; a merged row has no id, number or gross.
std::vector<DocumentRow> internal_summary_rows(const PostingSettings& settings, const std::vector<DocumentRow>& rows);

enum class SummaryTexts { invoice, internal };
void name_summary_rows(std::vector<DocumentRow>& summary, Int application, const DocumentHeader& h, SummaryTexts names);

}  // namespace dilna
