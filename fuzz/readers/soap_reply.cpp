// A SOAP service's reply to a call made without a service description.
#include <string>

#include "distributors/soap/ambro_soap.h"
#include "fuzz/readers.h"

void dilna::fuzz::soap_reply(std::string_view input) {
  using namespace dilna;
  const std::string reply(input);
  ambroSoap soap;
  soap.cServerUrl = "http://service.invalid/ws";
  // The stub ignores the request, so the parameter and method name below shape only what is sent,
  // not the reply.
  soap.http = [&reply](const io::HttpRequest&) {
    io::HttpReply answer;
    answer.status = 200;
    answer.body = reply;
    return answer;
  };
  soap.AddParameter("CarReference", Value(Text("1AB2345")));
  const SoapValue result = soap.CallMethod("GetVehicleRegistration");
  (void)result.text();
  // The reply decides the kind of result, so object() is called only once is_object() holds.
  if (result.is_object()) (void)result.object().get("ResultCode");
}
