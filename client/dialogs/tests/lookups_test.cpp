// The code chooser over a layer its opener filled: the rows it lists (the
// overlay filter, the dated descriptions), what "Scegli" keeps for each
// selection, and the refusal of a second row when only one may be chosen.
#include "client/dialogs/lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/text_utils.h"
#include "mapctl/map_control.h"
#include "platform/ui/controls.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace ui = platform::ui;

struct outcome {
  int result = 0;
  std::vector<std::string> rows;  // "codice|descrizione"
  std::vector<std::string> boxes;
  std::string codes, description;
};

class LookupsTest : public ::testing::Test {
 protected:
  // A table layer over `spec` with rows (codice, descrizione, ovrid).
  void fill(const char* recordset, const char* spec,
            std::vector<std::tuple<const char*, const char*, int32_t>> rows) {
    map.add_layer("codici", geometry_kind::none);
    map.create_recordset(recordset, spec);
    map.bind_layer_recordset(recordset, "codici");
    map_layer* l = map.find_layer("codici");
    for (auto [code, text, ovrid] : rows) {
      const int32_t id = l->recordset()->add_geometry({}, 0);
      l->seek(id);
      l->set_text("codice", code);
      l->set_text("descrizione", text);
      if (l->schema()->column_index("ovrid") >= 0) l->set_long("ovrid", ovrid);
    }
  }
  // Shows the chooser, selects `picked` and presses "Scegli"; a dialog
  // still open afterwards is cancelled.
  outcome run(int32_t filter, bool multiple, std::vector<int> picked) {
    outcome out;
    CLookups dlg(&map, "codici", filter, nullptr, multiple, 0);
    ui::ModalHooks h;
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << what; };
    h.message_box = [&](const ui::MessageBoxCall& m) {
      out.boxes.push_back(to_narrow(m.caption) + ": " + to_narrow(m.text));
      return ui::IDOK;
    };
    h.dialog = [&](ui::Dialog& d) {
      auto& l = static_cast<CLookups&>(d);
      for (int r = 0; r < l.list.GetItemCount(); ++r)
        out.rows.push_back(to_narrow(l.list.GetItemTextW(r, 0)) + "|" +
                           to_narrow(l.list.GetItemTextW(r, 1)));
      for (int r : picked) l.list.SetItemState(r, ui::LVIS_SELECTED, ui::LVIS_SELECTED);
      d.Item<ui::Button>(ui::IDOK)->Click();
      return d.IsModalRunning() ? ui::IDCANCEL : ui::kNoAnswer;
    };
    ui::ScopedModalHooks hooks(h);
    out.result = dlg.DoModal();
    out.codes = dlg.chosen_codes;
    out.description = dlg.chosen_description;
    return out;
  }
  map_control map;
};

TEST_F(LookupsTest, ScegliKeepsTheChosenRowsOrStaysOpen) {
  fill("ovr_codici_t", "codice string,descrizione string,ovrid long",
       {{"A", "Prima", 7}, {"B", "Seconda", 7}, {"C", "Altra", 9}});
  const std::string refusal = "Attenzione: Selezionare un solo elemento della lista";
  struct Case {
    const char* what;
    int32_t filter;
    bool multiple;
    std::vector<int> picked;
    int result;
    std::string codes, description;
    std::vector<std::string> boxes;
  } cases[] = {
      {"two rows, several allowed", 7, true, {0, 1}, ui::IDOK, "A,B", "Seconda", {}},
      {"one row", 0, false, {2}, ui::IDOK, "C", "Altra", {}},
      {"two rows, one allowed", 7, false, {0, 1}, ui::IDCANCEL, "", "", {refusal}},
      {"no row", 0, true, {}, ui::IDCANCEL, "", "", {}},
  };
  for (const Case& c : cases) {
    const outcome o = run(c.filter, c.multiple, c.picked);
    EXPECT_EQ(o.result, c.result) << c.what;
    EXPECT_EQ(o.codes, c.codes) << c.what;
    EXPECT_EQ(o.description, c.description) << c.what;
    EXPECT_EQ(o.boxes, c.boxes) << c.what;
    const std::vector<std::string> all = {"A|Prima", "B|Seconda", "C|Altra"};
    EXPECT_EQ(o.rows, c.filter == 7 ? std::vector<std::string>(all.begin(), all.begin() + 2) : all)
        << c.what << ": the overlay filter keeps the rows of its ovrid";
  }
}

TEST_F(LookupsTest, DatedDescriptionsShowTheDateAndTheNumberWord) {
  fill("pkid_data_descrizione", "codice string,descrizione string",
       {{"5", "20240131093005Mappa #NUM# 12", 0}, {"6", "20240201000000Volo", 0}});
  const outcome o = run(0, true, {});
  EXPECT_EQ(o.rows, (std::vector<std::string>{"5|31/01/2024 09:30:05 - Mappa Numero 12",
                                              "6|01/02/2024 00:00:00 - Volo"}));
}

}  // namespace
}  // namespace velmo
