#pragma once
// Pairing symbols of document rows (_doplnit_parov_sym): an empty symbol of a row on an
// open-item account, of a material row, or of a row whose counter account is an open item,
// is filled so that its lines can be paired with payments, deposits and supplier invoices.
#include <string>

#include "accounting/posting/posted_document.h"
#include "accounting/posting/posting_books.h"

namespace dilna {

// The invoice's own sources of a symbol: the supplier invoice and the caller's symbol.
struct InvoicePairing {
  std::string dod_faktura;
  std::string parov_sym;  // _parov_sym
  Int id_aplikace = 0;
};

void fill_invoice_pairing(const PostingBooks& books, PostedDocument& doc, const InvoicePairing& sources);
void fill_cash_pairing(const PostingBooks& books, PostedDocument& doc);
void fill_internal_pairing(const PostingBooks& books, PostedDocument& doc);

}  // namespace dilna
