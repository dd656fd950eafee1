#pragma once
// Whether a drive answers, asking the user to make it ready while it does not.
#include <cstdint>
#include <optional>
#include <string>

namespace dilna {

struct Context;

// `DiskDrive_Ready`: the free bytes of the drive named by the first letter of `drive` (none or
// no letter: the drive of the host's program folder). While the drive does not answer, a
// retry/cancel box with the exclamation icon asks for it; its prompt and caption default to the
// texts of keys "00043" and "00044", with "%1" in them replaced by the drive's root. Cancel
// gives -1.
std::int64_t DiskDrive_Ready(Context& context, const std::optional<std::string>& drive,
                             const std::optional<std::string>& prompt = {},
                             const std::optional<std::string>& caption = {});

}  // namespace dilna
