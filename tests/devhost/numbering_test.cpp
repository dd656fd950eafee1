/*
 * Takes document numbers from the sample installation and checks when they become final. A number
 * stays provisional until ulozcisla confirms it, and it is handed out again if the numbering
 * object goes first or the surrounding transaction rolls back; job orders are final as soon as
 * they are taken. The first tests work in one process, with scripted outcomes and the customer and
 * company cards beside them. The last two fork stations that open the installation for themselves
 * and compete for its series.
 */
#include "devhost/numbering.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "devhost/cards.h"
#include "devhost/sample_company.h"
#include "support/sample_installation.h"
#include "tables/connections.h"
#include "tables/data_session.h"
#include "tables/installation.h"

namespace dilna {
namespace {

using devhost::ScriptedNumber;
namespace series = devhost::sample_series;

class SampleNumbering : public ::testing::Test, protected testing::SampleInstallation {
 protected:
  // Numbers of 2025, a year in which the sample company has numbered nothing yet.
  std::string take(DocumentNumbering& numbering, Int series_id) {
    NumberResult r;
    numbering.NoveCislo(series_id, number_request::take, Date::ymd(2025, 3, 15), r);
    EXPECT_TRUE(r.ok()) << r.cHlaseni;
    return r.cCisloDokladu;
  }

  devhost::SeriesNumbering service{installation, layout, host.clock};
};

// The second take comes before any confirmation, so one numbering object has to count on from its
// own pending number. A single ulozcisla then stores both, and a new object continues at 3.
TEST_F(SampleNumbering, ConfirmedNumbersFollowWithoutGaps) {
  auto numbering = service.DoklRady_Cislovac(session);
  EXPECT_EQ(take(*numbering, series::invoices), "FV2500001");
  EXPECT_EQ(take(*numbering, series::invoices), "FV2500002");
  EXPECT_TRUE(numbering->ulozcisla());
  numbering.reset();
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::invoices), "FV2500003");
}

TEST_F(SampleNumbering, UnconfirmedAndRolledBackNumbersAreHandedOutAgain) {
  // This numbering object is a temporary that dies at the end of the statement without ulozcisla,
  // which gives the number back. Further down the number is confirmed, but the rollback undoes
  // that too.
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::cash), "PP2500001");
  connections.begin();
  {
    auto numbering = service.DoklRady_Cislovac(session);
    EXPECT_EQ(take(*numbering, series::cash), "PP2500001");
    EXPECT_TRUE(numbering->ulozcisla());
  }
  connections.rollback();
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::cash), "PP2500001");
}

TEST_F(SampleNumbering, JobOrderNumberIsConsumedAtOnceAndATestTakesNothing) {
  NumberResult r;
  // No ulozcisla follows these calls, and each object is a temporary: a take through CisloDokladu
  // is final by itself. The test request shows Z000001 and leaves it for the take that comes next.
  service.DoklRady_Cislovac(session)->CisloDokladu(series::job_orders, number_request::test, r);
  EXPECT_EQ(r.cCisloDokladu, "Z000001");
  service.DoklRady_Cislovac(session)->CisloDokladu(series::job_orders, number_request::take, r);
  EXPECT_EQ(r.cCisloDokladu, "Z000001");
  service.DoklRady_Cislovac(session)->CisloDokladu(series::job_orders, number_request::take, r);
  EXPECT_EQ(r.cCisloDokladu, "Z000002");
}

TEST_F(SampleNumbering, ScriptedRetryDuplicateAndFailure) {
  auto numbering = service.DoklRady_Cislovac(session);
  EXPECT_EQ(take(*numbering, series::invoices), "FV2500001");
  // Scripted outcomes are used up in the order they were pushed, one for each request, and do not
  // move the series. After number 1 come the retry, the duplicate of 1 and the failure, and the
  // next real number is 2.
  service.script().push({ScriptedNumber::Kind::retry});
  service.script().push({ScriptedNumber::Kind::duplicate});
  service.script().push({ScriptedNumber::Kind::failure, "Řada je zamčena."});
  EXPECT_TRUE(is_retry_number(take(*numbering, series::invoices)));
  EXPECT_EQ(take(*numbering, series::invoices), "FV2500001");
  NumberResult r;
  numbering->NoveCislo(series::invoices, number_request::take, Date::ymd(2025, 3, 15), r);
  EXPECT_EQ(r.iVysledek, 0);
  EXPECT_EQ(r.cHlaseni, "Řada je zamčena.");
  EXPECT_EQ(take(*numbering, series::invoices), "FV2500002");
  numbering->NoveCislo(999, number_request::take, Date::ymd(2025, 3, 15), r);
  EXPECT_EQ(r.iVysledek, 0);
}

TEST_F(SampleNumbering, CardsComeFromTheTables) {
  devhost::TableCards cards(session, layout);
  CustomerCard person = cards.Zakaznik_Karta(devhost::sample_customer::natural_person, 2, 1);
  EXPECT_EQ(person.z_pf, legal_form_natural_person);
  EXPECT_EQ(person.address().za_misto, "Kutná Hora");
  CustomerCard firm = cards.Zakaznik_Karta(devhost::sample_customer::company, 2);
  // iAdresaIndex selects the address that address() returns. This firm has no street under the
  // registration index, and the card answers with an empty text.
  firm.iAdresaIndex = address_index::postal;
  EXPECT_EQ(firm.address().za_ulice1, "P. O. Box 27");
  firm.iAdresaIndex = address_index::registration;
  EXPECT_EQ(firm.address().za_ulice1, "");
  EXPECT_EQ(cards.Zakaznik_Karta(4711, 2).z_id, 0);
  auto company = cards.Firma_Karta(2);
  ASSERT_TRUE(company);
  EXPECT_EQ(company->iuctu(), 1);
  EXPECT_EQ(company->account().iban, "CZ6501000000194411220033");
  EXPECT_TRUE(cards.Firma_Karta(2, 2));
  EXPECT_FALSE(cards.Firma_Karta(2, 77));
}

// Numbers taken in another process of the same installation, as another station takes them.
class Station {
 public:
  explicit Station(const devhost::InstallationLayout& layout)
      : installation_(Installation::at(layout.root)), service_(installation_, layout, clock_) {}
  NumberResult take(Int series_id) {
    NumberResult r;
    numbering_ = service_.DoklRady_Cislovac(session_);
    numbering_->NoveCislo(series_id, number_request::take, Date::ymd(2025, 3, 15), r);
    return r;
  }
  // Confirms inside a transaction of its own, as a document writer does.
  bool confirm() {
    connections_.begin();
    bool stored = numbering_->ulozcisla();
    connections_.end();
    numbering_.reset();
    return stored;
  }

 private:
  // The declaration order matters: the session needs the connections, the service needs the
  // installation and the clock, and numbering_ stands last so that it is destroyed before
  // everything it works with.
  devhost::FakeClock clock_{DateTime(Date::ymd(2025, 3, 15), 9 * 3600)};
  std::shared_ptr<Installation> installation_;
  Connections connections_;
  DataSession session_{connections_};
  devhost::SeriesNumbering service_;
  std::unique_ptr<DocumentNumbering> numbering_;
};

// Two stations take and confirm numbers of one series at once: every number once, no gaps.
TEST_F(SampleNumbering, TwoProcessesTakeUniqueGaplessNumbers) {
  constexpr int per_station = 25;
  struct Child {
    pid_t pid;
    int pipe;
  };
  std::vector<Child> children;
  for (int c = 0; c < 2; ++c) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // The exit status tells the parent what failed: 2 for a number not given or not confirmed, 3
      // for a short write, 4 for an exception.
      int status = 0;
      try {
        Station station(layout);
        for (int i = 0; i < per_station; ++i) {
          NumberResult r = station.take(series::invoices);
          if (!r.ok() || !station.confirm()) status = 2;
          std::string line = r.cCisloDokladu + "\n";
          if (::write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) status = 3;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "station: %s\n", e.what());
        status = 4;
      }
      ::_exit(status);
    }
    ::close(fds[1]);
    children.push_back({pid, fds[0]});
  }
  // A multiset keeps a number that was given out twice, where a set would hide it.
  std::multiset<std::string> numbers;
  for (const Child& child : children) {
    std::string text;
    char buffer[512];
    // The loop ends when no write end of the pipe is left open, so the parent closes its own after
    // each fork, before the next child could inherit it. A station sends 25 lines of 10 bytes, 250
    // in all, which the pipe holds while the other station is being read.
    for (ssize_t n; (n = ::read(child.pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(child.pipe);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      numbers.insert(text.substr(start, end - start));
  }
  std::multiset<std::string> expected;
  for (int n = 1; n <= 2 * per_station; ++n) expected.insert(fmt::format("FV25{:05}", n));
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(take(*service.DoklRady_Cislovac(session), series::invoices), fmt::format("FV25{:05}", 2 * per_station + 1));
}

// A station killed while it holds an unconfirmed number blocks nobody, and the number is
// handed out again.
TEST_F(SampleNumbering, AKilledProcessLeavesNoLockAndItsNumberIsHandedOutAgain) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    Station station(layout);
    NumberResult r = station.take(series::cash);
    char c = r.cCisloDokladu == "PP2500001" ? 1 : 0;
    (void)!::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // The byte read above proves that the child held the number before it was killed. SIGKILL runs
  // no destructors there, and waitpid makes sure the process is gone, with its files closed,
  // before the number is asked for again.
  auto numbering = service.DoklRady_Cislovac(session);
  EXPECT_EQ(take(*numbering, series::cash), "PP2500001");
  connections.begin();
  EXPECT_TRUE(numbering->ulozcisla());
  connections.end();
}

}  // namespace
}  // namespace dilna
