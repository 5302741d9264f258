// The save of an editing phase of 500 parcels (three soil polygons of 20
// vertices each, one group of 50 trees, an overlay of 100 polygons with
// their pieces) through CTolmviewV2Doc::SaveEditing against the demo
// gisserver on loopback, beside its floor: the same three requests
// (che_ore_sono, save_editing_parcels, lavora_particella_lav), their
// parameter bodies built beforehand, POSTed as execute and poll frames by
// plain libcurl to the same server, which does the same work for them.
// Each iteration has a fresh lock and fresh overlay keys, so the server
// applies every save (untimed). Both run with 0 and with 100,000 other
// parcels' rows in each table the save touches. Report the ratios
// BM_SaveEditing / BM_SaveEditingPlainCurlFloor and BM_SaveEditing/100000
// / BM_SaveEditing/0, and the preparation and
// validation times (BM_SavePreparation, BM_SaveValidation).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/entities/entita_overlay.h"
#include "client/setup/layer_setup.h"
#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/date_text.h"
#include "core/zlib_buffer.h"
#include "gisserver/database.h"
#include "gisserver/demo_data.h"
#include "gisserver/server.h"
#include "mapctl/map_control.h"
#include "platform/base/env.h"
#include "platform/base/temp_dir.h"
#include "platform/ui/modal_hooks.h"
#include "server/request_frame.h"
#include "server/server_connection.h"
#include "server/server_session.h"

namespace {

using velmo::geo_point;
using velmo::polygon;
using velmo::vertex_list;

// 25 x 20 parcels of 40 x 40 metres from the south-west corner of the
// demo's sheet 1; their ids are demo parcels, all put in work list 13.
constexpr double kEast = 2479000, kNorth = 4639600, kSide = 40;
constexpr int kColumns = 25, kRows = 20, kOverlays = 100;

int32_t parcel_id(int n) { return n < 300 ? 1001 + n : 2001 + (n - 300); }

// A rectangle as a ring of 20 vertices, five on each side.
polygon strip(double x1, double y1, double x2, double y2) {
  vertex_list ring;
  for (int i = 0; i < 5; ++i) ring.points.push_back({x1 + (x2 - x1) * i / 5, y1});
  for (int i = 0; i < 5; ++i) ring.points.push_back({x2, y1 + (y2 - y1) * i / 5});
  for (int i = 0; i < 5; ++i) ring.points.push_back({x2 - (x2 - x1) * i / 5, y2});
  for (int i = 0; i < 5; ++i) ring.points.push_back({x1, y2 - (y2 - y1) * i / 5});
  polygon p;
  p.add_contour(ring, 0);
  return p;
}

int32_t put(velmo::map_layer* l, const velmo::geometry_value& g,
            std::initializer_list<std::pair<const char*, int32_t>> longs, const char* code = "") {
  const int32_t id = l->recordset()->add_geometry(g, 0);
  l->seek(id);
  for (auto [field, value] : longs) l->set_long(field, value);
  if (*code) l->set_text("codice", code);
  l->recordset()->update_indexes(false, id);
  return id;
}

struct fixture {
  platform::temp_dir dir{"velmo-bench"};
  std::unique_ptr<gisserver::gis_server> server;
  std::unique_ptr<velmo::CTolmviewV2App> app;
  std::unique_ptr<velmo::CTolmviewV2Doc> doc;
  velmo::entitaOverlay* overlay = nullptr;
  velmo::server_session* session = nullptr;
  int boxes = 0;
  std::unique_ptr<platform::ui::ScopedModalHooks> hooks;

  fixture() {
    platform::env_set("VELMO_REGISTRY", dir.file("registry"));
    platform::env_set("XDG_DATA_HOME", dir.file("data"));
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensure_application();
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall&) {
      ++boxes;
      return platform::ui::IDOK;
    };
    hooks = std::make_unique<platform::ui::ScopedModalHooks>(h);
    const std::string db = dir.file("demo.db");
    {
      gisserver::gis_database d;
      std::string why;
      d.open(db, true);
      gisserver::build_demo(d, why);
      d.exec(
          "INSERT OR IGNORE INTO lavorazione_particelle SELECT 13, id_particella, 'N', 'N', "
          "'ND', 0 FROM particelle");
    }
    gisserver::server_config c;
    c.database = db;
    server = std::make_unique<gisserver::gis_server>(c);
    server->start();
    app = std::make_unique<velmo::CTolmviewV2App>();
    doc = std::make_unique<velmo::CTolmviewV2Doc>();
    velmo::SetupLayers(doc->map);
    session = doc->map.add_server("127.0.0.1", server->http_port(), "gis");
    session->set_buffer_path(dir.path() + "/");
    session->open();
    session->load_settings("tolmviewv2",
                           "USER=demo;PASS=demo;TAG=gis;BUFFER_PATH=" + dir.path() + "/");
    doc->main_session = session->server_id;
    doc->user_name = "demo";
    doc->campaign_year = 2026;
    doc->work_list_id = 13;
    doc->id_indirizzo = 7001;
    velmo::entitaOverlay prototype;
    prototype.SetKeys(u"bench", u"", 1, 0);
    doc->NewEntita(&prototype);
    overlay = dynamic_cast<velmo::entitaOverlay*>(doc->entities.at(doc->last_entity_number).get());
    doc->map.add_layer(overlay->layer, velmo::geometry_kind::polygon, "ovr_layer");
    doc->map.add_layer(overlay->layer + "_part", velmo::geometry_kind::polygon, "ovr_part_layer");
    doc->overlay_entities.push_back(overlay);
    fill();
  }

  // The edit layers as the preparation leaves them: every piece in its
  // parcel, each overlay polygon with its piece.
  void fill() {
    velmo::map_control& m = doc->map;
    m.clear_layers("tolmpart;tolmsuolo;tolmpiante;ilo_azienda;" + overlay->layer + ";" +
                   overlay->layer + "_part");
    velmo::map_layer* parcels = m.find_layer("tolmpart");
    velmo::map_layer* soil = m.find_layer("tolmsuolo");
    velmo::map_layer* trees = m.find_layer("tolmpiante");
    for (int n = 0; n < kColumns * kRows; ++n) {
      const double x = kEast + kSide * (n % kColumns), y = kNorth + kSide * (n / kColumns);
      const int32_t id = parcel_id(n);
      put(parcels, strip(x, y, x + kSide, y + kSide), {{"id_particella", id}});
      for (int s = 0; s < 3; ++s)
        put(soil, strip(x + kSide * s / 3, y, x + kSide * (s + 1) / 3, y + kSide),
            {{"id_particella", id}, {"prog_poligono", s + 1}, {"cod_varieta", 101 + s}});
      vertex_list group;
      for (int t = 0; t < 50; ++t)
        group.points.push_back({x + 2 + 4 * (t % 10), y + 4 + 7 * (t / 10)});
      put(trees, group, {{"id_particella", id}, {"prog_poligono", 1}, {"cod_varieta", 101}});
    }
    // One island over everything: the overlay's division keeps it whole.
    put(m.find_layer("ilo_azienda"),
        strip(kEast, kNorth, kEast + kSide * kColumns, kNorth + kSide * kRows), {{"id_ilo", 1001}});
    velmo::map_layer* o = m.find_layer(overlay->layer);
    for (int n = 0; n < kOverlays; ++n) {
      const double x = kEast + kSide * (n % kColumns) + 5,
                   y = kNorth + kSide * (n / kColumns * 5) + 5;
      put(o, strip(x, y, x + 20, y + 20), {{"pkid", 100000 + n}, {"id_ilo", 1001}}, "R1");
    }
    overlay->IndexLoadedIds(m, false);
    put_pieces();
    for (int n = 0; n < kColumns * kRows; ++n) {
      doc->edit_parcels.insert(parcel_id(n));
      doc->parcel_islands[parcel_id(n)] = 1001;
    }
  }

  // The pieces layer: each overlay polygon whole on its parcel, under its
  // current key.
  void put_pieces() {
    velmo::map_control& m = doc->map;
    velmo::map_layer* o = m.find_layer(overlay->layer);
    velmo::map_layer* pieces = m.find_layer(overlay->layer + "_part");
    pieces->clear();
    int n = 0;
    for (o->first(); !o->eof(); o->next(), ++n) {
      const velmo::geometry_value g = *o->current_geometry();
      const int32_t rid = o->current_id(), pkid = o->get_long("pkid");
      put(pieces, g,
          {{"derivada", rid},
           {"id_particella", parcel_id((n % kColumns) + kColumns * (n / kColumns * 5))},
           {"pkid", pkid}},
          "R1");
      o->seek(rid);
    }
  }

  // Other parcels' rows, `n` in each table the save reads or writes (far
  // from the saved area, in another sheet): the municipality around the
  // 500 saved parcels. Made or removed untimed, through a connection of
  // its own beside the server's.
  int others = 0;
  void set_others(int n) {
    if (n == others) return;
    gisserver::gis_database d;
    d.open(dir.file("demo.db"), false);
    const std::string range =
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
        "WHERE i + 1 < " +
        std::to_string(n) + ") ";
    constexpr const char* kFirst = "50000000";
    std::string sql = "BEGIN;\n";
    for (const char* table :
         {"suolo", "piante", "suolo_storico", "piante_storico", "overlay_particelle",
          "salvataggi_particelle", "particelle_lavorate", "lavorazione_particelle", "particelle"})
      sql += std::string("DELETE FROM ") + table + " WHERE id_particella >= " + kFirst + ";\n";
    for (const char* table : {"overlay_elementi", "overlay_storico"})
      sql += std::string("DELETE FROM ") + table + " WHERE pkid >= " + kFirst + ";\n";
    if (n > 0) {
      const std::string p = std::string(kFirst) + " + i";
      const std::string box =
          "1600000 + (i % 1000) * 40, 4100000 + (i / 1000) * 40, "
          "1600040 + (i % 1000) * 40, 4100040 + (i / 1000) * 40";
      sql += range + "INSERT INTO particelle SELECT " + p + ", " + p +
             ", 999999, 'Z999', CAST(i AS TEXT), x'00', " + box + " FROM n;\n";
      for (const char* table : {"suolo", "piante"})
        sql += range + "INSERT INTO " + table +
               "(id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, "
               "stato_colt, geom, minx, miny, maxx, maxy) SELECT " +
               p + ", " + p + ", 1, 101, '20250101000000', 1, x'00', " + box + " FROM n;\n";
      for (const char* table : {"suolo_storico", "piante_storico"})
        sql += range + "INSERT INTO " + table +
               "(id, id_particella, se_row_id, prog_poligono, cod_varieta, data_inizio_val, "
               "data_fine_val, stato_colt, geom, id_salvataggio) SELECT i, " +
               p + ", " + p + ", 1, 101, '20240101000000', '20250101000000', 1, x'00', 0 FROM n;\n";
      sql += range + "INSERT INTO overlay_elementi SELECT " + p + ", 1, 'R1', NULL, NULL, x'00', " +
             box + " FROM n;\n";
      sql += range + "INSERT INTO overlay_storico SELECT " + p +
             ", 1, 'R1', NULL, NULL, x'00', '20250101000000', 0 FROM n;\n";
      sql += range +
             "INSERT INTO overlay_particelle(ovr_id, id_particella, codice, "
             "codice_dettaglio, area, pkid, id_salvataggio) SELECT 1, " +
             p + ", 'R1', '', 100, " + p + ", 0 FROM n;\n";
      sql += range + "INSERT INTO salvataggi_particelle(id_salvataggio, id_particella) SELECT 0, " +
             p + " FROM n;\n";
      sql += range +
             "INSERT INTO particelle_lavorate(id_lav, id_particella, utente, quando) "
             "SELECT 13, " +
             p + ", 'demo', '20250101000000' FROM n;\n";
      sql += range +
             "INSERT INTO lavorazione_particelle(id_lav, id_particella, lav, sosp, "
             "tipo_isola) SELECT 13, " +
             p + ", 'N', 'N', 'ND' FROM n;\n";
    }
    sql += "COMMIT;";
    if (!d.exec(sql)) {
      std::fprintf(stderr, "bench: other parcels' rows: %s\n", d.error().c_str());
      d.exec("ROLLBACK");
      std::abort();
    }
    others = n;
  }

  // A new phase over the area with fresh overlay keys: what a save needs.
  void new_phase() {
    doc->edit_lock_id = 0;
    doc->map.set_extent(kEast, kNorth + kSide * kRows, kEast + kSide * kColumns, kNorth);
    doc->LockEditArea();
    doc->AssignOverlayPkid();
    put_pieces();
    doc->CollectSaveParticelle();
  }
};

fixture& shared() {
  static fixture f;
  return f;
}

// Arg: other parcels' rows in each table (0, 100,000); report the ratio
// BM_SaveEditing/100000 / BM_SaveEditing/0.
void BM_SaveEditing(benchmark::State& state) {
  fixture& f = shared();
  f.set_others(static_cast<int>(state.range(0)));
  int saved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.new_phase();
    state.ResumeTiming();
    saved += f.doc->SaveEditing() ? 1 : 0;
  }
  state.counters["saved"] = saved;
  state.counters["boxes"] = f.boxes;
  state.counters["parcels"] = double(f.doc->parcels_to_save.size());
}
BENCHMARK(BM_SaveEditing)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t keep(char* p, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(p, size * n);
  return size * n;
}

// The map control's compressed form: the u32 stream length, the stream.
std::string deflated(const velmo::bin_store& s) {
  std::vector<uint8_t> z;
  velmo::zlib_deflate_buffer(s.data(), s.size(), z);
  const uint32_t stream = static_cast<uint32_t>(z.size() - 4);
  std::memcpy(z.data(), &stream, 4);
  return std::string(reinterpret_cast<const char*>(z.data()), z.size());
}

// The floor: the three requests' frames by bare libcurl, each executed and
// polled until its reply is in; the bodies built beforehand by the same
// list writers, from the same layers, with a fresh lock and keys.
void BM_SaveEditingPlainCurlFloor(benchmark::State& state) {
  fixture& f = shared();
  f.set_others(static_cast<int>(state.range(0)));
  velmo::server_connection* c = f.session->find_application("tolmviewv2");
  const std::string url = "http://127.0.0.1:" + std::to_string(f.server->http_port()) + "/gis";
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  std::string body;
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  // The headers the client's channel sends (no waiting for a continue).
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  auto post = [&](const std::string& frame) {
    body.clear();
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, frame.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(frame.size()));
    curl_easy_perform(curl);
  };
  int completed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.new_phase();
    velmo::CTolmviewV2Doc& d = *f.doc;
    const std::string now = velmo::current_date_text() + velmo::current_time_text();
    for (int32_t p : d.parcels_to_save) d.parcel_dates.emplace(p, now);
    velmo::bin_store save = velmo::bin_store::init_marked();
    d.WriteParcelSaveLists(save);
    d.PutSuoloSaveRecords(save);
    d.PutPianteSaveRecords(save);
    d.WriteOverlaySaveLists(velmo::previous_second_text(now), save, now);
    for (int32_t p : d.parcels_to_save) {
      save.put_item_mark();
      save.put_long(p);
    }
    save.put_end_mark();
    velmo::PutOrtofotoShiftList(save, d);
    save.put_long(d.edit_lock_id);
    velmo::bin_store worked = velmo::bin_store::init_marked();
    for (int32_t p : d.parcels_to_save) {
      worked.put_item_mark();
      d.AddLavorazioneParams(worked, p, "");
    }
    worked.put_end_mark();
    const std::vector<std::pair<std::string, std::pair<int32_t, std::string>>> requests = {
        {"che_ore_sono", {1, ""}},
        {"save_editing_parcels", {4, deflated(save)}},
        {"lavora_particella_lav", {4, deflated(worked)}}};
    state.ResumeTiming();
    for (const auto& [service, sent] : requests) {
      const velmo::service_descriptor* svc = c->find_service(service);
      auto frame = [&](uint16_t code, std::string payload) {
        return velmo::build_frame(c->request_spec(code, sent.first, svc, std::move(payload)),
                                  f.session->session_id, f.session->request_time());
      };
      auto u32_at = [&](size_t at) {
        uint32_t v = 0;
        if (body.size() >= at + 4) std::memcpy(&v, body.data() + at, 4);
        return v;
      };
      uint32_t id = 0;
      if (sent.second.size() <= velmo::kLargeRequestChunk) {
        post(frame(3, sent.second));
        id = u32_at(3);
      } else {
        // As the client sends a large body: begin, chunks, end.
        post(frame(13, ""));
        const uint32_t transfer = u32_at(3);
        for (size_t at = 0; at < sent.second.size(); at += velmo::kLargeRequestChunk) {
          const std::string piece = sent.second.substr(at, velmo::kLargeRequestChunk);
          std::string chunk(8, '\0');
          const uint32_t n = static_cast<uint32_t>(piece.size());
          std::memcpy(chunk.data(), &transfer, 4);
          std::memcpy(chunk.data() + 4, &n, 4);
          post(frame(14, chunk + piece));
        }
        std::string end(4, '\0');
        std::memcpy(end.data(), &transfer, 4);
        post(frame(15, end));
        id = u32_at(3);
      }
      velmo::frame_spec poll;
      poll.code = 5;
      poll.payload.assign(reinterpret_cast<const char*>(&id), 4);
      // "tol", then the status: 3 while the service runs.
      do {
        post(velmo::build_frame(poll, f.session->session_id, f.session->request_time()));
      } while (body.size() > 3 && body[3] == 3);
      completed += body.size() > 3 && body[3] == 1 ? 1 : 0;
    }
    state.PauseTiming();
    // Ends the phase as a successful save would.
    d.edit_lock_id = 0;
    d.map.set_options("limit_edit_window:off");
    state.ResumeTiming();
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  state.counters["completed"] = completed;
}
BENCHMARK(BM_SaveEditingPlainCurlFloor)
    ->Arg(0)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The preparation of the same layers: overlays divided by the island and
// given fresh keys, their pieces rebuilt and divided by the parcels, soil
// and trees divided by the parcels, the outside removed, the parcels to
// save collected.
void BM_SavePreparation(benchmark::State& state) {
  fixture& f = shared();
  f.doc->map.set_extent(kEast, kNorth + kSide * kRows, kEast + kSide * kColumns, kNorth);
  f.doc->map.set_options("limit_edit_window:current_view");
  for (auto _ : state) {
    state.PauseTiming();
    f.fill();
    state.ResumeTiming();
    f.doc->DivideSuoloPiante();
    f.doc->PruneOutsideParticelle();
    f.doc->CollectSaveParticelle();
  }
  state.counters["soil"] = f.doc->map.find_layer("tolmsuolo")->count();
  state.counters["pieces"] = f.doc->map.find_layer(f.overlay->layer + "_part")->count();
  state.counters["boxes"] = f.boxes;
  f.doc->map.set_options("limit_edit_window:off");
}
BENCHMARK(BM_SavePreparation)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four checks of the save command, in its order, on the same layers.
void BM_SaveValidation(benchmark::State& state) {
  fixture& f = shared();
  f.fill();
  int passed = 0;
  for (auto _ : state)
    for (int32_t selector : {0, 3, 1, 2}) passed += f.doc->ValidateEdits(selector) ? 1 : 0;
  state.counters["passed"] = passed;
}
BENCHMARK(BM_SaveValidation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
