#include "io/guid.h"

#include <uuid/uuid.h>

namespace dilna::io {

std::string new_guid() {
  uuid_t id;
  uuid_generate_random(id);
  char text[37];
  uuid_unparse_upper(id, text);
  return std::string(text);
}

}  // namespace dilna::io
