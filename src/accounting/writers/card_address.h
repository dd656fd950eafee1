#pragma once
// Addresses of an invoice header filled from the host's customer cards: the customer, the final
// recipient, and the registration and postal addresses of the card read last. The writer copies
// what the card shows; it tests neither whether the customer exists nor whether an address does.
#include "host/cards.h"

namespace dilna {

class DataSession;
class Table;
class Row;

// How a header turns a person's card into its name line. The internal document's rule needs no
// contact surname for a nameless card, chooses no contact person and keeps a leading blank.
enum class NameRule { invoice, internal_document };

// The customer's numbers, legal form and main address; `contact_id` above 0 chooses the
// contact person whose name stands for a natural person.
void write_customer(Table& headers, Row& header, CustomerCard& card, Int contact_id, NameRule rule = NameRule::invoice);
// The final recipient's numbers and main address.
void write_final_recipient(Table& headers, Row& header, CustomerCard& card, Int contact_id,
                           NameRule rule = NameRule::invoice);
// The registration (`r_`) and postal (`p_`) blocks.
void write_other_addresses(Table& headers, Row& header, CustomerCard& card);

// Every address block of a header from the host's cards: the customer's, the final
// recipient's when `recipient_id` is above 0, and the registration and postal blocks of the
// card read last. Without cards the header keeps its addresses.
void write_card_addresses(Table& headers, Row& header, CustomerCards* cards, DataSession* session, Int customer_id,
                          Int contact_id, Int recipient_id, Int recipient_contact_id,
                          NameRule rule = NameRule::invoice);

// The name of a natural person as an invoice prints it: titles, surname and first name, one
// blank between each, none in front. None when the card's legal form asks for none.
std::optional<std::string> person_name(CustomerCard& card, std::string_view company_line, Int contact_id,
                                       NameRule rule = NameRule::invoice);

}  // namespace dilna
