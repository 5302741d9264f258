#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/controls/label.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/dialog.h"
#include "platform/ui/input_sim.h"
#include "platform/ui/modal_hooks.h"

namespace velmo {
namespace {

namespace pui = platform::ui;
using platform::gfx::Bitmap;

constexpr int32_t IDC_LABEL = 1101;

// A dialog holding one static, recording the label's click notifications.
class LabelDlg : public pui::Dialog {
 public:
  explicit LabelDlg(uint32_t style = 0, int width = 220, int height = 40)
      : pui::Dialog(pui::DialogTemplate{
            u"Prova etichetta",
            {pui::ctl(pui::ControlKind::Static, IDC_LABEL, u"Localit\u00E0", style)
                 .at(0, 0)
                 .size(width, height)}}) {}
  std::vector<int32_t> clicks;

  VELMO_DECLARE_MESSAGE_MAP()
  void OnLabelClick(pui::Notify& n) { clicks.push_back(n.id); }
};

VELMO_BEGIN_MESSAGE_MAP(LabelDlg, Dialog)
on_notify(kLabelClickNotify, IDC_LABEL, &LabelDlg::OnLabelClick), VELMO_END_MESSAGE_MAP()

    // The blink timer is driven by hand instead of waiting for it.
    class TestLabel : public CLabel {
 public:
  using CLabel::OnTimer;
  int paints = 0;

 protected:
  void OnPaint(platform::gfx::Graphics& g) override {
    ++paints;
    CLabel::OnPaint(g);
  }
};

class LabelTest : public ::testing::Test {
 protected:
  void Open(uint32_t style = 0, int width = 220, int height = 40) {
    label_.reset();
    if (dlg_) dlg_->DestroyWindow();
    dlg_ = std::make_unique<LabelDlg>(style, width, height);
    ASSERT_TRUE(dlg_->Create(nullptr, true));
    pui::pump_until_idle();
    label_ = std::make_unique<TestLabel>();
    ASSERT_TRUE(label_->SubclassDlgItem(IDC_LABEL, dlg_.get()));
  }
  void TearDown() override {
    label_.reset();
    if (dlg_) dlg_->DestroyWindow();
  }
  // The label as drawn now.
  std::unique_ptr<Bitmap> Shot() {
    pui::pump_until_idle();
    return pui::grab_window(*label_);
  }

  std::unique_ptr<LabelDlg> dlg_;
  std::unique_ptr<TestLabel> label_;
};

bool has_colour(const Bitmap& b, uint32_t rgb) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if ((b.get_pixel(x, y).argb() & 0xFFFFFF) == rgb) return true;
  return false;
}

int dark_pixels(const Bitmap& b) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      auto c = b.get_pixel(x, y);
      if (c.r() + c.g() + c.b() < 3 * 100) ++n;
    }
  return n;
}

TEST_F(LabelTest, SeeThroughKeepsTheTransparentStyleAndOffPaintsTheBackgroundAgain) {
  Open();
  label_->SetCaption(u"").SetBackground({200, 0, 0});
  EXPECT_EQ(label_->GetExStyle() & pui::WS_EX_TRANSPARENT, 0u);
  auto solid = Shot();
  EXPECT_EQ(solid->get_pixel(60, 15).argb() & 0xFFFFFF, 0xC80000u);

  label_->SetSeeThrough(true);
  EXPECT_NE(label_->GetExStyle() & pui::WS_EX_TRANSPARENT, 0u);
  auto through = Shot();
  EXPECT_FALSE(has_colour(*through, 0xC80000)) << "a see-through label paints no background";

  label_->SetSeeThrough(false);
  EXPECT_NE(label_->GetExStyle() & pui::WS_EX_TRANSPARENT, 0u) << "the style stays";
  auto again = Shot();
  EXPECT_EQ(again->get_pixel(60, 15).argb() & 0xFFFFFF, 0xC80000u);
}

TEST_F(LabelTest, BlinkingTextTakesTheBrushColourInItsHiddenPhaseOrBlackUnderAGradient) {
  struct Case {
    const char* name;
    bool gradient;
    bool brush_expected;
    bool dark_ink_hidden;  // text drawn black while hidden
  };
  const Case cases[] = {
      {"solid background", false, true, false},
      {"gradient background", true, false, true},
  };
  Open();
  for (const Case& c : cases) {
    label_->SetCaption(u"MMMM WWWW").SetPointSize(14).SetForeground({0, 0, 255});
    label_->SetBackground({255, 255, 255}, {255, 255, 255}, c.gradient);
    EXPECT_EQ(label_->HasBackgroundBrush(), c.brush_expected) << c.name;
    label_->BlinkText(true);
    ASSERT_EQ(label_->GetBlinkPhase(), 0) << c.name;
    auto hidden = Shot();
    EXPECT_EQ(dark_pixels(*hidden) > 20, c.dark_ink_hidden) << c.name;
    EXPECT_FALSE(has_colour(*hidden, 0x0000FF)) << c.name;

    label_->OnTimer(1);
    EXPECT_EQ(label_->GetBlinkPhase(), 1) << c.name;
    auto shown = Shot();
    EXPECT_TRUE(has_colour(*shown, 0x0000FF)) << c.name << ": the text shows in its own colour";
    label_->BlinkText(false);
    EXPECT_EQ(label_->GetBlinkKind(), CLabel::kBlinkNone);
  }
}

TEST_F(LabelTest, ClicksOpenTheLinkTheMailOrNotifyTheParent) {
  struct Case {
    const char* name;
    void (*setup)(CLabel&);
    std::vector<std::u16string> opened;
    size_t notifications;
  };
  const Case cases[] = {
      {"plain label: no notify style, no click", [](CLabel&) {}, {}, 0},
      {"link with a target",
       [](CLabel& l) {
         l.SetHyperlink(true).SetLinkTarget(u"https://catasto.example/foglio?id=12");
       },
       {u"https://catasto.example/foglio?id=12"},
       0},
      {"link without a target opens its own text",
       [](CLabel& l) { l.SetHyperlink(true); },
       {u"Localit\u00E0"},
       0},
      {"mail uses its own text, never the target",
       [](CLabel& l) { l.SetMailto(true).SetLinkTarget(u"https://altro.example"); },
       {u"mailto:Localit\u00E0"},
       0},
      {"notify parent opens nothing",
       [](CLabel& l) { l.SetHyperlink(true, true).SetLinkTarget(u"https://x.example"); },
       {},
       1},
      {"link switched off again",
       [](CLabel& l) { l.SetHyperlink(true).SetHyperlink(false); },
       {},
       0},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> opened;
    pui::ModalHooks hooks;
    hooks.open_url = [&](const std::u16string& t) {
      opened.push_back(t);
      return true;
    };
    pui::ScopedModalHooks scoped(hooks);
    Open();
    c.setup(*label_);
    pui::sim_click(*label_, pui::MouseButton::Left, {5, 5});
    EXPECT_EQ(opened, c.opened) << c.name;
    EXPECT_EQ(dlg_->clicks.size(), c.notifications) << c.name;
    if (c.notifications) {
      EXPECT_EQ(dlg_->clicks.front(), IDC_LABEL);
    }
  }
}

TEST_F(LabelTest, SettersLeaveTheirStylesAndModes) {
  struct Case {
    const char* name;
    void (*set)(CLabel&);
    uint32_t style;  // beyond the template's
    uint32_t ex_style;
    int32_t link_mode;
  };
  const Case cases[] = {
      {"sunken edge", [](CLabel& l) { l.SetSunkenEdge(true); }, 0, pui::WS_EX_STATICEDGE,
       CLabel::kLinkNone},
      {"sunken edge off", [](CLabel& l) { l.SetSunkenEdge(true).SetSunkenEdge(false); }, 0, 0,
       CLabel::kLinkNone},
      {"frame", [](CLabel& l) { l.SetFrame(true); }, pui::WS_BORDER, 0, CLabel::kLinkNone},
      {"see-through off keeps the style", [](CLabel& l) { l.SetSeeThrough(false); }, 0,
       pui::WS_EX_TRANSPARENT, CLabel::kLinkNone},
      {"hyperlink", [](CLabel& l) { l.SetHyperlink(true); }, pui::SS_NOTIFY, 0, CLabel::kLinkOpen},
      {"mailto", [](CLabel& l) { l.SetMailto(true); }, pui::SS_NOTIFY, 0, CLabel::kLinkMail},
      {"mailto off", [](CLabel& l) { l.SetMailto(true).SetMailto(false); }, 0, 0,
       CLabel::kLinkNone},
      {"blinking background starts the timer only", [](CLabel& l) { l.BlinkBackground(true); }, 0,
       0, CLabel::kLinkNone},
  };
  for (const Case& c : cases) {
    Open(pui::SS_CENTER);
    c.set(*label_);
    EXPECT_EQ(label_->GetStyle(), pui::SS_CENTER | c.style) << c.name;
    EXPECT_EQ(label_->GetExStyle(), c.ex_style) << c.name;
    EXPECT_EQ(label_->GetLinkMode(), c.link_mode) << c.name;
  }
  EXPECT_EQ(label_->GetBlinkKind(), CLabel::kBlinkBackground);
  label_->BlinkBackground(false);
  EXPECT_EQ(label_->GetBlinkKind(), CLabel::kBlinkBackground) << "off changes nothing more";
}

TEST_F(LabelTest, CentreImageCentresOneLineButNotALineBreak) {
  // The first and last rows with ink.
  auto ink_rows = [](const Bitmap& b) {
    int first = -1, last = -1;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        if (b.get_pixel(x, y).r() < 100) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return std::pair<int, int>{first, last};
  };
  Open(pui::SS_CENTERIMAGE, 200, 100);
  label_->SetBackground({255, 255, 255}).SetForeground({0, 0, 0}).SetPointSize(12);
  label_->SetCaption(u"Una riga");
  auto one = Shot();
  auto [top1, bottom1] = ink_rows(*one);
  const int middle = one->height() / 2;
  EXPECT_LT(top1, middle);
  EXPECT_GT(bottom1, middle) << "a single line sits across the middle";
  label_->SetCaption(u"Prima\r\nSeconda");
  auto two = Shot();
  auto [top2, bottom2] = ink_rows(*two);
  EXPECT_LT(top2, 8) << "two lines start at the top";
  EXPECT_GT(bottom2, top2 + 20) << "on two lines";
}

TEST(LabelGradientTest, BandsAreMinOfWidthAndHundredAndRunInFixedPoint) {
  struct Case {
    int32_t left, width;
    size_t bands;
    int32_t band_width;
    uint8_t second_red;  // the red of band 1, black to white
  };
  const Case cases[] = {
      {0, 50, 50, 1, 255 * 256 / 50 / 256},
      {10, 100, 100, 1, 255 * 256 / 100 / 256},
      {0, 300, 100, 3, 255 * 256 / 100 / 256},
      {5, 250, 100, 2, 255 * 256 / 100 / 256},
  };
  for (const Case& c : cases) {
    pui::Rect r{c.left, 0, c.left + c.width, 20};
    auto bands = label_gradient_bands(r, {0, 0, 0}, {255, 255, 255});
    ASSERT_EQ(bands.size(), c.bands) << c.width;
    EXPECT_EQ(bands.front().left, c.left);
    EXPECT_EQ(bands.back().right, r.right + 1) << "the last band reaches the right edge";
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
      EXPECT_EQ(bands[i].right - bands[i].left, c.band_width + 1) << c.width << " band " << i;
      EXPECT_EQ(bands[i + 1].left, bands[i].right - 1)
          << "the next band starts where this one ended";
    }
    EXPECT_EQ(bands[1].colour.r, c.second_red) << c.width;
  }
  EXPECT_TRUE(label_gradient_bands({0, 0, 0, 20}, {0, 0, 0}, {9, 9, 9}).empty());
  // Falling channels step down, truncated towards zero.
  auto down = label_gradient_bands({0, 0, 3, 1}, {255, 0, 0}, {0, 0, 0});
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[1].colour.r, (255 * 256 - 255 * 256 / 3) / 256);
}

TEST_F(LabelTest, GradientRenderHasOneColourPerBand) {
  struct Case {
    int width;
    size_t colours;
  };
  const Case cases[] = {{50, 50}, {300, 100}};
  for (const Case& c : cases) {
    Open(0, c.width, 20);
    label_->SetCaption(u"");
    label_->SetBackground({0, 0, 0}, {0, 0, 250}, true);
    auto shot = Shot();
    ASSERT_EQ(shot->width(), c.width);
    std::set<uint32_t> colours;
    for (int x = 0; x < shot->width(); ++x) colours.insert(shot->get_pixel(x, 10).argb());
    EXPECT_EQ(colours.size(), c.colours) << c.width;
  }
}

TEST_F(LabelTest, FontSettersEditTheDescription) {
  Open();
  const int32_t window_height = label_->GetLogFont().height;
  EXPECT_LT(window_height, 0) << "the description starts from the window's font";
  label_->SetBold(true).SetItalic(true).SetUnderline(true).SetPointSize(12).SetAngle(90, false);
  const log_font& f = label_->GetLogFont();
  EXPECT_EQ(f.weight, 700);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 1);
  EXPECT_EQ(f.height, -16);
  EXPECT_EQ(f.escapement, 900);
  EXPECT_EQ(f.orientation, 900);
  label_->SetFaceName(u"Un nome di carattere decisamente troppo lungo");
  EXPECT_EQ(std::u16string(label_->GetLogFont().face_name), u"Un nome di carattere decisament");
  label_->SetBold(false);
  EXPECT_EQ(label_->GetLogFont().weight, 400);
}

TEST_F(LabelTest, AccentedCaptionsRenderAndNarrowTextIsWindows1252) {
  Open();
  label_->SetBackground({255, 255, 255}).SetForeground({0, 0, 0}).SetPointSize(14);
  label_->SetCaption(std::string("Citt\xE0"));
  EXPECT_EQ(label_->GetWindowTextW(), u"Citt\u00E0");
  auto accented = Shot();
  label_->SetCaption(u"Citta");
  auto plain = Shot();
  EXPECT_GT(dark_pixels(*accented), dark_pixels(*plain)) << "the grave accent has ink";
  EXPECT_GT(dark_pixels(*plain), 0);

  CLabel windowless;
  windowless.SetCaption(u"Nessuna finestra");
  EXPECT_FALSE(windowless.IsWindow());
  EXPECT_EQ(windowless.GetWindowTextW(), u"");
}

TEST_F(LabelTest, RotatedTextIsTurnedAroundTheMiddle) {
  Open(0, 120, 120);
  label_->SetBackground({255, 255, 255}).SetForeground({0, 0, 0}).SetPointSize(14);
  label_->SetCaption(u"ROTAZIONE");
  auto flat = Shot();
  label_->SetAngle(90, true);
  auto turned = Shot();
  // Flat text spans the width and few rows; turned by 90 degrees it spans rows.
  auto rows_with_ink = [](const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x)
        if (b.get_pixel(x, y).r() < 100) {
          ++n;
          break;
        }
    return n;
  };
  EXPECT_LT(rows_with_ink(*flat), 30);
  EXPECT_GT(rows_with_ink(*turned), 60);
}

TEST_F(LabelTest, TheMouseRedrawsOnceComingAndOnceLeavingNotPerMove) {
  Open();
  pui::pump_until_idle();
  struct Step {
    const char* what;
    void (*act)(CLabel&);
    int redraws;
    bool hovering;
  } steps[] = {
      {"enter",
       [](CLabel& l) {
         pui::sim_mouse_enter(l, {5, 5});
       },
       0, false},
      {"first move",
       [](CLabel& l) {
         pui::sim_mouse_move(l, {6, 5});
       },
       1, true},
      {"more moves",
       [](CLabel& l) {
         for (int x = 7; x < 40; x += 3) pui::sim_mouse_move(l, {x, 8});
       },
       0, true},
      {"leave", [](CLabel& l) { pui::sim_mouse_leave(l); }, 1, false},
      {"leave again", [](CLabel& l) { pui::sim_mouse_leave(l); }, 0, false},
      {"back",
       [](CLabel& l) {
         pui::sim_mouse_move(l, {9, 9});
       },
       1, true},
  };
  for (const Step& s : steps) {
    const int before = label_->paints;
    s.act(*label_);
    pui::pump_until_idle();
    EXPECT_EQ(label_->paints - before, s.redraws) << s.what;
    EXPECT_EQ(label_->IsHovering(), s.hovering) << s.what;
  }
}

TEST_F(LabelTest, BackgroundColourReadBackAndTextsSetOrCleared) {
  Open();
  EXPECT_EQ(label_->GetBkColor(), (Colour{0, 0, 0})) << "none given yet";
  label_->SetBackground({10, 20, 30}, {200, 200, 200}, true);
  EXPECT_EQ(label_->GetBkColor(), (Colour{10, 20, 30})) << "the first colour, gradient or not";
  label_->SetBackground({1, 2, 3});
  EXPECT_EQ(label_->GetBkColor(), (Colour{1, 2, 3}));

  struct Case {
    const char* what;
    void (*set)(CLabel&);
    std::u16string shown;
  } cases[] = {
      {"narrow", [](CLabel& l) { l.SetCaption(std::string("Localit\xE0")); }, u"Localit\u00E0"},
      {"empty narrow", [](CLabel& l) { l.SetCaption(std::string()); }, u""},
      {"wide", [](CLabel& l) { l.SetCaption(u"Comune"); }, u"Comune"},
      {"empty wide", [](CLabel& l) { l.SetCaption(std::u16string()); }, u""},
  };
  for (const Case& c : cases) {
    const int before = label_->paints;
    c.set(*label_);
    EXPECT_EQ(label_->GetWindowTextW(), c.shown) << c.what;
    EXPECT_GT(label_->paints, before) << c.what << ": redrawn";
  }
  CLabel windowless;
  windowless.SetCaption(std::string("Nessuna finestra"));
  EXPECT_EQ(windowless.GetWindowTextW(), u"");
  windowless.SetToolTipText(u"suggerimento");
  EXPECT_EQ(windowless.tool_count(), 0) << "a tooltip needs the window";
}

TEST_F(LabelTest, ATooltipMakesTheStaticNotifyAndKeepsOneTool) {
  Open();
  EXPECT_EQ(label_->GetStyle() & pui::SS_NOTIFY, 0u);
  label_->SetToolTipText(u"Prima");
  EXPECT_NE(label_->GetStyle() & pui::SS_NOTIFY, 0u);
  EXPECT_EQ(label_->GetToolTip(), u"Prima");
  EXPECT_EQ(label_->tool_count(), 1);
}

}  // namespace
}  // namespace velmo
