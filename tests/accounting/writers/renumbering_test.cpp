// What the three writers replace when a document gets its final number, and how: one routine,
// each writer's differences a row here.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/writers/renumbering.h"
#include "schema/cash.h"
#include "schema/invoices.h"
#include "schema/ledger.h"
#include "schema/open_items.h"

namespace dilna::testing {
namespace {

const Text temporary = "New00000042";
const Text final_number = "FV2400017";

struct Writer {
  const char* name;
  const RenumberingRules& rules;
};
const Writer writers[] = {{"invoice", invoice_renumbering},
                          {"cancellation and credit note", reversal_renumbering},
                          {"cash document", cash_renumbering}};

// A pairing symbol and a journal text as the writers' rules leave them.
TEST(Renumbering, EachWriterReplacesPairingSymbolsAndJournalTextsByItsRules) {
  struct Case {
    const char* value;
    const char* invoice;
    const char* reversal;
    const char* cash;
  };
  // Pairing symbols: the invoice replaces one that begins with "New" whole; the others one that
  // holds the temporary number anywhere, whole too.
  const Case symbols[] = {
      {"New00000042", "FV2400017", "FV2400017", "FV2400017"},
      {"x/New00000042", "x/New00000042", "FV2400017", "FV2400017"},
      {"New00000042/2", "FV2400017", "FV2400017", "FV2400017"},
      {"Newton", "FV2400017", "Newton", "Newton"},  // a supplier's symbol that begins like one
      {"ZF2400003", "ZF2400003", "ZF2400003", "ZF2400003"},
  };
  // Journal texts: the invoice cuts at the first "new" in any letter case, the others before the
  // temporary number; the final number is appended in both.
  const Case texts[] = {
      {"VYFA č.: New00000042", "VYFA č.: FV2400017", "VYFA č.: FV2400017", "VYFA č.: FV2400017"},
      {"pokladní dok.: New00000042 Novák", "pokladní dok.: FV2400017", "pokladní dok.: FV2400017",
       "pokladní dok.: FV2400017"},
      {"renewal New00000042", "reFV2400017", "renewal FV2400017", "renewal FV2400017"},
      {"Newman", "FV2400017", "Newman", "Newman"},
      {"Oprava služebního vozu", "Oprava služebního vozu", "Oprava služebního vozu", "Oprava služebního vozu"},
  };
  for (const Case& c : symbols) {
    SCOPED_TRACE(c.value);
    const char* expected[] = {c.invoice, c.reversal, c.cash};
    for (std::size_t w = 0; w < std::size(writers); ++w)
      EXPECT_EQ(renumbered_pairing_symbol(writers[w].rules.pairing_symbol, c.value, temporary, final_number),
                expected[w])
          << writers[w].name;
  }
  for (const Case& c : texts) {
    SCOPED_TRACE(c.value);
    const char* expected[] = {c.invoice, c.reversal, c.cash};
    for (std::size_t w = 0; w < std::size(writers); ++w)
      EXPECT_EQ(renumbered_journal_text(writers[w].rules.journal_text, c.value, temporary, final_number), expected[w])
          << writers[w].name;
  }
}

// The fields each writer changes besides the number, and the records it must find: a row per
// table and field, a column per writer.
TEST(Renumbering, EachWriterChangesItsOwnFields) {
  auto change = [](const RenumberingRules& rules, std::string_view table,
                   const Field<Text>& field) -> std::optional<Renumber> {
    for (const RenumberStep& step : rules.steps)
      if (step.table == table) {
        if (step.number == &field) return Renumber::final_number;
        for (const FieldChange& c : step.changes)
          if (c.field == &field) return c.how;
      }
    return std::nullopt;
  };
  using R = std::optional<Renumber>;
  struct Case {
    std::string_view table;
    const Field<Text>& field;
    R invoice, reversal, cash;
  };
  const R none;
  const Case cases[] = {
      {"fi_hlav", fi_hlav::cis_fak, Renumber::final_number, Renumber::final_number, none},
      {"fi_hlav", fi_hlav::varib_sym, Renumber::symbol, Renumber::final_number, none},
      {"fi_hlav", fi_hlav::evc_fak, Renumber::when_empty, Renumber::final_number, none},
      {"fi_radky", fi_radky::parov_sym, Renumber::pairing_symbol, none, none},
      {"fi_radky", fi_radky::pol_text, Renumber::issue_slip, none, none},
      {"fi_parov", fi_parov::varib_sym, Renumber::symbol, Renumber::final_number, none},
      {"fi_parov", fi_parov::doklad_2, none, none, Renumber::final_number},
      {"fi_zaloh", fi_zaloh::varib_zal, Renumber::final_number, Renumber::final_number, Renumber::final_number},
      {"fi_zaloh", fi_zaloh::varib_fak, Renumber::final_number, none, Renumber::when_temporary},
      {"fi_karty", fi_karty::doklad, Renumber::final_number, Renumber::final_number, none},
      {"fi_plat", fi_plat::evc_dok, none, none, Renumber::when_empty},
      {"fi_polo", fi_polo::parov_sym, none, none, Renumber::pairing_symbol},
      {"fi_fina", fi_fina::cis_doklad, none, none, Renumber::final_number},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + std::string(c.field.name));
    EXPECT_EQ(change(invoice_renumbering, c.table, c.field), c.invoice);
    EXPECT_EQ(change(reversal_renumbering, c.table, c.field), c.reversal);
    EXPECT_EQ(change(cash_renumbering, c.table, c.field), c.cash);
  }
  // Whether a failed step skips the ones after it, and the journal, the same for all three.
  EXPECT_TRUE(invoice_renumbering.stops_at_failure);
  EXPECT_TRUE(reversal_renumbering.stops_at_failure);
  EXPECT_FALSE(cash_renumbering.stops_at_failure);
  for (const Writer& w : writers) {
    ASSERT_EQ(w.rules.journal_steps.size(), 2u);
    EXPECT_EQ(w.rules.journal_steps[0].table, "uc_hlav");
    EXPECT_EQ(w.rules.journal_steps[1].table, "uc_radky");
  }
}

}  // namespace
}  // namespace dilna::testing
