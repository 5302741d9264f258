// The document against `gisserver demo` for the suspension and vineyard
// split tests: the entity tests' session of "demo" on work list 13, the
// demo's parcels of the view loaded into tolmpart, message boxes answered
// by `box_answer` and kept, dialogs answered by `on_dialog`, and probes:
// services of one text column added to the demo before it is served, that
// read what the server holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/document/tests/phase_fixture.h"
#include "client/entities/entita_particelle.h"
#include "client/entities/tests/field_session.h"
#include "core/bin_store.h"
#include "core/geometry_clip.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_hooks.h"

namespace velmo::testing {

// A probe: its name and the SQL answering it, ?1 the one integer sent.
struct probe_service {
  std::string name, sql;
};

class field_work_session : public field_session {
 public:
  // The demo with the probes (and further commands), served and logged in.
  void start_with(const std::vector<probe_service>& probes,
                  std::vector<std::vector<std::string>> commands = {}) {
    for (const probe_service& p : probes)
      commands.push_back({"service", "tolmviewv2", p.name, "1", "--handler", "strict:i",
                          "--columns", "value:3:255", "--sql", p.sql});
    start(commands);
    doc.user_name = "demo";
    hooks_.emplace(answers());
  }

  // The texts the probe answers for `arg`, in order.
  std::vector<std::string> probe(const std::string& name, int32_t arg) {
    bin_store params = bin_store::init_marked();
    params.put_long(arg);
    std::vector<std::string> out;
    service_reply* r =
        doc.map.execute_service(1, doc.main_session, kMainApplication, name, &params, "");
    if (!r) return {"(not sent)"};
    doc.map.set_reply_handling(r->id, "svc:layer", true, "", kDefaultWaitCaption, "");
    int32_t errors = 0;
    doc.map.wait_replies(errors);
    map_layer* l = doc.map.find_layer("svc:gis:" + name);
    if (errors || !l) return {"(failed)"};
    for (l->first(); !l->eof(); l->next()) out.push_back(l->get_text_at(0));
    g.requests();  // the probe is not the test's request
    return out;
  }

  // The parcels of the view in tolmpart.
  void load_parcels() {
    entitaParticelle& parcels = make<entitaParticelle>();
    ASSERT_TRUE(load(parcels));
    ASSERT_GT(count("tolmpart"), 10);
    g.requests();
  }
  // The parcel's polygon in tolmpart.
  polygon parcel(int32_t id) {
    map_layer* l = doc.map.find_layer("tolmpart");
    for (l->first(); !l->eof(); l->next())
      if (l->get_long("id_particella") == id)
        if (const auto* p = std::get_if<polygon>(l->current_geometry())) return *p;
    ADD_FAILURE() << "no parcel " << id;
    return {};
  }
  // Every parcel of tolmpart the polygon overlaps, by brute force.
  std::set<int32_t> parcels_overlapping(const polygon& area) {
    std::set<int32_t> out;
    map_layer* l = doc.map.find_layer("tolmpart");
    for (l->first(); !l->eof(); l->next())
      if (const auto* p = std::get_if<polygon>(l->current_geometry()))
        if (!geometry_clip(clip_op::intersection, area, *p).empty())
          out.insert(l->get_long("id_particella"));
    return out;
  }

  // The service fails with the code and text from now on (code 0: answers
  // again).
  void fail(const std::string& service, int code, const std::string& text = "") {
    ASSERT_EQ(g.command({"fail", "tolmviewv2", service, std::to_string(code), text}), 0);
  }

  // The requests the server ran since the last call.
  std::vector<received> sent() { return g.requests(); }

  std::vector<phase_box> shown;
  int box_answer = platform::ui::IDOK;
  std::function<int(platform::ui::Dialog&)> on_dialog;
  std::vector<int32_t> dialogs;

 private:
  platform::ui::ModalHooks answers() {
    platform::ui::ModalHooks h;
    h.message_box = [this](const platform::ui::MessageBoxCall& c) {
      shown.push_back({to_narrow(c.caption), to_narrow(c.text), c.icon, ""});
      return box_answer;
    };
    h.dialog = [this](platform::ui::Dialog& d) {
      dialogs.push_back(d.template_id());
      return on_dialog ? on_dialog(d) : platform::ui::IDCANCEL;
    };
    h.unanswered = [](const std::string& what) { ADD_FAILURE() << "unanswered " << what; };
    return h;
  }
  std::optional<platform::ui::ScopedModalHooks> hooks_;
};

// Takes a request's bytes apart from the front: take(n) gives the next n
// bytes ("" once past the end), le(n) a little-endian number of n bytes.
struct byte_cursor {
  std::string_view bytes;
  size_t at = 0;
  std::string take(size_t n) {
    std::string s = at + n <= bytes.size() ? std::string(bytes.substr(at, n)) : std::string();
    at += n;
    return s;
  }
  uint32_t le(size_t n) {
    const std::string s = take(n);
    uint32_t v = 0;
    for (size_t i = 0; i < s.size(); ++i) v |= uint32_t(uint8_t(s[i])) << (8 * i);
    return v;
  }
  bool done() const { return at == bytes.size(); }
};

// A square as the client stores it (counter-clockwise, y north).
inline polygon square_at(double x, double y, double side) {
  polygon p;
  p.add_contour({{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}}, 0);
  return p;
}

// Its geometry blob, written from the blob's description: kind 4, one
// outer contour of the four corners closed by the first again.
inline std::string square_blob(double x, double y, double side) {
  params p;
  p.u8(4).le(1, 4).u8(0).le(5, 4);
  const double xs[] = {x, x + side, x + side, x, x}, ys[] = {y, y, y + side, y + side, y};
  for (int i = 0; i < 5; ++i) p.f64(xs[i]).f64(ys[i]);
  return p.b;
}

}  // namespace velmo::testing
