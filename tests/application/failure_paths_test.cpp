// The services of goApp and the general procedures that report a failure through their result
// or the error handler: each made to fail in the ways its outside world can, and seen to give
// that result with nothing raised to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "application/app_serw.h"
#include "application/document_headings.h"
#include "application/general_procedures.h"
#include "application/order_services.h"
#include "application/record_ids.h"
#include "application/support_log.h"
#include "application/support_tasks.h"
#include "base/text.h"
#include "host/support_module.h"
#include "sample_company.h"
#include "schema/code_lists.h"
#include "schema/parts.h"
#include "schema/record_ids.h"
#include "schema/settings.h"
#include "schema/stock.h"
#include "schema/support_log.h"
#include "schema/workshop_admin.h"
#include "support/store_faults.h"

namespace dilna::testing {
namespace {

// What goes wrong around an operation.
enum class Fault {
  held_elsewhere,  // another station holds the table for itself
  full_disk,       // the store aborts the operation's transaction at its COMMIT
  pending,         // the caller holds the table under table buffering with a row not saved
  aborted,         // the caller's transaction was aborted by a full disk: no transaction can begin
};

const char* name_of(Fault fault) {
  switch (fault) {
    case Fault::held_elsewhere:
      return "held elsewhere";
    case Fault::full_disk:
      return "full disk";
    case Fault::pending:
      return "pending changes";
    case Fault::aborted:
      return "aborted transaction";
  }
  return "";
}

// A support module that makes none of its objects.
class EmptySupport final : public SupportModule {
 public:
  std::unique_ptr<PartnerXmlExport> create_xml() override { return nullptr; }
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }
};

class FailurePaths : public SampleCompany {
 protected:
  struct Case {
    const char* operation;
    const char* table;  // below the data root
    const TableDef* layout;
    Fault fault;
    std::function<bool()> result_as_told;  // runs the operation; true when its result is the one it reports
    // Whether what it records is recorded without a dialog; an operation that leaves its error to
    // goApp's error event or the host's error handling shows the host's dialog.
    bool quiet = true;
  };

  // Makes `fault` happen around `c.table`, runs the operation, and takes the fault away again.
  void check(const Case& c) {
    SCOPED_TRACE(std::string(c.operation) + ", " + name_of(c.fault));
    if (!session.exists(data(c.table))) {
      session.create(data(c.table), *c.layout, {.alias = "making"});
      session.close("making");
    }
    DataSession station(connections);
    Table* held = nullptr;
    const auto installation = Installation::containing(data(c.table));
    switch (c.fault) {
      case Fault::held_elsewhere:
        station.open(data(c.table), {.alias = "held", .exclusive = true});
        break;
      case Fault::full_disk:
        faults(*installation).full_disk_at_commit = true;
        break;
      case Fault::aborted: {
        connections.begin();
        Table& aborting = session.open(data(c.table), {.alias = "aborting", .buffering = Buffering::table_optimistic});
        faults(*installation).full_disk_at_write = true;
        aborting.append();
        EXPECT_FALSE(aborting.commit());
        aborting.revert();
        session.close("aborting");
        EXPECT_TRUE(connections.aborted());
        break;
      }
      case Fault::pending:
        // Under the alias the operation uses: the host's own instance of the table.
        const std::string alias = std::filesystem::path(c.table).filename().string();
        session.close(alias);
        held = &session.open(data(c.table), {.alias = alias, .buffering = Buffering::table_optimistic});
        held->append();
        break;
    }
    const std::size_t before = recorded();
    bool as_told = false;
    EXPECT_NO_THROW(as_told = c.result_as_told());
    EXPECT_TRUE(as_told);
    faults(*installation) = Faults{};
    if (c.fault == Fault::aborted) {
      connections.rollback();
      EXPECT_EQ(connections.level(), 0);  // the operation left no level of its own behind
    }
    if (held != nullptr) {
      EXPECT_TRUE(held->changed());  // the caller's row is neither stored nor dropped for it
      held->revert();
      session.close(held->alias());
    }
    const auto entries = host.errors.entries();
    for (std::size_t i = before; i < entries.size(); ++i)
      EXPECT_EQ(entries[i].dialog, !c.quiet) << entries[i].number << " " << entries[i].message;
  }

  std::size_t recorded() const { return host.errors.entries().size(); }
  std::size_t rows_of(const char* table) {
    Table& t = open(table, "counting");
    const std::size_t n = t.all().all().size();
    session.close("counting");
    return n;
  }

  app_serw goApp{context()};
};

TEST_F(FailurePaths, TheSupportLogRecordsItsFailureAndWritesNoRow) {
  const SupportEvent event{"KX", 400, Int{0}, std::string("zkouška"), {}, {}};
  for (Fault fault : {Fault::held_elsewhere, Fault::full_disk, Fault::aborted}) {
    const std::size_t rows = rows_of("free/podpory");
    const std::size_t errors = recorded();
    check({"podpory_zapis_log", "free/podpory", &podpory::table, fault, [&] {
             podpory_zapis_log(context(), event);
             return recorded() == errors + 1;
           }});
    EXPECT_EQ(rows_of("free/podpory"), rows);
  }
  // A caller that holds the log buffered keeps its own row pending; the event's row is stored.
  const std::size_t rows = rows_of("free/podpory");
  const std::size_t errors = recorded();
  check({"podpory_zapis_log", "free/podpory", &podpory::table, Fault::pending, [&] {
           podpory_zapis_log(context(), event);
           return recorded() == errors;
         }});
  EXPECT_EQ(rows_of("free/podpory"), rows + 1);
}

TEST_F(FailurePaths, LoadersThatReportThroughTheirResult) {
  check({"napln_tr_oper", "servis/ciselnik/tr_oper", &tr_oper::table, Fault::held_elsewhere, [&] {
           const std::size_t errors = recorded();
           return !goApp.napln_tr_oper(context()) && goApp.oTridnikOperaci->iPocetOperaci == 0 &&
                  recorded() == errors + 1;
         }});
  check({"osobni_nastaveni", "servis/free/osnaza_f", &osnaza_f::table, Fault::held_elsewhere, [&] {
           goApp.osobni_nastaveni(context());
           return !goApp.oZakOsna.has_value();
         }});
  host.tc.uzi_id = 987;  // a user without a settings row, so that one is written
  check({"zaloz_uzivatele_osnazak", "servis/free/osnaza_f", &osnaza_f::table, Fault::full_disk, [&] {
           std::string error;
           const bool made = goApp.zaloz_uzivatele_osnazak(context(), Int{987}, nullptr, error);
           return !made && error.starts_with("Konflikt:");
         }});
  host.tc.uzi_id = 989;
  check({"zaloz_uzivatele_osnazak", "servis/free/osnaza_f", &osnaza_f::table, Fault::aborted, [&] {
           std::string error;
           const bool made = goApp.zaloz_uzivatele_osnazak(context(), Int{989}, nullptr, error);
           return !made && error.starts_with("Konflikt:");
         }});
  host.tc.uzi_id = 988;
  check({"zaloz_uzivatele_osnazak", "servis/free/osnaza_f", &osnaza_f::table, Fault::pending, [&] {
           std::string error;
           return goApp.zaloz_uzivatele_osnazak(context(), Int{988}, nullptr, error);
         }});
  check({"nacti_meny", "free/csmeny_f", &csmeny_f::table, Fault::held_elsewhere,
         [&] {
           goApp.nacti_meny(context());
           return goApp.oMeny->iPocetMen == 1;
         },
         false});
  // A brand table held elsewhere is shown as one that cannot be opened; the brand's record is
  // undefined, and the next brand is loaded.
  host.tc.aZnacPodpory = {"400", "16"};
  host.tc.iZnacPodpory = 2;
  goApp._cfn_data_nastav(context());
  check({"_naplnobjektyznacek", "400/free/nast_400", &nast_znacky::table, Fault::held_elsewhere, [&] {
           const std::size_t boxes = host.ui.boxes().size();
           goApp._naplnobjektyznacek(context());
           return !goApp.brands.defined("goSet400") && goApp.brands.find("goSet016") != nullptr &&
                  host.ui.boxes().size() == boxes + 1 && host.ui.boxes().back().text == host.texts.PS("10631900");
         }});
  host.tc.aZnacPodpory = {"400"};
  host.tc.iZnacPodpory = 1;
  check({"zjisti_dealerska_cisla", "sklady/sklady", &sklady::table, Fault::held_elsewhere, [&] {
           goApp.zjisti_dealerska_cisla(context());
           return goApp.dealers.cDealer(400) == std::string(10, ' ');
         }});
}

TEST_F(FailurePaths, GeneralProceduresThatNeverRaise) {
  const std::size_t ids = rows_of("servis/ciselnik/zzcis");
  for (Fault fault : {Fault::held_elsewhere, Fault::full_disk, Fault::aborted})
    check({"ZZID", "servis/ciselnik/zzcis", &zzcis::table, fault, [&] { return ZZID(context()) == 0; }});
  EXPECT_EQ(rows_of("servis/ciselnik/zzcis"), ids);
  // A caller that holds the counter under table buffering with a row of its own: the counter
  // cannot lock a row of that alias, so the id is 0, and the caller's row stays unsaved.
  check({"ZZID", "servis/ciselnik/zzcis", &zzcis::table, Fault::pending, [&] { return ZZID(context()) == 0; }});
  check({"POCET_NAHRAD", "sklady/snahrady", &snahrady::table, Fault::held_elsewhere,
         [&] { return POCET_NAHRAD(context(), "A1").count == -1; }, false});
}

// A heading that cannot be read is goApp's error event: recorded (with the host's dialog), the
// heading empty, the caller's call going on.
TEST_F(FailurePaths, AHeadingThatCannotBeReadIsAnEmptyHeading) {
  context().goApp = &goApp;
  for (Fault fault : {Fault::held_elsewhere, Fault::full_disk, Fault::aborted}) {
    if (fault != Fault::held_elsewhere) emptied("servis/ciselnik/pop_dokl", pop_dokl::table, "emptied");
    session.close_all();
    check({"dokl_nadp", "servis/ciselnik/pop_dokl", &pop_dokl::table, fault,
           [&] {
             const std::size_t errors = recorded();
             goApp.ierror = 0;
             const std::string text = dokl_nadp(context(), heading_area::job_orders, "", 101);
             return text.empty() && recorded() == errors + 1 && goApp.ierror != 0;
           },
           false});
  }
}

TEST_F(FailurePaths, TheRightsUpgradeRecordsAFailedCommitAndMarksNoScript) {
  Table& scripts = session.create_cursor("skripty", skripty::table);
  Table& rights = session.exists(data("uzivatel/uzivpp_d"))
                      ? open("uzivatel/uzivpp_d", "adding")
                      : session.create(data("uzivatel/uzivpp_d"), uzivpp_d::table, {.alias = "adding"});
  Row row = rights.append();
  rights.set(row, uzivpp_d::apl_id, Int{106});
  rights.set(row, uzivpp_d::upp_1id, Int{3});
  rights.set(row, uzivpp_d::upp_sezn, Text("1"));
  rights.commit();
  session.close("adding");
  for (Fault fault : {Fault::full_disk, Fault::aborted})
    check({"skript_tvorba_dbps", "uzivatel/uzivpp_d", &uzivpp_d::table, fault, [&] {
             const std::size_t errors = recorded();
             skript_tvorba_dbps(context());
             return recorded() == errors + 1 && scripts.all().all().empty();
           }});
}

TEST_F(FailurePaths, TheRightsUpgradeLeavesTheHostsUnsavedChangesItsOwn) {
  // The host holds the rights (under the alias the upgrade names) and its script table buffered,
  // each with a change of its own not saved yet.
  Table& scripts = session.create_cursor("skripty", skripty::table);
  scripts.set_buffering(Buffering::table_optimistic);
  Row hosts_script = scripts.append();
  scripts.set(hosts_script, skripty::kod, Text("HOSTOVO"));
  Table& adding = emptied("uzivatel/uzivpp_d", uzivpp_d::table, "adding");
  for (const Int application : {Int{106}, Int{107}}) {
    Row row = adding.append();
    adding.set(row, uzivpp_d::apl_id, application);
    adding.set(row, uzivpp_d::upp_1id, Int{3});
    adding.set(row, uzivpp_d::upp_sezn, Text("1"));
  }
  ASSERT_TRUE(adding.commit());
  session.close("adding");
  Table& held =
      session.open(data("uzivatel/uzivpp_d"), {.alias = "UZIVATEL", .buffering = Buffering::table_optimistic});
  for (Row row : held.all().all())
    if (row[uzivpp_d::apl_id] == 107) held.set(row, uzivpp_d::upp_sezn, Text("0"));

  const std::size_t errors = recorded();
  EXPECT_NO_THROW(skript_tvorba_dbps(context()));
  EXPECT_EQ(recorded(), errors);

  EXPECT_TRUE(held.changed());
  EXPECT_TRUE(scripts.changed());
  Table& stored = open("uzivatel/uzivpp_d", "stored");
  for (const Row& row : stored.all().all()) {
    const std::string list = row[uzivpp_d::upp_sezn];
    // The workshop's right to credit-note orders follows its right to orders; the host's
    // change of the other application is not stored for it.
    if (row[uzivpp_d::apl_id] == 106) {
      EXPECT_EQ(text::char_at(list, 41), "1");
    } else {
      EXPECT_EQ(list, "1");
    }
  }
  session.close("stored");
  std::vector<std::string> codes;
  for (const Row& row : scripts.all().all()) codes.push_back(text::trim(row[skripty::kod]));
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"HOSTOVO", "TVORBA_DBPS"}));
  held.revert();
  session.close("UZIVATEL");
}

TEST_F(FailurePaths, HostObjectsThatAreNotMade) {
  EmptySupport support;
  context().modules.support = &support;
  SupportTaskObject tasks;
  check({"VYTVOR_KX", "free/podpory", &podpory::table, Fault::pending,
         [&] { return !VYTVOR_KX(context(), tasks, 1, 400) && !AKTUALIZACE_BD(context(), tasks); }});
  check({"nacti_komunikace", "free/podpory", &podpory::table, Fault::pending,
         [&] {
           const std::size_t errors = recorded();
           goApp.nacti_komunikace(context(), Value(Int{0}));
           return goApp.links.oKomunik == nullptr && recorded() == errors + 1;
         },
         false});
}

// A support module whose communication class raises an exception of its own: goApp's error
// event records it, and the link keeps what it had.
TEST_F(FailurePaths, ACommunicationObjectThatRaisesItsOwnExceptionGoesToTheErrorEvent) {
  struct RaisingSupport final : SupportModule {
    std::unique_ptr<PartnerXmlExport> create_xml() override { return nullptr; }
    std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
    std::unique_ptr<Communication> create_komunik(int) override { throw std::runtime_error("komunik"); }
  } support;
  context().modules.support = &support;
  const std::size_t errors = recorded();
  EXPECT_NO_THROW(goApp.nacti_komunikace(context(), Value(Int{0})));
  EXPECT_EQ(goApp.links.oKomunik, nullptr);
  ASSERT_EQ(recorded(), errors + 1);
  EXPECT_EQ(goApp.ierror, error_number::general);
}

}  // namespace
}  // namespace dilna::testing
