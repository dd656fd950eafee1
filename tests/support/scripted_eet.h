#pragma once
// A scripted EET client: each sending takes the next answer of the script (the last one
// repeats), and every sale it was given is kept for the test to read.
#include <deque>
#include <vector>

#include "host/eet_client.h"

namespace dilna::testing {

// A fiscal identification code of the office's length (39 characters).
inline constexpr const char* sample_fik = "b3a09b52-7c87-4014-a496-4c7a53cf9125-ff";

EetAnswer accepted_answer();
EetAnswer failed_answer(int result, std::string text = {});  // with security codes, no fiscal code

class ScriptedEet : public EetClientFactory {
 public:
  std::unique_ptr<EetClient> create() override;
  std::string tax_number() const override { return "CZ12345678"; }

  std::deque<EetAnswer> answers;  // what the next sendings answer
  bool installed = true;          // false: the host has no client
  std::vector<EetSale> sent;      // every sale sent, in order
  std::vector<EetSettings> settings;
};

}  // namespace dilna::testing
