// The EasyPos driver against a scripted exchange folder.
#include <gtest/gtest.h>

#include "accounting/fiscal/easypos_driver.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

class EasyPosTest : public FiscalTest {
 protected:
  std::string folder() const { return (host.folder.path() / "easy").string(); }
  std::string file(const char* name) const { return io::read_file(folder() + "/" + name); }
  FiscalContext settings(const std::string& ini_text = "") {
    std::filesystem::create_directories(folder());
    FiscalContext s = read_fiscal_settings(ini_text);
    s.EASYPATH = "/" + folder();
    return s;
  }
  // The communication program answers two seconds after the records are there.
  void answer_with(std::string text) {
    clock.on_sleep = [this, text](std::chrono::milliseconds) {
      if (io::exists(folder() + "/in1a.dat") && !io::exists(folder() + "/out.dat") && !answered) {
        answered = true;
        io::write_file(folder() + "/out.dat", codepage::to_cp1250(text));
      }
    };
  }
  bool answered = false;
};

TEST_F(EasyPosTest, SaleRecordsAndARefusalShownWhole) {
  header("P", d("9.96"));
  set_header("varib_sym", Value("77"));
  item({"Matica; M8", Decimal(3), d("9.09"), d("0.91"), Decimal(10)});
  item({"Zľava", Decimal(1), d("-0.04"), d("0.00"), Decimal(0)});
  answer_with("CHYBA: eKasa offline");
  const FiscalContext s = settings("CRLF=LF");
  fis_easypos(context, document(), s, devices);
  const std::string records =
      "S\nT;Pokladničný doklad číslo: P240001\nL;3.000;3.333;D;Matica, M8\nLZ;1.000;-0.040;A;Zľava\n"
      "K;9.96;0.00;0.00\n";
  EXPECT_EQ(codepage::from_cp1250(file("in.dat")), records);
  EXPECT_EQ(file("in1a.dat"), file("in.dat"));
  EXPECT_EQ(codepage::from_cp1250(file("in1.dat")), text::replace_all(records, "\n", "\r\n"));
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "CHYBA: eKasa offline");
  EXPECT_FALSE(io::exists(folder() + "/out.dat"));
}

TEST_F(EasyPosTest, WithdrawalWithoutAnswerIsToldAfterTwentySeconds) {
  header("V", d("100.00"));
  item({"Nákup", Decimal(1), d("100.00"), d("0.00"), Decimal(0)});
  const FiscalContext s = settings();
  fis_easypos(context, document(), s, devices);
  EXPECT_EQ(file("in1.dat"), "V;-100.00\r\n");
  EXPECT_EQ(host.ui.boxes().back().text, "Nie je odpoveď z tlačového manažéra! ");
  EXPECT_GE(clock.slept(), std::chrono::seconds(20));
  EXPECT_LE(clock.slept(), std::chrono::seconds(21));
}

}  // namespace
}  // namespace dilna::testing
