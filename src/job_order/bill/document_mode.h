#pragma once
// The closing bill's document mode. When the host gives the three documents, the run fills their
// item arrays as it goes: the rows of each labour position and stock movement (or, when the
// settings ask for it, the rows of the finished bill's lines), the deposits, the surcharge, the
// taxed rounding, the exchange difference and the contract price, all at one common row index.
#include <optional>

#include "job_order/bill/labour.h"
#include "job_order/bill/material.h"
#include "job_order/bill/rekapitu.h"
#include "job_order/lines/row_triple.h"

namespace dilna {

// The documents of a run: all three, or none when any is missing, and then the run writes no
// document rows at all.
std::optional<RunDocuments> documents_of(const BillArguments& arguments);

// Puts the run into document mode: the invoice says whether labour is broken down by mechanic.
void enter_document_mode(BillRun& run, RunDocuments& documents, const BillArguments& arguments);

// Raises an error to the host when the documents could not be filled completely and truly: the
// preload of the order's rows from the SQL server failed, the run's position or movement table
// is not open, or a foreign-currency order has no exchange rate. Called before the first row.
void check_document_sources(const JobOrder& order, const BillRun& run, bool preloaded);

// True when the sections write their own rows: document mode without posting from the bill.
bool rows_from_sections(const BillRun& run);

// The rows of one labour position of c_aopozice, as the labour section priced it.
void position_document_rows(JobOrder& order, BillRun& run, const Row& position, const PositionValues& v);
// The stored rows a movement's document rows take their account and centre from, as the
// section holds them.
struct MovementSources {
  const std::optional<Row>& card;       // the movement's stock card in sklad, when found
  const std::optional<Row>& warehouse;  // its warehouse in sklady, when found
};

// The rows of one stock movement of c_skarty, as the material section priced it, with the
// card and warehouse that the section read for it.
void movement_document_rows(JobOrder& order, BillRun& run, const Row& movement, const MovementValues& v,
                            const MovementSources& sources);

// The rows of the finished bill's labour and material lines (ucto_podle_rekapitu).
void ucto_podle_rekapitu(JobOrder& order, BillRun& run);

// The row of one financial item of the order, with its code-list row.
void financial_item_document_row(JobOrder& order, BillRun& run, const Row& item, const Row& kind);

// The closing rows, each in its turn: the deposits; the surcharge, the taxed rounding and the
// exchange difference; the contract price; and the text row of a run that wrote no row.
void deposit_document_rows(JobOrder& order, BillRun& run);
void closing_document_rows(JobOrder& order, BillRun& run);
void contract_price_document_rows(JobOrder& order, BillRun& run);
void no_item_document_row(JobOrder& order, BillRun& run);

// The item kind of a labour position's rows and of a material line's rows: subcontracting, the
// operation group's code in the classifier, or the plain kind.
Int labour_item_kind(const Context& context, const BillSettings& settings, Int work_kind, Int group);
Int material_item_kind(const Context& context, Int warehouse, Int group);

}  // namespace dilna
