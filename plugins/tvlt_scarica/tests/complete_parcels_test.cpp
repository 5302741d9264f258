// complete_parcels over a small fixture: the holders and types indexed from
// the declared and worked parcels' layers fill "cuaa" and
// "tipo_particella" of the parcel layer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "mapctl/map_control.h"
#include "plugins/tvlt_scarica/plugintv_tvlt_scarica.h"

namespace velmo {
namespace {

using text = std::optional<std::string>;

// A table layer of two columns, a row for each pair (a null for nullopt).
void table(map_control& map, const std::string& name, const char* columns,
           std::initializer_list<std::pair<int32_t, text>> rows) {
  map.create_recordset(name, columns);
  recordset& rs = *map.add_layer(name, geometry_kind::none, name)->recordset();
  for (const auto& [id, value] : rows) {
    record& r = *rs.record_at(rs.slot_of(rs.insert_geometry(0, geometry_value{})));
    r.set_long_at(0, id);
    if (value) r.set_text_at(1, *value);
  }
}

TEST(CompleteParcels, DistinctValuesJoinedInOrderOrNull) {
  map_control map;
  plugintv_tvlt_scarica plugin(map);
  table(map, "svc:dich:dich_part", "ID_PARTICELLA_TOLM int,codi_fisc string",
        {{10, "RSSMRA60A01F839X"},
         {10, "BNCLCU65C12H501T"},
         {10, "RSSMRA60A01F839X"},
         {20, std::nullopt},
         {30, "VRDNNA72B41L219K"}});
  table(map, "svc:dich:lavorazioni", "id_particella int,tipo_particella string",
        {{10, "DIS"}, {10, "ACC"}, {10, "DIS"}, {30, "ND"}, {40, std::nullopt}});
  plugin.index_parcel_holders();
  plugin.index_parcel_types();

  map.create_recordset("tolmpart",
                       "FOGLIO int,ID_PARTICElla int,cuaa string,tipo_particella string");
  recordset& parcels = *map.add_layer("tolmpart", geometry_kind::polygon, "tolmpart")->recordset();
  for (int32_t id : {10, 20, 30, 40, 50}) {
    record& r = *parcels.record_at(parcels.slot_of(parcels.insert_geometry(id, geometry_value{})));
    r.set_long_at(1, id);
    r.set_text_at(2, "stale");  // what the reply may hold is replaced
    r.set_text_at(3, "stale");
  }
  plugin.complete_parcels();

  struct Case {
    int32_t id;
    text cuaa, type;
  } cases[] = {
      // Two holders: both codes, as they came, each once (never a code's
      // characters rearranged).
      {10, "RSSMRA60A01F839X,BNCLCU65C12H501T", "DIS,ACC"},
      {20, std::nullopt, std::nullopt},  // a null holder and no work entry
      {30, "VRDNNA72B41L219K", "ND"},
      {40, std::nullopt, std::nullopt},  // a null type
      {50, std::nullopt, std::nullopt},  // in neither
  };
  map_layer& layer = *map.find_layer("tolmpart");
  for (const Case& c : cases) {
    ASSERT_TRUE(layer.seek(c.id)) << c.id;
    const auto value = [&](const char* column) {
      return layer.is_null(column) ? text{} : text{layer.get_text(column)};
    };
    EXPECT_EQ(value("cuaa"), c.cuaa) << c.id;
    EXPECT_EQ(value("tipo_particella"), c.type) << c.id;
  }
  // The holders are used up; the types stay for the next municipality.
  EXPECT_TRUE(plugin.parcel_holders.empty());
  EXPECT_EQ(plugin.parcel_types.size(), 4u);
}

}  // namespace
}  // namespace velmo
