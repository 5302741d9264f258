// Shapefiles. Input: the .shp bytes led by their u32 length, the .shx
// bytes led by theirs, then the .dbf bytes; written as one shapefile and
// loaded into a polygon, a point and a multipoint layer, by name and by
// position, with and without rewinding; its kind, column specification
// and whether its field names are plain are read as well.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "mapctl/map_control.h"
#include "platform/base/fs.h"
#include "platform/base/temp_dir.h"

using namespace velmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::temp_dir dir("velmo-fuzz");
  velmo_fuzz::fuzz_input in(data, size);
  const std::string_view shp = in.take(in.u32());
  const std::string_view shx = in.take(in.u32());
  const std::string_view dbf = in.rest();
  const std::string path = dir.file("f.shp");
  if (!platform::write_file_atomic(path, shp) ||
      !platform::write_file_atomic(dir.file("f.shx"), shx) ||
      !platform::write_file_atomic(dir.file("f.dbf"), dbf))
    return 0;
  map_control ctl;
  ctl.create_recordset("defs", "NOME string(20),ANNO int,SUPERF double,W wstring(10)");
  const geometry_kind kinds[] = {geometry_kind::polygon, geometry_kind::point,
                                 geometry_kind::multipoint};
  for (geometry_kind kind : kinds) {
    const std::string name = "l" + std::to_string(int(kind));
    ctl.add_layer(name, kind, "defs");
    ctl.load_shapefile(path, name, true, false);
    ctl.load_shapefile(path, name, false, true);
  }
  ctl.check_shapefile(path);
  ctl.dbf_column_spec(path);
  ctl.dbf_names_plain(path);
  return 0;
}
