// The application and plot browser against the demo server: the parcels
// under the card's polygon as the request's items, the rows of the reply
// once per code and plot, OK and Cancel, a connection without the
// service; the card's "imposta" and "svuota"; its picture.
#include "client/dialogs/browse_domande.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "client/unar/tests/unar_fixture.h"
#include "core/geometry_measures.h"
#include "core/geometry_overlaps.h"
#include "core/text_utils.h"
#include "gisserver/tests/param_bytes.h"
#include "mapctl/tests/golden_image.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/testing/user_driver.h"

namespace velmo {
namespace {

namespace ui = platform::ui;
using gisserver::testing::params;
using received = testing::gisserver_process::received_request;

std::string rows_of(const CBrowseDomande& d) {
  std::string out;
  for (int r = 0; r < d.list.GetItemCount(); ++r)
    out += (r ? "\n" : "") + to_narrow(d.list.GetItemTextW(r, 0)) + "|" +
           to_narrow(d.list.GetItemTextW(r, 1)) + "|" + to_narrow(d.list.GetItemTextW(r, 2));
  return out;
}

class BrowseDomandeTest : public testing::demo_suite {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(connect(*server())); }
  void connect(testing::gisserver_process& g) {
    SetupLayers(map);
    server_session* s = testing::log_in_demo(g, map, ";TAG=gis");
    ASSERT_NE(s, nullptr);
    context.map = &map;
    context.server_id = s->server_id;
    // Demo parcels 1002 and 1003 side by side, 1010 far off; the vineyard
    // over the first two.
    const struct {
      int32_t id;
      double east;
    } parcels[] = {{1002, 2480000}, {1003, 2480050}, {1010, 2480500}};
    for (const auto& p : parcels) {
      testing::add_record(map, "tolmpart", testing::square(p.east, 4640000, 50));
      map.find_layer("tolmpart")->set_long("id_particella", p.id);
    }
    vineyard = testing::add_record(map, "rili_sche_vino", testing::square(2480025, 4640010, 40));
    g.requests();
  }
  // The id_particella of the parcels under the vineyard, in overlap order.
  std::vector<int32_t> overlapped() {
    map_layer* v = map.find_layer("rili_sche_vino");
    map_layer* parcels = map.find_layer("tolmpart");
    v->seek(vineyard);
    const polygon& shape = *std::get_if<polygon>(v->current_geometry());
    std::vector<polygon_overlap> found;
    polygon_overlaps(*parcels->recordset(), nullptr, shape, polygon_bbox(shape), 0, &found);
    std::vector<int32_t> out;
    for (const polygon_overlap& o : found) {
      parcels->seek(o.id);
      out.push_back(parcels->get_long("id_particella"));
    }
    return out;
  }
  int run(int32_t record, const std::function<int(CBrowseDomande&)>& act) {
    auto dlg = std::make_unique<CBrowseDomande>(context, record);
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.dialog = [&](ui::Dialog& d) {
      ui::pump_until_idle();
      return act(static_cast<CBrowseDomande&>(d));
    };
    ui::ScopedModalHooks hooks(h);
    const int result = dlg->DoModal();
    code = dlg->application_code;
    plot = dlg->plot;
    return result;
  }

  map_control map;
  rilievo_context context;
  int32_t vineyard = 0;
  std::u16string code, plot;
};

TEST_F(BrowseDomandeTest, TheParcelsUnderTheVineyardGiveOneRowPerCodeAndPlot) {
  const std::vector<int32_t> order = overlapped();
  ASSERT_EQ(order.size(), 2u) << "the far parcel is not under the vineyard";
  std::string rows;
  EXPECT_EQ(run(vineyard,
                [&](CBrowseDomande& d) {
                  rows = rows_of(d);
                  return ui::IDCANCEL;
                }),
            ui::IDCANCEL);
  const std::vector<received> sent = server()->requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].service, "elenco_domande_appezzamenti");
  EXPECT_EQ(sent[0].params, params().item().i(order[0]).item().i(order[1]).end().b);
  // Both parcels declare (DU501, 1); each a plot of its own.
  const auto described = [](int32_t p) {
    return "DU501|Domanda unica (part. " + std::to_string(p) + ")|";
  };
  EXPECT_EQ(rows, described(order[0]) + "1\n" + described(order[0]) +
                      std::to_string(2 + order[0] % 2) + "\n" + described(order[1]) +
                      std::to_string(2 + order[1] % 2));
  map_layer* reply = map.find_layer("svc:gis:elenco_domande_appezzamenti");
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->count(), 0) << "emptied before the user sees the list";
  EXPECT_TRUE(code.empty());
}

TEST_F(BrowseDomandeTest, OkTakesTheSelectedRowAndWaitsForOne) {
  bool stayed = false;
  EXPECT_EQ(run(vineyard,
                [&](CBrowseDomande& d) {
                  platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
                  stayed = d.IsModalRunning();
                  platform::ui::user::click_item(d.list, 1);
                  platform::ui::user::click(*d.Item<ui::Button>(ui::IDOK));
                  return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
                }),
            ui::IDOK);
  EXPECT_TRUE(stayed) << "OK without a row";
  EXPECT_EQ(to_narrow(code), "DU501");
  EXPECT_EQ(to_narrow(plot), std::to_string(2 + overlapped()[0] % 2));
}

TEST_F(BrowseDomandeTest, NoPolygonSendsAnEmptyList) {
  std::string rows = "?";
  run(999999, [&](CBrowseDomande& d) {
    rows = rows_of(d);
    return ui::IDCANCEL;
  });
  const std::vector<received> sent = server()->requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params, params().end().b);
  EXPECT_EQ(rows, "");
}

TEST_F(BrowseDomandeTest, TheCardSetsAndEmptiesItsApplicationAndPlot) {
  std::string set, emptied;
  CSchedaRilVino card(context, 0, vineyard);
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& d) {
    if (d.template_id() == IDD_BROWSE_DOMANDE) {
      auto& b = static_cast<CBrowseDomande&>(d);
      platform::ui::user::click_item(b.list, 0);
      platform::ui::user::click(*b.Item<ui::Button>(ui::IDOK));
      return ui::kNoAnswer;
    }
    platform::ui::user::click(*d.Item<ui::Button>(IDC_VINO_IMPOSTA));
    set = to_narrow(d.GetDlgItem(IDC_VINO_DOMANDA)->GetWindowTextW()) + "|" +
          to_narrow(d.GetDlgItem(IDC_VINO_APPEZZAMENTO)->GetWindowTextW());
    platform::ui::user::click(*d.Item<ui::Button>(IDC_VINO_SVUOTA));
    emptied = to_narrow(d.GetDlgItem(IDC_VINO_DOMANDA)->GetWindowTextW()) + "|" +
              to_narrow(d.GetDlgItem(IDC_VINO_APPEZZAMENTO)->GetWindowTextW());
    return ui::IDCANCEL;
  };
  ui::ScopedModalHooks hooks(h);
  EXPECT_EQ(card.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(set, "DU501|1");
  EXPECT_EQ(emptied, "|");
}

TEST_F(BrowseDomandeTest, TheDemoRowsAsTheyOpen) {
  std::unique_ptr<platform::gfx::Bitmap> shot;
  run(vineyard, [&](CBrowseDomande& d) {
    ui::pump_until_idle();
    shot = ui::grab_window(d);
    return ui::IDCANCEL;
  });
  ASSERT_NE(shot, nullptr);
  testing::expect_golden(*shot, "browse_domande.png");
}

TEST(BrowseDomandeWithoutService, NothingIsSentAndTheListStaysEmpty) {
  testing::gisserver_process g;
  testing::make_demo_database(g, {{"unservice", "tolmviewv2", "elenco_domande_appezzamenti"}});
  ASSERT_TRUE(g.start());
  map_control map;
  SetupLayers(map);
  server_session* s = testing::log_in_demo(g, map, ";TAG=gis");
  ASSERT_NE(s, nullptr);
  const int32_t vineyard =
      testing::add_record(map, "rili_sche_vino", testing::square(2480025, 4640010, 40));
  rilievo_context context;
  context.map = &map;
  context.server_id = s->server_id;
  g.requests();
  CBrowseDomande dlg(context, vineyard);
  int rows = -1;
  ui::ModalHooks h;
  h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
  h.dialog = [&](ui::Dialog& d) {
    rows = static_cast<CBrowseDomande&>(d).list.GetItemCount();
    return ui::IDCANCEL;
  };
  ui::ScopedModalHooks hooks(h);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(rows, 0);
  EXPECT_TRUE(g.requests().empty());
}

}  // namespace
}  // namespace velmo
