// A reply read through a service description: the description and the reply travel in one
// input, the reply after a line "--reply--". The first operation of the description is called.
#include <string>
#include <string_view>

#include "distributors/soap/ambro_soap.h"
#include "fuzz/readers.h"

void dilna::fuzz::soap_typed_reply(std::string_view input) {
  using namespace dilna;
  constexpr std::string_view separator = "\n--reply--\n";
  const std::size_t at = input.find(separator);
  if (at == std::string_view::npos) return;
  const std::string description(input.substr(0, at));
  const std::string reply(input.substr(at + separator.size()));
  ambroSoap soap;
  soap.http = [&](const io::HttpRequest& request) {
    io::HttpReply answer;
    answer.status = 200;
    answer.body = request.method == "GET" ? description : reply;
    return answer;
  };
  const cSDLInterface* sdl = soap.ParseServiceWSDL(std::string("http://service.invalid/ws?WSDL"), true);
  if (sdl == nullptr) return;
  for (const auto& method : sdl->aMethods) {
    if (!method) continue;
    const SoapValue result = soap.CallWSDLMethod(method->cName, {}, sdl);
    (void)result.text();
    break;
  }
}
