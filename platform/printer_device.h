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
  std::string shown;   // what the user is told: the command, or the file (a
                       // DOS path for the data folder's DEVICE.OUT)
};

// The folder (a DOS path, "C:\DATA\") where unmapped devices write their
// DEVICE.OUT file. Unset, the current directory.
void set_device_folder(std::string_view dos_folder);

// Where a device's bytes go. Unmapped PRN and LPT1 go to "|lp" when an lp
// command is on PATH; every other unmapped device (and PRN and LPT1 without
// lp) to the file DEVICE.OUT in the device folder.
DeviceTarget device_target(std::string_view device);
bool is_printer_device(std::string_view name);  // "lpt1", "PRN.TXT" ...
bool lp_on_path();

// Extra arguments for the next job of the unmapped lp route (title,
// document type, pitch, paper: "-t 'SMITH A' -o cpi=12"). Each is passed as
// one argument, never through a shell.
void set_lp_arguments(const std::string* args, int count);

// The longest job a command receives: the bytes are kept until the device is
// closed, so that a failing command can be given the whole job again.
constexpr size_t kPipeJobMax = size_t(64) << 20;

// An open device.
struct Device {
  int fd = -1;           // a host file
  bool regular = false;  // the host file is a plain file (not a device)
  bool pipe = false;     // a command: the bytes wait in job until the close
  std::string command;
  std::string job;
  std::string name;
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  Device(Device&& other) noexcept;
  Device& operator=(Device&& other) noexcept;
  ~Device();  // a command's job that was never closed is dropped, not sent
  explicit operator bool() const { return fd >= 0 || pipe; }
};

// Opens the device; on failure the Device is empty and device_errno() tells why.
Device device_open(std::string_view device);
// The system's print queue itself: lp, whatever the devices map to.
Device queue_open();
// True when the device is the lp route (set_lp_arguments applies to it).
bool device_is_queue(const Device& d);
// Writes all bytes or fails: a full disk, an I/O error, a read-only file
// system are device errors (false, errno kept); a command's job longer than
// kPipeJobMax fails with EFBIG.
bool device_write(Device& d, const void* bytes, size_t n);
// Closes the device. A command receives the whole job now and is waited for;
// when it cannot take it or exits other than with 0 the close fails, the
// device stays open with its job, and a second close gives the command the
// job again. device_discard drops it.
bool device_close(Device& d);
void device_discard(Device& d);
// The host's text for the last device error ("No space left on device").
std::string device_error_text();
// What a failed command said: "lp failed: lp: The printer or class does not
// exist." (its first error line, or its exit status); empty after other errors.
std::string device_error_detail();
// What the user should know about a job the queue took ("the print queue
// office is paused: the job waits in it"); empty when nothing.
std::string device_notice();
// The host's error number of the last device error.
int device_errno();

}  // namespace plat
