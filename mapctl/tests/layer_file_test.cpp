// Binary layer files through the control: the view a layer writes, the
// layer told of a load, the control's save and load commands. The byte
// layout itself is pinned in core/tests/layer_file_test.cpp.
#include "mapctl/layer_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/tests/layer_file_golden.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

namespace velmo {
namespace {

using golden = testing::layer_file_golden;

std::string read_all(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::read_file(path, bytes));
  return bytes;
}

std::vector<int32_t> ids_of(map_layer& layer) {
  std::vector<int32_t> ids;
  for (layer.first(); !layer.eof(); layer.next()) ids.push_back(layer.current_id());
  return ids;
}

bool load_bytes(map_layer& layer, const std::string& bytes) {
  return layer_load_bytes(layer, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The layer's own callback fires once for a load, after the recordset's.
TEST(LayerFile, LoadTellsTheLayerOnce) {
  map_control ctl;
  ctl.create_recordset("defs", "N int");
  map_layer* src = ctl.add_layer("src", geometry_kind::point, "defs");
  for (int32_t id : {10, 20, 30}) src->recordset()->add_point(id, 1600000.0 + id, 4400000.0);
  const std::string bytes = layer_file_bytes(*src);
  map_layer* dst = ctl.add_layer("dst", geometry_kind::point, "defs");
  int callbacks = 0;
  dst->set_callback([](void* n) { ++*static_cast<int*>(n); }, &callbacks);
  ASSERT_TRUE(load_bytes(*dst, bytes));
  EXPECT_EQ(ids_of(*dst), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(load_bytes(*dst, bytes.substr(1)));
  EXPECT_EQ(callbacks, 1);
}

TEST(LayerFile, SaveAndLoadThroughTheControl) {
  platform::temp_dir dir;
  map_control ctl;
  ctl.create_recordset("defs", "N int");
  map_layer* src = ctl.add_layer("src", geometry_kind::point, "defs");
  for (int32_t id : {1, 2, 3}) src->recordset()->add_point(id, 2000000.0 + id, 5000000.0);
  const std::string path = dir.file("l.bin");
  ASSERT_TRUE(ctl.save_layer_file("src", path, ""));
  // APPEND replaces the file: only the picked record is in it afterwards.
  ctl.find_layer("src_picked")->pick_set()->add(2);
  ASSERT_TRUE(ctl.save_layer_file("src_picked", path, "append:1"));
  golden one;
  one.u32(1).u32(2).point_blob(2000002.0, 5000000.0).u32(1).u8(0);
  EXPECT_EQ(read_all(path), one.bytes);

  // A picked id the recordset lacks is written as id 0 with nothing.
  ctl.find_layer("src_picked")->pick_set()->add(99);
  golden stale = golden().u32(2).u32(2).point_blob(2000002.0, 5000000.0).u32(1).u8(0);
  stale.u32(0).u32(0).u32(0);
  EXPECT_EQ(layer_file_bytes(*ctl.find_layer("src_picked")), stale.bytes);
  ctl.find_layer("src_picked")->pick_set()->remove_id(99);

  EXPECT_FALSE(ctl.save_layer_file("nowhere", path, ""));
  EXPECT_FALSE(ctl.save_layer_file("src", dir.file("no/such/folder/l.bin"), ""));
  // The old file is never written in place: a link to it keeps the old
  // bytes, and no temporary file stays beside the new one.
  std::filesystem::create_hard_link(path, dir.file("old.bin"));
  ASSERT_TRUE(ctl.save_layer_file("src", path, ""));
  EXPECT_EQ(read_all(dir.file("old.bin")), one.bytes);
  EXPECT_NE(read_all(path), one.bytes);
  EXPECT_EQ(platform::list_folder(dir.path()).size(), 2u);
  ASSERT_TRUE(ctl.save_layer_file("src_picked", path, ""));
  // A target that cannot be replaced fails and stays as it was.
  ASSERT_TRUE(platform::make_dir(dir.file("folder.bin")));
  ASSERT_TRUE(platform::write_file_atomic(dir.file("folder.bin/inside"), "x"));
  EXPECT_FALSE(ctl.save_layer_file("src", dir.file("folder.bin"), ""));
  EXPECT_EQ(read_all(dir.file("folder.bin/inside")), "x");

  // The load empties the layer first, also when the file is missing.
  EXPECT_TRUE(ctl.load_layer_file("src", path, ""));
  EXPECT_EQ(ids_of(*src), std::vector<int32_t>{1});
  EXPECT_FALSE(ctl.load_layer_file("src", dir.file("missing.bin"), ""));
  EXPECT_EQ(src->count(), 0);
  EXPECT_FALSE(ctl.load_layer_file("nowhere", path, ""));
  // A refused file leaves the emptied layer empty.
  ASSERT_TRUE(platform::write_file_atomic(dir.file("bad.bin"), "\x05\0\0\0"));
  EXPECT_FALSE(ctl.load_layer_file("src", dir.file("bad.bin"), ""));
}

}  // namespace
}  // namespace velmo
