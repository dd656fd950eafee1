/*
 * Wraps an ambroSoap client, which the constructor creates in mode 0 alone; LoadWSDL needs that
 * client and fails with an error without it.
 */
#include "distributors/soap/soap_proxy.h"

namespace dilna {

ambroSOAPProxy::ambroSOAPProxy(std::optional<int> client_mode, bool skip_loading, std::string wsdl_url)
    : cWsdlUrl(std::move(wsdl_url)) {
  if (client_mode) nClientMode = *client_mode;
  if (nClientMode == 0) oSoap = std::make_unique<ambroSoap>();
  if (!skip_loading && !cWsdlUrl.empty()) LoadWSDL();
}

void ambroSOAPProxy::SetError(const std::string& text) {
  lError = !text.empty();
  cErrorMsg = text;
}

void ambroSOAPProxy::SetMSSOAPConnectionProperties() {
  if (!oSoap) return;
  oSoap->cUserName = cUserName;
  oSoap->cPassword = cPassword;
  oSoap->cHttpProxy = cProxy;
  oSoap->nHttpConnectTimeout = nTimeout;
}

bool ambroSOAPProxy::LoadWSDL(const std::string& url) {
  SetError();
  if (!url.empty()) cWsdlUrl = url;
  if (!oSoap) {
    SetError("No SOAP client");
    return false;
  }
  // Copied before the load, because fetching the description already uses these settings.
  SetMSSOAPConnectionProperties();
  cWsdlFile = cWsdlUrl;
  // The client keeps ownership, so this pointer is valid until its next parse.
  oSDL = oSoap->ParseServiceWSDL(cWsdlUrl, true);
  if (oSDL == nullptr) {
    SetError(oSoap->cErrorMsg.empty() ? "Unable to load WSDL" : oSoap->cErrorMsg);
    return false;
  }
  return true;
}

}  // namespace dilna
