#include "platform/serial/port_names.h"

#include "platform/base/registry.h"

namespace platform::serial {

std::string serial_device_path(std::string_view port_name) {
  std::string_view s = port_name;
  if (!s.empty() && s.back() == ':') s.remove_suffix(1);
  if (s.size() < 4 || s.size() > 6 || !registry_names_equal(s.substr(0, 3), "COM")) return std::string(port_name);
  int n = 0;
  for (char c : s.substr(3)) {
    if (c < '0' || c > '9') return std::string(port_name);
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 255 || s[3] == '0') return std::string(port_name);
  const std::string name = "COM" + std::to_string(n);
  registry_key root;
  if (registry_store().read(root))
    if (const registry_key* key = root.find(kSerialPortsKey))
      if (const std::string* path = key->find_value(name); path && !path->empty()) return *path;
  return "/dev/ttyS" + std::to_string(n - 1);
}

}  // namespace platform::serial
