// MakeFoglioLabel: the label under which a cadastral sheet is listed and
// named ("ROMA F. 12 S. A"): the municipality's name in upper case, " F. ",
// the sheet number, then " S. " and the section unless the section is empty
// or one blank. Upper case covers every letter of the Windows-1252
// repertoire, accented ones included ("Forlì" gives "FORLÌ").
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

std::u16string MakeFoglioLabel(std::u16string_view name, std::u16string_view section,
                               int32_t sheet_number);

// The text with each Windows-1252 letter that has a capital in that code
// page replaced by it (ß and µ have none there and stay).
std::u16string upper_cp1252(std::u16string_view text);

}  // namespace velmo
