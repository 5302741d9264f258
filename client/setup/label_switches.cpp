#include "client/setup/label_switches.h"

#include <span>
#include <string>

#include "mapctl/map_control.h"

namespace velmo {

namespace {

constexpr std::string_view kLabelsOff = "label_on_off:off";

// One switch: its label text before the field and its styles in order.
struct label_switch {
  std::string_view prefix;
  std::span<const std::string_view> styles;
};

constexpr std::string_view kIslandStyles[] = {
    "ilo_azienda",     "ilo_azienda_evid", "ilo_azienda_acc", "ilo_azienda_dis", "ilo_azienda_tlc",
    "ilo_azienda_tlf", "ilo_azienda_tls",  "ilo_azienda_lav", "ilo_azienda_sos", "ilo_azienda_nol",
};
constexpr std::string_view kParcelStyles[] = {"tolmpart", "tolmpart_evid"};
constexpr std::string_view kSoilStyles[] = {"tolmsuolo", "s_temporale_magg", "s_temporale_min",
                                            "s_temporale_null", "tolmsuolo_evid"};

// Islands blue, parcels black with an outline, soil orange; all bold.
constexpr label_switch kIslands{
    "label_on_off:on;label_size:14;label_flags:1;text_color:255,0,0,255;label_field:",
    kIslandStyles};
constexpr label_switch kParcels{
    "label_outline:1;label_on_off:on;label_size:16;label_flags:1;text_color:255,0,0,0;"
    "label_field:",
    kParcelStyles};
constexpr label_switch kSoil{
    "label_on_off:on;label_size:14;label_flags:1;text_color:255,255,120,60;label_field:",
    kSoilStyles};

void apply(map_control& control, const label_switch& which, std::string_view field) {
  const std::string text =
      field.empty() ? std::string(kLabelsOff) : std::string(which.prefix) + std::string(field);
  for (std::string_view style : which.styles) control.define_style(style, text);
}

}  // namespace

void SetIsoleLabel(map_control& control, std::string_view field) {
  apply(control, kIslands, field);
}
void SetParticelleLabel(map_control& control, std::string_view field) {
  apply(control, kParcels, field);
}
void SetSuoloLabel(map_control& control, std::string_view field) { apply(control, kSoil, field); }

}  // namespace velmo
