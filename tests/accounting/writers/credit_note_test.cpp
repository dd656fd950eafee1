// A credit note written as a new invoice that names the invoice it credits: the credited invoice
// is marked fully credited only by a note of its whole total, and a cancelled one takes no note
// under strict checks.
#include <gtest/gtest.h>

#include "invoice_fixture.h"

namespace dilna::testing {
namespace {

class CreditNoteTest : public InvoiceTest {
 protected:
  // The plain labour invoice of 1210, stored; its id.
  Int store_credited() {
    pohledavka invoice(context);
    fill(invoice);
    invoice.state._polozky.front().costing_order = Text("K0042");
    EXPECT_TRUE(invoice.zapispohledavku()) << invoice.result().popischyby;
    credited_number = *invoice.result().number_text();
    return invoice.result().noveID;
  }

  // A note of `hours` hours of the credited labour, negated: 2 hours credit the whole 1210.
  void fill_note(pohledavka& note, Int credited, int hours) {
    fill(note);
    InvoiceInputs& in = note.state.in;
    in._id_old_fak = credited;
    note.state._polozky.front().quantity = Decimal(-hours);
    in._dph_zak_z = Decimal(-500 * hours);
    in._dph_zak_d = Decimal(-105 * hours);
    in._cast_cel = Decimal(-605 * hours);
  }

  Row stored_header(Int id) {
    for (const Row& h : stored("fi_hlav"))
      if (h[fi_hlav::id_fak] == id) return h;
    ADD_FAILURE() << "no header " << id;
    return stored("fi_hlav").front();
  }

  void set_credited_state(Int id, Int state) {
    Table& headers = open_as_host("fi_hlav", Buffering::none);
    Row h = *headers.first(fi_hlav::XID_FAK, id);
    headers.set(h, fi_hlav::storno_dr, state);
    session.close("fi_hlav");
  }

  Text credited_number;
};

TEST_F(CreditNoteTest, ANoteOfTheWholeTotalMarksTheInvoiceFullyCreditedAndNamesIt) {
  const Int credited = store_credited();
  pohledavka note(context);
  fill_note(note, credited, 2);
  note.writer._kalk_rus = true;
  note.state._polozky.front().costing_order = Text("Z000777");
  ASSERT_TRUE(note.zapispohledavku()) << note.result().kodchyby << " " << note.result().popischyby;

  EXPECT_EQ(stored_header(credited)[fi_hlav::storno_dr], fi_hlav::fully_credited);
  const Row h = stored_header(note.result().noveID);
  EXPECT_EQ(h[fi_hlav::storno_id], credited);
  EXPECT_EQ(text::trim(h[fi_hlav::storno_text]),
            context.goLn.PS("NUV12") + credited_number + context.goLn.PS("NUV11") + "15.03.2024.");
  // The note's rows pair with the credited invoice. The orders of both invoices' rows were
  // cleared, the credited one's first and the note's own when it was numbered: the last is kept.
  for (const Row& row : stored("fi_radky")) EXPECT_EQ(text::trim(row[fi_radky::kalkul_vz]), "");
  EXPECT_EQ(note.state.in._kalkul_vz_old, "Z000777");
  EXPECT_EQ(text::trim(note.state.in._parov_sym.value_or(Text{})), credited_number);
}

TEST_F(CreditNoteTest, APartialNoteLeavesTheStateAndANoteOfACancelledInvoiceIsRefusedUnderStrictChecks) {
  const Int credited = store_credited();
  {
    pohledavka note(context);
    fill_note(note, credited, 1);  // 605 of 1210
    ASSERT_TRUE(note.zapispohledavku()) << note.result().popischyby;
    EXPECT_EQ(stored_header(credited)[fi_hlav::storno_dr], fi_hlav::not_cancelled);
    EXPECT_EQ(stored_header(note.result().noveID)[fi_hlav::storno_id], credited);
  }
  // A second note of an invoice already credited in full is written.
  set_credited_state(credited, fi_hlav::fully_credited);
  {
    pohledavka note(context);
    fill_note(note, credited, 1);
    EXPECT_TRUE(note.zapispohledavku()) << note.result().popischyby;
  }
  set_credited_state(credited, fi_hlav::cancelled);
  const std::size_t headers_before = stored("fi_hlav").size();
  {
    pohledavka note(context);
    fill_note(note, credited, 1);
    EXPECT_FALSE(note.zapispohledavku());
    EXPECT_EQ(note.result().kodchyby, 4);
    EXPECT_EQ(note.result().popischyby,
              context.goLn.PS("NUV4") + credited_number + " je již Stornovaná. Nelze provést další Dobropis.");
    EXPECT_EQ(stored("fi_hlav").size(), headers_before);
  }
  post_and_check_strictly(false);
  {
    pohledavka note(context);
    fill_note(note, credited, 1);
    EXPECT_TRUE(note.zapispohledavku()) << note.result().popischyby;
    EXPECT_EQ(stored_header(credited)[fi_hlav::storno_dr], fi_hlav::cancelled);
  }
}

}  // namespace
}  // namespace dilna::testing
