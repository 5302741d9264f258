// The standing layers after a set-up on the reference day, with islands of
// the types DIS, ACC, ND and "XX" (worked L, S, N and L) and soil polygons
// dated the reference day, the day before and not dated: 100 m squares side
// by side on the national grid, ids in that order.
#pragma once

#include <cstdint>

#include "client/setup/layer_setup.h"
#include "client/setup/tests/setup_fixture.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/layer_fixture.h"

namespace velmo::testing {

inline constexpr double kFixtureEast = 1720000.0, kFixtureNorth = 4630000.0;
inline constexpr double kSquare = 100.0;

struct island_case {
  const char* tipo_isola;
  const char* lavorata;
};
inline constexpr island_case kIslands[] = {{"DIS", "L"}, {"ACC", "S"}, {"ND", "N"}, {"XX", "L"}};
// Null: no start date.
inline constexpr const char* kSoilDates[] = {"20260315", "20260314", nullptr};

struct theme_fixture {
  reference_clock clock;
  map_control ctl;
  map_layer* islands = nullptr;
  map_layer* soil = nullptr;

  theme_fixture() {
    SetupLayers(ctl);
    islands = ctl.find_layer("ilo_azienda");
    soil = ctl.find_layer("tolmsuolo");
    double east = kFixtureEast;
    for (const island_case& c : kIslands) {
      islands->recordset()->add_geometry(grid_square(east, kFixtureNorth, kSquare), 0);
      islands->set_text("TIPO_ISOLA", c.tipo_isola);
      islands->set_text("lavorata", c.lavorata);
      east += kSquare;
    }
    east = kFixtureEast;
    for (const char* date : kSoilDates) {
      soil->recordset()->add_geometry(grid_square(east, kFixtureNorth + 2 * kSquare, kSquare), 0);
      if (date) soil->set_text("data_inizio_val", date);
      east += kSquare;
    }
  }
};

}  // namespace velmo::testing
