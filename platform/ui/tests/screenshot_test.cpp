#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/ui/modal_hooks.h"
#include "platform/ui/wnd_qt.h"
#include "test_dialog.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmo_ui_shot_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // VELMO_KEEP_SHOT=<file> keeps a copy of the picture for a person to look at.
    if (const char* keep = getenv("VELMO_KEEP_SHOT"); keep && fs::exists(dir_ / "prova_controlli.png"))
      fs::copy_file(dir_ / "prova_controlli.png", keep, fs::copy_options::overwrite_existing);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

// The dark pixels of a widget's rendering, as a set of positions.
int ink(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

TEST_F(ScreenshotTest, TestDialogIsSavedAsPngWithItsAccentedCaptions) {
  TestDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr, true));
  pump_until_idle();
  fs::path file = dir_ / "prova_controlli.png";
  ASSERT_TRUE(save_window_png(dlg, file.string()));

  QImage shot(QString::fromStdString(file.string()));
  ASSERT_FALSE(shot.isNull());
  QWidget* w = dlg.impl().widget;
  EXPECT_EQ(shot.size(), w->size() * w->devicePixelRatio());
  EXPECT_GT(shot.width(), 300);

  // The accented captions are drawn with real glyphs: the label of
  // "Località:" differs from the same label without the accent.
  auto* label = dynamic_cast<QLabel*>(dlg.GetDlgItem(IDC_LABEL)->impl().widget.data());
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(QFontMetrics(label->font()).inFont(QChar(0x00E0)));
  dlg.SetDlgItemText(IDC_LABEL, std::u16string(u"Unit\u00E0"));
  pump_until_idle();
  QImage accented = label->grab().toImage();
  dlg.SetDlgItemText(IDC_LABEL, std::u16string(u"Unita"));
  pump_until_idle();
  QImage plain = label->grab().toImage();
  EXPECT_GT(ink(accented), ink(plain));
  EXPECT_GT(ink(plain), 0);
  EXPECT_EQ(dlg.GetDlgItemTextW(IDC_READONLY), u"Perch\u00E9 \u00E8 gi\u00E0 cos\u00EC");
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace uitest
