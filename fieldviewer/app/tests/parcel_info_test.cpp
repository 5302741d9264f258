// The parcel-information dialog over the sheet layers: the parcel, its soil
// and plants, tree units, photos and declared crops, the photo's double
// click, closing, and the picks that fill it while it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/unar/unar_list.h"
#include "fieldviewer/app/parcel_info.h"
#include "fieldviewer/app/tests/tvviewer_fixture.h"
#include "platform/base/fs.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::grid_rect;
using testing::kEast;
using testing::kNorth;

constexpr int32_t kParcel = 4711;
constexpr int32_t kOther = 4712;

class ParcelInfo : public testing::tvviewer_fixture {
 protected:
  void SetUp() override {
    tvviewer_fixture::SetUp();
    open(dir.path());
    make_photo_folder(dir.path());
  }
  // A record of `layer` of the parcel; the key index follows.
  record& add_of(std::string_view layer_name, int32_t parcel, geometry_value g = {}) {
    record& r = add(layer_name, std::move(g));
    r.set_long("id_particella", parcel);
    layer(layer_name).recordset()->update_indexes(false, last_id);
    return r;
  }
  void add_parcel(int32_t parcel, std::string_view number, std::string_view sub,
                  double width = 10) {
    record& r = add_of("tuttopart", parcel, grid_rect(kEast, kNorth, kEast + width, kNorth + 10));
    r.set_text("particella", number);
    r.set_text("sub", sub);
  }
  // The dialog as the command makes it, then a pick of the parcel.
  CInfoPart& info() {
    if (!dlg->m_pInfoPart) {
      EXPECT_TRUE(command(ID_INFO_PARTICELLA));
    }
    auto* d = dynamic_cast<CInfoPart*>(dlg->m_pInfoPart.get());
    EXPECT_NE(d, nullptr);
    return *d;
  }
  void show(int32_t parcel) {
    record& r = add("part_lav", grid_rect(kEast, kNorth, kEast + 10, kNorth + 10));
    r.set_long("id_particella", parcel);
    info().ShowParcel("part_lav_picked");  // empty: only the parcel list goes
    layer("part_lav_picked").pick_set()->add(last_id);
    info().ShowParcel("part_lav_picked");
  }
  static std::vector<std::string> row(const CReportCtrl& list, int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < list.GetColumnCount(); ++c) cells.push_back(list.GetItemTextA(r, c));
    return cells;
  }
  static std::vector<std::vector<std::string>> rows(const CReportCtrl& list) {
    std::vector<std::vector<std::string>> all;
    for (int r = 0; r < list.GetItemCount(); ++r) all.push_back(row(list, r));
    return all;
  }
  std::string photo(int32_t parcel, int32_t shot) {
    const std::string path = photo_file_name(dir.path(), parcel, shot);
    EXPECT_TRUE(platform::write_file_atomic(path, "\xFF\xD8\xFF\xD9", 0644));
    return path;
  }
};

TEST(ParcelText, NumberAndSub) {
  struct Case {
    const char* number;
    const char* sub;
    const char* text;
  } cases[] = {{"00123", " ", "123"},
               {"00123", "2", "123/2"},
               {"00123", "", "123/"},
               {"0", " ", ""},
               {"12A", "  ", "12A/  "}};
  for (const Case& c : cases)
    EXPECT_EQ(parcel_text(c.number, c.sub), c.text) << c.number << "|" << c.sub << "|";
}

TEST(ParcelText, Spacing) {
  struct Case {
    bool along_null;
    const char16_t* along;
    bool between_null;
    const char16_t* between;
    std::u16string text;
  } cases[] = {{false, u"4", true, u"", u"4 x "},
               {true, u"", true, u"", u"N.D."},
               {true, u"", false, u"5", u" x 5"},
               {false, u"4", false, u"5", u"4 x 5"}};
  for (const Case& c : cases)
    EXPECT_EQ(UnarSpacingText(c.along_null, c.along, c.between_null, c.between), c.text)
        << c.along_null << c.between_null;
}

TEST_F(ParcelInfo, ParcelRowWithTruncatedMeasuresAndItsHighlight) {
  add_parcel(kParcel, "00123", "2", 10.75);  // 107.5 m2, 41.5 m
  add_parcel(kOther, "00124", " ");
  show(kParcel);
  EXPECT_EQ(rows(info().m_listParticella),
            (std::vector<std::vector<std::string>>{{"4711", "123/2", "107", "41"}}));
  map_layer& highlight = layer("tuttopart_picked");
  ASSERT_EQ(highlight.count(), 1);
  highlight.first();
  EXPECT_EQ(highlight.get_long("id_particella"), kParcel);

  // An empty selection empties the parcel list only.
  add_of("dich_colt", kParcel).set_text("cod_regi", "A1");
  info().FillDeclaredCrops(kParcel);
  layer("part_lav_picked").clear();
  info().ShowParcel("part_lav_picked");
  EXPECT_EQ(info().m_listParticella.GetItemCount(), 0);
  EXPECT_EQ(info().m_listColture.GetItemCount(), 1);

  // Closing (the close box) drops the highlight and hides the dialog.
  ASSERT_TRUE(info().IsWindowVisible());
  ui::CmdMsg close;  // the close box and Escape come as IDCANCEL
  close.id = ui::IDCANCEL;
  EXPECT_TRUE(info().OnCmdMsg(close));
  EXPECT_EQ(highlight.count(), 0);
  EXPECT_FALSE(info().IsWindowVisible());
}

TEST_F(ParcelInfo, SoilFromTheOtherSetElseTheWorkSetThenPlants) {
  auto soil = [&](std::string_view l, int32_t parcel, int32_t prog, double w) {
    record& r = add_of(l, parcel, grid_rect(kEast, kNorth, kEast + w, kNorth + 4));
    r.set_long("prog_poligono", prog);
    r.set_long("cod_varieta", 600 + prog);
  };
  soil("suolo_lav", kParcel, 1, 5.5);  // 22 m2, 19 m
  soil("suolo_lav", kOther, 2, 3);
  soil("suolo_ext", kOther, 3, 2.25);  // 9 m2, 12.5 m
  vertex_list five;
  for (int i = 0; i < 5; ++i) five.points.push_back({kEast + i, kNorth + i});
  record& plants = add_of("piante_lav", kParcel, five);
  plants.set_long("prog_poligono", 7);
  plants.set_long("cod_varieta", 701);
  add_of("piante_ext", kOther, vertex_list{{{kEast, kNorth}, {kEast + 1, kNorth}}})
      .set_long("prog_poligono", 8);

  struct Case {
    int32_t parcel;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {kParcel, {{"1", "SUOLO", "601", "22", "19"}, {"7", "PIANTE", "701", "5", ""}}},
      // Soil in both sets: only the other set's; plants from the other set.
      {kOther, {{"3", "SUOLO", "603", "9", "12"}, {"8", "PIANTE", "", "2", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parcel);
    info().FillSoil(c.parcel);
    info().FillPlants(c.parcel);
    EXPECT_EQ(rows(info().m_listPoligoni), c.rows);
    for (const char* picked :
         {"suolo_lav_picked", "suolo_ext_picked", "piante_lav_picked", "piante_ext_picked"})
      EXPECT_EQ(layer(picked).count(), 0) << picked;
  }
}

TEST_F(ParcelInfo, TreeUnitsWithTypeAndSpacingAndCropsOfTheParcelOnly) {
  map_layer& deco = layer("tolmunar_deco");
  record& d = add("tolmunar_deco");
  d.set_long("tipo_unar", 0);
  d.set_text("nome_campo", "TIPO_UNAR");
  d.set_text("codice", "3");
  d.set_text("descrizione", "Oliveto");
  d.set_text("flag", "0");
  deco.recordset()->update_indexes(false, last_id);

  struct Unit {
    int32_t parcel, unar, type;
    const char* along;  // nullptr: null
    const char* between;
  } units[] = {{kParcel, 1, 3, "4", nullptr},
               {kOther, 2, 3, "5", "5"},
               {kParcel, 3, 9, nullptr, nullptr},
               {kParcel, 4, 3, "6", "2"}};
  for (const Unit& u : units) {
    record& r = add_of("tuttounar", u.parcel);
    r.set_long("unar", u.unar);
    r.set_long("tipo_unar", u.type);
    r.set_long("area", 100 * u.unar);
    r.set_long("num_ceppi", 10 * u.unar);
    r.set_long("anno_impi", 2000 + u.unar);
    r.set_long("campagna", 2025);
    if (u.along) r.set_long("sesto_su_fila", std::stoi(u.along));
    if (u.between) r.set_long("sesto_tra_file", std::stoi(u.between));
  }
  for (auto [parcel, code] : {std::pair{kParcel, "R1"}, {kOther, "R2"}, {kParcel, "R3"}}) {
    record& r = add_of("dich_colt", parcel);
    r.set_text("cod_regi", code);
    r.set_long("supe_colt", 250);
  }
  info().FillTreeUnits(kParcel);
  info().FillDeclaredCrops(kParcel);
  EXPECT_EQ(rows(info().m_listUnar), (std::vector<std::vector<std::string>>{
                                         {"1", "Oliveto", "100", "10", "4 x ", "2001", "2025"},
                                         {"3", "N.D.", "300", "30", "N.D.", "2003", "2025"},
                                         {"4", "Oliveto", "400", "40", "6 x 2", "2004", "2025"}}));
  EXPECT_EQ(rows(info().m_listColture),
            (std::vector<std::vector<std::string>>{{"4711", "R1", "250"}, {"4711", "R3", "250"}}));
}

TEST_F(ParcelInfo, PhotosWhoseFileIsThereAndTheirDoubleClick) {
  std::vector<std::u16string> opened;
  hooks.open_url = [&](const std::u16string& t) {
    opened.push_back(t);
    return true;
  };
  rehook();
  struct Shot {
    int32_t id;
    const char* date;
    int32_t file_of;  // the parcel whose photo file exists, 0 none
  } shots[] = {{11, "20250317", kParcel},
               {12, "20250317093005", kParcel},
               {13, "", 0},
               {14, "20250318", kOther}};
  for (const Shot& s : shots) {
    record& r = add("tv2_scatti", geo_point{kEast + s.id, kNorth});
    r.set_long("id_scatto", s.id);
    r.set_text("cod_tecnico", "T007");
    r.set_text("data_rec", s.date);
    if (s.file_of) photo(s.file_of, s.id);
  }
  const std::string p11 = photo_file_name(dir.path(), kParcel, 11);
  const std::string p12 = photo_file_name(dir.path(), kParcel, 12);
  info().FillPhotos(kParcel);
  CReportCtrl& list = info().m_listFoto;
  EXPECT_EQ(rows(list),
            (std::vector<std::vector<std::string>>{{"11", "T007", "17/03/2025", p11},
                                                   {"12", "T007", "17/03/2025 09:30:05", p12}}));

  // No selection: nothing opens. The photo's file opens while it is there.
  list.NotifyParent(ui::NM_DBLCLK);
  EXPECT_TRUE(opened.empty());
  list.SelectItem(1);
  list.NotifyParent(ui::NM_DBLCLK);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find(u"4711_12.jpg"), std::u16string::npos);
  ASSERT_TRUE(platform::remove_file(p12));
  list.NotifyParent(ui::NM_DBLCLK);
  EXPECT_EQ(opened.size(), 1u) << "a file gone opens nothing";
}

TEST_F(ParcelInfo, PicksFillItWhileItIsShown) {
  add_parcel(kParcel, "00031", " ");
  add_parcel(kOther, "00032", " ");
  ASSERT_TRUE(command(ID_INFO_PARTICELLA));
  ASSERT_TRUE(info().IsWindowVisible());
  // A soil pick is emptied again by the soil list's own picking.
  struct Case {
    const char* layer;
    bool fills;
    int32_t picks_after;
  } cases[] = {{"part_lav", true, 1},  {"part_ext", true, 1},    {"suolo_lav", true, 0},
               {"suolo_ext", true, 0}, {"piante_lav", false, 2}, {"isole", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    info().m_listParticella.DeleteAllItems();
    int32_t first = 0;
    for (int32_t parcel : {kOther, kParcel}) {
      record& r = add(c.layer, grid_rect(kEast, kNorth, kEast + 10, kNorth + 10));
      r.set_long("id_particella", parcel);
      if (!first) first = last_id;
    }
    map_layer& picked = layer(std::string(c.layer) + "_picked");
    picked.pick_set()->add(first);
    picked.pick_set()->add(last_id);
    map().fire_records_selected(&picked, last_id);
    EXPECT_EQ(picked.count(), c.picks_after);
    if (c.picks_after == 1) {
      EXPECT_TRUE(picked.pick_set()->contains(last_id));
    }
    if (c.fills) {
      ASSERT_EQ(info().m_listParticella.GetItemCount(), 1);
      EXPECT_EQ(info().m_listParticella.GetItemTextA(0, 1), "31");
    } else {
      EXPECT_EQ(info().m_listParticella.GetItemCount(), 0);
    }
    picked.clear();
  }
}

}  // namespace
}  // namespace velmo
