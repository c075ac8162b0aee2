// The one writer of files that are replaced whole (reports, addenda,
// libraries, PAKs, the print and photo data files, settings).
//
// write_file_safely(target, bytes, options):
//  1. creates a temporary file beside the target under a unique name
//     ("NAME.EXT.~PID-N": never a valid 8.3 name, so no listing shows it),
//     exclusively (O_EXCL) and never through a link (O_NOFOLLOW);
//  2. writes the bytes, flushes them (fsync) and closes the file;
//  3. when options.backup names a file and the target exists, makes that
//     backup from the old target: a hard link (where the host refuses links,
//     a flushed copy) under a temporary name, then renamed over the backup;
//  4. renames the temporary file over the target;
//  5. flushes the folder. A failure there is only a warning (the new file is
//     in place): the result says so in folder_warning.
// A failure in steps 1-4 leaves the target as it was, removes the temporary
// files and returns ok == false with dos_error() / host_errno() telling why
// (kErrDiskFull for ENOSPC and EDQUOT). At every moment the target is a
// whole file, the old one or the new one.
//
// options.scratch: a file the program makes for its own run and deletes
// after it (the print and photo data files, derived from the report). It is
// written beside and renamed into place like any other, so that a reader
// never sees half of it, but neither it nor its folder is flushed: a crash
// that tears it loses nothing, the next run writes it again from the report.
//
// options.claim: the caller holds (or wants) the advisory claim of the target
// (claim_shared_file). The claim is taken on the new file before it is
// renamed into place, so it is never dropped; a target claimed by another
// process is not written (kErrSharing).
#pragma once
#include <string>
#include <string_view>

#include "platform/dosfs.h"

namespace plat {

struct SafeWriteOptions {
  std::string_view backup;       // DOS path of the backup; empty: none
  SharedClaim* claim = nullptr;  // carried over to the new file
  bool scratch = false;          // not flushed (see above)
};
struct SafeWriteResult {
  bool ok = false;              // the new file is in place
  bool folder_warning = false;  // ... but the folder could not be flushed
};
SafeWriteResult write_file_safely(std::string_view dos_path, std::string_view bytes,
                                  const SafeWriteOptions& options = {});

// The same for a host path (the launcher's own installation files); backup
// is a host path or empty. A claim needs the DOS path of the target.
SafeWriteResult write_host_file_safely(const std::string& host_path, std::string_view bytes,
                                       const std::string& backup = {}, SharedClaim* claim = nullptr,
                                       std::string_view dos_path = {});

// Temporary files that a writer killed midway left beside the target. When
// the target exists they are removed. When it does not, the newest is the
// only copy of the work: it is renamed to keep_as (a DOS path; nothing is
// kept when keep_as is empty) and the others are removed. Returns how many
// strays were found.
int settle_stray_temporaries(std::string_view dos_path, std::string_view keep_as);
// How many temporaries a killed writer left beside the target.
int count_stray_temporaries(std::string_view dos_path);
// Removes every temporary left beside the target, whether it exists or not
// (the backup's: the report itself is whole). Returns how many were found.
int remove_stray_temporaries(std::string_view dos_path);
// A temporary whose writer is still at work (it holds the temporary's lock,
// or the process named in its name is alive) is nobody's leftover: the three
// above neither count nor touch it.

// Every leftover in one folder: the temporaries of each target are settled
// as settle_stray_temporaries does, keep_as(target) naming where a lone one
// is kept (empty: the temporaries are removed, target or not), and claim
// files nobody holds are removed. dos_folder ends in '\' or ':'. Returns
// how many leftovers were found.
int settle_folder_leftovers(std::string_view dos_folder,
                            std::string (*keep_as)(std::string_view target_dos_path));

// The temporaries being written when a signal ends the program: removed by
// the signal handler (async-signal-safe).
void remove_temporaries_in_flight();

// Scratch files this program made for its own run (the print data file): a
// registered one is removed at every way out, a signal included, until it
// is forgotten (deleted by the program, or handed to the next program).
void remove_at_exit(std::string_view dos_path);
void forget_at_exit(std::string_view dos_path);
// Removes the registered files (the way out calls it; async-signal-safe).
void remove_scratch_files();

}  // namespace plat
