#pragma once
// Sibling modules that goApp only looks for or starts: present in the context when their
// program file exists beside the host's program folder.
#include <string>
#include <vector>

namespace dilna {

class PlannerModule {
 public:
  virtual ~PlannerModule() = default;
};

class TyreStorageModule {
 public:
  virtual ~TyreStorageModule() = default;
};

// The suite's document client.
class DocumentClient {
 public:
  virtual ~DocumentClient() = default;
  // Starts the client with the arguments and does not wait for it.
  virtual void start(const std::vector<std::string>& arguments) = 0;
};

}  // namespace dilna
