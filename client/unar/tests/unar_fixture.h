// The tree-unit layers of the main program's map (client/setup) with a
// decode table as the login loads it, builders of units, soil polygons and
// plant groups, and a demo server shared by the tests of a suite: for the
// tests of the tree-unit look-ups and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/setup/layer_setup.h"
#include "client/tests/demo_login.h"
#include "client/unar/tree_units.h"
#include "mapctl/map_control.h"

namespace velmo::testing {

struct unar_deco_row {
  int32_t type;
  const char* field;
  const char* code;
  const char* description;
  const char* flag;
};

// Varieties hang on the productive destination (their flag); "103" goes
// with every destination. Windows-1252 texts.
inline const std::vector<unar_deco_row>& unar_deco_rows() {
  static const std::vector<unar_deco_row> rows = {
      {0, "TIPO_UNAR", "1", "Oliveto", "0"},
      {0, "TIPO_UNAR", "2", "Oliveto promiscuo", "0"},
      {0, "COD_TIPO_VARI", "8", "Rilievo in campo", "0"},
      {0, "COD_TIPO_VARI", "9", "Aggiornamento d'ufficio", "0"},
      {1, "tipo_impi", "1", "Tradizionale", "0"},
      {1, "tipo_impi", "2", "Intensivo", "0"},
      {0, "cod_tipo_vign", "1", "Piante singole", "0"},
      {0, "cod_tipo_vign", "2", "Filari", "0"},
      {0, "forma_all", "V", "Vaso", "0"},
      {0, "forma_all", "M", "Monocono", "0"},
      {1, "cod_dest_prod", "1", "Olio", "0"},
      {1, "cod_dest_prod", "2", "Mensa", "0"},
      {1, "cod_varieta", "101", "Leccino", "1"},
      {1, "cod_varieta", "102", "Frantoio", "1"},
      {1, "cod_varieta", "102", "Frantoio", "2"},
      {1, "cod_varieta", "201", "Nocellara", "2"},
      {1, "cod_varieta", "103", "Coratina", "0"},
      {1, "COD_VARI_UNI", "900", "Variet\xE0 unica", "0"},
  };
  return rows;
}

// Adds a record to the layer and makes it current.
inline int32_t add_record(map_control& map, std::string_view layer, geometry_value g = {}) {
  map_layer* l = map.find_layer(layer);
  EXPECT_NE(l, nullptr) << layer;
  if (!l) return 0;
  const int32_t id = l->recordset()->insert_geometry(0, std::move(g));
  EXPECT_TRUE(l->seek(id)) << layer;
  return id;
}

// The standing layers, the decode table filled with `rows` (record ids 1,
// 2, ... in their order).
inline void make_unar_layers(map_control& map,
                             const std::vector<unar_deco_row>& rows = unar_deco_rows()) {
  SetupLayers(map);
  map_layer* deco = map.find_layer(kUnarDecodeLayer);
  ASSERT_NE(deco, nullptr);
  for (const unar_deco_row& r : rows) {
    add_record(map, kUnarDecodeLayer);
    deco->set_long("tipo_unar", r.type);
    deco->set_text("nome_campo", r.field);
    deco->set_text("codice", r.code);
    deco->set_text("descrizione", r.description);
    deco->set_text("flag", r.flag);
    deco->update_indexes();
  }
}

// A rectangle of the national grid, east and north in metres.
inline geometry_value square(double east, double north, double side) {
  polygon p;
  p.add_contour(
      {{{east, north}, {east + side, north}, {east + side, north + side}, {east, north + side}}},
      0);
  return p;
}

inline geometry_value trees(double east, double north, int n) {
  vertex_list v;
  for (int i = 0; i < n; ++i) v.points.push_back({east + 7.0 * i, north});
  return v;
}

// Sets texts of the current record of `layer`.
inline void set_fields(map_control& map, std::string_view layer,
                       const std::vector<std::pair<const char*, std::string>>& fields) {
  map_layer* l = map.find_layer(layer);
  for (const auto& [name, value] : fields) l->set_text(name, value);
}

// The demo served for every test of a suite derived from this one.
class demo_suite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server() = new gisserver_process;
    make_demo_database(*server());
    ASSERT_TRUE(server()->start());
  }
  static void TearDownTestSuite() {
    delete server();
    server() = nullptr;
  }
  static gisserver_process*& server() {
    static gisserver_process* g = nullptr;
    return g;
  }
  // The standing layers on `map` and a session of "demo" on it, the
  // server's request log emptied; the session's server id (0 failed).
  static int32_t log_in(map_control& map) {
    SetupLayers(map);
    server_session* s = log_in_demo(*server(), map);
    EXPECT_NE(s, nullptr);
    server()->requests();
    return s ? s->server_id : 0;
  }
};

}  // namespace velmo::testing
