#include "application/pdf_output.h"

#include <algorithm>

#include "application/app_paths.h"
#include "application/session_switch.h"
#include "base/text.h"
#include "host/context.h"
#include "host/failure_paths.h"
#include "host/pdf_converter.h"
#include "io/files.h"
#include "tables/data_session.h"

namespace dilna {
namespace {

// The output file: the temporary folder and eight characters from the clock. A name that a
// report of the same second already took is stepped on, so one PDF never replaces another.
std::string output_file(Context& context) {
  const DateTime now = context.clock.local_now();
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string folder = with_backslash(context.goTC.cfl_apptemp);
  for (long long n = static_cast<long long>(now.date().days()) * 86400 + now.seconds_of_day();; ++n) {
    std::string name(8, '0');
    for (long long rest = n, i = 7; i >= 0 && rest > 0; --i, rest /= 36)
      name[static_cast<std::size_t>(i)] = digits[rest % 36];
    const std::string output = folder + name + ".pdf";
    if (!io::exists(real_path(context, output).string())) return output;
  }
}

bool has_open_pdfs(std::string_view company) {
  return std::any_of(std::begin(open_pdf_companies), std::end(open_pdf_companies),
                     [&](const char* code) { return text::equal_trimmed(code, company); });
}

void write_pdf(Context& context, const std::string& report_file, Table* rows, const std::string& output,
               const std::map<std::string, Value>* values) {
  if (context.modules.pdf_converter == nullptr) fail(error_number::general, "the PDF converter is not installed");
  const std::unique_ptr<PdfSession> session = context.modules.pdf_converter->open_session();
  PdfSession& pdf = made(session, "the PDF converter's session");
  if (pdf.set_parameters(output, true, "PDF") != 0) return;
  if (has_open_pdfs(context.goTC.cKodFirmy)) {
    pdf.set_permissions({true, true, true, true});
  } else {
    pdf.set_passwords("", "");
    pdf.set_permissions({true, false, true, true});
  }
  pdf.set_document_info("Tavrel", "Sestava modulu Mekora", "Hoxa s.r.o.");
  if (values != nullptr) pdf.set_values(*values);
  pdf.process(report_file, rows);
  pdf.finalize();
}

}  // namespace

std::string vytvor_pdf(Context& context, const std::string& report_file, const std::optional<std::string>& alias,
                       DataSession* session, std::optional<CaughtError>& error,
                       const std::map<std::string, Value>* values) {
  std::string output;
  try {
    // The report runs in the given session as the current one; the caller's is current again
    // however the call ends.
    SessionSwitch current(context, session);
    DataSession& data = *context.data;
    SelectionKept selection(data);
    Table* rows = nullptr;
    if (alias && data.is_open(*alias)) {
      data.select(*alias);
      rows = data.selected();
    }
    output = output_file(context);
    as_run_time_error([&] { write_pdf(context, report_file, rows, real_path(context, output).string(), values); });
  } catch (const Error& e) {
    error = CaughtError::of(e);
    handle_quietly(context.goEr, "goApp", e, context.data_session_id);
    // A file left behind by a failed run is no report.
    return {};
  }
  return io::exists(real_path(context, output).string()) ? output : std::string{};
}

}  // namespace dilna
