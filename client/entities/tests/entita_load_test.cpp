// Loading against the demo server: the base loader by id, the window rule,
// the parcel kinds' loaders and look-ups, and the sequences, with the
// parameter bytes the server received compared with the layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "client/entities/entita_frame.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/tests/entity_fixture.h"
#include "core/zlib_buffer.h"

namespace velmo {
namespace {

using testing::entity_session;

// The parameter forms, written out as the layouts give them.
std::string marked_long(int32_t v) {
  std::string s = "\x01";
  s.append(reinterpret_cast<const char*>(&v), 4);
  return s;
}
std::string marked_text(const std::string& t) {
  std::string s = "\x01";
  s += char(t.size() & 0xFF);
  s += char(t.size() >> 8);
  return s + t;
}
std::string doubles(double a, double b, double c, double d) {
  std::string s(32, '\0');
  const double v[4] = {a, b, c, d};
  std::memcpy(s.data(), v, 32);
  return s;
}

// The first column of every record of the layer, by record id.
std::map<int32_t, int32_t> first_columns(map_control& map, const std::string& name) {
  std::map<int32_t, int32_t> out;
  map_layer* l = map.find_layer(name);
  for (l->first(); !l->eof(); l->next()) out[l->current_id()] = l->get_long_at(0);
  return out;
}
std::set<int32_t> picked(map_control& map, const std::string& name) {
  map_layer* l = map.find_layer(name);
  return l && l->is_selection() ? l->pick_set()->ids() : std::set<int32_t>{};
}

// Parcels that count their after-load calls.
struct counted_parcels : entitaParticelle {
  void AfterWindowLoad(map_control&) override { ++after_loads; }
  int after_loads = 0;
};

class EntitaLoad : public entity_session {
 protected:
  // Connects and loads the parcels of the sheet's south-west corner; their
  // layer.
  map_layer* load_corner(entitaParticelle& parcels) {
    connect();
    parcels.SetKeys(u"Particelle", u"", 3, 0);
    set_view(2479000, 4639900, 300, 300);
    EXPECT_TRUE(parcels.Load(map, server_id));
    return map.find_layer("tolmpart");
  }
};

TEST_F(EntitaLoad, BaseLoadReplacesOnlyItsOwnRecords) {
  connect();
  entitaFoglio two, one;
  two.SetKeys(u"F. 2", u"", 2, 0);
  one.SetKeys(u"F. 1", u"", 1, 0);
  ASSERT_TRUE(two.Load(map, server_id));
  ASSERT_TRUE(one.Load(map, server_id));
  auto requests = g.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].service, "gis_tavo_foglio");
  EXPECT_EQ(requests[1].kind, 1);
  EXPECT_EQ(requests[1].params, marked_long(1));
  std::map<int32_t, int32_t> before = first_columns(map, "gis_tavo_foglio");
  ASSERT_EQ(before.size(), 2u);
  const int32_t sheet2_record = before.begin()->second == 2 ? before.begin()->first
                                                            : before.rbegin()->first;

  // The reply holds both sheets: only its sheet-1 records go into the
  // instance layer, and the old sheet-1 record was taken out first.
  replace_service({"gis_tavo_foglio", "1", "--columns", "geom:6,ID_FOGLIO:2,ID_TAVO:2,TAVOLA:2",
                   "--sql", "SELECT geom, id_foglio, id_tavo, tavola FROM fogli ORDER BY id_foglio"});
  ASSERT_TRUE(one.Load(map, server_id));
  std::map<int32_t, int32_t> after = first_columns(map, "gis_tavo_foglio");
  std::set<int32_t> ones, twos;
  for (auto [rid, sheet] : after) (sheet == 1 ? ones : twos).insert(rid);
  EXPECT_EQ(ones.size(), 1u);
  EXPECT_EQ(twos.size(), 2u) << "the other entity's record stays beside the reply's";
  EXPECT_TRUE(twos.count(sheet2_record));
  EXPECT_FALSE(before.count(*ones.begin())) << "the sheet-1 record is the reply's";
  EXPECT_EQ(picked(map, "gis_tavo_foglio_1"), ones);
  EXPECT_EQ(picked(map, "gis_tavo_foglio_2"), std::set<int32_t>{sheet2_record});
  EXPECT_EQ(map.find_layer("gis_tavo_foglio_1")->pick_set()->source(),
            map.find_layer("gis_tavo_foglio")->recordset());

  // A server error: the removed records stay removed, the instance layer
  // is empty.
  replace_service({"gis_tavo_foglio", "1", "--fail", "77", "Foglio inesistente"});
  boxes.clear();
  EXPECT_FALSE(one.Load(map, server_id));
  EXPECT_EQ(boxes.size(), 1u);
  after = first_columns(map, "gis_tavo_foglio");
  for (auto [rid, sheet] : after) EXPECT_EQ(sheet, 2) << rid;
  EXPECT_EQ(after.size(), 2u);
  EXPECT_TRUE(picked(map, "gis_tavo_foglio_1").empty());
}

// The side panel's hooks: after each parcel load, and when the layer is
// cleared.
TEST_F(EntitaLoad, SidePanelHooksFollowLoadsAndClearing) {
  entitaParticelle parcels;
  std::vector<std::string> calls;
  parcels.hooks.after_load = {[](void* c, entitaBase& e) {
                                static_cast<std::vector<std::string>*>(c)->push_back(
                                    "load " + e.GetLayerName());
                              },
                              &calls};
  parcels.hooks.on_clear = {[](void* c, entitaBase& e) {
                              static_cast<std::vector<std::string>*>(c)->push_back(
                                  "clear " + e.GetLayerName());
                            },
                            &calls};
  map_layer* layer = load_corner(parcels);
  ASSERT_NE(layer, nullptr);
  EXPECT_GT(layer->count(), 0);
  parcels.ClearLayer(map);
  EXPECT_EQ(layer->count(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"load tolmpart", "clear tolmpart"}));
}

TEST_F(EntitaLoad, MissingLayerLoadsNothing) {
  connect();
  entitaComune c;
  c.SetKeys(u"Comune", u"", 1, 0);
  c.layer = "non_esiste";
  EXPECT_FALSE(c.Load(map, server_id));
  entitaParticelle p;
  p.layer = "non_esiste";
  set_view(2479000, 4640400, 100, 100);
  EXPECT_FALSE(p.Load(map, server_id));
  p.LoadFoglio(map, server_id, 1);
  EXPECT_TRUE(g.requests().empty());
  EXPECT_EQ(map.find_layer("non_esiste_0"), nullptr);
}

TEST_F(EntitaLoad, WindowRule) {
  connect();
  counted_parcels parcels;
  parcels.SetKeys(u"Particelle", u"", 3, 0);
  set_view(2479000, 4640400, 200, 150);
  ASSERT_TRUE(parcels.Load(map, server_id));
  ASSERT_EQ(parcels.after_loads, 1);
  const int32_t loaded = map.find_layer("tolmpart")->count();
  ASSERT_GT(loaded, 0);
  g.requests();

  struct row {
    double width, height;
    bool loads;
  };
  // A selection in the instance layer, which only a load that empties the
  // layer takes away.
  map_layer* instance = map.find_layer("tolmpart_3");
  ASSERT_TRUE(instance && instance->is_selection());
  instance->pick_set()->add(map.find_layer("tolmpart")->recordset()->id_map().begin()->first);
  for (const row& r : std::vector<row>{{8000.1, 100, false},
                                      {100, 8000.1, false},
                                      {8000.5, 8000, false},
                                      {8000, 8000.5, false},
                                      {8000, 8000, true}}) {
    SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
    set_view(2479000, 4640400, r.width, r.height);
    const int after_before = parcels.after_loads;
    EXPECT_EQ(parcels.FitsLoadWindow(map), r.loads);
    EXPECT_EQ(parcels.Load(map, server_id), r.loads);
    auto requests = g.requests();
    EXPECT_EQ(requests.size(), r.loads ? 1u : 0u);
    EXPECT_EQ(parcels.after_loads, after_before + (r.loads ? 1 : 0));
    if (!r.loads) {
      EXPECT_EQ(map.find_layer("tolmpart")->count(), loaded) << "layer left alone";
      EXPECT_EQ(instance->count(), 1);
    } else {
      EXPECT_EQ(instance->count(), 0) << "the reloaded records have new ids";
    }
  }
  EXPECT_GT(map.find_layer("tolmpart")->count(), loaded) << "the 8000 view holds every parcel";

  // A kind loaded whole fits only a view of zero size.
  entitaComune whole;
  for (const row& r : std::vector<row>{{0, 0, true}, {0.5, 0, false}, {0, 0.5, false}}) {
    set_view(2479000, 4640400, r.width, r.height);
    EXPECT_EQ(whole.FitsLoadWindow(map), r.loads) << r.width << " x " << r.height;
  }
}

TEST_F(EntitaLoad, ViewCornersAndTheSavedEditWindow) {
  connect();
  entitaParticelle parcels;
  set_view(2479000, 4640400, 200, 150);
  EXPECT_EQ(parcels.GetViewCorners(map), (extent{2479000, 4640400, 2479200, 4640250}));
  map.set_options("LIMIT_EDIT_WINDOW=RECT(2479100,4640300,2479300,4640200)");
  // The view's y falls from top-left to bottom-right: the saved window's y
  // values are swapped to match.
  EXPECT_EQ(parcels.GetViewCorners(map), (extent{2479100, 4640200, 2479300, 4640300}));
  map.set_extent(2479000, 4640250, 2479200, 4640400);
  EXPECT_EQ(parcels.GetViewCorners(map), (extent{2479100, 4640300, 2479300, 4640200}));
  // The window loaders send the saved window as a box.
  g.requests();
  ASSERT_TRUE(parcels.Load(map, server_id));
  auto requests = g.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].params.substr(0, 32), doubles(2479100, 4640200, 2479300, 4640300));
}

TEST_F(EntitaLoad, ParameterBytes) {
  connect();
  entitaParticelle parcels;
  parcels.SetKeys(u"Particelle", u"", 3, 0);
  entitaSuolo soil;
  soil.SetKeys(u"Suolo", u"", 5, 0);
  set_view(2479000, 4640400, 200, 150);
  const std::string box = doubles(2479000, 4640250, 2479200, 4640400);
  ASSERT_TRUE(parcels.Load(map, server_id));
  soil.SetParam("abc");
  ASSERT_TRUE(soil.Load(map, server_id));
  parcels.LoadFoglio(map, server_id, 2);
  parcels.LoadById(map, server_id, 987654);
  parcels.GetIpFromId(map, server_id, 1001);
  EXPECT_EQ(parcels.GetSequence(map, server_id, "SEQ_PARTICELLE"), 5001);
  EXPECT_EQ(parcels.GetSequence(map, server_id, "SEQ_PARTICELLE"), 5002);
  std::vector<int32_t> values{7};
  EXPECT_TRUE(parcels.GetSeqValues(map, server_id, "SEQ_SUOLO", 3, values));
  EXPECT_EQ(values, (std::vector<int32_t>{7, 20001, 20002, 20003})) << "appended";
  EXPECT_TRUE(parcels.GetSeqValues(map, server_id, "SEQ_SUOLO", 0, values));
  EXPECT_EQ(values.size(), 4u);

  const std::string item = std::string("\x01\x01", 2) + marked_text("SEQ_SUOLO");
  const std::string end("\x01\x00", 2);
  struct sent {
    std::string service;
    int32_t kind;
    std::string params;
  };
  const std::vector<sent> want{
      {"load_tolmpart", 1, box + std::string("\x00\x00", 2)},
      {"load_tolmsuolo", 1, box + marked_text("abc") + marked_text("abc")},
      {"load_tolmpart_foglio", 1, marked_long(2)},
      {"load_tolmpart_by_id", 1, marked_long(987654)},
      {"get_ip_from_idp", 1, marked_long(1001)},
      {"get_sequence", 1, marked_text("SEQ_PARTICELLE")},
      {"get_sequence", 1, marked_text("SEQ_PARTICELLE")},
      {"get_seq_val", 13, item + item + item + end},
      {"get_seq_val", 13, end},
  };
  auto requests = g.requests();
  ASSERT_EQ(requests.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(requests[i].service, want[i].service) << i;
    EXPECT_EQ(requests[i].kind, want[i].kind) << i;
    EXPECT_EQ(requests[i].params, want[i].params) << want[i].service;
  }
  EXPECT_EQ(map.find_layer("svc:gis:get_sequence")->count(), 0) << "emptied after the read";
  EXPECT_EQ(map.find_layer("svc:gis:get_seq_val")->count(), 0);
  // A sequence the server does not keep: an empty reply gives 0.
  EXPECT_EQ(parcels.GetSequence(map, server_id, "NESSUNA"), 0);
  EXPECT_EQ(map.find_layer("svc:gis:get_sequence")->count(), 0);
  replace_service({"get_sequence", "1", "--fail", "77", "Sequenza bloccata"});
  EXPECT_EQ(parcels.GetSequence(map, server_id, "SEQ_PARTICELLE"), 0);
  replace_service({"get_seq_val", "13", "--fail", "77", "Sequenza bloccata"});
  values.clear();
  EXPECT_FALSE(parcels.GetSeqValues(map, server_id, "SEQ_SUOLO", 2, values));
  EXPECT_TRUE(values.empty());
}

TEST_F(EntitaLoad, ZoomAndClear) {
  connect();
  map.transform.set_window({0, 0, 799, 599});
  entitaFoglio one, two;
  one.SetKeys(u"F. 1", u"", 1, 0);
  two.SetKeys(u"F. 2", u"", 2, 0);
  ASSERT_TRUE(one.Load(map, server_id));
  ASSERT_TRUE(two.Load(map, server_id));
  // The sheet zooms to its own records, the parcels to their whole layer.
  one.ZoomTo(map);
  const geo_point c1 = map.view_extent.centre();
  EXPECT_NEAR(c1.x, 2479500, 1);
  EXPECT_NEAR(c1.y, 4640000, 1);
  two.ZoomTo(map);
  EXPECT_NEAR(map.view_extent.centre().x, 2480500, 1);
  entitaParticelle parcels;
  parcels.SetKeys(u"Particelle", u"", 3, 0);
  set_view(2479000, 4639900, 300, 300);
  ASSERT_TRUE(parcels.Load(map, server_id));
  map_layer* layer = map.find_layer("tolmpart");
  const extent loaded = layer->recordset()->get_extent();
  parcels.ZoomTo(map);
  EXPECT_NEAR(map.view_extent.centre().x, loaded.centre().x, 1e-6);
  EXPECT_NEAR(map.view_extent.centre().y, loaded.centre().y, 1e-6);

  // Clearing empties the data layer; an entity over a selection layer
  // empties only its pick set.
  int invalidated = 0;
  map.set_invalidate_callback([](void* n) { ++*static_cast<int*>(n); }, &invalidated);
  one.layer = "gis_tavo_foglio_1";
  one.ClearLayer(map);
  EXPECT_TRUE(picked(map, "gis_tavo_foglio_1").empty());
  EXPECT_EQ(map.find_layer("gis_tavo_foglio")->count(), 2);
  parcels.ClearLayer(map);
  EXPECT_EQ(layer->count(), 0);
  EXPECT_EQ(invalidated, 2);
}

TEST_F(EntitaLoad, SequenceValuesGoAsKind14ToACapableServer) {
  connect({"--hello", "capv5;msc"});
  entitaParticelle parcels;
  std::vector<int32_t> values;
  EXPECT_TRUE(parcels.GetSeqValues(map, server_id, "SEQ_ISOLE", 2, values));
  EXPECT_EQ(values, (std::vector<int32_t>{901, 902}));
  auto requests = g.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, 14);
  // Kind 14 goes deflated: the stream's length, then the zlib stream.
  const std::string& p = requests[0].params;
  ASSERT_GT(p.size(), 4u);
  const std::vector<uint8_t> packed(p.begin() + 4, p.end());
  std::vector<uint8_t> plain;
  ASSERT_EQ(zlib_inflate_buffer(packed.data(), packed.size(), plain), 0);
  const std::string item = std::string("\x01\x01", 2) + marked_text("SEQ_ISOLE");
  EXPECT_EQ(std::string(plain.begin(), plain.end()), item + item + std::string("\x01\x00", 2));
}

TEST_F(EntitaLoad, LoadByIdAndGetIpFromId) {
  entitaParticelle parcels;
  map_layer* layer = load_corner(parcels);
  ASSERT_GT(layer->count(), 0);
  ASSERT_TRUE(layer->seek_key("1001"));
  const double* b = layer->current_record()->bbox();
  const extent box1001{b[0], b[1], b[2], b[3]};
  ASSERT_TRUE(layer->seek_key("1002"));
  b = layer->current_record()->bbox();
  const extent box1002{b[0], b[1], b[2], b[3]};
  g.requests();
  auto temp_layers_gone = [&] {
    EXPECT_EQ(map.find_layer("tmp_graf_p"), nullptr);
    EXPECT_EQ(map.find_layer("tmp_ippart"), nullptr);
  };

  // In the layer: no request.
  bool asked = true;
  EXPECT_EQ(parcels.LoadById(map, server_id, 1001, &asked), box1001);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(g.requests().empty());

  // Unknown to the server: the zero extent, the flag set.
  EXPECT_EQ(parcels.LoadById(map, server_id, 999999, &asked), extent{});
  EXPECT_TRUE(asked);
  temp_layers_gone();

  // A box of zero width in the layer: the server is asked.
  recordset& rs = *layer->recordset();
  polygon flat;
  flat.add_contour(vertex_list{{{2479050, 4639700}, {2479050, 4639710}, {2479050, 4639720}}}, 0);
  const int32_t rid = rs.add_geometry(flat, 0);
  ASSERT_TRUE(layer->seek(rid));
  layer->set_long("id_particella", 424242);
  layer->update_indexes();
  g.requests();
  const extent flat_box = parcels.LoadById(map, server_id, 424242, &asked);
  EXPECT_EQ(flat_box.x1, flat_box.x2);
  EXPECT_TRUE(asked);
  ASSERT_EQ(g.requests().size(), 1u);

  // Two polygons from the server: the box of both.
  replace_service({"load_tolmpart_by_id", "1", "--columns", "geom:6", "--sql",
                   "SELECT geom FROM particelle WHERE id_particella IN (1001, 1002)"});
  extent both = box1001;
  both.expand(box1002.x1, box1002.y1, box1002.x2, box1002.y2);
  EXPECT_EQ(parcels.LoadById(map, server_id, 55, &asked), both);
  temp_layers_gone();

  // A server error: zero extent, flag clear.
  replace_service({"load_tolmpart_by_id", "1", "--fail", "78", "Particella bloccata"});
  EXPECT_EQ(parcels.LoadById(map, server_id, 56, &asked), extent{});
  EXPECT_FALSE(asked);
  EXPECT_EQ(parcels.LoadById(map, server_id, 57), extent{}) << "no flag passed";
  temp_layers_gone();

  // The identifier text: the last record's; "" without records or on error.
  const std::string ip = parcels.GetIpFromId(map, server_id, 1001);
  EXPECT_NE(ip.find('/'), std::string::npos) << ip;
  EXPECT_EQ(parcels.GetIpFromId(map, server_id, 999999), "");
  temp_layers_gone();
  replace_service({"get_ip_from_idp", "1", "--columns", "value:3:255", "--sql",
                   "SELECT 'primo' UNION ALL SELECT 'ultimo'"});
  EXPECT_EQ(parcels.GetIpFromId(map, server_id, 1001), "ultimo");
  replace_service({"get_ip_from_idp", "1", "--fail", "78", "Particella bloccata"});
  EXPECT_EQ(parcels.GetIpFromId(map, server_id, 1001), "");
  temp_layers_gone();
}

TEST_F(EntitaLoad, IdSetsAndModifiedRecords) {
  connect();
  entitaSuolo soil;
  soil.SetKeys(u"Suolo", u"", 5, 0);
  set_view(2479000, 4640400, 300, 300);
  ASSERT_TRUE(soil.Load(map, server_id));
  map_layer* layer = map.find_layer("tolmsuolo");
  ASSERT_GT(layer->count(), 1);
  std::set<int32_t> want;
  for (layer->first(); !layer->eof(); layer->next()) want.insert(layer->get_long("id_particella"));

  soil.IndexLoadedIds(map, false);
  EXPECT_EQ(soil.loaded_ids, want);
  EXPECT_TRUE(soil.current_ids.empty());
  soil.loaded_ids = {1};
  soil.IndexLoadedIds(map, true);
  EXPECT_EQ(soil.current_ids, want);
  EXPECT_EQ(soil.loaded_ids, std::set<int32_t>{1}) << "the other set untouched";
  soil.ClearIds();
  EXPECT_TRUE(soil.loaded_ids.empty() && soil.current_ids.empty());

  // Right after a load nothing is modified.
  const extent start{1e9, 1e9, -1e9, -1e9};
  extent box = start;
  soil.GetModifiedExtent(map, box);
  EXPECT_EQ(box, start);
  soil.BuildModificheSelection(map);
  EXPECT_TRUE(picked(map, "tolmsuolo_modifiche").empty());

  // One polygon edited in place.
  layer->first();
  layer->next();
  const int32_t edited = layer->current_id();
  layer->edit_current_geometry(true);
  auto& poly = std::get<polygon>(*layer->current_geometry());
  for (auto& pt : poly.contour[0].points) pt.x += 1.0;
  layer->edit_current_geometry(false);
  ASSERT_TRUE(layer->seek(edited));
  const double* b = layer->current_record()->bbox();
  box = start;
  soil.GetModifiedExtent(map, box);
  EXPECT_EQ(box, (extent{b[0], b[1], b[2], b[3]}));
  soil.BuildModificheSelection(map);
  EXPECT_EQ(picked(map, "tolmsuolo_modifiche"), std::set<int32_t>{edited});
}

TEST_F(EntitaLoad, SelectByValueAndTheEditLimit) {
  entitaParticelle parcels;
  map_layer* layer = load_corner(parcels);
  ASSERT_GT(layer->count(), 0);
  auto record_of = [&](int32_t parcel) {
    return layer->seek_key(std::to_string(parcel)) ? layer->current_id() : 0;
  };
  const int32_t r1001 = record_of(1001), r1002 = record_of(1002);
  ASSERT_TRUE(r1001 && r1002);

  parcels.SelectByValue(map, true, 1001, "");
  EXPECT_EQ(picked(map, "tolmpart_picked"), std::set<int32_t>{r1001});
  parcels.SelectByValue(map, false, 1002, "");
  EXPECT_EQ(picked(map, "tolmpart_picked"), (std::set<int32_t>{r1001, r1002})) << "added";
  parcels.SelectByValue(map, false, 424242, "");
  EXPECT_EQ(picked(map, "tolmpart_picked").size(), 2u) << "an unknown key selects nothing";
  parcels.SelectByValue(map, true, 1002, "id_particella");
  EXPECT_EQ(picked(map, "tolmpart_picked"), std::set<int32_t>{r1002}) << "cleared first";
  // By another field.
  layer->seek(r1001);
  const int32_t row = layer->get_long("se_row_id");
  std::set<int32_t> same_row;  // one parcel per row in the demo
  for (layer->first(); !layer->eof(); layer->next())
    if (layer->get_long("se_row_id") == row) same_row.insert(layer->current_id());
  parcels.SelectByValue(map, true, row, "se_row_id");
  EXPECT_EQ(picked(map, "tolmpart_picked"), same_row);

  // Set aside outside the edit limit, then everything back with its values.
  auto contents = [&](const std::string& name) {
    std::multiset<std::string> out;
    map_layer* l = map.find_layer(name);
    for (l->first(); !l->eof(); l->next()) {
      const double* b = l->current_record()->bbox();
      out.insert(l->get_text("id_particella") + "|" + l->get_text("particella") + "|" +
                 l->get_text("comune") + "|" + std::to_string(b[0]) + "," + std::to_string(b[3]));
    }
    return out;
  };
  const auto all = contents("tolmpart");
  const extent limit{2479050, 4639650, 2479250, 4639850};
  map.set_options("LIMIT_EDIT_WINDOW=RECT(2479050,4639650,2479250,4639850)");
  parcels.SeparateOutsideEditLimit(map);
  map_layer* ext = map.find_layer("tolmpart_ext");
  ASSERT_GT(ext->count(), 0);
  ASSERT_GT(layer->count(), 0);
  for (layer->first(); !layer->eof(); layer->next()) {
    const double* b = layer->current_record()->bbox();
    EXPECT_TRUE((extent{b[0], b[1], b[2], b[3]}).within(limit));
  }
  EXPECT_EQ(layer->count() + ext->count(), int32_t(all.size()));
  parcels.RestoreSeparated(map);
  EXPECT_EQ(ext->count(), 0);
  EXPECT_EQ(contents("tolmpart"), all);

  // Soil has no ext layer: nothing happens.
  entitaSuolo soil;
  soil.SetKeys(u"Suolo", u"", 5, 0);
  ASSERT_TRUE(soil.Load(map, server_id));
  const int32_t soil_count = map.find_layer("tolmsuolo")->count();
  soil.SeparateOutsideEditLimit(map);
  soil.RestoreSeparated(map);
  EXPECT_EQ(map.find_layer("tolmsuolo")->count(), soil_count);
}

}  // namespace
}  // namespace velmo
