#include "host/technical_context.h"

#include "base/error.h"

namespace dilna {
namespace {

template <class Service>
Service& installed(Service* service, const char* name) {
  if (!service) fail(error_number::general, std::string("Služba hostitele není k dispozici: ") + name);
  return *service;
}

}  // namespace

std::unique_ptr<DocumentNumbering> TechnicalContext::DoklRady_Cislovac(DataSession& session) const {
  return installed(numbering, "DoklRady_Cislovac").DoklRady_Cislovac(session);
}

CustomerCard TechnicalContext::Zakaznik_Karta(Int customer_id, int mode, std::optional<int> variant,
                                              DataSession* session) const {
  return installed(customers, "Zakaznik_Karta").Zakaznik_Karta(customer_id, mode, variant, session);
}

std::optional<CompanyCard> TechnicalContext::Firma_Karta(int mode, std::optional<Int> branch_id) const {
  return installed(companies, "Firma_Karta").Firma_Karta(mode, branch_id);
}

}  // namespace dilna
