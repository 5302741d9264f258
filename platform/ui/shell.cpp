#include "platform/ui/shell.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QThread>
#include <QUrl>

#include "platform/base/codepage.h"
#include "platform/ui/modal_internal.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {

// "Immagini|*.jpg;*.png|Tutti|*.*||" -> "Immagini (*.jpg *.png);;Tutti (*.*)"
QString qt_filter(const std::u16string& filter) {
  QStringList parts = to_q(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    const QString shown = " (" + patterns + ")";
    out << (parts[i].endsWith(shown) ? parts[i] : parts[i] + shown);
  }
  return out.join(";;");
}

QWidget* window_of(Wnd* owner) {
  return owner && owner->impl().widget ? owner->impl().widget->window() : nullptr;
}

std::optional<std::u16string> hooked(Wnd* owner, ChooserKind kind, const std::u16string& title,
                                     const std::u16string& filter, const std::u16string& initial) {
  ChooserCall call{owner, kind, title, filter, initial};
  const auto h = detail::hooks();
  if (h && h->chooser) return h->chooser(call);
  detail::report_unanswered("unanswered chooser \"" + utf16_to_utf8(title) + "\"");
  return std::nullopt;
}

}  // namespace

std::u16string file_filter_text(const std::u16string& filter) { return to_u16(qt_filter(filter)); }

std::optional<std::u16string> ChooseOpenFile(Wnd* owner, const FileDialogOptions& o) {
  if (detail::headless()) return hooked(owner, ChooserKind::OpenFile, o.title, o.filter, o.initial);
  QFileDialog dlg(window_of(owner), to_q(o.title), to_q(o.initial), qt_filter(o.filter));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(o.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return to_u16(dlg.selectedFiles().front());
}

std::optional<std::u16string> ChooseSaveFile(Wnd* owner, const FileDialogOptions& o) {
  std::optional<std::u16string> r;
  if (detail::headless()) {
    r = hooked(owner, ChooserKind::SaveFile, o.title, o.filter, o.initial);
  } else {
    QFileDialog dlg(window_of(owner), to_q(o.title), to_q(o.initial), qt_filter(o.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    if (!o.overwrite_prompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!o.default_ext.empty()) dlg.setDefaultSuffix(to_q(o.default_ext));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    r = to_u16(dlg.selectedFiles().front());
  }
  if (r && !o.default_ext.empty() && QFileInfo(to_q(*r)).suffix().isEmpty()) *r += u"." + o.default_ext;
  return r;
}

std::optional<std::u16string> ChooseFolder(Wnd* owner, const std::u16string& title,
                                           const std::u16string& initial) {
  if (detail::headless()) return hooked(owner, ChooserKind::Folder, title, {}, initial);
  QString dir = QFileDialog::getExistingDirectory(window_of(owner), to_q(title), to_q(initial));
  if (dir.isEmpty()) return std::nullopt;
  return to_u16(dir);
}

bool OpenUrl(const std::u16string& target) {
  if (detail::headless()) {
    const auto h = detail::hooks();
    if (h && h->open_url) return h->open_url(target);
    detail::report_unanswered("unanswered open of \"" + utf16_to_utf8(target) + "\"");
    return false;
  }
  QString text = to_q(target);
  QUrl url(text, QUrl::StrictMode);
  // A bare path, or a Windows-style one with a drive letter, is a file.
  if (!url.isValid() || url.scheme().size() < 2)
    url = QUrl::fromUserInput(text, QString(), QUrl::AssumeLocalFile);
  return url.isValid() && QDesktopServices::openUrl(url);
}

Colour GetSysColor(int index) {
  QPalette p = QApplication::palette();
  QColor c;
  switch (index) {
    case COLOR_WINDOW:
      c = p.color(QPalette::Base);
      break;
    case COLOR_WINDOWTEXT:
      c = p.color(QPalette::Text);
      break;
    case COLOR_HIGHLIGHT:
      c = p.color(QPalette::Highlight);
      break;
    case COLOR_HIGHLIGHTTEXT:
      c = p.color(QPalette::HighlightedText);
      break;
    case COLOR_BTNFACE:
      c = p.color(QPalette::Button);
      break;
    case COLOR_BTNSHADOW:
      c = p.color(QPalette::Mid);
      break;
    case COLOR_GRAYTEXT:
      c = p.color(QPalette::Disabled, QPalette::WindowText);
      break;
    case COLOR_BTNHIGHLIGHT:
      c = p.color(QPalette::Light);
      break;
    case COLOR_3DDKSHADOW:
      c = p.color(QPalette::Shadow);
      break;
    case COLOR_3DLIGHT:
      c = p.color(QPalette::Midlight);
      break;
    default:
      c = QColor(0, 0, 0);
      break;
  }
  return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
          static_cast<uint8_t>(c.blue())};
}

bool SetClipboardText(const std::string& cp1252) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  c->setText(to_q(cp1252));
  return true;
}

bool CopyTextToClipboard(Wnd*, const std::string& cp1252) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (QThread::currentThread() == app->thread()) return SetClipboardText(cp1252);
  bool done = false;
  QMetaObject::invokeMethod(
      app, [&] { done = SetClipboardText(cp1252); }, Qt::BlockingQueuedConnection);
  return done;
}

std::string GetClipboardText() {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? to_cp(c->text()) : std::string();
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

void MessageBeep(uint32_t type) {
  const auto h = detail::hooks();
  if (h) {
    if (h->beep) h->beep(type);
    return;
  }
  QApplication::beep();
}

int16_t GetKeyState(int vk) {
  const int16_t down = static_cast<int16_t>(0x8000);
  Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
  Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (vk) {
    case VK_SHIFT: return (mods & Qt::ShiftModifier) ? down : 0;
    case VK_CONTROL: return (mods & Qt::ControlModifier) ? down : 0;
    case VK_MENU: return (mods & Qt::AltModifier) ? down : 0;
    case VK_LBUTTON: return (buttons & Qt::LeftButton) ? down : 0;
    case VK_RBUTTON: return (buttons & Qt::RightButton) ? down : 0;
    case VK_MBUTTON: return (buttons & Qt::MiddleButton) ? down : 0;
    default: return 0;
  }
}

Point GetCursorPos() {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

}  // namespace platform::ui
