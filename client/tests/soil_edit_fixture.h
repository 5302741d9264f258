// The document of the soil editing commands with the standing layers set
// up and filled by hand on the national grid, no server: rectangles,
// records with their integer fields, the soil entity of the side panel
// (loaded for this phase, so the layer check keeps the records put here),
// and every message box answered and kept.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/entities/entita_particelle.h"
#include "client/setup/layer_setup.h"
#include "client/tests/app_fixture.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/geometry_measures.h"
#include "core/text_utils.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::testing {

// The south-west corner of the fixtures.
inline constexpr double kE0 = 2479000, kN0 = 4639600;

// A rectangle, its ring counter-clockwise from the south-west corner.
inline polygon box_polygon(double x1, double y1, double x2, double y2) {
  polygon p;
  p.add_contour(vertex_list{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}}, 0);
  return p;
}

struct soil_box {
  std::string caption, text;  // Windows-1252
  uint32_t icon = 0;
};

// Reads and writes the document's layers.
class soil_layers {
 public:
  explicit soil_layers(CTolmviewV2Doc& d) : doc_(d) {}

  // A new record of the data layer with the integer fields; its id.
  int32_t put(std::string_view layer, const geometry_value& g,
              std::initializer_list<std::pair<const char*, int32_t>> longs) {
    map_layer* l = doc_.map.find_layer(layer);
    EXPECT_NE(l, nullptr) << layer;
    if (!l) return 0;
    const int32_t id = l->recordset()->add_geometry(g, 0);
    l->seek(id);
    for (auto [field, value] : longs) l->set_long(field, value);
    l->recordset()->update_indexes(false, id);
    return id;
  }
  // The ids of the layer's records (the picked ones of a selection).
  std::vector<int32_t> ids(std::string_view layer) {
    std::vector<int32_t> out;
    if (map_layer* l = doc_.map.find_layer(layer)) l->all_ids(out);
    return out;
  }
  // parcel id -> the ids of its records in `layer`.
  std::map<int32_t, std::vector<int32_t>> ids_by_parcel(std::string_view layer) {
    std::map<int32_t, std::vector<int32_t>> out;
    map_layer* l = doc_.map.find_layer(layer);
    for (l->first(); !l->eof(); l->next())
      out[l->get_long("id_particella")].push_back(l->current_id());
    return out;
  }
  // parcel id -> the total area of its records in `layer`, rounded to cm².
  std::map<int32_t, double> area_by_parcel(std::string_view layer) {
    std::map<int32_t, double> out;
    map_layer* l = doc_.map.find_layer(layer);
    for (l->first(); !l->eof(); l->next())
      if (const polygon* p = std::get_if<polygon>(l->current_geometry()))
        out[l->get_long("id_particella")] += polygon_area(*p);
    for (auto& [parcel, area] : out) area = double(int64_t(area * 10000 + 0.5)) / 10000;
    return out;
  }
  double area(std::string_view layer) {
    map_layer* l = doc_.map.find_layer(layer);
    return l ? l->area(0) : -1;
  }
  int32_t count(std::string_view layer) {
    map_layer* l = doc_.map.find_layer(layer);
    return l ? l->count() : -1;
  }
  // The records of `layer` whose field is null (absent from the record).
  int32_t nulls(std::string_view layer, std::string_view field) {
    int32_t n = 0;
    map_layer* l = doc_.map.find_layer(layer);
    for (l->first(); !l->eof(); l->next()) n += l->is_null(field) ? 1 : 0;
    return n;
  }

 private:
  CTolmviewV2Doc& doc_;
};

class soil_document : public ::testing::Test, public soil_layers {
 public:
  soil_document() : soil_layers(doc) {
    SetupLayers(doc.map);
    entitaSuolo prototype;
    prototype.SetKeys(u"Suolo", {}, 0, 0);
    doc.NewEntita(&prototype);
    soil_number = doc.last_entity_number;
    doc.soil_entity = doc.entities.at(soil_number).get();
    doc.entities_loaded_for_edit.insert(soil_number);
  }

  app_folders folders;
  CTolmviewV2App app;
  CTolmviewV2Doc doc;
  int32_t soil_number = 0;
  std::vector<soil_box> shown;
  // Drives a dialog the command opens; none: a dialog fails the test.
  std::function<int(platform::ui::Dialog&)> dialog_answer;

 private:
  platform::ui::ModalHooks answers() {
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      shown.push_back({to_narrow(c.caption), to_narrow(c.text), c.icon});
      return platform::ui::IDOK;
    };
    h.dialog = [this](platform::ui::Dialog& d) {
      if (dialog_answer) return dialog_answer(d);
      ADD_FAILURE() << "a dialog opened";
      return int(platform::ui::IDCANCEL);
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    return h;
  }
  platform::ui::ScopedModalHooks hooks_{answers()};
};

}  // namespace velmo::testing
