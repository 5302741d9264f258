#include "core/recordset_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/recordset.h"

namespace velmo {
namespace {

filler_field column(int32_t type, const char* name) { return filler_field(typed_value(type), name); }

TEST(RecordsetSource, BindSourcePreparesTheFirstFiller) {
  recordset rs(geometry_kind::polygon, "svc:gis:parcels", "");
  auto source = std::make_shared<source_description>();
  source->name = "parcels";
  source->columns = {column(6, "shape"), column(2, "ID"), column(3, "name")};
  rs.bind_source(source);
  EXPECT_EQ(rs.source(), source.get());
  const filler_setup& f = rs.filler(0);
  EXPECT_EQ(f.field_list, "c:shape,c:ID,c:name");
  ASSERT_EQ(f.fields().size(), 3u);
  ASSERT_NE(f.find("ID"), nullptr);
  EXPECT_EQ(f.find("ID")->type, 2);
  EXPECT_EQ(f.find("id"), nullptr);  // constants are named exactly
  EXPECT_TRUE(rs.filler(1).field_list.empty());
  EXPECT_TRUE(rs.filler(1).fields().empty());
  // A source without columns leaves an empty list; the source is kept.
  auto empty = std::make_shared<source_description>();
  rs.bind_source(empty);
  EXPECT_EQ(rs.source(), empty.get());
  EXPECT_EQ(rs.filler(0).field_list, "");
}

TEST(RecordsetSource, LaterConstantOfANameTakesTheIndex) {
  filler_setup f;
  typed_value a(2), b(2);
  a.integer = 1;
  b.integer = 2;
  f.add_field(a, "k");
  f.add_field(b, "k");
  EXPECT_EQ(f.fields().size(), 2u);
  EXPECT_EQ(f.find("k")->integer, 2);
}

TEST(RecordsetSource, SetSchemaSharesAndRelaysRecords) {
  auto schema = std::make_shared<record_schema>("CODE string(10),N int");
  recordset rs(geometry_kind::point, "pts", "OLD double");
  rs.add_geometry(geo_point{1650000, 4810000}, 0);
  rs.current_record()->set_double_at(0, 3.5);
  rs.set_schema(schema);
  std::weak_ptr<record_schema> watch = schema;
  schema.reset();
  ASSERT_FALSE(watch.expired());  // the recordset shares it
  ASSERT_TRUE(rs.seek(1));
  EXPECT_EQ(rs.schema()->column_count(), 2);
  EXPECT_TRUE(rs.current_record()->is_null_at(0));
  ASSERT_NE(rs.current_record()->bbox(), nullptr);
  EXPECT_DOUBLE_EQ(rs.current_record()->bbox()[0], 1650000);
  rs.set_index_field(0, "CODE");
  rs.current_record()->set_text_at(0, "A1");
  rs.update_current_indexes();
  EXPECT_EQ(rs.seek_key("A1"), 1);
}

}  // namespace
}  // namespace velmo
