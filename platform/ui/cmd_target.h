// Command routing: every class that takes commands derives from CmdTarget and
// may declare a table binding command ids, id ranges, control notifications,
// command UI updates and private window messages to its member handlers.
//
//   class MyDlg : public Dialog {
//     VELMO_DECLARE_MESSAGE_MAP()
//     void OnApply();
//     void OnColour(int id);
//     void OnUpdateApply(CmdUI& ui);
//   };
//   VELMO_BEGIN_MESSAGE_MAP(MyDlg, Dialog)
//     on_command(IDC_APPLY, &MyDlg::OnApply),
//     on_command_range(IDC_RED, IDC_BLUE, &MyDlg::OnColour),
//     on_notify(LBN_DBLCLK, IDC_LIST, &MyDlg::OnListDbl),
//     on_update_command_ui(IDC_APPLY, &MyDlg::OnUpdateApply),
//   VELMO_END_MESSAGE_MAP()
//
// A class's table is searched before its base class's table (the base is
// named in VELMO_BEGIN_MESSAGE_MAP); the first matching entry handles the
// command. OnCmdMsg is the routing point: windows that route further (a frame
// to its views, document and application) override it and may extend the
// order. Tables are built once, on first use, and are immutable; dispatch runs
// on the UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

class CmdTarget;

// What a control tells its parent with a notification.
struct Notify {
  int32_t id = 0;         // control id
  int32_t code = 0;       // notification code (types.h)
  int32_t item = -1;      // row or item index, when the code concerns one
  int32_t sub_item = -1;  // column, when it concerns one
  int32_t value = 0;      // new position, new check state, ...
  uint32_t changed = 0;   // LVN_ITEMCHANGED: the LVIS_ bits the change concerns
  Point point;            // where the mouse was, for click codes
  int64_t result = 0;     // what the handler answers (e.g. non-zero refuses)
};

// The state of a command's user interface (menu item, toolbar button), set by
// the update handlers during an update pass.
class CmdUI {
 public:
  explicit CmdUI(int32_t id) : id_(id) {}
  virtual ~CmdUI() = default;
  int32_t id() const { return id_; }
  virtual void Enable(bool on = true) { enabled_ = on; }
  virtual void SetCheck(int state = 1) { checked_ = state; }
  virtual void SetText(const std::string& cp1252);
  virtual void SetText(const std::u16string& text) { text_ = text; has_text_ = true; }
  bool enabled() const { return enabled_; }
  int checked() const { return checked_; }
  bool has_text() const { return has_text_; }
  const std::u16string& text() const { return text_; }

 private:
  int32_t id_;
  bool enabled_ = true;
  int checked_ = 0;
  bool has_text_ = false;
  std::u16string text_;
};

// One routed message: a command (code 0 = menu, toolbar or button click), a
// control notification, or a command UI update (ui != nullptr).
struct CmdMsg {
  int32_t id = 0;
  int32_t code = 0;
  Notify* notify = nullptr;
  CmdUI* ui = nullptr;
  // Only asks whether some target has a handler; nothing is called.
  bool probe = false;
};

struct MapEntry {
  enum class Kind { Command, Notify, UpdateUI, Message };
  Kind kind;
  int32_t code;   // notification code; message number for Kind::Message
  int32_t first;  // id range [first, last]
  int32_t last;
  // Calls the handler; for messages `ret` receives its result.
  std::function<void(CmdTarget&, const CmdMsg*, uint64_t w, int64_t l, int64_t* ret)> call;
};

class MessageMap {
 public:
  MessageMap(const MessageMap* base, std::initializer_list<MapEntry> entries)
      : base_(base), entries_(entries) {}
  // A table built by code (entries made in a loop over a list of ids).
  MessageMap(const MessageMap* base, std::vector<MapEntry> entries)
      : base_(base), entries_(std::move(entries)) {}
  // The first entry of this table or its bases that matches.
  const MapEntry* Find(MapEntry::Kind kind, int32_t code, int32_t id) const;
  const MessageMap* base() const { return base_; }

 private:
  const MessageMap* base_;
  std::vector<MapEntry> entries_;
};

class CmdTarget {
 public:
  CmdTarget() = default;
  CmdTarget(const CmdTarget&) = delete;
  CmdTarget& operator=(const CmdTarget&) = delete;
  virtual ~CmdTarget() = default;

  static const MessageMap* message_map();
  virtual const MessageMap* GetMessageMap() const { return message_map(); }

  // Offers the message to this target's own table. Returns true when a
  // handler took it (or, for a probe, exists).
  virtual bool OnCmdMsg(CmdMsg& msg);

  // A private message (WM_APP + n ...) through the table; 0 when unhandled.
  bool DispatchMessageEntry(uint32_t message, uint64_t w, int64_t l, int64_t* ret);
};

namespace detail {
template <class T>
T* as(CmdTarget& t) { return dynamic_cast<T*>(&t); }
}  // namespace detail

template <class T>
MapEntry on_command(int32_t id, void (T::*fn)()) {
  return {MapEntry::Kind::Command, 0, id, id,
          [fn](CmdTarget& t, const CmdMsg*, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)();
          }};
}

template <class T>
MapEntry on_command_range(int32_t first, int32_t last, void (T::*fn)(int32_t id)) {
  return {MapEntry::Kind::Command, 0, first, last,
          [fn](CmdTarget& t, const CmdMsg* m, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)(m->id);
          }};
}

template <class T>
MapEntry on_notify(int32_t code, int32_t id, void (T::*fn)()) {
  return {MapEntry::Kind::Notify, code, id, id,
          [fn](CmdTarget& t, const CmdMsg*, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)();
          }};
}

template <class T>
MapEntry on_notify(int32_t code, int32_t id, void (T::*fn)(Notify&)) {
  return {MapEntry::Kind::Notify, code, id, id,
          [fn](CmdTarget& t, const CmdMsg* m, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)(*m->notify);
          }};
}

template <class T>
MapEntry on_notify_range(int32_t code, int32_t first, int32_t last, void (T::*fn)(Notify&)) {
  return {MapEntry::Kind::Notify, code, first, last,
          [fn](CmdTarget& t, const CmdMsg* m, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)(*m->notify);
          }};
}

template <class T>
MapEntry on_update_command_ui(int32_t id, void (T::*fn)(CmdUI&)) {
  return {MapEntry::Kind::UpdateUI, 0, id, id,
          [fn](CmdTarget& t, const CmdMsg* m, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)(*m->ui);
          }};
}

template <class T>
MapEntry on_update_command_ui_range(int32_t first, int32_t last, void (T::*fn)(CmdUI&)) {
  return {MapEntry::Kind::UpdateUI, 0, first, last,
          [fn](CmdTarget& t, const CmdMsg* m, uint64_t, int64_t, int64_t*) {
            if (T* p = detail::as<T>(t)) (p->*fn)(*m->ui);
          }};
}

// A private window message; the handler's result is what SendMessage returns.
template <class T>
MapEntry on_message(uint32_t message, int64_t (T::*fn)(uint64_t w, int64_t l)) {
  return {MapEntry::Kind::Message, static_cast<int32_t>(message), 0, 0,
          [fn](CmdTarget& t, const CmdMsg*, uint64_t w, int64_t l, int64_t* ret) {
            if (T* p = detail::as<T>(t)) *ret = (p->*fn)(w, l);
          }};
}

// Short names for the usual notifications.
template <class T, class F>
MapEntry on_bn_clicked(int32_t id, F T::*fn) { return on_notify(BN_CLICKED, id, fn); }
template <class T, class F>
MapEntry on_en_change(int32_t id, F T::*fn) { return on_notify(EN_CHANGE, id, fn); }
template <class T, class F>
MapEntry on_lbn_selchange(int32_t id, F T::*fn) { return on_notify(LBN_SELCHANGE, id, fn); }
template <class T, class F>
MapEntry on_lbn_dblclk(int32_t id, F T::*fn) { return on_notify(LBN_DBLCLK, id, fn); }
template <class T, class F>
MapEntry on_cbn_selchange(int32_t id, F T::*fn) { return on_notify(CBN_SELCHANGE, id, fn); }

}  // namespace platform::ui

#define VELMO_DECLARE_MESSAGE_MAP()                                            \
 public:                                                                       \
  static const ::platform::ui::MessageMap* message_map();                      \
  const ::platform::ui::MessageMap* GetMessageMap() const override {           \
    return message_map();                                                      \
  }                                                                            \
                                                                               \
 private:

#define VELMO_BEGIN_MESSAGE_MAP(Class, Base)                                   \
  const ::platform::ui::MessageMap* Class::message_map() {                     \
    using namespace ::platform::ui;                                            \
    static const MessageMap map(Base::message_map(), {
#define VELMO_END_MESSAGE_MAP()                                                \
    });                                                                        \
    return &map;                                                               \
  }
