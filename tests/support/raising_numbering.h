#pragma once
// A host numbering with a fault: its objects, made by a real service, raise when a number is
// taken, after the series test passed; of every series, or of one series only.
#include <memory>
#include <optional>

#include "base/error.h"
#include "host/numbering.h"

namespace dilna::testing {

struct NumberingThatRaises final : NumberingService {
  NumberingService& real;
  std::optional<Int> raising_series;  // none: every series raises
  explicit NumberingThatRaises(NumberingService& service, std::optional<Int> series = std::nullopt)
      : real(service), raising_series(series) {}
  std::unique_ptr<DocumentNumbering> DoklRady_Cislovac(DataSession& session) override {
    struct Object final : DocumentNumbering {
      std::unique_ptr<DocumentNumbering> inner;
      std::optional<Int> raising_series;
      void NoveCislo(Int series, int request, const Date& date, NumberResult& result) override {
        if (raising_series && series != *raising_series) return inner->NoveCislo(series, request, date, result);
        fail(error_number::general, "Řada je zamčena");
      }
      void CisloDokladu(Int series, int request, NumberResult& result) override {
        inner->CisloDokladu(series, request, result);
      }
      bool ulozcisla() override { return inner->ulozcisla(); }
    };
    auto object = std::make_unique<Object>();
    object->inner = real.DoklRady_Cislovac(session);
    object->raising_series = raising_series;
    return object;
  }
};

}  // namespace dilna::testing
