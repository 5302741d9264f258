#include "platform/ui/app.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <memory>

#include "platform/base/codepage.h"
#include "platform/ui/modal_hooks.h"
#include "platform/ui/wnd_qt.h"

namespace platform::ui {

namespace {
WinApp* g_app = nullptr;
}

WinApp::WinApp(std::u16string app_name) : app_name_(std::move(app_name)) { g_app = this; }

WinApp::~WinApp() {
  if (g_app == this) g_app = nullptr;
}

WinApp* AfxGetApp() { return g_app; }

std::u16string app_title() {
  if (g_app && !g_app->app_name().empty()) return g_app->app_name();
  if (QCoreApplication::instance()) return to_u16(QCoreApplication::applicationName());
  return {};
}

void PostQuitMessage(int code) { QCoreApplication::exit(code); }

bool load_toolkit_translations(const std::string& language) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  static QPointer<QTranslator> installed;
  if (installed) {
    app->removeTranslator(installed);
    delete installed.data();
  }
  auto* t = new QTranslator(app);
  if (!t->load(QLocale(QString::fromStdString(language)), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  app->installTranslator(t);
  installed = t;
  return true;
}

bool WinApp::InitInstance() { return true; }
int WinApp::ExitInstance() { return exit_code_; }

std::string WinApp::program_folder() const {
  if (!QCoreApplication::instance()) return {};
  return to_cp(QCoreApplication::applicationDirPath());
}

int WinApp::Run(int argc, char** argv) {
  std::unique_ptr<QApplication> own;
  if (!QApplication::instance()) {
    own = std::make_unique<QApplication>(argc, argv);
  }
  args_.clear();
  for (int i = 1; i < argc; ++i) args_.push_back(to_cp(QString::fromLocal8Bit(argv[i])));
  if (!app_name_.empty()) QCoreApplication::setApplicationName(to_q(app_name_));
  load_toolkit_translations(kProgramLanguage);
  if (InitInstance()) exit_code_ = QApplication::exec();
  int code = ExitInstance();
  return code;
}

}  // namespace platform::ui
