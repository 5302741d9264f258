// The login library's reader of its local user database "tolm.db". Input:
// the file's bytes, read for the database "tolm" under "quern"; what reads
// back is written again and must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/login/local_user_db.h"

using namespace platform::login;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmo_fuzz::fuzz_input in(data, size);
  std::vector<local_user> users;
  if (parse_local_user_db(in.rest(), "tolm", "quern", users) != local_db_read::ok) return 0;
  std::vector<local_user> again;
  if (parse_local_user_db(serialize_local_user_db("tolm", "quern", users), "tolm", "quern",
                          again) != local_db_read::ok ||
      again != users)
    std::abort();
  return 0;
}
