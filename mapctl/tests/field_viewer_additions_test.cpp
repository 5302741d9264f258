// What the field viewer adds to the map control: its message colours, the
// drawing points it sets from the GPS, and the coverage progress shown in
// the progress panel that create_tools makes for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapctl/coverage_progress.h"
#include "mapctl/map_control.h"
#include "mapctl/tests/host_log.h"
#include "mapctl/tests/recording_painter.h"
#include "mapctl/tool_panel_info.h"

namespace velmo {
namespace {

using testing::recording_painter;

class FieldViewerAdditions : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.set_window_rect(0, 0, 400, 300);
    ctl.set_extent(1650000, 4810300, 1650400, 4810000);
    log.install(ctl);
  }
  int repaints() const {
    int n = 0;
    for (const std::string& c : log.calls) n += c.rfind("repaint", 0) == 0;
    return n;
  }
  map_control ctl;
  testing::host_log log;
};

TEST_F(FieldViewerAdditions, MessageColoursVeilTheMapAndRepaintAtOnce) {
  ctl.show_message("Apri - per aprire un foglio", 3);
  ctl.set_message_colours();
  EXPECT_EQ(repaints(), 1);
  EXPECT_EQ(ctl.centre_text_color.argb(), 0xFF323232u);
  EXPECT_EQ(ctl.centre_veil_color.argb(), 0x50D2D2B4u);
  recording_painter p;
  ctl.draw_overlay(p);
  ASSERT_EQ(p.of_kind("fill_rect").size(), 1u);
  EXPECT_EQ(p.of_kind("fill_rect")[0].color, 0x50D2D2B4u);
  ASSERT_FALSE(p.of_kind("rect").empty());
  EXPECT_EQ(p.of_kind("rect")[0].color, 0xFF000000u);
  EXPECT_EQ(p.of_kind("rect")[0].width, 1.0);
  ASSERT_EQ(p.of_kind("text").size(), 1u);
  EXPECT_EQ(p.of_kind("text")[0].text, u"Apri - per aprire un foglio");
  EXPECT_EQ(p.of_kind("text")[0].color, 0xFF323232u);
  EXPECT_EQ(p.of_kind("text")[0].a, (gfx::PointF{200, 150}));
}

TEST_F(FieldViewerAdditions, DrawingPointsReplaceTheFigureAndRepaint) {
  ctl.drawn_points = {{1650001, 4810001}};
  const std::vector<geo_point> ring = {
      {1650010, 4810010}, {1650090, 4810010}, {1650090, 4810080}, {1650010, 4810080}};
  ctl.set_drawing_points(ring);
  ASSERT_EQ(ctl.drawn_points.size(), ring.size());
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(ctl.drawn_points[i].x, ring[i].x) << i;
    EXPECT_EQ(ctl.drawn_points[i].y, ring[i].y) << i;
  }
  EXPECT_EQ(repaints(), 1);
  ctl.set_drawing_points({});
  EXPECT_TRUE(ctl.drawn_points.empty());
  EXPECT_EQ(repaints(), 2) << "an empty list repaints too";
}

TEST_F(FieldViewerAdditions, CoverageProgressStepsAQuarterAFileThenHides) {
  ctl.create_tools(tarno_ui::kPickerStripResource, true);
  ctl.create_tools(tarno_ui::kPickerStripResource, true);
  EXPECT_EQ(ctl.tools.count, 2) << "the point picker and one progress panel";
  tarno_ui::tool_progress* panel = ctl.progress_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->visible);

  log.calls.clear();
  CoverageProgressStart(4, &ctl);
  EXPECT_TRUE(panel->visible);
  EXPECT_EQ(panel->caption, u"Gen.Coverage");
  EXPECT_EQ(repaints(), 1);
  std::vector<int32_t> shown = {
      tarno_ui::progress_percent(panel->value, panel->min_value, panel->max_value)};
  for (int32_t file = 0; file < 6; ++file) {  // two steps more than files
    CoverageProgressStep(file, &ctl);
    shown.push_back(tarno_ui::progress_percent(panel->value, panel->min_value, panel->max_value));
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 25, 50, 75, 100, 100, 100}));
  EXPECT_EQ(repaints(), 7);
  recording_painter p;
  ctl.draw_overlay(p);
  bool full = false;
  for (const auto& t : p.of_kind("text")) full = full || t.text == u"100%";
  EXPECT_TRUE(full) << "the panel is drawn over the map";

  CoverageProgressEnd(0, &ctl);
  EXPECT_FALSE(panel->visible);
  EXPECT_EQ(repaints(), 7) << "the end asks for no repaint";

  // No files: the panel stays hidden and its steps do nothing.
  CoverageProgressStart(0, &ctl);
  CoverageProgressStep(0, &ctl);
  EXPECT_FALSE(panel->visible);
}

TEST_F(FieldViewerAdditions, TheMainProgramsToolsHaveNoProgressPanel) {
  ctl.create_tools();
  EXPECT_EQ(ctl.progress_panel(), nullptr);
  EXPECT_EQ(ctl.tools.count, 1);
  CoverageProgressStart(4, &ctl);  // nothing to show it in
  CoverageProgressStep(0, &ctl);
  CoverageProgressEnd(0, &ctl);
  EXPECT_EQ(ctl.tools.count, 1);
}

}  // namespace
}  // namespace velmo
