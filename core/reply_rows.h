// The row stream of server replies (its format is documented in
// core/reply_rows.cpp, beside recordset::read_bin_store, which loads it)
// read a piece at a time: a large reply's rows load as they expand, so the
// expanded rows are never held whole beside the records made of them.
//
// load_packed_rows loads exactly what expanding the whole stream and one
// read_bin_store call would: the same records, the same cut rows. A stream
// that does not expand whole loads nothing (records already made of it are
// removed again; the recordset's next automatic id stays where it went).
// The window is the caller's scratch buffer, kept between calls so that
// replies reuse it. One thread, as the recordset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmo {

class recordset;
struct typed_value;

// The whole rows, at most max_rows, at the start of n bytes of a row stream
// of these columns; used gets the bytes they take.
uint32_t whole_reply_rows(const uint8_t* data, size_t n, const std::vector<typed_value>& columns,
                          uint32_t max_rows, size_t& used);

enum class packed_rows_result { loaded, cut, refused };

inline constexpr size_t kReplyRowsPiece = size_t(1) << 20;

// Loads `rows` rows of one zlib stream of the row stream into rs, after its
// records, expanding about `piece` bytes at a time; loaded when every row
// was whole, cut as read_bin_store's false.
packed_rows_result load_packed_rows(recordset& rs, const uint8_t* packed, size_t n, uint32_t rows,
                                    std::string_view mapping,
                                    const std::vector<typed_value>& columns,
                                    std::vector<uint8_t>& window, size_t piece = kReplyRowsPiece);

}  // namespace velmo
