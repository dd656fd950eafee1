// The Varos print-manager driver against scripted exchange folders, through the front end.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/fiscal/front_end.h"
#include "fixture.h"

namespace dilna::testing {
namespace {

const std::string esc = "\x1b";
const std::string status_query = esc + "!" + esc + "e\r\n";

// The print manager: takes each command file and answers it from the test's script.
class VarosTest : public FiscalTest {
 protected:
  void SetUp() override {
    FiscalTest::SetUp();
    for (const char* name : {"in", "out", "tm"}) std::filesystem::create_directories(folder(name));
    clock.on_sleep = [this](std::chrono::milliseconds) { take_command(); };
    device("FM5000V");
  }
  std::string folder(const char* name) const { return (host.folder.path() / "varos" / name).string(); }
  std::string path(const char* name, const char* file) const { return folder(name) + "/" + file; }
  void put(const char* name, const char* file, const std::string& bytes) const {
    io::write_file(path(name, file), bytes);
  }
  void run(const std::string& extra = "") {
    ini("VAROSIN=/" + folder("in") + "\r\nVAROSOUT=/" + folder("out") + "\r\nVAROSTM=/" + folder("tm") + "\r\n" +
        extra);
    zapisfiskal(context, document(), devices);
  }
  void take_command() {
    if (!io::exists(path("in", "blocek.txt"))) return;
    const std::string command = io::read_file(path("in", "blocek.txt"));
    std::filesystem::remove(path("in", "blocek.txt"));
    commands.push_back(command);
    if (command != status_query) {
      if (!receipt_answer.empty()) put("out", "info.txt", receipt_answer);
      receipt_taken = true;
    } else if (!receipt_taken) {
      if (!status_answer.empty()) put("tm", "info.txt", status_answer);
    } else if (!acknowledgement.empty()) {
      put("tm", "fm_sts.bin", acknowledgement);
    }
  }
  // A sale of two oil cans at 6.00 with 20 % VAT, paid in cash.
  void sale() {
    header("P", d("12.00"));
    item({"Olej 5W30", Decimal(2), d("10.00"), d("2.00"), Decimal(20)});
  }

  std::string status_answer = "9999\r\n0\r\n";
  std::string receipt_answer = "0\r\nRID-000123\r\n";
  std::string acknowledgement = "\x06\r\n";
  bool receipt_taken = false;
  std::vector<std::string> commands;
};

TEST_F(VarosTest, SaleGoesOutWholeAndItsIdIsStored) {
  sale();
  run();
  const std::string receipt = esc + "b^t\r\n" + "Pokladničný doklad číslo: P240001\r\n" + "^DOlej 5W30^k\r\n" +
                              "^Q2^k x x ^J6.00^k" + esc + "1NNN 12.00\r\n" + esc + "k 12.00\r\n" + esc +
                              "P1 12.00\r\n" + esc + "e\r\n";
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0], status_query);
  EXPECT_EQ(codepage::from_cp1250(commands[1]), receipt);
  EXPECT_EQ(commands[2], status_query);
  EXPECT_EQ(guid(), "RID-000123");
  EXPECT_TRUE(host.ui.boxes().empty());
  // The acknowledgement's files are cleared for the next document.
  EXPECT_FALSE(io::exists(path("tm", "fm_sts.bin")));
}

TEST_F(VarosTest, WithdrawalCarriesTheSumOfItsRows) {
  header("V", d("30.00"));
  item({"Nákup", Decimal(1), d("20.00"), d("0.00"), Decimal(0)});
  item({"Poštovné", Decimal(1), d("10.00"), d("0.00"), Decimal(0)});
  run("TEST_STAVU_TM=no\r\n");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], esc + "v^t" + esc + "P1 -30.00\r\n" + esc + "k -30.00\r\n" + esc + "e\r\n");
  EXPECT_EQ(guid(), "RID-000123");
}

TEST_F(VarosTest, StaleAnswerOfThePreviousReceiptIsNotTakenForThisOne) {
  sale();
  put("out", "info.txt", "0\r\nRID-OLD\r\n");
  receipt_answer.clear();
  run("TEST_STAVU_TM=NE\r\n");
  EXPECT_EQ(guid(), "");
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Nie je odpoveď z tlačového manažéra! ");
  EXPECT_EQ(host.ui.boxes()[0].title, "Test stavu dokladu");
  // Only the receipt went out: with the status test off and no answer there is no check.
  EXPECT_EQ(commands.size(), 1u);
}

struct StatusCase {
  const char* word;
  const char* shown;
  bool sent;
};

class VarosStatusTest : public VarosTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(VarosStatusTest, StatusBitsShowTheirTextsAndStoppingOnesKeepTheReceipt) {
  const StatusCase& c = GetParam();
  sale();
  status_answer = "9999\r\n" + std::string(c.word) + "\r\n";
  run();
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes()[0].text, c.shown);
  EXPECT_EQ(host.ui.boxes()[0].title, "Status fiskálnej tlačiarne");
  EXPECT_EQ(commands.size(), c.sent ? 3u : 1u);
  EXPECT_EQ(guid(), c.sent ? "RID-000123" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Words, VarosStatusTest,
    ::testing::Values(StatusCase{"8192", "už bola vykonaná DÚ v tomto dni\r", true},
                      StatusCase{"64", "displej je odpojený\r", true},
                      StatusCase{"32768", "je rozpracovaný bloček\r", false},
                      // Ignored bits (0 to 4, 9) add nothing; texts follow the table's order.
                      StatusCase{"41503", "už bola vykonaná DÚ v tomto dni\rje rozpracovaný bloček\r", false}));

TEST_F(VarosTest, RefusedAcknowledgementIsShown) {
  sale();
  acknowledgement = "A\r\n";
  run();
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Problém pri zápise dokladu");
  EXPECT_EQ(host.ui.boxes()[0].title, "Zápis nemusí byť OK");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(20));
  EXPECT_EQ(guid(), "RID-000123");
}

TEST_F(VarosTest, StatusAnswerWithoutTheMarkerOnlyNotifies) {
  sale();
  status_answer = "9999\r\n";
  run();
  ASSERT_FALSE(host.ui.boxes().empty());
  EXPECT_EQ(host.ui.boxes()[0].text, "Odpoveď z tlačového manažéra je prázdná! ");
  EXPECT_EQ(commands.size(), 3u);
  EXPECT_EQ(guid(), "RID-000123");
}

// The front end's own messages, before any driver runs.
class FrontEndTest : public VarosTest {};

TEST_F(FrontEndTest, MissingIniIsToldAndNoDriverRuns) {
  sale();
  zapisfiskal(context, document(), devices);
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Nebyl nalezen inicializační soubor fiskálního modulu");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(2));
  EXPECT_TRUE(commands.empty());
}

TEST_F(FrontEndTest, MissingVarosFolderStopsTheRun) {
  sale();
  std::filesystem::remove_all(folder("tm"));
  run();
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, "Adresáře tiskového manažera nejsou platná.   \r\nChyba v nastavení adresářů");
  EXPECT_TRUE(commands.empty());
}

struct KeyCase {
  const char* key;
  const char* ini;
  const char* shown;  // empty: nothing
};

class DeviceKeyTest : public FiscalTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DeviceKeyTest, KeysWithoutTheirSettingOrDriverAreTold) {
  const KeyCase& c = GetParam();
  header("P", d("12.00"));
  item({"Olej", Decimal(1), d("10.00"), d("2.00"), Decimal(20)});
  device(c.key);
  ini(c.ini);
  zapisfiskal(context, document(), devices);
  if (std::string(c.shown).empty()) {
    EXPECT_TRUE(host.ui.boxes().empty());
    return;
  }
  ASSERT_EQ(host.ui.boxes().size(), 1u);
  EXPECT_EQ(host.ui.boxes()[0].text, c.shown);
  EXPECT_EQ(host.ui.boxes()[0].title, "Chyba fiskalu");
  EXPECT_EQ(host.ui.boxes()[0].timeout, std::chrono::seconds(9));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DeviceKeyTest,
    ::testing::Values(KeyCase{"FM5000V", "", "Parametre správcu tlače nie sú nastavené (Fiskal.ini).    "},
                      // The Varos keys keep their letter case.
                      KeyCase{"fm5000v", "", "Fiskální zařízení \"fm5000v\" není podporováno."},
                      KeyCase{"vx520", "TCP/IP=1.2\r\n", "Je nutné zadať IP adresu (Fiskal.ini).    "},
                      KeyCase{"FPN5", "", "Je nutné zadať IP adresu (Fiskal.ini).    "},
                      KeyCase{"T88US", "", "Fiskální zařízení \"T88US\" není podporováno."}, KeyCase{"neni", "", ""},
                      KeyCase{"eet", "", ""}));

}  // namespace
}  // namespace dilna::testing
