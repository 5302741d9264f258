#include "platform/ui/message_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <memory>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/qt_bridge.h"
#include "platform/ui/app.h"
#include "platform/ui/modal_internal.h"
#include "platform/ui/resources.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {

// What a box answers when nobody can press a button: the way out.
int escape_answer(uint32_t buttons) {
  switch (buttons) {
    case MB_YESNO: return IDNO;
    case MB_OK: return IDOK;
    default: return IDCANCEL;
  }
}

QMessageBox::Icon icon_of(uint32_t icon) {
  switch (icon) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

struct Choice {
  QMessageBox::StandardButton button;
  int id;
  const char16_t* label;
};

std::vector<Choice> choices_of(uint32_t buttons) {
  switch (buttons) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK, u"OK"}, {QMessageBox::Cancel, IDCANCEL, u"Annulla"}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES, u"S\u00EC"}, {QMessageBox::No, IDNO, u"No"}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES, u"S\u00EC"},
              {QMessageBox::No, IDNO, u"No"},
              {QMessageBox::Cancel, IDCANCEL, u"Annulla"}};
    default:
      return {{QMessageBox::Ok, IDOK, u"OK"}};
  }
}

// The width a title bar needs to show a caption whole: the caption in the
// title's bold face, plus the bar's icon and buttons.
int title_bar_width(QFont font, const QString& caption) {
  font.setBold(true);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(caption) + 5 * metrics.height();
}

// The box of a call, with its buttons in Italian.
std::unique_ptr<QMessageBox> make_box(const MessageBoxCall& call, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(icon_of(call.icon), to_q(call.caption), to_q(call.text),
                                           QMessageBox::NoButton, parent);
  for (const Choice& c : choices_of(call.buttons))
    box->addButton(c.button)->setText(to_q(std::u16string(c.label)));
  // The box sizes itself to its text and buttons only, so a short text
  // under a long caption left the title bar too narrow and the title was
  // elided; a spacer as wide as the title keeps it whole.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const int width = title_bar_width(box->font(), to_q(call.caption));
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

// The box as it would be shown: it lays itself out only when shown.
std::unique_ptr<gfx::Bitmap> render_box(const MessageBoxCall& call) {
  std::unique_ptr<QMessageBox> box = make_box(call, nullptr);
  box->setAttribute(Qt::WA_DontShowOnScreen);
  box->show();
  QCoreApplication::processEvents();
  const QImage shot = box->grab().toImage();
  box->hide();
  return gfx::bitmap_from_qimage(shot);
}

}  // namespace

int MessageBox(Wnd* owner, const std::u16string& text, const std::u16string& caption, uint32_t type) {
  // Windows belong to the UI thread: a worker's box is shown there and the
  // worker waits for its answer.
  if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread()) {
    int answer = escape_answer(type & MB_TYPEMASK);
    QMetaObject::invokeMethod(
        app, [&] { answer = MessageBox(owner, text, caption, type); }, Qt::BlockingQueuedConnection);
    return answer;
  }
  MessageBoxCall call;
  call.owner = owner;
  call.text = text;
  call.caption = caption;
  call.icon = type & MB_ICONMASK;
  call.buttons = type & MB_TYPEMASK;
  if (detail::headless()) {
    const auto h = detail::hooks();
    call.render = [&call] { return render_box(call); };
    if (h && h->message_box) return h->message_box(call);
    detail::report_unanswered("unanswered message box \"" + utf16_to_utf8(caption) + "\": " +
                              utf16_to_utf8(text));
    return escape_answer(call.buttons);
  }
  QWidget* parent = owner && owner->impl().widget ? owner->impl().widget->window() : nullptr;
  std::unique_ptr<QMessageBox> box = make_box(call, parent);
  int r = box->exec();
  for (const Choice& c : choices_of(call.buttons))
    if (r == c.button) return c.id;
  return escape_answer(call.buttons);
}

int MessageBox(Wnd* owner, const std::string& text, const std::string& caption, uint32_t type) {
  return MessageBox(owner, cp1252_to_utf16(text), cp1252_to_utf16(caption), type);
}

int AfxMessageBox(const std::u16string& text, uint32_t type) {
  WinApp* app = AfxGetApp();
  return MessageBox(app ? app->main_wnd() : nullptr, text, app_title(), type);
}

int AfxMessageBox(const std::string& text, uint32_t type) { return AfxMessageBox(cp1252_to_utf16(text), type); }

int AfxMessageBox(int32_t string_id, uint32_t type) { return AfxMessageBox(resources::string(string_id), type); }

}  // namespace platform::ui
