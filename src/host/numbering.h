#pragma once
// The host's document numbering. A numbering object is asked for numbers of a series and
// makes the numbers it handed out permanent with `ulozcisla`; a number that is never made
// permanent goes back to its series and is handed out again.
#include <memory>
#include <optional>
#include <string>

#include "base/date.h"
#include "base/text.h"
#include "base/value.h"

namespace dilna {

class DataSession;

// What one request for a number answers.
struct NumberResult {
  int iVysledek = 0;          // 1 success; anything else a refusal
  std::string cCisloDokladu;  // the number; "?????..." asks the caller to try again
  std::string cHlaseni;       // the refusal's text
  bool ok() const { return iVysledek == 1; }
};

// How `NoveCislo` and `CisloDokladu` are asked: the second argument of the host's calls.
namespace number_request {
inline constexpr int take = 1;  // take the next number
inline constexpr int test = 0;  // only test that the series can give one
}  // namespace number_request

class DocumentNumbering {
 public:
  virtual ~DocumentNumbering() = default;
  // The next number of series `series_id` for `date`, taken until `ulozcisla` or the end
  // of this object.
  virtual void NoveCislo(Int series_id, int request, const Date& date, NumberResult& result) = 0;
  // The next job-order number of a series. With number_request::take the number is
  // consumed at once; with number_request::test nothing is taken.
  virtual void CisloDokladu(Int series_id, int request, NumberResult& result) = 0;
  // Makes every number that this object took permanent, inside the caller's transaction.
  virtual bool ulozcisla() = 0;
};

class NumberingService {
 public:
  virtual ~NumberingService() = default;
  virtual std::unique_ptr<DocumentNumbering> DoklRady_Cislovac(DataSession& session) = 0;
};

// A number that the service asks to be requested again: it begins with five question marks.
inline bool is_retry_number(const std::string& number) { return number.rfind("?????", 0) == 0; }

// A success whose number is a number, not the "?????" of a service that asks to be asked again.
inline bool usable_number(const NumberResult& answer) {
  return answer.ok() && !is_retry_number(text::trim(answer.cCisloDokladu));
}

// The next number of a series for `date`. A first refusal is final; a number beginning "?????"
// is asked for again, at most five calls in all, stopping at the first success with a usable
// number: a refusal among those retries does not stop them. Whether the last answer is usable
// is the caller's test.
inline NumberResult take_number(DocumentNumbering& numbering, Int series, const Date& date) {
  NumberResult answer;
  numbering.NoveCislo(series, number_request::take, date, answer);
  if (!answer.ok()) return answer;
  for (int retry = 0; retry < 4 && !usable_number(answer); ++retry) {
    answer = {};
    numbering.NoveCislo(series, number_request::take, date, answer);
  }
  return answer;
}

}  // namespace dilna
