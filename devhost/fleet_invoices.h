#pragma once
// A stand-in for the suite's support module, as far as the fleet invoice batch reaches it: its
// export object `xml` offers the first distributor's fleet invoice, which it "sends" by writing
// a small XML file per order into an outbox folder, and reports the outcome as the real export
// does. An order without a fleet code is refused with a message.
#include <filesystem>

#include "host/support_module.h"

namespace dilna::devhost {

class OutboxSupportModule final : public SupportModule {
 public:
  explicit OutboxSupportModule(std::filesystem::path outbox) : outbox_(std::move(outbox)) {}
  std::unique_ptr<PartnerXmlExport> create_xml() override;
  // The stand-in has no support tasks and no communication object.
  std::unique_ptr<SupportTasks> create_tasks() override { return nullptr; }
  std::unique_ptr<Communication> create_komunik(int) override { return nullptr; }

 private:
  std::filesystem::path outbox_;
};

}  // namespace dilna::devhost
