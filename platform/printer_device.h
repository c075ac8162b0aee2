// Printer devices (PRN, LPT1..3, COM1..2, AUX, CON): each goes to a host file
// that is appended to, or to a command that receives the bytes on its
// standard input, as X1007_DEVICES maps them
// ("PRN=/tmp/out/prn.txt;LPT1=|lp -d office").
#pragma once
#include <string>
#include <string_view>

namespace plat {

struct DeviceTarget {
  bool pipe = false;   // true: target is a command line
  std::string target;  // host file or command
};

// Where a device's bytes go. Unmapped PRN and LPT1 go to "|lp" when an lp
// command is on PATH; every other unmapped device (and PRN and LPT1 without
// lp) to the host file DEVICE.OUT in the current directory.
DeviceTarget device_target(std::string_view device);
bool is_printer_device(std::string_view name);  // "lpt1", "PRN.TXT" ...

// An open device.
struct Device {
  int fd = -1;
  int pid = -1;  // the command's process for a pipe
  std::string name;
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  Device(Device&& other) noexcept;
  Device& operator=(Device&& other) noexcept;
  ~Device();
  explicit operator bool() const { return fd >= 0; }
};

// Opens the device; on failure the Device is empty and host_errno() tells why.
Device device_open(std::string_view device);
// Writes all bytes or fails: a full disk, an I/O error, a read-only file
// system or a closed pipe are device errors (false, errno kept).
bool device_write(Device& d, const void* bytes, size_t n);
// Closes the device; for a pipe waits for the command. False when the close
// or the command failed.
bool device_close(Device& d);
// The host's text for the last device error ("No space left on device").
std::string device_error_text();
// The host's error number of the last device error.
int device_errno();

}  // namespace plat
