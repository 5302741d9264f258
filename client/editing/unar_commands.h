// The commands of menu 231 "UNAR" of the Suolo tab (button 33021):
//
// - UnarOfSuolo (33026) and UnarOfParticella (33027): with exactly one soil
//   polygon (parcel) selected, the tree-unit list for its parcel and
//   prog_poligono (0: all the parcel's units), through the document's
//   show_unars; otherwise a message captioned "Suolo".
// - SplitSuoloOnBuffer (33029): every soil polygon is divided along the
//   band 3 m wide outside the one selected soil polygon and along the
//   parcel outlines; soil outside every parcel and the band goes. The
//   pieces keep their values, prog_poligono included; the selection stays.
//
// Message boxes belong to `owner`. Borrow the document; UI thread only.
#pragma once

#include <cstdint>

namespace platform::ui {
class Wnd;
}

namespace velmo {

class CTolmviewV2Doc;

inline constexpr double kSplitBandWidth = 3.0;

void UnarOfSuolo(CTolmviewV2Doc& doc, platform::ui::Wnd* owner);
void UnarOfParticella(CTolmviewV2Doc& doc, platform::ui::Wnd* owner);
void SplitSuoloOnBuffer(CTolmviewV2Doc& doc, platform::ui::Wnd* owner);

}  // namespace velmo
