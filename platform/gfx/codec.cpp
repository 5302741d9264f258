#include "platform/gfx/codec.h"

#include "platform/base/codepage.h"
#include "platform/gfx/qt_bridge.h"
#include "platform/gfx/qt_internal.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cctype>

namespace platform::gfx {
namespace {

constexpr ImageEncoder kEncoders[] = {
    {0, "image/bmp", "bmp"},
    {1, "image/jpeg", "jpg"},
    {2, "image/tiff", "tif"},
    {3, "image/png", "png"},
};

const char* qt_format(const ImageEncoder& e) {
  switch (e.index) {
    case 0: return "bmp";
    case 1: return "jpeg";
    case 2: return "tiff";
    default: return "png";
  }
}

bool same_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

Status write(const Bitmap& bitmap, std::string_view mime, QIODevice* device, int quality) {
  const ImageEncoder* e = find_encoder(mime);
  if (!e) return Status::kInvalidParameter;
  const QImage& image = bitmap.impl().image;
  if (image.isNull()) return Status::kInvalidParameter;
  QImageWriter writer(device, qt_format(*e));
  if (e->index == 1 && quality >= 0) writer.setQuality(quality > 100 ? 100 : quality);
  // Formats without alpha get the colour as it is, not blended with black.
  const bool keeps_alpha = e->index != 1;
  const bool ok = keeps_alpha ? writer.write(image)
                              : writer.write(image.convertToFormat(QImage::Format_RGB32));
  return ok ? Status::kOk : Status::kGenericError;
}

std::unique_ptr<Bitmap> read(QImageReader& reader, Status* status) {
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    if (status) {
      *status = reader.error() == QImageReader::UnsupportedFormatError ? Status::kUnknownImageFormat
                : reader.error() == QImageReader::FileNotFoundError   ? Status::kFileNotFound
                                                                      : Status::kGenericError;
    }
    return nullptr;
  }
  if (status) *status = Status::kOk;
  return bitmap_from_qimage(image);
}

void allow_large_images() {
  // Orthophotos exceed Qt's default limit of 256 MiB per decoded image.
  static const bool once = [] {
    QImageReader::setAllocationLimit(4096);
    return true;
  }();
  (void)once;
}

}  // namespace

const ImageEncoder* find_encoder(std::string_view mime) {
  for (const ImageEncoder& e : kEncoders)
    if (same_nocase(mime, e.mime)) return &e;
  return nullptr;
}

int encoder_index(std::string_view mime) {
  const ImageEncoder* e = find_encoder(mime);
  return e ? e->index : -1;
}

Status encode_image(const Bitmap& bitmap, std::string_view mime, std::vector<uint8_t>* out,
                    int quality) {
  if (!out) return Status::kInvalidParameter;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const Status s = write(bitmap, mime, &buffer, quality);
  if (s == Status::kOk) out->assign(bytes.begin(), bytes.end());
  return s;
}

Status save_image(const Bitmap& bitmap, const std::u16string& path, std::string_view mime,
                  int quality) {
  QFile file(qstring(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Status::kAccessDenied;
  const Status s = write(bitmap, mime, &file, quality);
  file.close();
  if (s != Status::kOk) file.remove();
  return s;
}

Status save_image(const Bitmap& bitmap, std::string_view path_cp1252, std::string_view mime,
                  int quality) {
  return save_image(bitmap, platform::cp1252_to_utf16(path_cp1252), mime, quality);
}

std::unique_ptr<Bitmap> Bitmap::from_file(const std::u16string& path, Status* status) {
  allow_large_images();
  const QString name = qstring(path);
  if (!QFileInfo(name).isFile()) {
    if (status) *status = Status::kFileNotFound;
    return nullptr;
  }
  QImageReader reader(name);
  reader.setAutoTransform(false);
  return read(reader, status);
}

std::unique_ptr<Bitmap> Bitmap::from_file(std::string_view path_cp1252, Status* status) {
  return from_file(platform::cp1252_to_utf16(path_cp1252), status);
}

std::unique_ptr<Bitmap> Bitmap::from_memory(std::span<const uint8_t> bytes, Status* status) {
  allow_large_images();
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            qsizetype(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  return read(reader, status);
}

}  // namespace platform::gfx
