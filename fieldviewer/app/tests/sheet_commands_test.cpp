// The commands on whole parcels and on the sheet's folder: the processing
// flags from the soil's cover, the local database folder, the layer the
// parcel information works on and a parcel's tree units.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fieldviewer/app/offline_unars.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "platform/base/codepage.h"
#include "platform/base/fs.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

class SheetCommands : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
  }
};

// A 10 m square parcel, its soil covering `cover` square metres of it, its
// work record "L"; `picked` puts it into the selection.
struct Parcel {
  int32_t id;
  double cover;
  bool picked;
  const char* code_after;  // COD_LAVORAZIONE afterwards
};

TEST_F(SheetCommands, FlagsFollowTheSoilCoverOfTheParcels) {
  const Parcel parcels[] = {
      {101, 100.0 - 2.5, true, "M"},   // selected, covered within 2.5 m²
      {102, 60.0, true, "N"},          // selected, not covered
      {103, 100.0 + 2.5, false, "L"},  // not selected, covered: unchanged
      {104, 0.0, false, "N"},          // no soil at all
      {105, 100.0 - 3.5, true, "N"},   // just beyond the tolerance
  };
  ws.cod_tecnico = "T001";
  std::vector<int32_t> to_pick;
  int n = 0;
  for (const Parcel& p : parcels) {
    const double x = kEast + 20.0 * n++;
    add("part_lav", grid_rect(x, kNorth, x + 10, kNorth + 10)).set_long("ID_PARTICELLA", p.id);
    if (p.picked) to_pick.push_back(last_id);
    // The soil in two pieces: a 10 m wide strip of the covered length, and
    // what is over 100 m² beside it.
    if (p.cover > 0) {
      const double inside = std::min(p.cover, 100.0);
      add("suolo_lav", grid_rect(x, kNorth, x + 10, kNorth + inside / 10))
          .set_long("ID_PARTICELLA", p.id);
      if (p.cover > 100.0)
        add("suolo_lav", grid_rect(x + 10, kNorth, x + 11, kNorth + (p.cover - 100.0)))
            .set_long("ID_PARTICELLA", p.id);
    }
    record& work = add("lavorazioni");
    work.set_long("id_particella", p.id);
    work.set_text("cod_lavorazione", "L");
  }
  add("lavorazioni").set_long("id_particella", 999);  // not a parcel of the sheet
  // The parcels picked by clicks, as after a sheet's opening.
  dlg->choose_layer("part_lav");
  ASSERT_TRUE(map().zoom_to_layer("part_lav"));
  for (int32_t id : to_pick) click_record("part_lav", id);
  ASSERT_EQ(layer("part_lav_picked").count(), int32_t(to_pick.size()));

  EXPECT_TRUE(command(ID_FLAG_LAVORAZIONE));
  EXPECT_TRUE(boxes.empty());
  map_layer& work = layer("lavorazioni");
  std::set<std::string> times, technicians;
  std::map<int32_t, std::string> codes;
  for (work.first(); !work.eof(); work.next()) {
    const int32_t id = work.get_long("id_particella");
    codes[id] = work.get_text("COD_LAVORAZIONE");
    if (!work.is_null("data_lav")) times.insert(work.get_text("data_lav"));
    if (!work.is_null("cod_tecnico")) technicians.insert(work.get_text("cod_tecnico"));
  }
  for (const Parcel& p : parcels) EXPECT_EQ(codes[p.id], p.code_after) << p.id;
  EXPECT_EQ(codes[999], "");
  ASSERT_EQ(times.size(), 1u) << "one time for every record written";
  EXPECT_EQ(times.begin()->size(), 14u);
  EXPECT_EQ(technicians, std::set<std::string>{"T001"});
  EXPECT_EQ(layer("part_lav_picked").count(), 0) << "the selection is emptied";
}

TEST_F(SheetCommands, FlagsWithoutASelectionAskForOne) {
  add("part_lav", grid_rect(kEast, kNorth, kEast + 10, kNorth + 10)).set_long("ID_PARTICELLA", 1);
  add("lavorazioni").set_long("id_particella", 1);
  EXPECT_TRUE(command(ID_FLAG_LAVORAZIONE));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Selezionare le particelle da lavorare");
  map_layer& work = layer("lavorazioni");
  work.first();
  EXPECT_TRUE(work.is_null("COD_LAVORAZIONE"));
}

TEST_F(SheetCommands, TheLocalDatabaseFolderIsStoredWithItsPhotoFolder) {
  const std::string before = platform::current_folder();
  const std::string chosen = dir.file("campo nuovo");
  ASSERT_TRUE(platform::make_dir(chosen));
  struct Case {
    const char* what;
    std::optional<std::u16string> answer;
  } cases[] = {{"cancelled", std::nullopt}, {"chosen", platform::cp1252_to_utf16(chosen)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string title;
    hooks.chooser = [&](const ui::ChooserCall& call) {
      EXPECT_EQ(call.kind, ui::ChooserKind::Folder);
      EXPECT_EQ(call.owner, nullptr);
      title = call.title;
      return c.answer;
    };
    rehook();
    EXPECT_TRUE(command(ID_DB_LOCALE));
    EXPECT_EQ(title, u"Seleziona percorso cartella locale...");
    const bool taken = c.answer.has_value();
    EXPECT_EQ(settings.get("db_path", kGlobalSection, "-"), taken ? chosen : "-");
    EXPECT_EQ(ws.local_db_folder, taken ? chosen : dir.path());
    EXPECT_EQ(platform::is_directory(chosen + "/scatti"), taken);
    EXPECT_EQ(platform::current_folder(), before) << "the current folder stays";
  }
}

TEST_F(SheetCommands, ParcelInformationWorksOnAParcelLayer) {
  struct Case {
    const char* current;
    const char* after;
  } cases[] = {{"suolo_lav", "part_lav"}, {"part_ext", "part_ext"}, {"isole", "part_lav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    ASSERT_TRUE(map().select_layer(c.current));
    add(c.current, grid_rect(kEast, kNorth, kEast + 10, kNorth + 10));
    layer(std::string(c.current) + "_picked").pick_set()->add(last_id);
    add(c.after, grid_rect(kEast, kNorth, kEast + 10, kNorth + 10));
    layer(std::string(c.after) + "_picked").pick_set()->add(last_id);
    EXPECT_TRUE(command(ID_INFO_PARTICELLA));
    ASSERT_NE(map().current_layer, nullptr);
    EXPECT_EQ(map().current_layer->name, c.after);
    EXPECT_EQ(map().pick_context, map().current_layer) << "what a click picks from";
    EXPECT_EQ(layer(std::string(c.after) + "_picked").count(), 0) << "its selection emptied";
  }
}

TEST_F(SheetCommands, TreeUnitsOfTheFirstSelectedWorkParcel) {
  for (int32_t parcel : {7, 8, 7}) {
    record& unit = add("tuttounar");
    unit.set_long("id_particella", parcel);
    unit.set_long("unar", 10 * parcel + int32_t(layer("tuttounar").count()));
  }
  layer("tuttounar").recordset()->set_index_field(1, "ID_PARTICELLA");
  add("tolmunar").set_long("id_particella", 99);  // left from before
  add("part_ext", grid_rect(kEast, kNorth, kEast + 10, kNorth + 10)).set_long("ID_PARTICELLA", 8);
  layer("part_ext_picked").pick_set()->add(last_id);

  // No work parcel selected (an external one is): nothing happens.
  EXPECT_TRUE(command(ID_UNAR_PARTICELLA));
  EXPECT_EQ(layer("tolmunar").count(), 1);

  add("part_lav", grid_rect(kEast, kNorth, kEast + 10, kNorth + 10)).set_long("ID_PARTICELLA", 7);
  layer("part_lav_picked").pick_set()->add(last_id);
  // The parcel's list runs modally; only its OK empties the parcel selection.
  std::vector<int32_t> lists;
  int answer = ui::IDCANCEL;
  hooks.dialog = [&](ui::Dialog& d) {
    lists.push_back(d.template_id());
    if (auto* list = dynamic_cast<offline::CUnars*>(&d)) {
      EXPECT_EQ(list->m_idParticella, 7);
    }
    return answer;
  };
  rehook();
  EXPECT_TRUE(command(ID_UNAR_PARTICELLA));
  map_layer& units = layer("tolmunar");
  std::multiset<int32_t> parcels;
  for (units.first(); !units.eof(); units.next()) parcels.insert(units.get_long("id_particella"));
  EXPECT_EQ(parcels, (std::multiset<int32_t>{7, 7}));
  EXPECT_EQ(layer("tuttounar_picked").count(), 2);
  EXPECT_EQ(layer("part_lav_picked").count(), 1);
  answer = ui::IDOK;
  EXPECT_TRUE(command(ID_UNAR_PARTICELLA));
  EXPECT_EQ(layer("part_lav_picked").count(), 0);
  EXPECT_EQ(lists, (std::vector<int32_t>{IDD_UNARS_LOCALE, IDD_UNARS_LOCALE}));
}

}  // namespace
}  // namespace velmo
