// The demo municipality VALDOLIVA (V001) and its sheet 1 filed as blocks of
// the side panel, as the block list's add road files them after its two
// searches; the sheet, filed last, is the current entity.
#pragma once

#include <cstdint>

#include "client/entities/entita_frame.h"
#include "client/tolmview_doc.h"

namespace velmo::testing {

// The sheet block's key.
inline int32_t add_demo_sheet_blocks(CTolmviewV2Doc& doc) {
  entitaComune municipality;
  municipality.SetKeys(u"VALDOLIVA", u"1", 1, 0);
  doc.NewEntita(&municipality);
  entitaFoglio sheet;
  sheet.SetKeys(u"VALDOLIVA F. 1", u"1", 1, 1);
  doc.NewEntita(&sheet);
  return doc.last_entity_number;
}

}  // namespace velmo::testing
