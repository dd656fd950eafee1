#include "devhost/batch_tables.h"

#include "base/error.h"
#include "io/paths.h"
#include "schema/order_extras.h"
#include "schema/parts.h"
#include "tables/data_session.h"

namespace dilna::devhost {

namespace {

// Issue slips: the slip number and whether the slip is closed.
namespace skzakvyd {
inline constexpr Field<Text> cvyd{"cvyd", 10};
inline constexpr Field<Int> auzav{"auzav", 1};
inline constexpr Tag CVYD{"CVYD", cvyd};
inline constexpr FieldInfo fields[] = {cvyd, auzav};
inline constexpr Tag tags[] = {CVYD};
inline constexpr TableDef table{"skzakvyd", fields, tags};
}  // namespace skzakvyd

// The register of PDF files made for orders.
namespace pdf_file {
inline constexpr Field<Text> czak{"czak", 8};
inline constexpr Field<Text> soubor{"soubor", 254};
inline constexpr Tag CZAK{"CZAK", czak};
inline constexpr FieldInfo fields[] = {czak, soubor};
inline constexpr Tag tags[] = {CZAK};
inline constexpr TableDef table{"pdf_file", fields, tags};
}  // namespace pdf_file

}  // namespace

void create_batch_tables(DataSession& session, const TechnicalContext& tc) {
  const struct {
    const char* below_data_root;
    const TableDef& layout;
  } tables[] = {
      {"sklady\\skzakvyd.dbf", skzakvyd::table},
      {"servis\\ciselnik\\nastav.dbf", nastav::table},
      {"free\\pdf_file.dbf", pdf_file::table},
      {"servis\\free\\zak_hodnoty.dbf", zak_hodnoty::table},
  };
  for (const auto& t : tables) {
    const std::string path = io::real_path(io::with_separator(tc.cfn_dataroot) + t.below_data_root,
                                           {.drives = tc.drives_folder.string(), .base = tc.program_folder.string()});
    const std::string alias = "i_batch_" + std::string(t.layout.name);
    // A table that the sample already has is left as it is.
    try {
      session.open(path, {.alias = alias});
      continue;
    } catch (const Error&) {
    }
    session.create(path, t.layout, {.alias = alias});
  }
}

}  // namespace dilna::devhost
