// Serial port names of the settings ("COM1", "COM3:") to device paths.
//
// "COMn" or "COMn:" (any case, n from 1 to 255) maps to the path configured
// in the registry store, value "COMn" of key kSerialPortsKey, and without one
// to /dev/ttyS<n-1>. Any other name is taken as a device path and returned
// unchanged. Reads the registry store on every call; any thread.
#pragma once

#include <string>
#include <string_view>

namespace platform::serial {

inline constexpr std::string_view kSerialPortsKey = "software\\velmo\\SerialPorts";

std::string serial_device_path(std::string_view port_name);

}  // namespace platform::serial
