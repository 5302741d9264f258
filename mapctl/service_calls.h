// Service calls of the map control (members of map_control, defined in
// service_calls.cpp, reply_handling.cpp and archive_commands.cpp).
//
// Sending: execute_service looks up the session by number, the connection
// by application name and the service by name, and sends through
// send_request. Request kinds: 0 or less takes the service's default; 13
// and 14 are exchanged by the session's capability ("msc": 13 goes as 14,
// without it 14 as 13); parameters of kinds 4, 9, 14 and 18 go deflated,
// the first 4 bytes holding the stream's length (the form the server
// expects, gisserver/services.h). A cacheable service (flag bit 1) whose
// buffer file holds this request's answer is not sent. Every reply gets
// the id one above the highest registered (1 when none). The host's
// repaint-now callback runs before the first request of a batch (none
// pending) with the opening depth raised, so the map shows "Apertura
// operazione remota in corso..." while the send blocks; invalidate runs
// after the first one is registered, or after a failed first one. The
// exchanges of one send end within reply_wait_limit_ms (a session deadline). The destination
// given to execute_service becomes the reply's tag text (the "Tag: " line
// of its error). A reply keeps the
// kind the caller gave, or the kind sent when the caller gave 0 or less (so
// the default handling and the readers see the service's real kind).
// An unknown session, application or service, and a request that cannot
// be sent, register no reply and give null; its error (internal, "Service
// doesn't exists on server" for an unknown service, "Unexpected error" for
// an unknown session or application, "No response from server" for a
// failed send) is kept for the next wait when INET_COLLECT_ERRORS is on and
// shown at once, captioned "Tarno Server", when INET_CALL_ERRORS is on.
//
// Waiting: process_replies walks the replies in id order, completing each
// open one from its cache file or by one poll, handling each finished one
// (modes below) and releasing it, restarting the walk at once after each;
// a walk that ends with replies open is followed by a 300 ms pause on the
// replaceable clock (platform/base/clock.h); before the first pause the map
// repaints, showing "Operazione remota in corso...". A wait longer than
// reply_wait_limit_ms ends: every reply still open becomes a failed reply
// ("No response from server") and is released; its polls end by then too.
// With hold_unanswered, requests to a session that stopped answering are
// not sent and their failures, and those of replies whose poll got no
// answer, are left out of the errors. The errors of failed
// replies, of failed handlings and those collected while sending are
// appended to the caller's list in that order of visit. wait_replies then
// shows each in a warning box captioned from the reply-handling text
// (request_options; none shown when it is empty); its twin captions them
// from the control's default_wait_caption, "Tolmview V2" unless the
// program sets another.
//
// Handling modes, set by set_reply_handling (a reply without one and of
// kind 1, 3, 13 or 14 gets "svc:layer" and is emptied first): "" and
// "tarno_from_ocx" stay registered for the program; "execute_service" (any
// case) only releases; "to_bin_store..." copies into the reply's
// result_store (or the RETURN_BIN_STORE store of return_stores) by kind:
// 9 and 10 read_payload, 1, 11, 16 and 17 read_bytes, others
// read_into_store; "image_service..." and "tofile_service..." write the
// value block to the option FILENAME (a file that cannot be written, or a
// reply without a value, is a failed reply with its text); "svc:..." loads
// into a service layer made on first use ("svc:" + tag + ":" + service)
// when no layer of that very name exists; any other mode names the
// destination layer, and a reply whose layer is missing is released
// unloaded. A layer reply whose data block does not expand whole is a
// failed handling (kDamagedReplyText), never a reply of no rows.
// Options: KEY=value entries separated by ";", tab, CR or LF.
//
// Services are looked up again by name on the reply's connection when a
// reply is handled, so a catalogue reloaded meanwhile gives its current
// columns.
//
// Archive commands: archive_command_text gives the message texts of the
// result codes; a fetch name must be an archive key (is_archive_key).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

class map_control;
struct server_error;

// Result codes of the archive commands beyond the archive client's own
// (server/archive.h).
inline constexpr int32_t kArchiveNotFound = 1;
inline constexpr int32_t kArchiveCrcFetch = 103;
inline constexpr int32_t kArchiveCrcStore = 203;
inline constexpr int32_t kArchiveNoConnection = 1001;
inline constexpr int32_t kArchiveNoData = 1002;
inline constexpr int32_t kArchiveServiceFailed = 1003;  // the service path failed

// The text shown after "Error text: " for a code ("" when none).
const char* archive_command_text(int32_t code);
// True for a file name without "/", "\" or "..", and not empty.
bool is_plain_file_name(std::string_view name);
// True for an archive key of plain names joined by "/" or "\" (a province
// folder and a file name, "048\arc7.jpg"): no empty part, no "..", no ":",
// so a key never leaves the archive.
bool is_archive_key(std::string_view key);

// One warning box without owner and with an OK button, through the
// message box of platform/ui (so its test hook answers it).
void show_warning_box(const std::string& caption, const std::string& text);

// The text of an error's box: a refusal for want of the right (internal
// error 1, code 13) is the user's, told as "Utente non autorizzato" with the
// server's reason after it when it gives one beyond the bare "Diritti
// insufficienti" (whose lock or suspension it is); the server's own words
// when they already begin so. Any other error gives its formatted report.
std::string error_box_text(const server_error& error);
inline constexpr int32_t kRightsRefusedCode = 13;
inline constexpr std::string_view kNotAllowedText = "Utente non autorizzato";

// Paints the map now with the opening wait prompt ("Apertura operazione
// remota in corso..."), before an exchange that blocks the thread; nothing
// while requests are pending (their wait shows its own prompt). The caller
// invalidates the map once the exchange is over.
void show_remote_wait(map_control& control);

// Handling modes that load into a service layer begin so.
inline constexpr std::string_view kServiceModePrefix = "svc:";
inline constexpr std::string_view kServerCaption = "Tarno Server";
inline constexpr std::string_view kDefaultWaitCaption = "Caption:Tolmview V2";
// The error of a reply whose records do not expand whole (the layer is left
// empty when the reply asked so, and the handling fails).
inline constexpr std::string_view kDamagedReplyText = "Risposta del server danneggiata";
inline constexpr int64_t kReplyPassPauseMs = 300;

}  // namespace velmo
