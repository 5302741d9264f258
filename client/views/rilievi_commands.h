// The vineyard survey commands of the map view's menu 233 (CGISView binds
// them): 33036 and 33037 ask the server to generate ("insert_rili_unar")
// or delete ("scari_rili_unar") the vine tree units of the parcels the one
// chosen card touches; 33038 copies the one chosen GPS polygon into
// "rili_sche_vino" and opens a new card on the copy.
//
// The card is chosen from "rili_sche_vino_picked": the only survey when
// nothing is picked and the layer holds one, the multiple-selection dialog
// when several are picked; anything but one picked afterwards shows
// warning/err_sel_rilievo and empties every selection (views told
// "rili_sche_vino"). Both refuse while the editing tool window is open.
// The request carries the card id, the user and the user's id_indirizzo
// through the service table of the "gis" connection; without that
// connection or service the failure message is shown and nothing is sent.
// Success tells the user, empties the selections and tells the views
// "tolmpart".
//
// Message boxes have `owner` (the view; null: none). UI thread only; each
// request blocks until its reply.
#pragma once

#include "platform/ui/wnd.h"

namespace velmo {

class CTolmviewV2Doc;

// 33036 (`generate`) and 33037.
void RunRilievoUnar(CTolmviewV2Doc& doc, platform::ui::Wnd* owner, bool generate);
// 33038: the surveys reloaded before and after the card.
void NuovoRilievoDaPoligonoGps(CTolmviewV2Doc& doc);

}  // namespace velmo
