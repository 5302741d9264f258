// The readers of a completed reply's payload: data, raw, value and status
// blocks. The whole input is the payload; every reader sees it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bin_store.h"
#include "fuzz/fuzz_input.h"
#include "platform/base/temp_dir.h"
#include "server/service_reply.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::temp_dir scratch("velmo-fuzz");
  service_reply reply;
  reply.state = reply_complete;
  reply.set_payload(std::string(reinterpret_cast<const char*>(data), size));
  uint32_t rows = 0;
  std::vector<uint8_t> unpacked;
  inflate_reply_block(reply.data(), rows, unpacked);
  inflate_data_block(reply.data(), rows, unpacked);
  uint32_t value = 0;
  std::string text;
  read_status_reply(reply.data(), value, &text);
  velmo_fuzz::touch(text);
  for (int (*reader)(const service_reply&, bin_store&) : {read_into_store, read_payload, read_bytes}) {
    bin_store store(0);
    reader(reply, store);
    velmo_fuzz::touch(store.data(), store.size());
  }
  read_value(reply, scratch.file("value"));
  return 0;
}
