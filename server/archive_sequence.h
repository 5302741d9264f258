// File numbers of an archive: the sequence file "fileIdSequence.dat" (the
// last number handed out, as decimal text without line end) under the lock
// file "tarno_lock_file.lck", both in the sequence folder.
//
// Programs on several machines may share one sequence; number allocation is
// serialised by the lock file only. Safe from any thread and process.
#pragma once

#include <cstdint>
#include <string>

#include "server/archive.h"

namespace velmo {

inline constexpr char kSequenceFileName[] = "fileIdSequence.dat";
inline constexpr char kSequenceLockName[] = "tarno_lock_file.lck";

// The next number (the last one + 1, 1 for a missing sequence file), or 0
// when none can be had: the sequence is not ready, the lock stays taken after
// a try, a retry 100 ms later and one 200 ms after that, or the sequence file
// exists but cannot be read, holds no number or cannot be rewritten (an
// unreadable file is never taken for a fresh start, which would hand out
// used numbers again). `error`, when given, says why.
int32_t archive_next_id(const archive_sequence& sequence, std::string* error = nullptr);

}  // namespace velmo
