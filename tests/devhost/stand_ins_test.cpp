#include <gtest/gtest.h>

#include <chrono>

#include "support/test_host.h"

namespace dilna {
namespace {

using namespace std::chrono_literals;

TEST(FakeClock, ALongDeviceWaitTakesNoTimeButMovesTheClock) {
  // The second argument is the station's offset in seconds. From 23:59:00 the 161 s lead to
  // 00:01:41 of the next year, and to 01:01:41 local time; the two half seconds must add up to a
  // whole one.
  devhost::FakeClock clock(DateTime(Date::ymd(2024, 12, 31), 23 * 3600 + 59 * 60), 3600);
  const auto started = std::chrono::steady_clock::now();
  clock.sleep(160s);
  clock.sleep(500ms);
  clock.sleep(500ms);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_EQ(clock.slept(), 161s);
  EXPECT_EQ(clock.now(), DateTime(Date::ymd(2025, 1, 1), 1 * 60 + 41));
  EXPECT_EQ(clock.local_now(), DateTime(Date::ymd(2025, 1, 1), 3600 + 60 + 41));
}

TEST(ScriptedUi, AnswersFromTheScriptThenByTheBox) {
  devhost::ScriptedUserInterface ui;
  ui.answer(box_answer::no);
  // The one scripted answer goes to the first box. After that the box decides: yes for yes_no,
  // timed_out where a time-out is set, otherwise ok.
  EXPECT_EQ(ui.message_box({.text = "Smazat?", .style = box_style::yes_no}), box_answer::no);
  EXPECT_EQ(ui.message_box({.text = "Smazat?", .style = box_style::yes_no}), box_answer::yes);
  EXPECT_EQ(ui.message_box({.text = "Hotovo", .timeout = 3000ms}), box_answer::timed_out);
  EXPECT_EQ(ui.message_box({.text = "Hotovo"}), box_answer::ok);
  ASSERT_EQ(ui.boxes().size(), 4u);
  EXPECT_EQ(ui.boxes()[2].text, "Hotovo");
}

TEST(ErrorLog, EntriesReadBackWithTheirDialogSetting) {
  testing::TestHost host;
  // The tab and the line break in the message read back as blanks.
  host.errors.Handle("pohledavka", 1705, "zapispohledavku", 42, 3, "Přístup\tk souboru\nodepřen");
  {
    DialogSuppressed quiet(host.errors);
    host.errors.Handle("", 12, "", 0, 1);
  }
  EXPECT_FALSE(host.errors.lPreskocDialog);
  const auto entries = host.errors.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].object, "pohledavka");
  EXPECT_EQ(entries[0].number, 1705);
  EXPECT_EQ(entries[0].procedure, "zapispohledavku");
  EXPECT_EQ(entries[0].line, 42);
  EXPECT_EQ(entries[0].session, 3);
  EXPECT_TRUE(entries[0].dialog);
  EXPECT_EQ(entries[0].message, "Přístup k souboru odepřen");
  EXPECT_EQ(entries[0].time, "2024-03-15T10:00:00");
  EXPECT_FALSE(entries[1].dialog);
}

TEST(Texts, KnownKeysAreCzechAndUnknownKeysShowThemselves) {
  devhost::LanguageTexts texts;
  EXPECT_EQ(texts.PS("NUV2"), "Upozornění");
  EXPECT_EQ(texts.PS("NUV4") + "2024001" + texts.PS("NUV5"), "Faktura 2024001 nebyla nalezena.");
  EXPECT_EQ(texts.PS("XYZ123"), "XYZ123");
}

}  // namespace
}  // namespace dilna
