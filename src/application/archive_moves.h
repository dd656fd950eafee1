#pragma once
// One-time moves of a job-order or stock table into its archive folder. A move is all or
// nothing: the archive gets every live row and the working table is emptied, with the marker
// that the move was made, or nothing changes and the move runs again next time.
#include <string>

namespace dilna {

struct Context;
class app_serw;

// The progress window's text while rows are copied.
struct ProgressMessage {
  std::string cmessage;
};

// Job-order tables ("Servis\Zakazky\" into "Servis\Zakazk_a\"): the rows are added to what
// the archive holds.
void _plarchiv(app_serw& app, Context& context, const std::string& id, const std::string& table,
               const std::string& caption, ProgressMessage& loMesaage);
// Stock tables ("Sklady\" into "Sklad_a\"): the archive is replaced by the working rows.
void _plsarchiv(app_serw& app, Context& context, const std::string& id, const std::string& table,
                const std::string& caption, ProgressMessage& loMesaage);

// The progress text before a row: `done` of `total` rows.
std::string archive_progress(Context& context, const std::string& caption, long done, long total);

}  // namespace dilna
