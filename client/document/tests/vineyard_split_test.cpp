// The vineyard split against the demo server: the soil of a vineyard unit
// (suolo_da_scomporre) split along a drawn outline grown by half the row
// spacing, the request as the server gets it, the worked parcel, the soil
// the server holds afterwards, and every way the split stops early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/document/tests/field_work_fixture.h"
#include "core/geometry_blob.h"
#include "core/geometry_measures.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using testing::params;
using testing::received;
using testing::square_at;

constexpr int32_t kWorkList = 13;

const std::vector<testing::probe_service> kProbes = {
    // The first vineyard unit with that row spacing: parcel, unit.
    {"probe_unar",
     "SELECT id_particella || ',' || unar FROM suolo_unar_vigneti WHERE sesto_tra_file = ?1 "
     "ORDER BY id_particella, prog_poligono LIMIT 1"},
    // A parcel's soil: number and code.
    {"probe_suolo",
     "SELECT prog_poligono || ':' || cod_varieta FROM suolo WHERE id_particella = ?1 "
     "ORDER BY prog_poligono, cod_varieta"},
};

// The worked-parcel service as the demo of this test serves it: the layout
// of one list of work-context blocks, checked byte by byte.
const std::vector<std::vector<std::string>> kWorkedService = {
    {"service", "tolmviewv2", "lavora_particella_lav", "4", "--handler", "strict:*[ntTTTTii]",
     "--sql", "SELECT 1 WHERE 0"}};

struct piece {
  int32_t parcel, prog, unar, code;
  double area;
};

// List 1 of the split request, and list 2's three values.
bool read_split(const std::string& b, std::vector<piece>& pieces, int32_t& parcel, int32_t& address,
                std::string& user) {
  testing::byte_cursor in{b};
  auto integer = [&] { return in.take(1) == "\x01" ? int32_t(in.le(4)) : INT32_MIN; };
  while (in.take(2) == "\x01\x01") {
    piece p{};
    p.parcel = integer();
    p.prog = integer();
    p.unar = integer();
    p.code = integer();
    if (in.take(1) != "\x01") return false;
    const std::string blob = in.take(in.le(4));
    geometry_kind kind = geometry_kind::none;
    geometry_value g;
    if (!geometry_from_blob(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), kind, g) ||
        kind != geometry_kind::polygon)
      return false;
    p.area = polygon_area(std::get<polygon>(g));
    pieces.push_back(p);
  }
  if (in.take(2) != "\x01\x01") return false;
  parcel = integer();
  address = integer();
  if (in.take(1) != "\x01") return false;
  user = in.take(in.le(2));
  return in.take(2) == std::string("\x01\0", 2) && in.done();
}

class VineyardSplit : public testing::field_work_session {
 protected:
  void SetUp() override {
    start_with(kProbes, kWorkedService);
    doc.id_indirizzo = doc.GetIdIndirizzo();
    ASSERT_GT(doc.id_indirizzo, 0);
    entitaSuolo& soil = make<entitaSuolo>();
    doc.soil_entity = &soil;
    sent();
  }

  // The soil polygons of the first unit with that spacing, loaded as the
  // tree-unit dialog loads them; the parcel.
  int32_t load_unit(int32_t spacing) {
    const std::vector<std::string> unit = probe("probe_unar", spacing);
    if (unit.size() != 1) return 0;
    const int32_t parcel = string_to_int(unit[0]);
    bin_store params = bin_store::init_marked();
    params.put_long(parcel);
    params.put_long(string_to_int(unit[0].substr(unit[0].find(',') + 1)));
    service_reply* r = doc.map.execute_service(1, doc.main_session, kMainApplication,
                                               "suolo_da_scomporre", &params, "");
    if (!r) return 0;
    int32_t errors = 0;
    doc.map.wait_replies(errors);
    sent();
    return errors == 0 && count("svc:gis:suolo_da_scomporre") > 0 ? parcel : 0;
  }
  map_layer* soil_to_split() { return doc.map.find_layer("svc:gis:suolo_da_scomporre"); }
  map_layer* outline() { return doc.map.find_layer("ll_misura"); }
  // The first soil polygon's box.
  extent soil_box() {
    soil_to_split()->first();
    return polygon_bbox(std::get<polygon>(*soil_to_split()->current_geometry()));
  }
  double soil_area() { return soil_to_split()->area(0); }
  // The rows drawn: a rectangle of the middle of the soil's box, or one
  // around all of it.
  double draw_rows(bool around) {
    const extent b = soil_box();
    const double w = b.x2 - b.x1, h = b.y2 - b.y1;
    const polygon p = around ? square_at(b.x1 - 10, b.y1 - 10, std::max(w, h) + 20)
                             : square_at(std::floor(b.x1 + w * 0.35), std::floor(b.y1 + h * 0.35),
                                         std::floor(std::min(w, h) * 0.3));
    outline()->recordset()->add_geometry(p, 0);
    return std::sqrt(polygon_area(p));
  }
  std::vector<std::string> services(const std::vector<received>& r) {
    std::vector<std::string> out;
    for (const received& q : r) out.push_back(q.service);
    return out;
  }
};

TEST_F(VineyardSplit, TheSoilSplitIntoRowsAndRestAndTheServerKeepsBoth) {
  struct Case {
    int32_t spacing;  // cm
    double distance;  // m
    bool around;      // the rows drawn around the whole polygon
    std::vector<int32_t> codes;
  } cases[] = {
      {700, 3.0, false, {418, 417}},
      {250, 1.25, false, {418, 417}},
      {475, 2.375, true, {418}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    doc.map.clear_layers("ll_misura");
    const int32_t parcel = load_unit(c.spacing);
    ASSERT_NE(parcel, 0);
    soil_to_split()->first();
    const int32_t prog = soil_to_split()->get_long("prog_poligono");
    const int32_t unar = soil_to_split()->get_long("unar");
    const double total = soil_area();
    const double side = draw_rows(c.around);
    box_answer = ui::IDYES;
    shown.clear();
    doc.ScomponiVigneti();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Vuoi salvare il risultato della scomposizione?");
    EXPECT_EQ(shown[0].caption, "Informazione");
    EXPECT_EQ(shown[0].icon, ui::MB_ICONQUESTION);

    // The outline stays grown by half the spacing, at most 3 m.
    const double grown = side + 2 * c.distance;
    EXPECT_NEAR(outline()->area(0), grown * grown, 1e-3);

    const std::vector<received> r = sent();
    ASSERT_EQ(services(r), (std::vector<std::string>{"scomposizione_vigneti",
                                                     "lavora_particella_lav", "load_tolmsuolo"}));
    EXPECT_EQ(r[0].kind, 4);
    std::vector<piece> pieces;
    int32_t p = 0, address = 0;
    std::string user;
    ASSERT_TRUE(read_split(testing::editing_phase::plain_params(r[0]), pieces, p, address, user));
    EXPECT_EQ(p, parcel);
    EXPECT_EQ(address, doc.id_indirizzo);
    EXPECT_EQ(user, "demo");
    std::vector<int32_t> codes;
    double covered = 0, sum = 0;
    for (const piece& q : pieces) {
      codes.push_back(q.code);
      EXPECT_EQ(q.parcel, parcel);
      EXPECT_EQ(q.prog, prog);
      EXPECT_EQ(q.unar, unar);
      if (q.code == 418) covered += q.area;
      sum += q.area;
    }
    EXPECT_EQ(codes, c.codes) << "418 first, then 417";
    EXPECT_NEAR(sum, total, 1e-3) << "nothing lost";
    EXPECT_NEAR(covered, c.around ? total : grown * grown, 1e-3);
    EXPECT_EQ(testing::editing_phase::plain_params(r[1]), params()
                                                              .item()
                                                              .null()
                                                              .t("demo")
                                                              .null()
                                                              .null()
                                                              .null()
                                                              .null()
                                                              .i(parcel)
                                                              .i(kWorkList)
                                                              .end()
                                                              .b);

    // The server's soil of the parcel, and the soil layer reloaded from it.
    std::vector<std::string> held = probe("probe_suolo", parcel);
    int32_t with_418 = 0, with_417 = 0;
    for (const std::string& h : held) {
      with_418 += h.ends_with(":418");
      with_417 += h.ends_with(":417");
    }
    EXPECT_EQ(with_418, 1);
    EXPECT_EQ(with_417, c.around ? 0 : 1);
    int32_t loaded = 0;
    map_layer* soil = doc.map.find_layer("tolmsuolo");
    for (soil->first(); !soil->eof(); soil->next())
      if (soil->get_long("id_particella") == parcel &&
          (soil->get_long("cod_varieta") == 418 || soil->get_long("cod_varieta") == 417))
        ++loaded;
    EXPECT_EQ(loaded, with_418 + with_417);
    EXPECT_EQ(count("svc:gis:suolo_da_scomporre"), 0);
    EXPECT_EQ(doc.map.find_layer("ll_tmp"), nullptr);
    EXPECT_EQ(doc.map.find_layer("ll_tmp2"), nullptr);
  }
}

TEST_F(VineyardSplit, StopsWithNothingSentWhenAskedOrWhenThereIsNothing) {
  struct Case {
    const char* what;
    int answer;
    std::function<void()> prepare;   // after the unit and the rows
    std::vector<std::string> boxes;  // after the question
    bool outline_grown;
    bool soil_kept;
  } cases[] = {
      {"No", ui::IDNO, [] {}, {}, false, true},
      {"no soil to split",
       ui::IDYES,
       [&] { doc.map.clear_layers("svc:gis:suolo_da_scomporre"); },
       {"La scomposizione non genera alcun poligono 418, operazione interrotta"},
       false,
       false},
      {"the rows cover no soil",
       ui::IDYES,
       [&] {
         outline()->clear();
         outline()->recordset()->add_geometry(square_at(1600000, 4100000, 20), 0);
       },
       {"La scomposizione non genera alcun poligono 418, operazione interrotta"},
       true,
       false},
      {"a parcel id 0",
       ui::IDYES,
       [&] {
         for (soil_to_split()->first(); !soil_to_split()->eof(); soil_to_split()->next())
           soil_to_split()->set_long("id_particella", 0);
       },
       {},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.map.clear_layers("ll_misura");
    ASSERT_NE(load_unit(700), 0);
    const double side = draw_rows(false);
    c.prepare();
    const double before = outline()->area(0);
    box_answer = c.answer;
    shown.clear();
    doc.ScomponiVigneti();
    ASSERT_EQ(shown.size(), 1 + c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_EQ(shown[1 + i].text, c.boxes[i]);
      EXPECT_EQ(shown[1 + i].icon, ui::MB_ICONINFORMATION);
    }
    EXPECT_TRUE(sent().empty()) << "nothing sent, the soil not reloaded";
    if (c.outline_grown) {
      EXPECT_GT(outline()->area(0), before);
    } else {
      EXPECT_EQ(outline()->area(0), before);
    }
    EXPECT_EQ(count("svc:gis:suolo_da_scomporre") > 0, c.soil_kept);
    EXPECT_EQ(doc.map.find_layer("ll_tmp"), nullptr);
    (void)side;
  }
}

TEST_F(VineyardSplit, AFailedSplitSkipsTheWorkedParcelButReloadsTheSoil) {
  const int32_t parcel = load_unit(700);
  ASSERT_NE(parcel, 0);
  const std::vector<std::string> before = probe("probe_suolo", parcel);
  draw_rows(false);
  fail("scomposizione_vigneti", 5, "Unità arborea chiusa");
  box_answer = ui::IDYES;
  doc.ScomponiVigneti();
  EXPECT_EQ(services(sent()),
            (std::vector<std::string>{"scomposizione_vigneti", "load_tolmsuolo"}));
  ASSERT_EQ(shown.size(), 2u) << "the question, then the server's error";
  EXPECT_NE(shown[1].text.find("Unit"), std::string::npos) << shown[1].text;
  fail("scomposizione_vigneti", 0);
  EXPECT_EQ(probe("probe_suolo", parcel), before);
}

}  // namespace
}  // namespace velmo
