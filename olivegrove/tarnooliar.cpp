// The exports of tarnooliar.so, the attempt driver and the binding of
// vantogeo (see tarnooliar.h).
#include "olivegrove/tarnooliar.h"

#include <cmath>
#include <memory>
#include <vector>

#include "olivegrove/oli_attempt.h"
#include "olivegrove/oli_raster.h"
#include "olivegrove/oli_record.h"
#include "platform/base/module.h"
#include "platform/vantogeo/vantogeo.h"

namespace velmo::olive {
namespace {

constexpr double kMinRadius = 2.5;
constexpr int32_t kMaxAttempt = 10;

// vantogeo, loaded from the program's folder while this library is loaded.
struct vantogeo_binding {
  platform::module module;
  vantogeo_boolean_operation_fn boolean_operation = nullptr;
  vantogeo_unisci_poligoni_fn unisci_poligoni = nullptr;
  vantogeo_freeopresult_fn freeopresult = nullptr;

  vantogeo_binding() {
    if (!module.load("vantogeo")) return;
    boolean_operation =
        reinterpret_cast<vantogeo_boolean_operation_fn>(module.symbol("boolean_operation"));
    unisci_poligoni =
        reinterpret_cast<vantogeo_unisci_poligoni_fn>(module.symbol("boolean_unisci_poligoni"));
    freeopresult = reinterpret_cast<vantogeo_freeopresult_fn>(module.symbol("freeopresult"));
  }
  bool ready() const { return boolean_operation && unisci_poligoni && freeopresult; }
};
const vantogeo_binding g_vantogeo;

struct buffer_release {
  void operator()(oli_buffer* b) const { oli_release_buffer(b); }
};

// The union through vantogeo. It consumes the record: *result becomes null
// once the record is freed. Skipped, the record kept, when vantogeo or one
// of its entry points is missing or it cannot read the record.
void unite_with(ntt_geometry** result, int32_t union_with, double min_hole_area) {
  if (!g_vantogeo.ready()) return;
  const auto record = reinterpret_cast<intptr_t>(*result);
  vantogeo_result* h1 = g_vantogeo.boolean_operation(record, union_with, 1);
  if (!h1) return;
  vantogeo_result* h2 = g_vantogeo.boolean_operation(union_with, record, 0);
  g_vantogeo.unisci_poligoni(h1, h2, 0.0, min_hole_area);
  oli_free_geometry(*result);
  *result = nullptr;
  g_vantogeo.freeopresult(h1);
  if (h2) g_vantogeo.freeopresult(h2);
}

int32_t get_footprint(oli_buffer* buffer, double* radius, const oli_params& p,
                      const oli_trees* trees, int32_t union_with, ntt_geometry** result,
                      int32_t* isolated_count, double* area, double tolerance,
                      int32_t max_iterations) {
  if (!result || !isolated_count || !area) return OLI_BAD_INPUT;
  *result = nullptr;
  *isolated_count = 0;
  *area = 0.0;
  if (!radius || !trees || trees->count < 0) return OLI_BAD_INPUT;
  // Hole lines (ceil(4 r) pixels either side) that leave no free pixel row
  // or column between the trees and the raster's edge cut the exterior fill
  // off from part of the outside, which would then count as holes.
  if (!std::isfinite(*radius) || !std::isfinite(p.holes_radius) ||
      std::ceil(kPixelsPerUnit * p.holes_radius) > kPixelsPerUnit * kMargin - 2 ||
      !std::isfinite(p.tree_area) || p.tree_area < 0)
    return OLI_BAD_INPUT;
  if (trees->count == 0) return OLI_NO_TREES;

  std::vector<oli_tree_entry> entries;
  oli_raster_transform t;
  if (!oli_prepare_trees(*trees, entries, t)) return OLI_BAD_INPUT;
  std::unique_ptr<oli_buffer, buffer_release> own;
  if (!buffer || !oli_buffer_fits(*buffer, t)) {
    const int64_t side = oli_fitting_side(t);
    if (side > OLI_MAX_RASTER_SIDE) return OLI_RASTER_TOO_LARGE;
    own.reset(oli_create_fitting_buffer(t));
    buffer = own.get();
  }

  const double n = double(entries.size());
  oli_contour_list holes;
  oli_attempt_result last = oli_attempt(entries, t, *buffer, *radius, p, holes);
  double r = 0.5 * std::sqrt(last.area / n);
  int32_t k = 0;
  for (;;) {
    ++k;
    if (r < kMinRadius) r = kMinRadius;
    oli_attempt_result next;
    try {
      next = oli_attempt(entries, t, *buffer, r, p, holes);
    } catch (...) {
      oli_free_geometry(last.record);
      throw;
    }
    const double shrink = last.area - next.area;
    oli_free_geometry(last.record);
    last = next;
    r = 0.5 * std::sqrt(last.area / n);
    if (k >= kMaxAttempt || !(shrink > tolerance) || r <= kMinRadius || k >= max_iterations)
      break;
  }
  oli_free_contours(holes);
  *radius = r;
  *result = last.record;
  *isolated_count = last.isolated;
  *area = last.area;
  own.reset();
  if (union_with != 0) unite_with(result, union_with, p.min_hole_area);
  return k;
}

}  // namespace
}  // namespace velmo::olive

using namespace velmo;

extern "C" {

__attribute__((visibility("default"))) oli_buffer* oli_init_buffer(void) {
  return olive::oli_create_buffer(0);
}

__attribute__((visibility("default"))) void oli_free_buffer(oli_buffer* buffer) {
  olive::oli_release_buffer(buffer);
}

__attribute__((visibility("default"))) int32_t oli_get_ntt_ingombro(
    oli_buffer* buffer, double* radius, double holes_radius, double min_hole_area,
    double tree_area, double link_distance, const oli_trees* trees, int32_t union_with,
    ntt_geometry** result, int32_t* isolated_count, double* area, double tolerance,
    int32_t max_iterations) {
  const olive::oli_params p{holes_radius, min_hole_area, tree_area, link_distance};
  return olive::get_footprint(buffer, radius, p, trees, union_with, result, isolated_count, area,
                              tolerance, max_iterations);
}

__attribute__((visibility("default"))) void oli_free_mem_ntt(ntt_geometry* record) {
  olive::oli_free_geometry(record);
}

}  // extern "C"
