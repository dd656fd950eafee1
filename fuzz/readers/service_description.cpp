// A service description (WSDL) as fetched from a service's address, with its types.
#include <string>

#include "distributors/soap/ambro_soap.h"
#include "fuzz/readers.h"

void dilna::fuzz::service_description(std::string_view input) {
  using namespace dilna;
  const std::string description(input);
  ambroSoap soap;
  // The stub answers every request with the same document and no network access; it holds
  // description by reference, so that string must outlive the calls made through soap.
  soap.http = [&description](const io::HttpRequest&) {
    io::HttpReply answer;
    answer.status = 200;
    answer.body = description;
    return answer;
  };
  const cSDLInterface* sdl = soap.ParseServiceWSDL(std::string("http://service.invalid/ws?WSDL"), true);
  if (sdl == nullptr) return;
  for (const auto& method : sdl->aMethods) {
    if (!method) continue;
    (void)sdl->ConvertSDLReturn(method->cName, "12");
    (void)soap.IsWSDLObject(method->cResultType);
    (void)soap.RetrieveChildClassFromWSDLObject(method->cResultType);
  }
  for (const auto& type : sdl->aTypes) {
    if (!type) continue;
    std::vector<SDLType::Property> rows;
    (void)soap.AGetTypeProperties(rows, type->cName);
    SoapObject object;
    // Every property gets the text "1" whatever type the description declares for it, so the
    // schema-driven XML is also built from values that may not fit their type.
    for (const auto& property : type->aProperties) object.add(property.name, SoapValue(Value(Text("1"))));
    (void)soap.CreateObjectXmlFromSchema(object, type->cName);
  }
}
