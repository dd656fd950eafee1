#pragma once
// The outside converter that writes a report as a PDF file. A session is opened, given its
// parameters, runs the report over the rows of a table and writes the file when finalised.
// Null in the context when the converter is not installed.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/value.h"

namespace dilna {

class Table;

// What a reader of the PDF may do with it.
struct PdfPermissions {
  bool print = true;
  bool change = true;
  bool copy = true;
  bool annotate = true;
};

class PdfSession {
 public:
  virtual ~PdfSession() = default;
  // 0 when the session accepts the output file and the target; anything else is a refusal.
  virtual int set_parameters(const std::string& output_file, bool overwrite, std::string_view target) = 0;
  virtual void set_permissions(const PdfPermissions& permissions) = 0;
  virtual void set_passwords(std::string_view open_password, std::string_view owner_password) = 0;
  virtual void set_document_info(std::string_view author, std::string_view title, std::string_view subject) = 0;
  // The single values the report prints, by name; a converter that takes none ignores them.
  virtual void set_values(const std::map<std::string, Value>& values) { (void)values; }
  // Runs the report over the rows of `rows` (null: no table selected). Raises on failure.
  virtual void process(const std::string& report_file, Table* rows) = 0;
  // Writes the output file.
  virtual void finalize() = 0;
};

class ReportPdfConverter {
 public:
  virtual ~ReportPdfConverter() = default;
  virtual std::unique_ptr<PdfSession> open_session() = 0;
};

}  // namespace dilna
