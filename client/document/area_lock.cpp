// The area lock that opens an editing phase: the lock area from the
// selected islands, the rectangle_lock request and its reply text.
//
// Reply texts: "LOCKED_OK ID: <id>" grants, "ALREADY_LOCKED <user> (<date>)
// ID: <id>" refuses; the id is read from the fourth character after the
// first "ID:" (which counts only past the text's first character) to the
// end, the user between the word and the blank before the first "(", the
// date between the first "(" and the first ")". A grant counts only with a
// positive id: the phase is the lock id, and one without an id could never
// be saved or cancelled. Pieces a reply lacks, or that would lie outside
// it, show as "-".
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "client/tolmview_app.h"
#include "client/tolmview_doc.h"
#include "core/bin_store.h"
#include "core/geometry_blob.h"
#include "core/text_utils.h"
#include "mapctl/polygon_compose.h"
#include "mapctl/polygon_shapes.h"
#include "mapctl/table_ops.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell.h"

namespace velmo {

namespace {

constexpr std::string_view kLockLayer = "needed_lock";
constexpr std::string_view kIslandPicks = "ilo_azienda_picked";
constexpr std::string_view kLockService = "rectangle_lock";
constexpr std::string_view kLockReplyLayer = "svc:gis:rectangle_lock";
constexpr std::string_view kLockType = "TV2PART";
constexpr double kLockGrowth = 1.1;
constexpr int32_t kLockRequestKind = 3;
constexpr std::string_view kGranted = "LOCKED_OK";
constexpr std::string_view kRefused = "ALREADY_LOCKED";
constexpr std::string_view kIdWord = "ID:";
constexpr std::string_view kLockCaption = "Lock error";
constexpr std::string_view kLockFailed = "Si \xE8 verificato un errore in fase di lock.";
constexpr std::string_view kMissing = "-";

// The characters [from, to) of the text, or "-" when that is empty or does
// not lie inside it.
std::string piece(std::string_view text, size_t from, size_t to) {
  if (from >= to || to > text.size()) return std::string(kMissing);
  return std::string(text.substr(from, to - from));
}

// The id text after "ID:" and one separator; "-" without one.
std::string id_text(std::string_view text) {
  const size_t at = text.find(kIdWord);
  if (at == std::string_view::npos || at == 0) return std::string(kMissing);
  return piece(text, at + kIdWord.size() + 1, text.size());
}

// The area_in_lock message of a refusal found at `word`.
std::string refusal_message(std::string_view text, size_t word, const std::string& id) {
  const size_t open = text.find('('), close = text.find(')');
  const bool has_open = open != std::string_view::npos && open > 0;
  // Between the word and its blank, and the blank before "(".
  const std::string user =
      has_open ? piece(text, word + kRefused.size() + 1, open - 1) : std::string(kMissing);
  const std::string date = has_open && close != std::string_view::npos && close > 0
                               ? piece(text, open + 1, close)
                               : std::string(kMissing);
  std::string message = theApp().message_catalogue.get(
      "area_in_lock", "warning",
      "Area gi\xE0 bloccata dall'utente #UTENTE# in data #DATA#.\nPuoi sbloccarla da menu "
      "inserendo come ID #ID#.\n\nPer comodit\xE0 l'ID \xE8 stato copiato negli appunti.");
  message = replace_all(message, "#UTENTE#", user);
  message = replace_all(message, "#DATA#", date);
  return replace_all(message, "#ID#", id);
}

// A number as the shortest text that reads back to it.
std::string exact(double v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

// The edit limit as the locked rectangle, its y values ordered as the
// view's (the window loads read it so). What is locked is what may be
// edited: the view at the grant fits the islands' boxes to the last bit,
// and a parcel on their border then reads as reaching outside it.
std::string edit_limit_option(const extent& locked, const extent& view) {
  const extent r = locked.normalized();
  const bool down = view.y1 > view.y2;
  return "limit_edit_window:rect(" + exact(r.x1) + " " + exact(down ? r.y2 : r.y1) + " " +
         exact(r.x2) + " " + exact(down ? r.y1 : r.y2) + ")";
}

}  // namespace

void CTolmviewV2Doc::BuildLockArea() {
  map_layer* lock = map.find_layer(kLockLayer);
  if (!lock) return;
  lock->clear();
  if (map_layer* islands = map.find_layer(kIslandPicks)) layer_copy_records(*islands, *lock);
  layer_make_rectangles(*lock, kLockGrowth);
  map.spatial_operation(kLockLayer, kLockLayer, "type:union_all;clear:source");
  const std::vector<pick_set*> views = map.pick_sets_over(*lock->recordset());
  layer_decompose(*lock, 0.0, views);
}

bool CTolmviewV2Doc::LockEditArea() {
  if (edit_lock_id != 0) return false;

  extent rect;
  map_layer* lock = map.find_layer(kLockLayer);
  if (lock && lock->count() > 0) {
    rect = lock->is_selection() ? lock->pick_set()->get_extent() : lock->recordset()->get_extent();
  } else {
    map.get_position("COORDS:map;POS:top-left", rect.x1, rect.y1);
    map.get_position("COORDS:map;POS:bottom-right", rect.x2, rect.y2);
  }
  polygon corners;
  corners.add_contour(
      {{{rect.x1, rect.y1}, {rect.x1, rect.y2}, {rect.x2, rect.y2}, {rect.x2, rect.y1}}}, 0);
  geometry_value shape = corners;
  const std::vector<uint8_t> blob = geometry_to_new_blob(geometry_kind::polygon, shape);
  bin_store params = bin_store::init_marked();
  params.put_string(kLockType);
  params.put_string(user_name);
  params.put_blob(blob.data(), uint32_t(blob.size()));

  std::vector<server_error> errors;
  std::string message;
  const bool sent = map.execute_service(kLockRequestKind, main_session, kMainApplication,
                                        kLockService, &params, "") != nullptr;
  // Also without a request: the errors of sending are collected there.
  const bool answered = map.process_replies(errors) && sent;
  map_layer* replies = map.find_layer(kLockReplyLayer);
  if (answered && replies && replies->count() > 0) {
    replies->first();
    const std::string text = replies->get_text_at(0);
    const size_t refused = text.find(kRefused);
    if (text.find(kGranted) == std::string::npos && refused != std::string::npos) {
      const std::string id = id_text(text);
      message = refusal_message(text, refused, id);
      platform::ui::CopyTextToClipboard(side_panel, id);
    } else if (const int32_t id = string_to_int(id_text(text));
               text.find(kGranted) != std::string::npos && id > 0) {
      entities_loaded_for_edit.clear();
      map.set_env("tarnoenv", edit_limit_option(rect, map.view_extent));
      edit_lock_id = id;
      return true;
    } else {
      message = text;  // a grant without an id, or an answer of neither kind
    }
  } else {
    message = errors.empty() ? std::string(kLockFailed) : errors.front().error_text;
  }
  platform::ui::MessageBox(side_panel, message, std::string(kLockCaption),
                           platform::ui::MB_ICONEXCLAMATION | platform::ui::MB_OK);
  return false;
}

}  // namespace velmo
