#pragma once
// A host numbering with a fault: its objects, made by a real service, raise when a number is
// taken, after the series test passed.
#include <memory>

#include "base/error.h"
#include "host/numbering.h"

namespace dilna::testing {

struct NumberingThatRaises final : NumberingService {
  NumberingService& real;
  explicit NumberingThatRaises(NumberingService& service) : real(service) {}
  std::unique_ptr<DocumentNumbering> DoklRady_Cislovac(DataSession& session) override {
    struct Object final : DocumentNumbering {
      std::unique_ptr<DocumentNumbering> inner;
      void NoveCislo(Int, int, const Date&, NumberResult&) override { fail(error_number::general, "Řada je zamčena"); }
      void CisloDokladu(Int series, int request, NumberResult& result) override {
        inner->CisloDokladu(series, request, result);
      }
      bool ulozcisla() override { return inner->ulozcisla(); }
    };
    auto object = std::make_unique<Object>();
    object->inner = real.DoklRady_Cislovac(session);
    return object;
  }
};

}  // namespace dilna::testing
