#include "platform/gfx/bitmap.h"
#include "platform/gfx/codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace gfx = platform::gfx;
namespace fs = std::filesystem;

namespace {

// A 32x24 picture: a smooth colour ramp with a translucent band.
gfx::Bitmap picture(bool translucent) {
  gfx::Bitmap b(32, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint8_t a = translucent && y >= 12 && y < 16 ? 0x80 : 0xFF;
      b.set_pixel(x, y, gfx::Color(a, uint8_t(x * 8), uint8_t(y * 10), uint8_t(128 + x * 2)));
    }
  return b;
}

int max_channel_error(const gfx::Bitmap& a, const gfx::Bitmap& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const gfx::Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
      worst = std::max({worst, std::abs(p.r() - q.r()), std::abs(p.g() - q.g()), std::abs(p.b() - q.b())});
    }
  return worst;
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "gfx_codec_XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

}  // namespace

TEST(Codec, EncodersByMimeType) {
  EXPECT_EQ(gfx::encoder_index("image/jpeg"), 1);
  EXPECT_EQ(gfx::encoder_index("IMAGE/PNG"), 3);
  EXPECT_EQ(gfx::encoder_index("image/bmp"), 0);
  EXPECT_EQ(gfx::encoder_index("image/tiff"), 2);
  EXPECT_EQ(gfx::encoder_index("image/x-nothing"), -1);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(gfx::encode_image(picture(false), "image/x-nothing", &bytes), gfx::Status::kInvalidParameter);
}

TEST(Codec, LosslessRoundTripsKeepEveryPixel) {
  for (const char* mime : {"image/png", "image/bmp", "image/tiff"}) {
    SCOPED_TRACE(mime);
    // TIFF keeps colours premultiplied and BMP drops alpha: translucency
    // round-trips exactly through PNG only.
    const bool alpha = std::string(mime) == "image/png";
    const gfx::Bitmap original = picture(alpha);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(gfx::encode_image(original, mime, &bytes), gfx::Status::kOk);
    gfx::Status status = gfx::Status::kGenericError;
    auto back = gfx::Bitmap::from_memory(bytes, &status);
    ASSERT_TRUE(back);
    EXPECT_EQ(status, gfx::Status::kOk);
    ASSERT_EQ(back->width(), 32);
    ASSERT_EQ(back->height(), 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(back->get_pixel(x, y), original.get_pixel(x, y)) << x << "," << y;
  }
}

TEST(Codec, JpegRoundTripThroughAFileFollowsTheQuality) {
  TempDir dir;
  const gfx::Bitmap original = picture(false);
  const std::u16string high = (dir / "high.jpg").u16string();
  const std::string low = (dir / "low.jpg").string();
  ASSERT_EQ(gfx::save_image(original, high, "image/jpeg", 95), gfx::Status::kOk);
  ASSERT_EQ(gfx::save_image(original, low, "image/jpeg", 5), gfx::Status::kOk);
  EXPECT_LT(fs::file_size(low), fs::file_size(dir / "high.jpg"));

  auto hi = gfx::Bitmap::from_file(high);
  auto lo = gfx::Bitmap::from_file(low);
  ASSERT_TRUE(hi && lo);
  EXPECT_EQ(hi->format(), gfx::PixelFormat::kRgb32);
  EXPECT_EQ(hi->get_pixel(5, 5).a(), 0xFF);
  EXPECT_LE(max_channel_error(original, *hi), 12);
  EXPECT_GT(max_channel_error(original, *lo), max_channel_error(original, *hi));
}

TEST(Codec, UnreadableInputsSayWhy) {
  TempDir dir;
  gfx::Status status = gfx::Status::kOk;
  EXPECT_FALSE(gfx::Bitmap::from_file((dir / "missing.png").u16string(), &status));
  EXPECT_EQ(status, gfx::Status::kFileNotFound);

  const fs::path junk = dir / "junk.png";
  std::ofstream(junk) << "not an image at all";
  EXPECT_FALSE(gfx::Bitmap::from_file(junk.u16string(), &status));
  EXPECT_NE(status, gfx::Status::kOk);

  const uint8_t garbage[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(gfx::Bitmap::from_memory(garbage, &status));
  EXPECT_NE(status, gfx::Status::kOk);

  EXPECT_EQ(gfx::save_image(picture(false), (dir / "no" / "such" / "folder.png").u16string(), "image/png"),
            gfx::Status::kAccessDenied);
}

TEST(Codec, JpegDropsAlphaAndKeepsTheColour) {
  gfx::Bitmap b(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.set_pixel(x, y, 0x40E02010u);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(gfx::encode_image(b, "image/jpeg", &bytes, 100), gfx::Status::kOk);
  auto back = gfx::Bitmap::from_memory(bytes);
  ASSERT_TRUE(back);
  const gfx::Color c = back->get_pixel(8, 8);
  EXPECT_EQ(c.a(), 0xFF);
  EXPECT_NEAR(c.r(), 0xE0, 4);
  EXPECT_NEAR(c.g(), 0x20, 4);
  EXPECT_NEAR(c.b(), 0x10, 4);
}

TEST(Codec, AccentedFileNamesReachTheDiskAsUtf8) {
  TempDir dir;
  const fs::path folder = dir / "";
  // Windows-1252 "città.png" is stored under its UTF-8 name.
  const std::string narrow = folder.string() + "citt\xE0.png";
  ASSERT_EQ(gfx::save_image(picture(false), std::string_view(narrow), "image/png"), gfx::Status::kOk);
  EXPECT_TRUE(fs::exists(folder / "citt\xC3\xA0.png"));
  auto back = gfx::Bitmap::from_file(std::string_view(narrow));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->get_pixel(3, 3), picture(false).get_pixel(3, 3));
  EXPECT_TRUE(gfx::Bitmap::from_file(std::u16string(folder.u16string() + u"citt\u00E0.png")));
}
