#pragma once
// A WSDL 1.1 service description as the SOAP client reads it: the service, its operations
// with their parameters, result, SOAPAction and namespace, and the named complex types.
#include <optional>
#include <string>
#include <vector>
#include "host/class_registry.h"

#include "distributors/soap/soap_value.h"

namespace dilna {

// One operation of a description.
struct SDLMethod {
  std::string cName;
  std::string cDescription;
  struct Parameter {
    std::string name;
    std::string type;  // as written, prefix included; "complex" when the parameter has none
  };
  std::vector<Parameter> aParameters;
  int nCount = 0;
  std::string cResultName;
  std::string cResultType;  // "void" without a result, "Unknown Proprietary Type" without a type
  std::string cSoapAction;
  std::string cMethodNameSpaceUri;
  std::string cMethodNameSpace;  // always empty
};

// One named complex type.
struct SDLType {
  std::string cName;
  std::string cInherits;  // the base type as written; empty when it extends nothing
  struct Property {
    std::string name;
    std::string type;
  };
  std::vector<Property> aProperties;
  int nCount = 0;
};

class cSDLInterface : public HostObject {
 public:
  std::string cInterface;
  std::string cServerUrl;  // a caller may replace it before a call
  std::string cDescription;
  // One slot per binding operation in document order; a skipped operation leaves its slot empty.
  std::vector<std::optional<SDLMethod>> aMethods;
  int nCount = 0;
  std::vector<std::optional<SDLType>> aTypes;
  int nTypeCount = 0;

  // The method of that name, empty slots passed over; null when there is none.
  const SDLMethod* GetMethod(std::string_view name) const;
  const SDLType* GetType(std::string_view name) const;
  // A text as a value of the operation's result type; unchanged for an unknown operation.
  SoapValue ConvertSDLReturn(std::string_view operation, std::string_view text) const;
};

}  // namespace dilna
