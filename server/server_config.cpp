#include "server/server_config.h"

#include "core/text_utils.h"

namespace velmo {

std::string server_record_text(const server_config& config) {
  return config.address + ";" + config.name + ";" + config.resource + ";" +
         int_to_string(config.port);
}

}  // namespace velmo
