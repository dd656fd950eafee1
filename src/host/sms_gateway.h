#pragma once
// The SMS operator's gateway component. Null in the context when the gateway's library is
// not in the system folder.
#include <memory>
#include <string>
#include <string_view>

namespace dilna {

class SmsGateway {
 public:
  virtual ~SmsGateway() = default;
  virtual int VerifyInstallation() = 0;  // 0 when installed correctly
  virtual void SetApplicationName(std::string_view name) = 0;
  virtual void SetAccessType(std::string_view type) = 0;  // "1" direct, "3" through a proxy
  virtual void SetProxy(std::string_view name, std::string_view user, std::string_view password) = 0;
};

class SmsGatewayFactory {
 public:
  virtual ~SmsGatewayFactory() = default;
  // The gateway object; raises when it cannot be made.
  virtual std::unique_ptr<SmsGateway> create() = 0;
};

}  // namespace dilna
