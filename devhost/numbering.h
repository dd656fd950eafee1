#pragma once
// The stand-in host's numbering, its series in tables. Numbers are unique and without gaps
// across processes: a numbering object takes the installation's write gate with its first
// number and holds it until its numbers are made permanent inside the caller's transaction
// (the transaction then holds the gate until it ends) or until the object is dropped, which
// gives its unconfirmed numbers back to be handed out again.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "devhost/layout.h"
#include "host/clock.h"
#include "host/numbering.h"
#include "tables/installation.h"

namespace dilna::devhost {

// Answers that a test scripts for the next requests, in order.
struct ScriptedNumber {
  enum class Kind {
    retry,      // a number beginning "?????" with success: the caller asks again
    duplicate,  // the number handed out last, again, as a faulty host might
    failure,    // a refusal with the given text
  };
  Kind kind = Kind::failure;
  std::string message;
};

class NumberingScript {
 public:
  void push(ScriptedNumber answer) { answers_.push_back(std::move(answer)); }
  void fail_next_confirmation() { fail_confirmation_ = true; }

  std::optional<ScriptedNumber> next();
  bool take_confirmation_failure();

 private:
  std::deque<ScriptedNumber> answers_;
  bool fail_confirmation_ = false;
};

class SeriesNumbering final : public NumberingService {
 public:
  SeriesNumbering(std::shared_ptr<Installation> installation, InstallationLayout layout, const Clock& clock)
      : installation_(std::move(installation)), layout_(std::move(layout)), clock_(clock) {}

  std::unique_ptr<DocumentNumbering> DoklRady_Cislovac(DataSession& session) override;
  NumberingScript& script() { return script_; }
  // A host's own record stored with the confirmed numbers, inside the caller's transaction: it
  // gets the last number taken and fails the confirmation when it returns false.
  using Confirmation = std::function<bool(const std::string& last_number)>;
  void store_on_confirmation(Confirmation step) { confirmation_ = std::move(step); }

 private:
  std::shared_ptr<Installation> installation_;
  InstallationLayout layout_;
  const Clock& clock_;
  NumberingScript script_;
  Confirmation confirmation_;
};

}  // namespace dilna::devhost
