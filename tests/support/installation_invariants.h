#pragma once
// What must hold in an installation whatever happened to the processes that wrote it: killed
// mid-write, racing one another, refused by a full disk. Read through the table layer from a
// session of its own, after the writers have ended.
#include <filesystem>
#include <string>
#include <vector>

namespace dilna::testing {

// Each broken invariant of the installation at `root` as one line naming the row; empty when
// everything holds:
// - every job order is open and has no document, or is marked with exactly one document that
//   bills it;
// - the numbers of each series and year are unique and run from 1 to the last confirmed one;
// - no stored text carries a temporary number;
// - every document is posted once, and each journal's debit and credit sides are equal;
// - every open item runs from its document's total down through its payments, and its header
//   states what was paid;
// - every deposit runs from its full amount down through its applications, each applied by a
//   stored invoice;
// - each cash desk's lines follow one another: each opens with the previous line's closing
//   balance and closes with its opening plus receipts minus expenses, its document's total.
std::vector<std::string> broken_invariants(const std::filesystem::path& root);

// Each stored invoice of a closed order whose e-invoice the installation's folder "isdoc" lacks,
// as one line naming it; empty when each has its file. It holds after a close that exited 0
// with that folder writable, also when an earlier close was killed between an invoice's commit
// and its export.
std::vector<std::string> invoices_without_e_invoice(const std::filesystem::path& root);

// The numbers of the job orders not billed yet, in the order they are stored.
std::vector<std::string> open_orders(const std::filesystem::path& root);

// The same, as one text for a test's failure message; empty when everything holds.
std::string invariant_report(const std::filesystem::path& root);

}  // namespace dilna::testing
