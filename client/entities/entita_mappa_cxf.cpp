// The CXF map entity's loading, calibration and saving.
//
// Parameters of inserisci_cali (a value store with presence markers, sent
// deflated as request kind 4): three lists, each item opened by 01 01 and
// each list closed by 01 00; an integer is 01 and 4 bytes, a double 01 and
// 8 bytes, a text 01, u16 n and n bytes, a null 00 alone:
//   1. one item: null; the user name; the calibration id held before (0
//      when none);
//   2. one item: the new calibration id; 4; the map id; the transform type;
//      null; the user name;
//   3. one item per record of cali_points, in its loop order: the point's
//      new id; the new calibration id; pid; x_orig; y_orig; x_dest; y_dest.
// The new ids are values of CALI_SEQ, the calibration's first and then one
// per point in order. Without points the store stays empty.

#include "client/entities/entita_mappa_cxf.h"

#include <string>

#include "core/bin_store.h"
#include "mapctl/georef_transform.h"
#include "mapctl/map_control.h"
#include "mapctl/polygon_shapes.h"
#include "mapctl/table_ops.h"
#include "server/service_reply.h"

namespace velmo {

namespace {

constexpr std::string_view kPartService = "gis_part_cxf";
constexpr std::string_view kFoglioService = "gis_fog_cxf";
constexpr std::string_view kPointsService = "get_calib_points";
constexpr std::string_view kSaveService = "inserisci_cali";
constexpr std::string_view kSequence = "CALI_SEQ";
constexpr std::string_view kPartCalib = "cxf_particella_calib";
constexpr std::string_view kFoglioCalib = "cxf_foglio_calib";
constexpr std::string_view kPart = "cxf_particella";
constexpr std::string_view kFoglio = "cxf_foglio";
constexpr std::string_view kPoints = "cali_points";
constexpr std::string_view kCxfLayers = "cxf_particella;cxf_foglio";
constexpr std::string_view kNoRecordsMode = "execute_service";
// The object kind the server files a CXF calibration under, and the one
// get_calib_points asks for.
constexpr int32_t kCxfObjectKind = 4;
constexpr int32_t kLoadKind = 1;
constexpr int32_t kSaveKind = 4;  // deflated parameters

// A request whose reply is routed into the layer, emptied on arrival.
struct routed_request {
  std::string_view service;
  std::string_view destination;
  bin_store params = bin_store::init_marked();
};

bin_store map_id_params(int32_t id) {
  bin_store p = bin_store::init_marked();
  p.put_int(id);
  return p;
}

// Sends every request; when at least one went, routes the replies and
// waits. False when none was sent or the wait collected a server error.
bool send_routed(map_control& map, int32_t server_id, std::vector<routed_request>& requests) {
  std::vector<std::pair<int32_t, std::string_view>> sent;
  for (routed_request& r : requests)
    if (service_reply* reply = map.execute_service(kLoadKind, server_id, kMainApplication,
                                                   r.service, &r.params, ""))
      sent.emplace_back(reply->id, r.destination);
  if (sent.empty()) return false;
  for (const auto& [id, destination] : sent)
    map.set_reply_handling(id, destination, true, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  return errors == 0;
}

std::vector<routed_request> cxf_layer_requests(int32_t id) {
  std::vector<routed_request> out;
  out.push_back({kPartService, kPartCalib, map_id_params(id)});
  out.push_back({kFoglioService, kFoglioCalib, map_id_params(id)});
  return out;
}

}  // namespace

bool entitaMappaCxf::Load(map_control& map, int32_t server_id) {
  transform_type = 0;
  for (std::string_view name : {std::string_view("puntio"), std::string_view("puntid")})
    if (map_layer* l = map.find_layer(name)) l->clear();
  std::vector<routed_request> requests = cxf_layer_requests(id);
  routed_request points{kPointsService, kPoints};
  points.params.put_int(kCxfObjectKind);
  points.params.put_int(id);
  points.params.put_marker(0);
  points.params.put_marker(0);
  requests.push_back(std::move(points));
  if (!send_routed(map, server_id, requests)) return false;
  return ApplyCalibration(map, server_id);
}

bool entitaMappaCxf::LoadCxfLayers(map_control& map, int32_t server_id) {
  std::vector<routed_request> requests = cxf_layer_requests(id);
  return send_routed(map, server_id, requests);
}

bool entitaMappaCxf::ApplyCalibration(map_control& map, int32_t /*server_id*/) {
  map.clear_layers(kCxfLayers);
  map_layer* points = map.find_layer(kPoints);
  if (transform_type == 0 && points && points->count() > 0) {
    points->first();
    calibration_id = points->get_long("ID_CALI");
    transform_type = points->get_long("tarnocode");
  }
  if (transform_type == 0 || !points) return true;
  // layer_transform maps through the transform's inverse (target to
  // source), so each pair goes in as destination -> origin: the map's own
  // coordinates then land on the program's map.
  georef_transform transform;
  for (points->first(); !points->eof(); points->next())
    transform.add_control_point(points->get_double("x_dest"), points->get_double("y_dest"),
                                points->get_double("x_orig"), points->get_double("y_orig"));
  transform.solve(transform_type);
  // Too many points to try every subset: the map shows the best fit of
  // those tried, and the message bar says the search was cut.
  if (const subset_search& search = transform.last_subset_search(); search.cut)
    map.show_message("Calibrazione: ricerca dei punti di controllo interrotta dopo " +
                         std::to_string(search.tried) + " combinazioni, usata la migliore trovata",
                     1);
  map_layer* part_calib = map.find_layer(kPartCalib);
  map_layer* foglio_calib = map.find_layer(kFoglioCalib);
  map_layer* part = map.find_layer(kPart);
  map_layer* foglio = map.find_layer(kFoglio);
  if (part_calib && part) layer_copy_records(*part_calib, *part);
  if (foglio_calib && foglio) layer_copy_records(*foglio_calib, *foglio);
  if (foglio) layer_transform(*foglio, transform);
  if (part) layer_transform(*part, transform);
  map.invalidate();
  return true;
}

bool entitaMappaCxf::SaveCalibration(map_control& map, int32_t server_id,
                                     std::string_view user_name) {
  map_layer* points = map.find_layer(kPoints);
  const int32_t count = points ? points->count() : 0;
  std::vector<int32_t> ids;
  if (!GetSeqValues(map, server_id, kSequence, count + 1, ids)) return false;
  // One id for the calibration and one per point, or nothing is sent: a
  // short list would leave points without an id.
  if (ids.size() < size_t(count) + 1) return false;
  const int32_t new_id = ids[0];
  if (new_id <= 0) return false;
  bin_store params = bin_store::init_marked();
  if (count > 0) {
    points->first();
    transform_type = points->get_long("tarnocode");
    params.put_item_mark();
    params.put_marker(0);
    params.put_string(user_name);
    params.put_int(calibration_id);
    params.put_end_mark();
    params.put_item_mark();
    params.put_int(new_id);
    params.put_int(kCxfObjectKind);
    params.put_int(id);
    params.put_int(transform_type);
    params.put_marker(0);
    params.put_string(user_name);
    params.put_end_mark();
    size_t next = 1;
    for (points->first(); !points->eof(); points->next()) {
      params.put_item_mark();
      params.put_int(ids[next++]);
      params.put_int(new_id);
      params.put_int(points->get_long("pid"));
      params.put_double(points->get_double("x_orig"));
      params.put_double(points->get_double("y_orig"));
      params.put_double(points->get_double("x_dest"));
      params.put_double(points->get_double("y_dest"));
    }
    params.put_end_mark();
  }
  service_reply* reply =
      map.execute_service(kSaveKind, server_id, kMainApplication, kSaveService, &params, "");
  if (!reply) return false;
  map.set_reply_handling(reply->id, kNoRecordsMode, false, "", kDefaultWaitCaption, "");
  int32_t errors = 0;
  map.wait_replies(errors);
  if (errors != 0) return false;
  calibration_id = new_id;
  return true;
}

}  // namespace velmo
