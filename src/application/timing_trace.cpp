/*
 * Appends one line per timing mark to a trace file: the message, the seconds since the previous
 * mark and the seconds since the first. The marks stay in the caller's trace, which links one call
 * to the next.
 */
#include "application/timing_trace.h"

#include "base/date.h"
#include "base/text.h"
#include "host/context.h"
#include "io/files.h"

namespace dilna {
namespace {

constexpr const char* trace_file = "casy.prg";

// Seconds since midnight with their fraction, as far as the station's clock tells it.
Decimal seconds_since_midnight(const Context& context) {
  // The clock counts milliseconds: 1500 becomes 1.5.
  return Decimal(static_cast<Int>(context.clock.local_time_of_day().count())) / Decimal(1000);
}

std::string seconds_text(const Decimal& seconds) { return text::padded_left(seconds.to_string(2), 6); }

}  // namespace

void ZAPIS_CAS(Context& context, TimingTrace& trace, const std::string& message) {
  if (!trace.glZapisCasy) return;
  std::vector<std::pair<Decimal, std::string>>& marks = trace.gaCas;
  const Decimal reading = seconds_since_midnight(context);
  // A lone mark with an empty message is a placeholder; it is overwritten, so timing starts at the
  // first real message.
  if (marks.size() == 1 && marks.front().second.empty()) {
    marks.front() = {reading, message};
  } else {
    marks.emplace_back(reading, message);
  }
  const Decimal now = seconds_since_midnight(context);
  // The new mark is already last, so the previous one is at size - 2; with a single mark both
  // spans start from it.
  const Decimal since_previous = now - marks[marks.size() >= 2 ? marks.size() - 2 : 0].first;
  const Decimal since_first = now - marks.front().first;
  const std::string line =
      text::padded(text::left(message, 70), 70) + seconds_text(since_previous) + "   " + seconds_text(since_first);
  io::append_line((context.goTC.program_folder / trace_file).string(), line, "\r\n");
}

}  // namespace dilna
