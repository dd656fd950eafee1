#pragma once
// ambroSOAPProxy: holds a SOAP client for one service description. Mode 0 makes an
// ambroSoap; no other mode makes a client. Unless told to skip it, construction reads the
// description named in cWsdlUrl.
#include <memory>
#include <optional>
#include <string>
#include "host/class_registry.h"

#include "distributors/soap/ambro_soap.h"

namespace dilna {

class ambroSOAPProxy : public HostObject {
 public:
  explicit ambroSOAPProxy(std::optional<int> client_mode = {}, bool skip_loading = false, std::string wsdl_url = {});

  // Reads a description (cWsdlUrl when none is given) into the client; false with the
  // client's error when it cannot.
  bool LoadWSDL(const std::string& url = {});
  // Hands the credentials, proxy and time-out to the client, before its first call.
  void SetMSSOAPConnectionProperties();
  void SetError(const std::string& text = {});

  std::unique_ptr<ambroSoap> oSoap;
  std::string cErrorMsg;
  bool lError = false;
  int nClientMode = 0;
  std::string cWsdlUrl;
  std::string cUserName;
  std::string cPassword;
  std::string cProxy;
  int nTimeout = 15;
  const cSDLInterface* oSDL = nullptr;

 private:
  std::string cWsdlFile;
};

}  // namespace dilna
