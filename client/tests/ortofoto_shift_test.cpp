#include <gtest/gtest.h>

#include "client/tests/app_fixture.h"
#include "client/views/map_link.h"

namespace velmo {
namespace {

TEST(ApplyOrtofotoShift, CaptionShiftMarkMessageKindAndScaleBar) {
  struct Case {
    const char* caption;
    const char* deltax;
    const char* deltay;
    bool hide;
    std::u16string message;
    int32_t kind;
  } cases[] = {
      {"Volo 2019", "0", "0", false, u"Volo 2019", 1},
      {"", "3", "0", false, u"Volo 2019 (SHIFT)", 1},  // the last caption again
      {"Volo 2021", "0", "-2", false, u"Volo 2021 (SHIFT)", 1},
      {"Volo 2021", "abc", "0", false, u"Volo 2021", 1},
      {"Volo citt\xE0", "0", "0", true, u"Volo citt\u00E0", 2},
      {"", "3", "0", true, u"Volo citt\u00E0 (SHIFT)", 2},
  };
  testing::app_folders f;
  CTolmviewV2App app;
  map_control map;
  map_link link(map);
  ASSERT_NE(map.add_layer("0ortofoto", geometry_kind::none), nullptr);
  for (const Case& c : cases) {
    map.set_env("0ortofoto", std::string("deltax=") + c.deltax + ";deltay=" + c.deltay);
    link.show_message("", 1);
    link.show_message("", 2);
    app.ApplyOrtofotoShift(link, c.caption, c.hide);
    std::string where = std::string(c.caption) + " " + c.deltax + "/" + c.deltay;
    EXPECT_EQ(link.message(c.kind), c.message) << where;
    EXPECT_EQ(link.message(c.kind == 1 ? 2 : 1), u"") << where;
    EXPECT_EQ(link.scale_bar(), !c.hide) << where;
  }
  EXPECT_EQ(app.ortho_caption, "Volo citt\xE0") << "the mark is never stored";
}

}  // namespace
}  // namespace velmo
