#include "host/technical_context.h"

#include "base/error.h"
#include "host/failure_paths.h"

namespace dilna {
namespace {

template <class Service>
Service& installed(Service* service, const char* name) {
  if (!service) fail(error_number::general, std::string("Služba hostitele není k dispozici: ") + name);
  return *service;
}

}  // namespace

std::unique_ptr<DocumentNumbering> TechnicalContext::DoklRady_Cislovac(DataSession& session) const {
  // A service that makes no numbering object fails as a run-time error, which every caller
  // records or refuses by, rather than leaving it a null object to call.
  std::unique_ptr<DocumentNumbering> object = installed(numbering, "DoklRady_Cislovac").DoklRady_Cislovac(session);
  made(object, "the numbering object");
  return object;
}

CustomerCard TechnicalContext::Zakaznik_Karta(Int customer_id, int mode, std::optional<int> variant,
                                              DataSession* session) const {
  return installed(customers, "Zakaznik_Karta").Zakaznik_Karta(customer_id, mode, variant, session);
}

std::optional<CompanyCard> TechnicalContext::Firma_Karta(int mode, std::optional<Int> branch_id) const {
  return installed(companies, "Firma_Karta").Firma_Karta(mode, branch_id);
}

}  // namespace dilna
