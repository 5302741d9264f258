// Result codes of the drawing layer, numbered as the programs' original
// graphics library numbered them so that stored or logged codes keep their
// meaning.
#pragma once

namespace platform::gfx {

enum class Status {
  kOk = 0,
  kGenericError = 1,
  kInvalidParameter = 2,
  kOutOfMemory = 3,
  kNotImplemented = 6,
  kWrongState = 8,
  kFileNotFound = 10,
  kAccessDenied = 12,
  kUnknownImageFormat = 13,
  kFontFamilyNotFound = 14,
};

}  // namespace platform::gfx
