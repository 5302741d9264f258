#include "server/archive_sequence.h"

#include "core/lock_file.h"
#include "core/text_utils.h"
#include "platform/base/clock.h"
#include "platform/base/fs.h"
#include "platform/base/numtext.h"

namespace velmo {

int32_t archive_next_id(const archive_sequence& sequence, std::string* error) {
  if (!sequence.ready) {
    archive_set_error(error, "The archive sequence is not ready");
    return 0;
  }
  const std::string lock_path = sequence.folder + kSequenceLockName;
  const std::string seq_path = sequence.folder + kSequenceFileName;
  lock_file lock(lock_path);
  for (int64_t pause_ms : {100, 200}) {
    if (lock.locked()) break;
    platform::sleep_ms(pause_ms);
    lock.acquire(lock_path);
  }
  if (!lock.locked()) {
    archive_set_error(error, "The archive sequence is locked by another program");
    return 0;
  }
  int64_t last = 0;
  if (platform::path_exists(seq_path)) {
    std::string text;
    size_t used = 0;
    if (platform::read_file(seq_path, text)) last = platform::parse_int(text, &used);
    if (used == 0 || last < 0) {
      archive_set_error(error, "The archive sequence file " + seq_path + " cannot be read");
      return 0;
    }
  }
  if (last >= INT32_MAX) {
    archive_set_error(error, "The archive sequence is exhausted");
    return 0;
  }
  const int32_t next = int32_t(last + 1);
  if (!platform::write_file_atomic(seq_path, int_to_string(next), 0644)) {
    archive_set_error(error, "Cannot write the archive sequence file " + seq_path);
    return 0;
  }
  return next;
}

}  // namespace velmo
