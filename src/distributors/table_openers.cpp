/*
 * Opens table files in the caller's data session, answers the errors that the session throws with
 * messages or further attempts, and copies rows between open tables. Both openers share
 * TableOpener::open; they differ in the style they hand to it and in unexpected, which either
 * passes an unlisted error to goEr or keeps its text in lcErran. Styles hold text keys, which
 * goLn.PS resolves when a message is built. A successful opening leaves its alias selected in the
 * session.
 */
#include "distributors/table_openers.h"

#include "application/app_paths.h"
#include "base/text.h"
#include "io/paths.h"
#include "tables/data_session.h"
#include "tables/table.h"

namespace dilna {

struct TableOpenerStyle {
  // Prefix and suffix keys around the file name, per failure.
  std::pair<std::string_view, std::string_view> already_open, not_a_table, failure_1569, missing, denied;
  std::string_view in_use;  // followed by the file and " !"
  std::string_view title;
  std::optional<std::chrono::milliseconds> timeout;
};

namespace {

// Error numbers of the platform that have no name of their own in the table layer.
constexpr int invalid_for_table = 1115;
constexpr int unnamed_1405 = 1405;
constexpr int unnamed_1569 = 1569;

const TableOpenerStyle openfile_style{
    .already_open = {"ZIR1690", "ZIR2026"},
    .not_a_table = {"ZIR1690", "ZIR2028"},
    .failure_1569 = {"ZIR2029", "ZIR2030"},
    .missing = {"ZIR1690", "ZIR754"},
    .denied = {"ZIR1690", "ZIR2031"},
    .in_use = "ZIR2032",
    .title = "ZIR2027",
    .timeout = std::nullopt,
};

const TableOpenerStyle otevrisoubornow_style{
    .already_open = {"ELI112", "ELI113"},
    .not_a_table = {"ELI112", "ELI115"},
    .failure_1569 = {"ELI116", "ELI117"},
    .missing = {"ELI112", "ELI118"},
    .denied = {"ELI112", "ELI119"},
    .in_use = "ELI120",
    .title = "ELI114",
    .timeout = std::chrono::seconds(5),
};

// A free alias for one more opening of a table: its name, then its name with a number.
std::string free_alias(const DataSession& session, const std::string& base) {
  if (!session.is_open(base)) return base;
  // Counting starts at 2 because the bare name stands for the first opening: with stock and
  // stock_2 open, the result is stock_3.
  for (int n = 2;; ++n) {
    const std::string alias = base + "_" + std::to_string(n);
    if (!session.is_open(alias)) return alias;
  }
}

}  // namespace

void TableOpener::show(const std::string& text, int icon) {
  context_.ui.message_box({.text = text,
                           .style = box_style::ok | icon,
                           .title = context_.goLn.PS(style_.title),
                           .timeout = style_.timeout});
}

bool TableOpener::open(TableOpenRequest request) {
  DataSession& session = *context_.data;
  const std::string path = real_path(context_, request.file).string();
  const std::string own_name = text::lower(io::file_stem(request.file));
  // Puts the file name, as the caller gave it and not as the resolved path, between the two
  // looked-up texts.
  const auto texts = [&](const std::pair<std::string_view, std::string_view>& keys) {
    return context_.goLn.PS(keys.first) + request.file + context_.goLn.PS(keys.second);
  };
  std::string opened;
  // One first attempt plus max_retries more: the default of 3 allows four openings. The alias is
  // worked out anew on each pass, because the handling of already_open may change what is free or
  // set request.again.
  for (int attempt = 0; attempt <= max_retries; ++attempt) {
    const std::string alias = !request.alias.empty() ? request.alias
                              : request.again        ? free_alias(session, own_name)
                                                     : own_name;
    try {
      // Any mode that begins with E, in either case, opens exclusively; every other mode, the
      // empty one included, opens shared.
      session.open(path, {.alias = alias, .exclusive = text::starts_with(text::upper(request.mode), "E")});
      opened = alias;
      break;
    } catch (const Error& e) {
      // Inside this switch, continue starts the next attempt, while break only leaves the switch
      // and reaches the break behind it, which ends the loop. A new case must choose between the
      // two deliberately.
      switch (e.number()) {
        case error_number::already_open:
          show(texts(style_.already_open), box_style::exclamation_icon);
          // In the work area of that alias the new opening takes the old one's place.
          if (!request.alias.empty()) {
            session.close(request.alias);
          } else {
            // The next pass then takes a free alias: if stock is open already, the table opens as
            // stock_2.
            request.again = true;
          }
          continue;
        case error_number::file_in_use:
        case error_number::record_in_use:
        case error_number::read_only:
          // No delay is coded between attempts; the next one starts as soon as the message call
          // returns.
          show(context_.goLn.PS(style_.in_use) + request.file + " !", box_style::information_icon);
          continue;
        // Gives up without a message; the caller learns of it only through the false result.
        case unnamed_1405:
          break;
        case error_number::table_damaged:
        case invalid_for_table:
          show(texts(style_.not_a_table), box_style::exclamation_icon);
          break;
        case unnamed_1569:
          show(texts(style_.failure_1569), box_style::exclamation_icon);
          break;
        case error_number::file_missing:
          show(texts(style_.missing), box_style::exclamation_icon);
          break;
        case error_number::file_access:
          show(texts(style_.denied), box_style::exclamation_icon);
          break;
        default:
          unexpected(e, "open");
          break;
      }
      break;
    }
  }
  // The alias is stored only after session.open has returned without throwing, so an empty one
  // covers both a final failure and used-up attempts.
  if (opened.empty()) return false;
  session.select(opened);
  return session.is_open(opened);
}

openfile::openfile(Context& context) : TableOpener(context, openfile_style) {}

void openfile::unexpected(const Error& error, const std::string& method) {
  context_.goEr.Handle("openfile", error.number(), method, error.line(), context_.data_session_id, error.what());
}

otevrisoubornow::otevrisoubornow(Context& context) : TableOpener(context, otevrisoubornow_style) {}

void otevrisoubornow::unexpected(const Error& error, const std::string& method) {
  // Nothing is shown to the user here. The text replaces the previous one, and a later successful
  // opening does not clear it, so it is meaningful only after a false result.
  lcErran = context_.goLn.PS("ELI121") + text::upper(method) + "/" + error.what() + context_.goLn.PS("ELI122") +
            std::to_string(error.line());
}

bool otevrisoubornow::apendujsoubor(const std::optional<std::string>& source, const std::optional<std::string>& target,
                                    std::optional<bool> close) {
  if (!source || !target) return false;
  DataSession& session = *context_.data;
  Table& from = session.table(*source);
  Table& to = session.table(*target);
  session.select(*source);
  // Walks the source from its first row to the end, so the position it had before is not kept.
  for (from.go_top(); !from.eof(); from.skip()) {
    const Row row = from.current();
    // Tested before the append, so that a deleted row leaves no blank row in the target.
    if (row.deleted()) continue;
    Row copy = to.append();
    for (const FieldInfo& field : row.fields()) {
      // Memos are not taken over: the copies' memo fields stay empty.
      if (field.kind == FieldKind::memo) continue;
      // Fields that the target lacks are passed over, so the two tables need not have the same
      // structure.
      if (to.has(field)) to.set_value(copy, field.name, row.value(field.name));
    }
  }
  // A missing argument counts as false; the target stays open in either case.
  if (close.value_or(false)) session.close(*source);
  return true;
}

}  // namespace dilna
