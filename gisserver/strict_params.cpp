#include "gisserver/strict_params.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gisserver/wire.h"
#include "platform/base/codepage.h"

namespace gisserver {

namespace {

bool is_entry(char c) { return std::strchr("isdtTongGbIDE", c) != nullptr && c != '\0'; }

class decoder {
 public:
  decoder(std::string_view bytes, std::string& why) : r_(bytes), total_(bytes.size()), why_(why) {}

  size_t at() const { return total_ - r_.left(); }

  bool fail(const std::string& what) {
    why_ = "Parametri non validi: " + what + " (byte " + std::to_string(at()) + ")";
    return false;
  }

  bool marker(uint8_t& m, const char* what) {
    if (!r_.u8(m)) return fail(std::string("manca ") + what);
    if (m > 1) return fail(std::string("marcatore ") + std::to_string(m) + " per " + what);
    return true;
  }

  bool text_body(std::string& out, const char* what) {
    uint16_t n;
    std::string_view raw;
    if (!r_.u16(n) || !r_.bytes(n, raw)) return fail(std::string(what) + " troncato");
    out = platform::cp1252_to_utf8(raw);
    return true;
  }

  bool f64(double& v, const char* what) {
    std::string_view raw;
    if (!r_.bytes(8, raw)) return fail(std::string(what) + " troncato");
    std::memcpy(&v, raw.data(), 8);
    if (!std::isfinite(v)) return fail(std::string(what) + " non finito");
    return true;
  }

  // One entry of the layout into `out`.
  bool entry(char c, std::vector<strict_value>& out) {
    strict_value v;
    uint8_t m = 0;
    switch (c) {
      case 'i':
      case 'I': {
        uint32_t i;
        if (!marker(m, "un intero")) return false;
        if (m == 0 && c == 'I') break;
        if (m == 0) return fail("intero nullo");
        if (!r_.u32(i)) return fail("intero troncato");
        v.type = strict_value::kind::integer;
        v.integer = static_cast<int32_t>(i);
        break;
      }
      case 's': {
        uint16_t s;
        if (!marker(m, "un intero corto")) return false;
        if (m == 0) return fail("intero corto nullo");
        if (!r_.u16(s)) return fail("intero corto troncato");
        v.type = strict_value::kind::integer;
        v.integer = static_cast<int16_t>(s);
        break;
      }
      case 'd':
        if (!marker(m, "un numero")) return false;
        if (m == 0) return fail("numero nullo");
        if (!f64(v.number, "numero")) return false;
        v.type = strict_value::kind::number;
        break;
      case 't':
      case 'T':
      case 'o':
        if (!marker(m, "un testo")) return false;
        if (m == 0 && c == 't') return fail("testo nullo");
        if (m == 1) {
          if (!text_body(v.text, "testo")) return false;
          if (c == 'T' && v.text.empty()) return fail("testo vuoto al posto del nullo");
          v.type = strict_value::kind::text;
        }
        break;
      case 'D':
      case 'E': {
        uint16_t year;
        std::string_view rest;
        if (!marker(m, "una data")) return false;
        if (m == 0 && c == 'E') break;
        if (m == 0) return fail("data nulla");
        if (!r_.u16(year) || !r_.bytes(5, rest)) return fail("data troncata");
        const auto b = [&](size_t i) { return unsigned(uint8_t(rest[i])); };
        if (year > 9999 || b(0) < 1 || b(0) > 12 || b(1) < 1 || b(1) > 31 || b(2) > 23 ||
            b(3) > 59 || b(4) > 59)
          return fail("data non valida");
        char text[16];
        std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", unsigned(year), b(0), b(1),
                      b(2), b(3), b(4));
        v.type = strict_value::kind::text;
        v.text = text;
        break;
      }
      case 'n':
        if (!marker(m, "un nullo")) return false;
        if (m != 0) return fail("valore al posto del nullo");
        break;
      case 'g':
      case 'G': {
        uint32_t n;
        std::string_view raw;
        if (!marker(m, "un blocco")) return false;
        if (m == 0 && c == 'G') break;
        if (m == 0) return fail("blocco nullo");
        if (!r_.u32(n) || !r_.bytes(n, raw)) return fail("blocco troncato");
        v.type = strict_value::kind::block;
        v.text.assign(raw);
        break;
      }
      case 'b': {
        double box[4];
        for (double& d : box)
          if (!f64(d, "riquadro")) return false;
        if (box[0] > box[2] || box[1] > box[3]) return fail("riquadro con gli angoli invertiti");
        for (double d : box) {
          strict_value n;
          n.type = strict_value::kind::number;
          n.number = d;
          out.push_back(n);
        }
        return true;
      }
      default:
        return fail("schema dei parametri errato");
    }
    out.push_back(std::move(v));
    return true;
  }

  // A list mark: 1 opens an item, 0 ends the list.
  bool list_mark(uint8_t& mark) {
    uint8_t m;
    if (!marker(m, "un segno di lista")) return false;
    if (m != 1) return fail("segno di lista nullo");
    if (!r_.u8(mark)) return fail("segno di lista troncato");
    if (mark > 1) return fail("segno di lista " + std::to_string(mark));
    return true;
  }

  bool done() {
    if (r_.left() != 0) return fail(std::to_string(r_.left()) + " byte oltre l'ultimo parametro");
    return true;
  }

 private:
  payload_reader r_;
  size_t total_;
  std::string& why_;
};

}  // namespace

namespace {

bool valid_single_layout(std::string_view layout) {
  bool in_list = false;
  for (size_t i = 0; i < layout.size(); ++i) {
    const char c = layout[i];
    if (c == '?') {
      if (i != 0) return false;
    } else if (c == '*') {
      if (in_list || i + 1 >= layout.size() || layout[i + 1] != '[') return false;
    } else if (c == '[') {
      if (in_list) return false;
      in_list = true;
    } else if (c == ']') {
      // Only a repeated list may have items of nothing.
      if (!in_list || (layout[i - 1] == '[' && (i < 2 || layout[i - 2] != '*'))) return false;
      in_list = false;
    } else if (!is_entry(c)) {
      return false;
    }
  }
  return !in_list;
}

bool decode_single(std::string_view layout, std::string_view bytes, strict_params& out,
                   std::string& why) {
  out = {};
  if (!valid_single_layout(layout)) {
    why = "Servizio mal definito: schema dei parametri errato";
    return false;
  }
  if (!layout.empty() && layout[0] == '?') {
    layout.remove_prefix(1);
    if (bytes.empty()) {
      out.empty = true;
      return true;
    }
  }
  decoder d(bytes, why);
  for (size_t i = 0; i < layout.size(); ++i) {
    const char c = layout[i];
    if (c != '[' && c != '*') {
      if (!d.entry(c, out.values)) return false;
      continue;
    }
    const bool repeated = c == '*';
    if (repeated) ++i;
    const size_t close = layout.find(']', i);
    const std::string_view group = layout.substr(i + 1, close - i - 1);
    i = close;
    std::vector<std::vector<strict_value>> items;
    for (;;) {
      uint8_t mark;
      if (!d.list_mark(mark)) return false;
      if (mark == 0) break;
      if (!repeated && !items.empty()) return d.fail("lista con più di un elemento");
      std::vector<strict_value> item;
      for (char e : group)
        if (!d.entry(e, item)) return false;
      items.push_back(std::move(item));
    }
    if (repeated) {
      out.lists.push_back(std::move(items));
    } else {
      if (items.empty()) return d.fail("lista senza elementi");
      for (auto& v : items[0]) out.values.push_back(std::move(v));
    }
  }
  return d.done();
}

}  // namespace

bool valid_layout(std::string_view layout) {
  for (size_t from = 0;;) {
    const size_t bar = layout.find('|', from);
    if (!valid_single_layout(layout.substr(from, bar - from))) return false;
    if (bar == std::string_view::npos) return true;
    from = bar + 1;
  }
}

bool decode_strict(std::string_view layout, std::string_view bytes, strict_params& out,
                   std::string& why) {
  if (!valid_layout(layout)) {
    out = {};
    why = "Servizio mal definito: schema dei parametri errato";
    return false;
  }
  // The reason a refusal gives is that of the first layout.
  std::string first_why;
  for (size_t from = 0;;) {
    const size_t bar = layout.find('|', from);
    if (decode_single(layout.substr(from, bar - from), bytes, out, why)) {
      why.clear();
      return true;
    }
    if (first_why.empty()) first_why = why;
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  why = first_why;
  out = {};
  return false;
}

}  // namespace gisserver
