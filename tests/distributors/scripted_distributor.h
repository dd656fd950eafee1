#pragma once
// A scripted distributor module for the fleet classes: every communication form it makes
// records the service and parameters it was asked for and answers from a script by service.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/distributor_module.h"

namespace dilna::testing {

struct ServiceCall {
  std::string login, password;  // the form's creation arguments
  std::string service;
  ServiceParameters parameters;
  bool shown = false;
};

struct ScriptedAnswer {
  int lnChyba = 0;
  std::optional<std::string> lcChyba;
  ServiceAnswer eReturn;
};

class ScriptedDistributor final : public DistributorModule {
 public:
  std::unique_ptr<frmKomunik400> create_frmKomunik400(const std::string& login, const std::string& password) override {
    return std::make_unique<Form>(*this, login, password);
  }
  // The answer of a service; by default a call answers the part number's entry of `codes`.
  std::map<std::string, std::function<ScriptedAnswer(const ServiceParameters&)>> answers;
  std::vector<ServiceCall> calls;

 private:
  class Form final : public frmKomunik400 {
   public:
    Form(ScriptedDistributor& owner, std::string login, std::string password)
        : owner_(owner), call_{std::move(login), std::move(password)} {}
    void show() override { call_.shown = true; }
    void do_(std::string_view service, const ServiceParameters& parameters) override {
      call_.service = service;
      call_.parameters = parameters;
      owner_.calls.push_back(call_);
      auto it = owner_.answers.find(std::string(service));
      if (it == owner_.answers.end()) return;
      ScriptedAnswer answer = it->second(parameters);
      lnChyba = answer.lnChyba;
      lcChyba = answer.lcChyba;
      eReturn = answer.eReturn;
    }

   private:
    ScriptedDistributor& owner_;
    ServiceCall call_;
  };
};

}  // namespace dilna::testing
