// The sheet work files: slots from file names, loads, the merge of the
// work layers and the save.
#include "fieldviewer/sheet/sheet_files.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/files.h"
#include "fieldviewer/sheet/open_sheet.h"
#include "fieldviewer/sheet/tests/sheet_fixture.h"

namespace velmo {
namespace {

using testing::add_record;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

class SheetFiles : public ::testing::Test, public testing::sheet_fixture {
 protected:
  void touch(const std::string& path) { ASSERT_TRUE(platform::write_file_atomic(path, "")); }
  // The slots as file names ("" for empty ones), folders checked apart.
  std::map<int32_t, std::string> named_slots(const std::string& folder) {
    std::map<int32_t, std::string> out;
    for (int32_t s = 0; s < kSlotCount; ++s) {
      const std::string& path = ws.layer_files[size_t(s)];
      if (path.empty()) continue;
      EXPECT_EQ(folder_of(path), add_trailing_backslash(folder)) << path;
      out[s] = file_name_of(path);
    }
    return out;
  }
};

TEST_F(SheetFiles, SlotsFromFileNames) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    std::string code;
    std::map<int32_t, std::string> slots;
    const char* folder = "";  // below the local database folder
  } cases[] = {
      {"one file a slot; another municipality's and wordless files skipped",
       {"V001_tolmpart.slt", "V001_tolmsuolo.slt", "V001_lavorazioni.slt", "V001_fogli.slt",
        "V001_dich_part.slt", "V001_dich_colt.slt", "V001_tolmpiante.slt", "V001_tv2_scatti.slt",
        "V001_tolmunar.slt", "V001_condiz.slt", "V001_gps_punti.slt", "V001_gps_poligoni.slt",
        "V002_tolmpart.slt", "V001_note.slt"},
       "V001",
       {{0, "V001_tolmpart.slt"},
        {1, "V001_tolmsuolo.slt"},
        {2, "V001_lavorazioni.slt"},
        {3, "V001_fogli.slt"},
        {4, "V001_dich_part.slt"},
        {5, "V001_tolmpiante.slt"},
        {6, "V001_tv2_scatti.slt"},
        {7, "V001_tolmunar.slt"},
        {8, "V001_condiz.slt"},
        {9, "V001_gps_punti.slt"},
        {10, "V001_gps_poligoni.slt"},
        {11, "V001_dich_colt.slt"}}},
      {"the later word wins",
       {"V001_tolmunar_condiz.slt", "V001_fogli_tolmpart.slt", "V001_tolmpart_tolmsuolo.slt"},
       "V001",
       {{0, "V001_tolmpart_tolmsuolo.slt"},
        {3, "V001_fogli_tolmpart.slt"},
        {8, "V001_tolmunar_condiz.slt"}}},
      {"code in any case, word only as written",
       {"v001_tolmpart.slt", "V001_TOLMSUOLO.slt"},
       "V001",
       {{0, "v001_tolmpart.slt"}}},
      {"a code passed in lower case matches no upper-cased name",
       {"v001_tolmpart.slt"},
       "v001",
       {}},
      {"slots 8 to 10 named beside the soil file",
       {"V001_tolmsuolo.slt"},
       "V001",
       {{1, "V001_tolmsuolo.slt"},
        {8, "V001_condiz.slt"},
        {9, "V001_gps_punti.slt"},
        {10, "V001_gps_poligoni.slt"}}},
      {"a condition file of its own is kept",
       {"V001_tolmsuolo.slt", "V001_condiz_2024.slt"},
       "V001",
       {{1, "V001_tolmsuolo.slt"},
        {8, "V001_condiz_2024.slt"},
        {9, "V001_gps_punti.slt"},
        {10, "V001_gps_poligoni.slt"}}},
      {"no soil file: slots 8 to 10 stay empty",
       {"V001_tolmpart.slt"},
       "V001",
       {{0, "V001_tolmpart.slt"}}},
      {"a folder named by the words misfiles nothing",
       {"V001_tolmpart.slt", "V001_tolmsuolo.slt"},
       "V001",
       {{0, "V001_tolmpart.slt"},
        {1, "V001_tolmsuolo.slt"},
        {8, "V001_condiz.slt"},
        {9, "V001_gps_punti.slt"},
        {10, "V001_gps_poligoni.slt"}},
       "condiz_tolmsuolo_fogli"},
  };
  for (const Case& c : cases) {
    platform::temp_dir root;
    const std::string folder = *c.folder ? root.file(c.folder) : root.path();
    ASSERT_TRUE(make_path(folder));
    for (const char* f : c.files) touch(folder + "/" + f);
    ASSERT_TRUE(make_dir(folder + "/sub"));
    touch(folder + "/sub/V001_tolmunar.slt");  // sub-folders are not listed
    ws.local_db_folder = folder;
    find_sheet_files(ws, c.code);
    EXPECT_EQ(named_slots(folder), c.slots) << c.what;
  }
}

TEST_F(SheetFiles, EachMunicipalityGetsItsOwnSlots) {
  for (const char* f : {"A001_tolmsuolo.slt", "A001_condiz.slt", "B001_tolmsuolo.slt"})
    touch(file(f));
  find_sheet_files(ws, "A001");
  EXPECT_EQ(file_name_of(ws.layer_files[kSlotCondiz]), "A001_condiz.slt");
  find_sheet_files(ws, "B001");
  EXPECT_EQ(file_name_of(ws.layer_files[kSlotCondiz]), "B001_condiz.slt");
  EXPECT_EQ(file_name_of(ws.layer_files[kSlotTolmsuolo]), "B001_tolmsuolo.slt");
  EXPECT_EQ(ws.listed_files.size(), 1u);
  find_sheet_files(ws, "C001");
  for (const std::string& s : ws.layer_files) EXPECT_EQ(s, "");
}

TEST_F(SheetFiles, LoadsFillTheirLayersAndAMissingConditionFileEmptiesTheConditions) {
  write_small_municipality("V001");
  find_sheet_files(ws, "V001");
  load_work_list(ws);
  load_sheet_outlines(ws);
  EXPECT_EQ(layer("lavorazioni").count(), 5);
  EXPECT_EQ(layer("fogli").count(), 2);
  recordset& conditions = *layer("condiz").recordset();
  conditions.add_geometry(grid_rect(kEast, kNorth, kEast + 5, kNorth + 5), 0);
  int fired = 0;
  conditions.set_callback([](void* n) { ++*static_cast<int*>(n); }, &fired);
  load_sheet_layers(ws);
  EXPECT_EQ(layer("tuttopart").count(), 6);
  EXPECT_EQ(layer("tuttosuolo").count(), 7);
  EXPECT_EQ(layer("tuttopiante").count(), 1);
  EXPECT_EQ(layer("dich_part").count(), 4);
  EXPECT_EQ(conditions.count(), 0);
  EXPECT_GE(fired, 1);
  // With the file present its records load.
  write("V001_condiz.slt", geometry_kind::polygon, "condiz", [](recordset& rs) {
    add_record(rs, grid_rect(kEast, kNorth, kEast + 3, kNorth + 3)).set_long("id_particella", 11);
  });
  load_sheet_layers(ws);
  EXPECT_EQ(conditions.count(), 1);
}

TEST_F(SheetFiles, SaveBeforeAnySheetWritesNothing) {
  write_small_municipality("V001");
  find_sheet_files(ws, "V001");
  load_work_list(ws);
  const auto before = platform::list_folder(dir.path());
  const std::string work = bytes("V001_lavorazioni.slt");
  layer("lavorazioni").first();
  layer("lavorazioni").set_text("cod_lavorazione", "M");
  save_sheet_layers(ws);
  EXPECT_EQ(platform::list_folder(dir.path()).size(), before.size());
  EXPECT_EQ(bytes("V001_lavorazioni.slt"), work);
}

TEST_F(SheetFiles, SaveMergesTheWorkedParcelsAndKeepsTheRest) {
  write_small_municipality("V001");
  const char* untouched[] = {"V001_tolmpart.slt", "V001_fogli.slt", "V001_dich_part.slt"};
  std::map<std::string, std::string> kept;
  for (const char* f : untouched) kept[f] = bytes(f);
  find_sheet_files(ws, "V001");
  load_work_list(ws);
  ASSERT_TRUE(open_sheet(ws, 1, false));
  ASSERT_EQ(ws.work_parcels, (std::set<int32_t>{11, 12, 14, 15}));
  // Parcel 11's two soil halves become one polygon; a polygon of no worked
  // parcel (13 is another's) is left out.
  map_layer& soil = layer("suolo_lav");
  std::set<int32_t> halves;
  for (soil.first(); !soil.eof(); soil.next())
    if (soil.get_long("id_particella") == 11) halves.insert(soil.current_id());
  ASSERT_EQ(halves.size(), 2u);
  soil.remove_ids(0, &halves);
  for (int32_t parcel : {11, 13}) {
    const int32_t id = soil.recordset()->add_geometry(testing::parcel_square(0), 0);
    soil.seek(id);
    soil.set_long("id_particella", parcel);
    soil.set_long("cod_varieta", 999);
    soil.update_indexes();
  }
  save_sheet_layers(ws);

  recordset saved(geometry_kind::polygon, "saved", map.find_recordset("tolmsuolo"));
  ASSERT_TRUE(layer_file_load(saved, file("V001_tolmsuolo.slt")));
  std::multimap<int32_t, int32_t> varieties;  // parcel -> variety
  for (int32_t slot = 0; slot < saved.count(); ++slot) {
    const record& r = *saved.record_at(slot);
    varieties.emplace(r.get_long("id_particella"), r.get_long("cod_varieta"));
  }
  EXPECT_EQ(varieties, (std::multimap<int32_t, int32_t>{
                           {11, 999}, {12, 112}, {13, 113}, {14, 114}, {15, 115}, {21, 121}}));
  for (const char* f : untouched) EXPECT_EQ(bytes(f), kept[f]) << f;
  // The plants and the files named beside the soil file are written too,
  // empty ones with no record.
  recordset plants(geometry_kind::multipoint, "plants", map.find_recordset("tolmpiante"));
  ASSERT_TRUE(layer_file_load(plants, file("V001_tolmpiante.slt")));
  EXPECT_EQ(plants.count(), 1);
  for (const char* f : {"V001_condiz.slt", "V001_gps_punti.slt", "V001_gps_poligoni.slt"})
    EXPECT_EQ(bytes(f), std::string(4, '\0')) << f;
}

}  // namespace
}  // namespace velmo
