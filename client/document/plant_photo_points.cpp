// Trees entered one by one and merged into a group, the regular plantation
// grid, and the photo shooting points sent to the server (inserisci_scatto:
// marked values, check date and technician null unless both are set, the
// direction, the user and the point's blob of 17 bytes).
#include <set>

#include "client/entities/entita_request.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/geometry_blob.h"

namespace velmo {

namespace {

constexpr int32_t kSingleTrees = 1;
constexpr std::string_view kPlants = "tolmpiante";
constexpr std::string_view kPlantsPicked = "tolmpiante_picked";
constexpr std::string_view kShots = "tv2_scatti";
constexpr int32_t kInsertShotKind = 2;

}  // namespace

void CTolmviewV2Doc::AddPiantaAtPoint(double x, double y) {
  map_layer* picked = map.find_layer(kPlantsPicked);
  map_layer* plants = map.find_layer(kPlants);
  if (picked && picked->count() > 0) {
    picked->clear();
  } else if (plants && plants->recordset()) {
    const int32_t id = plants->recordset()->add_geometry(vertex_list{{geo_point{x, y}}}, 0);
    if (id != 0) pending_tree_points.push_back(id);
  }
  map.invalidate();
}

void CTolmviewV2Doc::MergePianteGroups() {
  if (pending_action != kSingleTrees) return;
  map_layer* plants = map.find_layer(kPlants);
  if (!pending_tree_points.empty() && plants && plants->recordset()) {
    // Ids no longer in the layer (it was loaded again meanwhile) are left out.
    vertex_list group;
    std::set<int32_t> taken;
    for (int32_t id : pending_tree_points) {
      if (!plants->seek(id)) continue;
      const geometry_value* g = plants->current_geometry();
      if (const geo_point* p = g ? std::get_if<geo_point>(g) : nullptr) {
        group.points.push_back(*p);
      } else if (const vertex_list* v = g ? std::get_if<vertex_list>(g) : nullptr) {
        if (v->empty()) continue;
        group.points.push_back(v->points.front());
      } else {
        continue;
      }
      taken.insert(id);
    }
    if (!taken.empty()) plants->remove_ids(0, &taken);
    if (!group.empty()) {
      const int32_t id = plants->recordset()->insert_geometry(0, group);
      if (map_layer* picked = map.find_layer(kPlantsPicked); picked && picked->pick_set())
        picked->pick_set()->add(id);
    }
    pending_tree_points.clear();
  }
  pending_action = 0;
  CancelDrawing();
  link.show_message("", 0);
}

void CTolmviewV2Doc::AddPianteGrid() {
  map_layer* plants = map.find_layer(kPlants);
  if (!plants || !plants->recordset()) return;
  const int32_t id = plants->recordset()->add_geometry(plant_grid.points, 0);
  if (map_layer* picked = map.find_layer(kPlantsPicked); id != 0 && picked && picked->pick_set())
    picked->pick_set()->add(id);
  map.invalidate();
}

void CTolmviewV2Doc::InsertScatto(int32_t direction, double x, double y) {
  bin_store params = bin_store::init_marked();
  const bool check = !technician_code.empty() && !field_check_date.empty();
  if (check) {
    params.put_string(field_check_date);
    params.put_string(technician_code);
  } else {
    params.put_null();
    params.put_null();
  }
  params.put_long(direction);
  params.put_string(user_name);
  geometry_value point = geo_point{x, y};
  const std::vector<uint8_t> blob = geometry_to_new_blob(geometry_kind::point, point);
  params.put_blob(blob.data(), static_cast<uint32_t>(blob.size()));
  if (entita_request(map, main_session, kInsertShotKind, "inserisci_scatto", params,
                     "execute_service", false) != entita_reply::ok)
    return;
  if (!photo_point_entity) return;
  photo_point_entity->Load(map, main_session);
  map_layer* shots = map.find_layer(kShots);
  map_layer* picked = map.find_layer(std::string(kShots) + "_picked");
  if (!shots || shots->count() == 0 || !picked || !picked->pick_set()) return;
  shots->first();
  picked->pick_set()->add(shots->current_id());
}

}  // namespace velmo
