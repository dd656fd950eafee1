/*
 * Plays back scripted EET answers and records what was sent. Clients made by the factory hold a
 * reference to it, so they share one script and one log, and the factory must outlive them.
 */
#include "support/scripted_eet.h"

namespace dilna::testing {
namespace {

class Client : public EetClient {
 public:
  explicit Client(ScriptedEet& script) : script_(script) {}
  EetAnswer send(const EetSettings& settings, const EetSale& sale) override {
    script_.sent.push_back(sale);
    script_.settings.push_back(settings);
    // The sale is already logged, so an unscripted sending still shows in the record.
    if (script_.answers.empty()) return failed_answer(eet_result::communication, "no answer scripted");
    EetAnswer answer = script_.answers.front();
    // With answers A and B, three sendings get A, B, B.
    if (script_.answers.size() > 1) script_.answers.pop_front();
    return answer;
  }

 private:
  ScriptedEet& script_;
};

}  // namespace

EetAnswer accepted_answer() {
  return {.result = eet_result::accepted,
          .text = "OK",
          .fik = sample_fik,
          .bkp = "01234567-89abcdef-01234567-89abcdef-01234567",
          .pkp = "c2lnbmF0dXJl"};
}

EetAnswer failed_answer(int result, std::string text) {
  return {.result = result,
          .text = std::move(text),
          .bkp = "01234567-89abcdef-01234567-89abcdef-01234567",
          .pkp = "c2lnbmF0dXJl"};
}

std::unique_ptr<EetClient> ScriptedEet::create() {
  if (!installed) return nullptr;
  return std::make_unique<Client>(*this);
}

}  // namespace dilna::testing
