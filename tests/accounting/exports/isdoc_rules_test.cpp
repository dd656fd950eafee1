// The e-invoice's rules, case by case: refusals, identity, document types, currencies, VAT
// methods, deposits, payment means, folders, file names and extension nodes.
#include <gtest/gtest.h>

#include "accounting/exports/isdoc/forms.h"
#include "accounting/exports/isdoc/isdoc_export.h"
#include "accounting/foundation/folders.h"
#include "export_fixture.h"
#include "host/users.h"
#include "io/files.h"
#include "io/paths.h"
#include "schema/invoices.h"
#include "schema/open_items.h"
#include "schema/system_company.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

using Edit = std::function<void(Table&, Row&)>;

// Exports invoices built case by case with export_xmlisdoc523 and checks the outcome in the parsed
// XML, the error code, the file name or the tables. A test stores an invoice, adjusts the host's
// services or the tables where its rule needs that, and then calls run, or exported when it wants
// the document parsed. The exports, invoice and host objects are shared by all runs of one test,
// so a folder, error code or host node list set for one run is still there for the next. Two
// substitute services, for company cards and for users, control who the supplier is.
class IsdocRulesTest : public ExportTest {
 protected:
  // Fills in the default folder just when none is set, so a test can choose its own beforehand,
  // and a folder once set stays for later runs of the same test.
  bool run(std::optional<Int> id, std::optional<Int> branch = {}) {
    if (exports._isdoc_path.empty() && !no_folder) exports._isdoc_path = out_folder("isdoc");
    return export_xmlisdoc523(context, invoice, exports, id, branch);
  }
  // A failed run is recorded but does not stop the test, so parsing then goes on with whatever
  // file name the run left.
  io::xml::Node exported(Int id, std::optional<Int> branch = {}) {
    EXPECT_TRUE(run(id, branch));
    return parsed(exports._isdoc_file);
  }
  Int store(const Edit& edit, const std::vector<StoredRow>& rows) { return store_invoice(edit, rows); }
  // The marker tells an absent element from an empty one, which matters where a rule expects an
  // empty text, as for the number of an unknown original invoice.
  static Text text_at(const io::xml::Node& e, std::string_view path) {
    const io::xml::Node* found = e.at(path);
    return found ? found->text() : "<missing>";
  }
  // Set to true to leave the folder empty, so that the export has to look it up in the settings
  // file.
  bool no_folder = false;
};

// A company card service that lets a test change the main company's card.
class EditedCompanies final : public CompanyCards {
 public:
  // The base service is held by reference and must outlive this object; the edit is taken over by
  // value.
  EditedCompanies(CompanyCards& base, std::function<void(CompanyCard&)> edit) : base_(base), edit_(std::move(edit)) {}
  // Applies the edit when no branch is asked for, which is how the main company is requested.
  // Branch cards and an empty answer pass through unchanged, and the edit works on the local card,
  // fetched anew at each call.
  std::optional<CompanyCard> Firma_Karta(int mode, std::optional<Int> branch_id) override {
    std::optional<CompanyCard> card = base_.Firma_Karta(mode, branch_id);
    if (card && !branch_id) edit_(*card);
    return card;
  }

 private:
  CompanyCards& base_;
  std::function<void(CompanyCard&)> edit_;
};

TEST_F(IsdocRulesTest, RefusalsWriteNoFileAndNameTheirCause) {
  const Int id = store_shared_invoice();
  struct Case {
    std::optional<Int> id;
    bool guid_source_empty;
    Int code;
    Text text;
    // The number of identifier rows expected after the run; it is 0 in each case, so a refusal
    // leaves no trace in that table.
    std::size_t guid_rows;
  };
  // The cases follow the checks: no id at all, an id that matches no invoice, and a stored invoice
  // for which the GUID source gives nothing.
  const Case cases[] = {
      {std::nullopt, false, 1, "Chybně předaný parametr: ID_FAK. Nelze provést export faktury!!!", 0},
      {Int{999}, false, 2, "Nenalezena fakturu ID_FAK: 999. Nelze provést export faktury!", 0},
      {id, true, 99, "Selhalo generování strojového GUID...", 0},
  };
  for (const Case& c : cases) {
    guid_source_fails = c.guid_source_empty;
    // A name left from before must be cleared even by a refused export, or the host could take the
    // old file for the new one.
    exports._isdoc_file = "stale";
    invoice.in._isdoc_logo = true;
    EXPECT_FALSE(run(c.id));
    EXPECT_EQ(invoice.common.result.kodchyby, c.code);
    EXPECT_EQ(invoice.common.result.popischyby, c.text);
    EXPECT_EQ(exports._isdoc_file, "");
    EXPECT_EQ(guid_rows(id), c.guid_rows);
  }
  // None of the three refusals may even create the output folder.
  EXPECT_FALSE(io::exists(real_suite_path(context, out_folder("isdoc"))));
  // The window showed the first two refusals in red, each with its pause.
  ASSERT_TRUE(exports.isdoc_window);
  // The red of the two earlier refusals must not carry over into the third run, whose label colour
  // is 0.
  EXPECT_EQ(exports.isdoc_window->Label3_colour, 0);  // the GUID failure shows nothing
  EXPECT_EQ(exports.isdoc_window->title, "Export faktury ve formátu ISDOC");
  EXPECT_EQ(exports.isdoc_window->picture, "logo_isdoc.png");
  EXPECT_FALSE(exports.isdoc_window->visible);
  // Two refusals with a pause of three seconds each make six; the GUID failure adds none. The time
  // is read from the test host's clock.
  EXPECT_EQ(host.clock.slept(), std::chrono::seconds(6));
}

// A host that calls the export directly finds its headers on the exported invoice afterwards.
TEST_F(IsdocRulesTest, ADirectExportLeavesTheHeadersOnTheInvoice) {
  const Int first = store_shared_invoice();
  const Int exported_id = store_shared_invoice();
  Table& headers = accounting(fi_hlav::table);
  // The headers are first placed on the other invoice, so that finding them on the exported one
  // afterwards is the export's doing.
  headers.set_order("XID_FAK");
  ASSERT_TRUE(headers.seek(first));
  ASSERT_TRUE(run(exported_id));
  EXPECT_EQ(headers.current()[fi_hlav::id_fak], exported_id);
}

TEST_F(IsdocRulesTest, EachRunHasItsOwnUuidAndACreditNoteNamesTheFirst) {
  const Int original = store_shared_invoice();
  const Text first = text_at(exported(original), "UUID");
  const Text second = text_at(exported(original), "UUID");
  EXPECT_NE(first, second);
  // Each run stores a row of its own, so two exports of one invoice leave two.
  EXPECT_EQ(guid_rows(original), 2u);

  const Int credit = store(
      [&](Table& t, Row& h) {
        t.set(h, fi_hlav::cis_fak, "FV2400018");
        t.set(h, fi_hlav::storno_id, original);
        t.set(h, fi_hlav::storno_dr, 0);
        // The credit note is dated 20 March, so the 15 March expected in the reference below can
        // come only from the original invoice.
        t.set(h, fi_hlav::dat_pr_od, Date::ymd(2024, 3, 20));
      },
      {{.kind = "P",
        .number = 1,
        .text = "Dobropis",
        .quantity = Decimal(1),
        .unit_price = Decimal(-100),
        .base = Decimal(-100),
        .rate = Decimal(21),
        .vat = Decimal(-21)}});
  const io::xml::Node doc = exported(credit);
  EXPECT_EQ(text_at(doc, "DocumentType"), "2");
  EXPECT_EQ(text_at(doc, "OriginalDocumentReference/ID"), "FV2400017");
  EXPECT_EQ(text_at(doc, "OriginalDocumentReference/IssueDate"), "2024-03-15");
  // Of the two identifiers stored for the original, the reference must carry the one from its
  // first export, not the latest.
  EXPECT_EQ(text_at(doc, "OriginalDocumentReference/UUID"), first);
  expect_valid(exports._isdoc_file);
}

TEST_F(IsdocRulesTest, TheIdentifierRowIsStoredWholeOrNotAtAll) {
  const Int id = store_shared_invoice();
  Table& guids = accounting(fi_guid::table);
  // The table starts unbuffered. The export has to leave it that way after success and after
  // failure, as the two later checks of the buffering show.
  ASSERT_EQ(guids.buffering(), Buffering::none);
  ASSERT_TRUE(run(id));
  const std::optional<Row> row = guids.first(fi_guid::IIDFAK, id);
  ASSERT_TRUE(row);
  // The stored texts are trimmed before comparison, so padding in the fields does not matter.
  EXPECT_EQ(text::trim((*row)[fi_guid::subsystem]), "VYF");
  EXPECT_EQ(text::trim((*row)[fi_guid::cis_fak]), "FV2400017");
  EXPECT_EQ(text::trim((*row)[fi_guid::guid]), "8C3A9F4E-1B2D-4E5F-9A6B-7C8D9E0F1A2B");
  EXPECT_EQ(guids.buffering(), Buffering::none);

  // A store that refuses the row fails the export and leaves neither a row nor a pending one.
  faults(*installation_).fail_commit_of = guids.name();
  exports._isdoc_file.clear();
  // A refused commit surfaces as an exception, not as the false that run returns for a refusal
  // with an error code.
  EXPECT_THROW(run(id), Error);
  faults(*installation_).fail_commit_of.clear();
  // The one row is that of the successful run above; the failed run adds nothing.
  EXPECT_EQ(guid_rows(id), 1u);
  // A row left pending here could be written by the next commit on this table, long after the
  // export had failed.
  EXPECT_FALSE(guids.changed());
  EXPECT_EQ(guids.buffering(), Buffering::none);
  EXPECT_EQ(exports._isdoc_file, "");
}

TEST_F(IsdocRulesTest, DocumentTypeFollowsCancellationStateAndInvoiceType) {
  struct Case {
    Int storno_id;
    Int storno_dr;
    Text type;
    Text expected;
    bool reference;
  };
  const Case cases[] = {
      {0, 0, "F", "1", false}, {0, 0, "R", "4", false}, {0, 0, "Z", "5", false}, {0, 0, "L", "1", false},
      {0, 0, "I", "1", false}, {77, 1, "F", "3", true}, {77, 0, "R", "2", true}, {77, 2, "Z", "5", false},
  };
  for (const Case& c : cases) {
    const Int id = store(
        [&](Table& t, Row& h) {
          t.set(h, fi_hlav::typ_fak, c.type);
          t.set(h, fi_hlav::storno_id, c.storno_id);
          t.set(h, fi_hlav::storno_dr, c.storno_dr);
        },
        {});
    const io::xml::Node doc = exported(id);
    EXPECT_EQ(text_at(doc, "DocumentType"), c.expected) << c.type << c.storno_dr;
    EXPECT_EQ(doc.child("OriginalDocumentReference") != nullptr, c.reference);
    if (c.reference) {
      // No invoice 77 exists: an empty number, the document's own date and a fresh GUID that
      // is stored nowhere.
      EXPECT_EQ(text_at(doc, "OriginalDocumentReference/ID"), "");
      EXPECT_EQ(text_at(doc, "OriginalDocumentReference/IssueDate"), "2024-03-15");
      // A GUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
      EXPECT_EQ(text_at(doc, "OriginalDocumentReference/UUID").size(), 36u);
      EXPECT_EQ(guid_rows(0), 0u);
    }
  }
}

TEST_F(IsdocRulesTest, AForeignInvoiceCarriesCurrencyAmounts) {
  const Int id = store(
      [](Table& t, Row& h) {
        t.set(h, fi_hlav::mena, "EUR");
        // The two rates differ on purpose. CurrRate must show 25.5, while line amounts are divided
        // by the issue rate 25; dividing 1000 by 25.5 would give 39.22 instead of 40.00.
        t.set(h, fi_hlav::kurz, Decimal::from_text("25.5"));
        t.set(h, fi_hlav::kurz_vyst, Decimal(25));
        t.set(h, fi_hlav::jednotka, 1);
      },
      {{.kind = "P",
        .number = 1,
        .text = "Diagnostika",
        .unit = "hod",
        .quantity = Decimal(1),
        .unit_price = Decimal(1000),
        .base = Decimal(1000),
        .rate = Decimal(21),
        .vat = Decimal(210),
        .foreign = Decimal::from_text("48.40")}});
  const io::xml::Node doc = exported(id);
  EXPECT_EQ(text_at(doc, "CurrRate"), "25.5000");
  const io::xml::Node* line = doc.at("InvoiceLines/InvoiceLine");
  // The pointer is dereferenced below, so the test stops here if the line is missing.
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(text_at(*line, "LineExtensionAmountCurr"), "40.00");  // 1000 / 25 at the issue rate
  // This equals the row's stored foreign amount, which agrees with 40.00 plus 21 % VAT.
  EXPECT_EQ(text_at(*line, "LineExtensionAmountTaxInclusiveCurr"), "48.40");
  // A foreign invoice has the currency elements in its totals, but they hold "0" and not the sum
  // of the lines; a home invoice leaves these elements out.
  EXPECT_EQ(text_at(doc, "TaxTotal/TaxSubTotal/TaxableAmountCurr"), "0");
  EXPECT_EQ(text_at(doc, "TaxTotal/TaxAmountCurr"), "0");
  EXPECT_EQ(text_at(doc, "LegalMonetaryTotal/PayableAmountCurr"), "0");
  expect_valid(exports._isdoc_file);

  // Without either rate the currency amount is 0, never a division by zero.
  const Int no_rate = store(
      [](Table& t, Row& h) {
        t.set(h, fi_hlav::mena, "EUR");
        t.set(h, fi_hlav::kurz, Decimal(0));
        t.set(h, fi_hlav::kurz_vyst, Decimal(0));
      },
      {{.kind = "P", .number = 1, .text = "Diagnostika", .base = Decimal(1000)}});
  EXPECT_EQ(text_at(exported(no_rate), "InvoiceLines/InvoiceLine/LineExtensionAmountCurr"), "0.00");
  // A rate of 0 is written as "1".
  EXPECT_EQ(text_at(exported(no_rate), "CurrRate"), "1");
}

TEST_F(IsdocRulesTest, AHomeInvoiceHasNoCurrencyElements) {
  // The raw bytes are kept because the count below works on tags as text, which the parsed tree no
  // longer has.
  const std::string bytes = [&] {
    EXPECT_TRUE(run(store_shared_invoice()));
    return read(exports._isdoc_file);
  }();
  // Only the deposit's two fixed "0" elements end in Curr, each with its opening and closing tag.
  std::size_t curr = 0;
  // The pattern includes the closing bracket, so names that merely contain "Curr", such as
  // ForeignCurrencyCode, are not counted. Each search starts one character after the last hit.
  for (std::size_t at = bytes.find("Curr>"); at != std::string::npos; at = bytes.find("Curr>", at + 1)) ++curr;
  EXPECT_EQ(curr, 4u);
  const io::xml::Node doc = read_xml(bytes);
  EXPECT_EQ(doc.at("TaxTotal/TaxSubTotal/TaxableAmountCurr"), nullptr);
  EXPECT_EQ(doc.at("LegalMonetaryTotal/PayableAmountCurr"), nullptr);
  EXPECT_EQ(doc.at("InvoiceLines/InvoiceLine/LineExtensionAmountCurr"), nullptr);
}

TEST_F(IsdocRulesTest, UnitPriceWithTaxDividesTheVatByTheQuantity) {
  struct Case {
    const char* quantity;
    const char* vat;
    const char* expected;
  };
  // Unit price 100: half an hour at 21 % carries 10.50 of VAT, that is 21.00 per hour.
  const Case cases[] = {
      {"0.5", "10.50", "121.00"}, {"-2", "-42", "121.00"}, {"0", "21", "121.00"}, {"3", "63", "121.00"}};
  for (const Case& c : cases) {
    const Int id = store({}, {{.kind = "P",
                               .number = 1,
                               .text = "Práce",
                               .quantity = Decimal::from_text(c.quantity),
                               .unit_price = Decimal(100),
                               .rate = Decimal(21),
                               .vat = Decimal::from_text(c.vat)}});
    EXPECT_EQ(text_at(exported(id), "InvoiceLines/InvoiceLine/UnitPriceTaxInclusive"), c.expected) << c.quantity;
  }
}

TEST_F(IsdocRulesTest, UnsupportedVatMethodsWarnAndStillWriteTheFile) {
  struct Case {
    Int method;
    // The method expected on the invoice line, which need not equal the header's: -1 becomes "1",
    // while -2 and 5 become "0".
    Text line;
    Int code;
  };
  // Just the two negative methods raise code 99. Method 5 is written as "0" without a warning.
  const Case cases[] = {{0, "0", 0}, {1, "1", 0}, {-1, "1", 99}, {-2, "0", 99}, {5, "0", 0}};
  for (const Case& c : cases) {
    // Clearing the code first makes the value checked below belong to this case and not to the one
    // before.
    invoice.common.result.kodchyby = 0;
    const Int id = store([&](Table& t, Row& h) { t.set(h, fi_hlav::dph_vyp, c.method); },
                         {{.kind = "P", .number = 1, .text = "Práce", .base = Decimal(100)}});
    EXPECT_EQ(text_at(exported(id), "InvoiceLines/InvoiceLine/ClassifiedTaxCategory/VATCalculationMethod"), c.line);
    EXPECT_EQ(invoice.common.result.kodchyby, c.code) << c.method;
    // Code 99 is a warning here: the run succeeds and names its file, unlike the GUID failure,
    // which has the same code.
    EXPECT_FALSE(exports._isdoc_file.empty());
  }
  // The text is still that of the earlier -2 case, because the reset touches the code alone and
  // the last case, method 5, reports nothing.
  EXPECT_EQ(invoice.common.result.popischyby, "Faktura je vystavena v nepodporovaném druhu výpočtu DPH!");
}

TEST_F(IsdocRulesTest, TheDepositMethodComesOnlyFromAnIssuedDepositInvoice) {
  const Int id = store_shared_invoice();
  Table& headers = accounting(fi_hlav::table);
  Row deposit = *headers.first(fi_hlav::XID_FAK, deposit_invoice_id);
  // The deposit invoice's method is changed to 0, so the "0" expected below shows that the value
  // is read from that invoice's header.
  headers.set(deposit, fi_hlav::dph_vyp, 0);
  ASSERT_TRUE(headers.commit());
  EXPECT_EQ(text_at(exported(id), "TaxedDeposits/TaxedDeposit/ClassifiedTaxCategory/VATCalculationMethod"), "0");

  // A cash advance shares no ids with the invoices: its method is not looked up there.
  Table& register_ = accounting(fi_zaloh::table);
  Row entry = *register_.first(fi_zaloh::ID_ZAL, deposit_invoice_id);
  // The register entry and the pairing are both moved to POK while keeping the same id. An invoice
  // with that id and method 0 still exists, so a lookup by id alone would return "0" instead of
  // the expected "1".
  register_.set(entry, fi_zaloh::subsystem_zal, "POK");
  ASSERT_TRUE(register_.commit());
  Table& pairings = accounting(fi_parov::table);
  Row pairing = *pairings.first(fi_parov::XID_1, id);
  // The pairing has to name the same subsystem as the register entry, or the two would describe
  // different documents.
  pairings.set(pairing, fi_parov::subsystem_2, "POK");
  ASSERT_TRUE(pairings.commit());
  EXPECT_EQ(text_at(exported(id), "TaxedDeposits/TaxedDeposit/ClassifiedTaxCategory/VATCalculationMethod"), "1");
}

TEST_F(IsdocRulesTest, TypesRAndPGiveNoDepositsAndFewLines) {
  std::vector<StoredRow> rows = shared_rows();
  const Int advance = store([](Table& t, Row& h) { t.set(h, fi_hlav::typ_fak, "R"); }, rows);
  const io::xml::Node r = exported(advance);
  ASSERT_NE(r.child("InvoiceLines"), nullptr);
  // Type R drops the item rows and the deposits but keeps the text row, given the same input rows
  // as type P below.
  EXPECT_EQ(r.child("InvoiceLines")->children.size(), 1u);  // the text row only
  EXPECT_EQ(r.child("TaxedDeposits"), nullptr);
  const Int other = store([](Table& t, Row& h) { t.set(h, fi_hlav::typ_fak, "P"); }, rows);
  // For type P the InvoiceLines element is still written, with nothing in it.
  EXPECT_TRUE(exported(other).child("InvoiceLines")->children.empty());
}

TEST_F(IsdocRulesTest, PaymentMeansFollowThePaymentKind) {
  const Int cash = store([](Table& t, Row& h) { t.set(h, fi_hlav::zp_platby, "H"); }, {});
  // The cash invoice has no payment yet, so the document number is the filler "0".
  EXPECT_EQ(text_at(exported(cash), "PaymentMeans/Payment/Details/DocumentID"), "0");
  EXPECT_EQ(text_at(exported(cash), "PaymentMeans/Payment/Details/IssueDate"), "2024-03-15");  // the run's date
  Table& pairings = accounting(fi_parov::table);
  // Appends one cash payment paired with the invoice. The caller commits, so several payments can
  // be stored in one go.
  const auto pay = [&](const char* number, Date date) {
    Row p = pairings.append();
    pairings.set(p, fi_parov::id_doklad_1, cash);
    pairings.set(p, fi_parov::subsystem_1, "VYF");
    pairings.set(p, fi_parov::subsystem_2, "POK");
    pairings.set(p, fi_parov::doklad_2, number);
    pairings.set(p, fi_parov::datum_2, date);
  };
  pay("PP2400009", Date::ymd(2024, 3, 20));
  pay("PP2400004", Date::ymd(2024, 3, 22));
  ASSERT_TRUE(pairings.commit());
  const io::xml::Node paid = exported(cash);
  EXPECT_EQ(text_at(paid, "PaymentMeans/Payment/PaymentMeansCode"), "10");
  // Number and date come from different payments: the number from the row appended first,
  // PP2400009, and the date from the one appended last, 22 March.
  EXPECT_EQ(text_at(paid, "PaymentMeans/Payment/Details/DocumentID"), "PP2400009");
  EXPECT_EQ(text_at(paid, "PaymentMeans/Payment/Details/IssueDate"), "2024-03-22");

  const Int card = store([](Table& t, Row& h) { t.set(h, fi_hlav::zp_platby, "K"); }, {});
  // Kind K gives code 48, where H gave 10 above and an empty kind gives 42 below.
  EXPECT_EQ(text_at(exported(card), "PaymentMeans/Payment/PaymentMeansCode"), "48");
  // Clears the payment kind and all bank fields, to show that each element has a filler of its
  // own: "0" for the account and the IBAN, "0000" for the bank code and a blank for the name.
  const Int empty = store(
      [](Table& t, Row& h) {
        t.set(h, fi_hlav::zp_platby, "");
        t.set(h, fi_hlav::cis_u_plat, "");
        t.set(h, fi_hlav::smer_k_ban, "");
        t.set(h, fi_hlav::banka, "");
      },
      {});
  const io::xml::Node blank = exported(empty);
  EXPECT_EQ(text_at(blank, "PaymentMeans/Payment/PaymentMeansCode"), "42");
  EXPECT_EQ(text_at(blank, "PaymentMeans/Payment/Details/ID"), "0");
  EXPECT_EQ(text_at(blank, "PaymentMeans/Payment/Details/BankCode"), "0000");
  EXPECT_EQ(text_at(blank, "PaymentMeans/Payment/Details/Name"), " ");
  EXPECT_EQ(text_at(blank, "PaymentMeans/Payment/Details/IBAN"), "0");
}

TEST_F(IsdocRulesTest, AnEqualCompanyAccountWinsOverOneThatMerelyBeginsWithIt) {
  EditedCompanies companies(*cards, [](CompanyCard& card) {
    // The decoy goes to the front of the list. Its number 44112200339 is the invoice's 4411220033
    // with a 9 added, so a search that took the first account beginning with the invoice's number
    // would stop at it.
    card.accounts.insert(
        card.accounts.begin(),
        CardBankAccount{.predc = "19", .cislo = "44112200339", .swift = "WRONGCZPP", .iban = "CZ00WRONG"});
    // This account equals "555" exactly but has akz 0, so it must be passed over and the IBAN
    // stays "0".
    card.accounts.push_back(CardBankAccount{.akz = 0, .predc = "", .cislo = "555", .swift = "X", .iban = "CZ00OFF"});
  });
  host.tc.companies = &companies;
  const io::xml::Node doc = exported(store({}, {}));
  EXPECT_EQ(text_at(doc, "PaymentMeans/Payment/Details/IBAN"), "CZ6501000000194411220033");
  EXPECT_EQ(text_at(doc, "PaymentMeans/Payment/Details/BIC"), "KOMBCZPP");
  // "19-44112" equals no account on the card, so the first one that begins with it is taken, which
  // is the decoy at the front.
  const Int prefix = store([](Table& t, Row& h) { t.set(h, fi_hlav::cis_u_plat, "19-44112"); }, {});
  EXPECT_EQ(text_at(exported(prefix), "PaymentMeans/Payment/Details/IBAN"), "CZ00WRONG");
  const Int unused = store([](Table& t, Row& h) { t.set(h, fi_hlav::cis_u_plat, "555"); }, {});
  EXPECT_EQ(text_at(exported(unused), "PaymentMeans/Payment/Details/IBAN"), "0");
}

TEST_F(IsdocRulesTest, TheSuppliersRegisterEntryAndContactPersonComeFromItsCard) {
  const Int id = store({}, {});
  // Exported before the card is edited, so the same invoice shows the fillers first and the real
  // values afterwards.
  const io::xml::Node plain = exported(id);  // the sample company has neither
  EXPECT_EQ(text_at(plain, "AccountingSupplierParty/Party/RegisterIdentification/RegisterKeptAt"), "0");
  EXPECT_EQ(text_at(plain, "AccountingSupplierParty/Party/Contact/Name"), "0");
  EXPECT_EQ(text_at(plain, "AccountingSupplierParty/Party/Contact/ElectronicMail"), "0");

  EditedCompanies companies(*cards, [](CompanyCard& card) {
    // The blanks around the entry must be gone in the document, as must those around the phone
    // number and the e-mail address below.
    card.f_registr = " C 4711 vedená u KS v Praze ";
    // Two entries have kind 10, and the later one, 777, is expected as the phone number. The fax
    // has kind 20 and must not replace it, although it comes last.
    card.contacts.push_back(CardContact{.zk_prijmeni = "Novák",
                                        .zk_jmeno1 = " Jan",
                                        .aTelSpoj = {{.kind = 10, .zs_spoj = "602111222", .nazev = "Telefon práce"},
                                                     {.kind = 40, .zs_spoj = " jan@horak.cz ", .nazev = "El. adresa"},
                                                     {.kind = 10, .zs_spoj = " 777 ", .nazev = "Telefon"},
                                                     {.kind = 20, .zs_spoj = "311", .nazev = "Fax"}}});
  });
  host.tc.companies = &companies;
  const io::xml::Node doc = exported(id);
  EXPECT_EQ(text_at(doc, "AccountingSupplierParty/Party/RegisterIdentification/RegisterKeptAt"),
            "C 4711 vedená u KS v Praze");
  EXPECT_EQ(text_at(doc, "AccountingSupplierParty/Party/Contact/Name"), "Jan  Novák");  // no middle name
  EXPECT_EQ(text_at(doc, "AccountingSupplierParty/Party/Contact/Telephone"), "777");    // the later one
  EXPECT_EQ(text_at(doc, "AccountingSupplierParty/Party/Contact/ElectronicMail"), "jan@horak.cz");
  // The 5.1 writer reads the same edited card. It is called directly and uses the folder that the
  // earlier run has already put into the exports object.
  ASSERT_TRUE(export_xmlisdoc(context, invoice, exports, id));
  const io::xml::Node v51 = parsed(exports._isdoc_file);
  EXPECT_EQ(text_at(v51, "AccountingSupplierParty/Party/Contact/Telephone"), "777");
  EXPECT_EQ(text_at(v51, "SellerSupplierParty/Party/RegisterIdentification/RegisterKeptAt"),
            "C 4711 vedená u KS v Praze");
}

TEST_F(IsdocRulesTest, TheFolderComesFromTheSettingsFileWhenNoneIsGiven) {
  const Int id = store({}, {});
  no_folder = true;
  // With neither a folder nor a settings file the run fails, and _isdoc_gener stays false.
  EXPECT_FALSE(run(id));
  EXPECT_FALSE(exports._isdoc_gener);
  EXPECT_EQ(exports._isdoc_file, "");
  EXPECT_EQ(exports._id_fak, 0);  // set only once a folder is known

  const std::string settings = real_suite_path(context, host.tc.cfn_dblsystemroot + "102\\files\\exp_isdoc.ini");
  // The folder of the settings file has to exist before the file can be written.
  io::make_folders(io::folder_of(settings));
  io::write_file(settings, "\r\nignored\r\n");  // an empty first line names no folder
  EXPECT_FALSE(run(id));
  // The flag tells the two failures apart: it becomes true once the settings file exists, even
  // though its empty first line still leaves the export without a folder.
  EXPECT_TRUE(exports._isdoc_gener);
  EXPECT_EQ(exports._isdoc_path, "");

  const Text folder = (layout.root / "efaktury").string();
  // The folder is taken from the first line and the second is ignored. The path kept in the
  // exports object gains a closing backslash.
  io::write_file(settings, folder + "\r\nignored\r\n");
  EXPECT_TRUE(run(id));
  EXPECT_EQ(exports._isdoc_path, folder + "\\");
  EXPECT_EQ(exports._isdoc_file, folder + "\\0421_28456712_27081753_FV2400017.isdoc");
  EXPECT_TRUE(io::exists(folder + "/0421_28456712_27081753_FV2400017.isdoc"));
  EXPECT_EQ(exports._id_fak, id);
  EXPECT_EQ(invoice.in._cis_fak, "FV2400017");
}

TEST_F(IsdocRulesTest, FileNamesAreCleanedAndStayInTheirFolder) {
  struct Case {
    Text number, ico, ico_final, folder_name, expected;
  };
  // Both kinds of slash become underscores and accents are removed, so "FVČ-ř1" gives "FVC-r1";
  // the 5.1 export keeps them. An empty customer number is replaced by the final customer's, and
  // with both empty two underscores meet. A star in the number or in the folder name drops the
  // whole prefix. In "../../x" the slashes are replaced, so the dots are merely part of the name
  // and cannot lead out of the folder.
  const Case cases[] = {
      {"FV2400017", "27081753", "", "isdoc", "0421_28456712_27081753_FV2400017.isdoc"},
      {"FV/24\\017", "27081753", "", "isdoc", "0421_28456712_27081753_FV_24_017.isdoc"},
      {"FVČ-ř1", "27081753", "", "isdoc", "0421_28456712_27081753_FVC-r1.isdoc"},
      {"FV2400017", "", "45274649", "isdoc", "0421_28456712_45274649_FV2400017.isdoc"},
      {"FV2400017", "", "", "isdoc", "0421_28456712__FV2400017.isdoc"},
      {"FV2400017", "2708*", "", "isdoc", "_FV2400017.isdoc"},
      {"FV2400017", "27081753", "", "faktury*", "_FV2400017.isdoc"},
      {"../../x", "27081753", "", "isdoc", "0421_28456712_27081753_.._.._x.isdoc"},
  };
  for (const Case& c : cases) {
    const Int id = store(
        [&](Table& t, Row& h) {
          t.set(h, fi_hlav::cis_fak, c.number);
          t.set(h, fi_hlav::ico_organ, c.ico);
          t.set(h, fi_hlav::ico_organk, c.ico_final);
        },
        {});
    // The folder is set for each case, so run does not fall back to its default.
    exports._isdoc_path = out_folder(c.folder_name);
    ASSERT_TRUE(run(id)) << c.number;
    EXPECT_EQ(exports._isdoc_file, out_folder(c.folder_name) + c.expected);
    // Checks the file itself as well, since a correct name in the exports object does not prove
    // that it was written there.
    EXPECT_TRUE(io::exists(real_suite_path(context, out_folder(c.folder_name) + c.expected)));
  }
}

TEST_F(IsdocRulesTest, TheHostsDecimalSymbolIsPutBackOnEveryExit) {
  // The host uses a comma, while the amounts in the e-invoice have a point. Whatever the export
  // does to the symbol must be undone, or the host's own number formatting would change.
  host.tc.cnumber_point = ",";
  const Int id = store_shared_invoice();
  EXPECT_TRUE(run(id));
  EXPECT_EQ(host.tc.cnumber_point, ",");
  // The second run leaves through the GUID failure, so the early exit is covered as well as the
  // successful one.
  guid_source_fails = true;
  EXPECT_FALSE(run(id));
  EXPECT_EQ(host.tc.cnumber_point, ",");
}

TEST_F(IsdocRulesTest, HostNodesBecomeExtensionsOfTheJobOrdersTheyName) {
  const Int id = store_shared_invoice();
  // The value has blanks around it. They do not prevent the match with the job order, and they are
  // kept in the written element.
  const HostNode node{.nodeName = "zakazka",
                      .nodeValue = " Z000123 ",
                      .childNodes = std::vector<HostNode>{{.nodeName = "km", .nodeValue = "48210"},
                                                          {.nodeName = "vuz", .nodeValue = std::nullopt}},
                      .Attributes = std::vector<HostAttribute>{{.nodeName = "typ", .nodeValue = "servis"},
                                                               {.nodeName = "bez", .nodeValue = std::nullopt}}};
  // The second node differs from the order's number in the case of its letter and is left out, so
  // the comparison is case-sensitive.
  exports._isDoc_head = std::vector<HostNode>{node, HostNode{.nodeName = "jina", .nodeValue = "z000123"}};
  exports._isDoc_Item = std::vector<HostNode>{node};
  const io::xml::Node doc = exported(id);
  const std::vector<const io::xml::Node*> header = doc.children_named("Extensions");
  ASSERT_EQ(header.size(), 2u);  // the order element, then the one kept node
  EXPECT_EQ(header[1]->attribute("typ"), "servis");
  // An attribute without a value is left out, while a child node without a value still becomes an
  // element, as ino:vuz below.
  EXPECT_FALSE(header[1]->attribute("bez"));
  // The node itself comes first and its two child nodes follow it as siblings, not nested inside
  // it, which makes three elements.
  ASSERT_EQ(header[1]->children.size(), 3u);
  EXPECT_EQ(header[1]->children[0].name, "ino:zakazka");
  EXPECT_EQ(header[1]->children[0].text(), " Z000123 ");
  EXPECT_EQ(header[1]->children[1].text(), "48210");
  EXPECT_EQ(header[1]->children[2].name, "ino:vuz");
  for (const io::xml::Node* line : doc.child("InvoiceLines")->children_named("InvoiceLine"))
    EXPECT_EQ(line->children_named("Extensions").size(), 1u);
}

// A host's node whose name, or whose attribute's name, is no XML name in the e-invoice (a blank,
// a leading digit, a prefix of its own) is refused: the error reaches the host and the export
// names no file.
TEST_F(IsdocRulesTest, AnExtensionNodeWhoseNameIsNoXmlNameNamesNoFile) {
  const Int id = store_shared_invoice();
  // Builds a list of one node with one attribute, so each case can make either name invalid.
  const auto node = [](const char* name, const char* attribute) {
    return std::vector<HostNode>{
        {.nodeName = name,
         .nodeValue = "Z000123",
         .Attributes = std::vector<HostAttribute>{{.nodeName = attribute, .nodeValue = "servis"}}}};
  };
  // In each pair just one of the two names is invalid, so the refusal can be traced to it: the
  // first three break the node's name, the last two the attribute's.
  for (const auto& [name, attribute] : std::vector<std::pair<const char*, const char*>>{
           {"kod x", "typ"}, {"1abc", "typ"}, {"x:y", "typ"}, {"kod", "s:typ"}, {"kod", "a b"}}) {
    for (const bool in_line : {false, true}) {
      SCOPED_TRACE(std::string(name) + " " + attribute + (in_line ? " line" : " header"));
      // One of the two lists is filled and the other emptied, so the header and the lines are
      // tested separately over ten runs.
      exports._isDoc_head = in_line ? HostNodes{} : HostNodes{node(name, attribute)};
      exports._isDoc_Item = in_line ? HostNodes{node(name, attribute)} : HostNodes{};
      // An earlier name must be cleared although the run ends in an exception, so the host is not
      // left with a file that is not this export's.
      exports._isdoc_file = "earlier.isdoc";
      EXPECT_THROW(run(id), Error);
      EXPECT_EQ(exports._isdoc_file, "");
    }
  }
  // A valid node after all the refusals shows that a failed run leaves nothing behind that would
  // block the next one.
  exports._isDoc_head = node("kod", "typ");
  exports._isDoc_Item.reset();
  EXPECT_TRUE(run(id));
  EXPECT_TRUE(io::xml::parse(read(exports._isdoc_file)).root);
}

TEST_F(IsdocRulesTest, ALeftoverFilterHidesNoRowAndTheHeadersEndOnTheExportedInvoice) {
  const Int id = store_shared_invoice();
  Table& headers = accounting(fi_hlav::table);
  headers.set_order("XID_FAK");
  ASSERT_TRUE(headers.seek(deposit_invoice_id));  // the host stands on another invoice
  // This filter rejects every invoice line. The export must still find all four, so it cannot rely
  // on the filter being clear when it starts.
  accounting(fi_radky::table).set_filter([](const Row&) { return false; });
  // This one hides each header that is not of type Z; the invoice itself and its deposit's method
  // must both be found all the same.
  headers.set_filter([](const Row& row) { return row[fi_hlav::typ_fak] == "Z"; });
  const io::xml::Node doc = exported(id);
  EXPECT_EQ(doc.child("InvoiceLines")->children.size(), 4u);
  EXPECT_EQ(text_at(doc, "TaxedDeposits/TaxedDeposit/ClassifiedTaxCategory/VATCalculationMethod"), "1");
  // The deposit's lookup leaves the headers where the export's own seek put them.
  EXPECT_EQ(headers.current()[fi_hlav::id_fak], id);
}

// The host's user service: user 1 works at branch 2.
class UserDirectoryStub final : public UserDirectory {
 public:
  // Returns the number of users found. When it returns 0 the record is left untouched, so the
  // caller has to look at the count before using it.
  int uzivatel_DO(Int user_id, int, UserRecord& record) override {
    asked.push_back(user_id);
    if (!found || user_id != 1) return 0;
    record = UserRecord{.uzi_id = 1, .uzi_jmeno = "Horák", .f_id = 2};
    return 1;
  }
  // Collects the ids asked for in order, so a test can check both which user was asked for and how
  // often.
  std::vector<Int> asked;
  // Set to false to make the service answer that it knows no user.
  bool found = true;
};

TEST_F(IsdocRulesTest, TheSupplierIsTheBranchCardOrTheMainCompany) {
  const Int id = store_shared_invoice();
  const io::xml::Node branch = exported(id, 2);
  EXPECT_EQ(text_at(branch, "AccountingSupplierParty/Party/PartyName/Name"),
            "Autoservis Horák s.r.o. pobočka Kutná Hora");
  EXPECT_EQ(text_at(branch, "AccountingSupplierParty/Party/PartyIdentification/UserID"), "201");  // its address record
  // An unknown branch is no error: the supplier falls back to the main company, whose address
  // record is 101.
  const io::xml::Node unknown = exported(id, 55);
  EXPECT_EQ(text_at(unknown, "AccountingSupplierParty/Party/PartyIdentification/UserID"), "101");
  // Without the host's user table, the host's user service names the writer's branch.
  UserDirectoryStub directory;
  context.goTC.users = &directory;
  const io::xml::Node from_service = exported(id);
  // No branch is passed from here on, so the branch comes from the user. A single entry shows that
  // one export asks the service once, for user 1.
  EXPECT_EQ(directory.asked, std::vector<Int>{1});
  EXPECT_EQ(text_at(from_service, "AccountingSupplierParty/Party/PartyIdentification/UserID"), "201");
  directory.found = false;
  // With the user not found the main company is used, just as for an unknown branch.
  const io::xml::Node not_found = exported(id);
  EXPECT_EQ(text_at(not_found, "AccountingSupplierParty/Party/PartyIdentification/UserID"), "101");
  // The service is a local object, so the context must not keep its address; the next export also
  // has to run without it.
  context.goTC.users = nullptr;
  // The entry is tied to a company number. It matches the supplier's 28456712, so the supplier
  // gets KAT-9 and the customer keeps the filler "0".
  exports.catalogue_exception = CatalogueException{.ico = "28456712", .catalogue_id = "KAT-9"};
  const io::xml::Node listed = exported(id);
  EXPECT_EQ(text_at(listed, "AccountingSupplierParty/Party/PartyIdentification/CatalogFirmIdentification"), "KAT-9");
  EXPECT_EQ(text_at(listed, "AccountingCustomerParty/Party/PartyIdentification/CatalogFirmIdentification"), "0");
}

// The host's user table exists, but another station holds it for itself: it is not available,
// so the host's user service names the writer's branch, and nothing is raised or recorded.
TEST_F(IsdocRulesTest, AUserTableThatDoesNotOpenGivesWayToTheUserService) {
  const Int id = store_shared_invoice();
  static constexpr FieldInfo user_fields[] = {{"uzi_id", FieldKind::integer, 10}, {"f_id", FieldKind::integer, 10}};
  const std::filesystem::path users = real_suite_path(context, context.goTC.cfn_tcdata + "uzivatel\\uzivev_d");
  // A second session over the same connections plays the other station. It holds the table
  // exclusively until it goes out of scope at the end of the test, and so during the whole export.
  DataSession station(connections);
  station.create(users, TableDef{"uzivev_d", user_fields}, {.alias = "held", .exclusive = true});
  UserDirectoryStub directory;
  context.goTC.users = &directory;
  const io::xml::Node doc = exported(id);
  context.goTC.users = nullptr;
  EXPECT_EQ(directory.asked, std::vector<Int>{1});
  EXPECT_EQ(text_at(doc, "AccountingSupplierParty/Party/PartyIdentification/UserID"), "201");  // branch 2's address
  EXPECT_TRUE(host.errors.entries().empty());
  // The failed attempt to open the table must not leave its alias behind in the session.
  EXPECT_FALSE(session.is_open("uzivev_d_isdoc"));
}

// A branch that the host has no card for is read from the suite's system database.
TEST_F(IsdocRulesTest, ABranchWithoutCardComesFromTheSystemDatabase) {
  context.goTC.gCesta_Hoxa = (layout.root / "hoxa").string();
  {
    DataSession builder(connections);
    // Creates each table under the system folder and as part of the system database, which is
    // where the export has to look for it.
    const auto create = [&](const TableDef& def) -> Table& {
      return builder.create(real_suite_path(context, context.goTC.gCesta_Hoxa + "/system/" + std::string(def.name)),
                            def, {.database = std::string(system_database)});
    };
    Table& firms = create(firma::table);
    Row firm = firms.append();
    firms.set(firm, firma::f_id, 7);
    firms.set(firm, firma::f_ico, "71234567");
    firms.set(firm, firma::f_dic, "CZ71234567");
    // The firm's row links to the other two tables: 70 is the id of its address and 700 the
    // contact id of its phone numbers and e-mail addresses.
    firms.set(firm, firma::f_registr, "KS Praha C 123");
    firms.set(firm, firma::f_aproid, 70);
    firms.set(firm, firma::f_hkoid, 700);
    Table& addresses = create(firma_ad::table);
    // Address 69 is stored first as a decoy, so a lookup that took the first row without matching
    // the id would return "Jiná firma".
    for (Int id : {69, 70}) {
      Row a = addresses.append();
      addresses.set(a, firma_ad::fa_id, id);
      addresses.set(a, firma_ad::fa_firma1, id == 70 ? "Autoservis Horák s.r.o." : "Jiná firma");
      addresses.set(a, firma_ad::fa_firma2, id == 70 ? "pobočka Čáslav" : "");
      addresses.set(a, firma_ad::fa_ulice1, "Žižkovo nám.");
      addresses.set(a, firma_ad::fa_ulice2, "12");
      addresses.set(a, firma_ad::fa_misto, "Čáslav");
      addresses.set(a, firma_ad::fa_psc, "286 01");
    }
    Table& numbers = create(firma_ts::table);
    // The row for contact 701 belongs to someone else and must not be used. Contact 700 has two
    // rows of kind 10, and the later one, 321 222 222, is expected.
    const std::tuple<Int, Int, Text> rows[] = {
        {700, 10, "321 111 111"}, {701, 40, "jiny@horak.cz"}, {700, 40, " caslav@horak.cz "}, {700, 10, "321 222 222"}};
    for (const auto& [contact, kind, number] : rows) {
      Row c = numbers.append();
      numbers.set(c, firma_ts::fk_id, contact);
      numbers.set(c, firma_ts::typ, kind);
      numbers.set(c, firma_ts::fs_spoj, number);
    }
    // The builder's tables are closed before the export runs, so the export opens them in its own
    // session.
    builder.close_all();
  }
  const Int id = store_shared_invoice();
  const io::xml::Node doc = exported(id, 7);
  const io::xml::Node& party = *doc.at("AccountingSupplierParty/Party");
  // UserID is the firm's own id 7, not its address id 70, whereas a branch with a card gets the id
  // of its address record, such as 201. The postal code loses its inner blank here too.
  const std::pair<std::string_view, std::string_view> expected[] = {
      {"PartyIdentification/UserID", "7"},
      {"PartyIdentification/ID", "71234567"},
      {"PartyName/Name", "Autoservis Horák s.r.o. pobočka Čáslav"},
      {"PostalAddress/StreetName", "Žižkovo nám."},
      {"PostalAddress/BuildingNumber", "12"},
      {"PostalAddress/CityName", "Čáslav"},
      {"PostalAddress/PostalZone", "28601"},
      {"PartyTaxScheme/CompanyID", "CZ71234567"},
      {"RegisterIdentification/RegisterKeptAt", "KS Praha C 123"},
      {"Contact/Name", "0"},                 // a branch of the system database has no contact person
      {"Contact/Telephone", "321 222 222"},  // the last of its kind
      {"Contact/ElectronicMail", "caslav@horak.cz"},
  };
  for (const auto& [path, value] : expected) EXPECT_EQ(text_at(party, path), value) << path;
  // The lookup leaves no table of the system database open and the accounting database current.
  EXPECT_EQ(session.find("isdoc_firma"), nullptr);
  // The database was opened just for this lookup. If it stayed open or current, later work could
  // look for accounting tables in the wrong place.
  EXPECT_FALSE(session.is_database_open(system_database));
  EXPECT_EQ(session.current_database(), "NUVEL");
  // A branch that the system database does not know either is the main company.
  EXPECT_EQ(text_at(exported(id, 8), "AccountingSupplierParty/Party/PartyIdentification/UserID"), "101");
}

}  // namespace
}  // namespace dilna::testing
