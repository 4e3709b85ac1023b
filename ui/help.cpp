/*
 * Decides which help file and owner window a help request goes to and hands it to the help
 * service; without a service the request is dropped. The application help file, the main window
 * and the menu filter live in function-local statics, a window's own help file in a property on
 * that window. HelpContext, HelpCommand and the menu filter all end in Route, which reads this
 * state at the moment of the request.
 */
#include "ui/help.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "platform/fs.h"
#include "platform/names.h"
#include "ui/byte_text.h"

namespace zq::ui {

namespace {

const char kHelpFileProperty[] = "helpFile";

std::string& AppHelpFile() {
  static std::string file;
  return file;
}

// A QPointer turns null when the window is destroyed, so a late request gets a null owner instead
// of a dangling one.
QPointer<QWidget>& MainWindowPointer() {
  static QPointer<QWidget> window;
  return window;
}

void Route(unsigned command, const std::string& data) {
  HelpSystem* help = services().help;
  if (!help) return;
  if (QWidget* active = QApplication::activeWindow()) {
    const QString own = active->property(kHelpFileProperty).toString();
    if (!own.isEmpty()) {
      help->Request(active, FromQt(own), command, data);
      return;
    }
  }
  if (!AppHelpFile().empty()) help->Request(MainWindowPointer().data(), AppHelpFile(), command, data);
}

int ContextOf(const QAction* action) { return action ? action->property(kHelpContextProperty).toInt() : 0; }

// The menu that shows `menu` as one of its items, if any.
QMenu* ParentMenu(QMenu* menu) {
  // A menu's action can also sit in a menu bar; the cast passes over that, which ends the climb at
  // a top-level menu.
  for (QObject* o : menu->menuAction()->associatedObjects()) {
    QMenu* parent = qobject_cast<QMenu*>(o);
    if (parent && parent != menu) return parent;
  }
  return nullptr;
}

int MenuItemContext(QMenu* menu, QAction* item) {
  int context = ContextOf(item);
  // An item without a context inherits one: item 0, submenu 0, parent menu 110 gives 110. A
  // missing property counts as 0, since an invalid QVariant converts to 0.
  for (QMenu* m = menu; context == 0 && m; m = ParentMenu(m)) context = ContextOf(m->menuAction());
  return context;
}

// While a menu is open it has the keyboard, so the window's own F1 never sees
// the key: this filter answers it instead, once per press.
class MenuHelpFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1) return false;
    int context = 0;
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
      if (!menu->isVisible() || !menu->activeAction()) return false;
      if (key->isAutoRepeat()) return true;
      context = MenuItemContext(menu, menu->activeAction());
    } else if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
      // A menu title highlighted from the keyboard, its menu not yet open.
      if (!bar->activeAction()) return false;
      if (key->isAutoRepeat()) return true;
      context = ContextOf(bar->activeAction());
    } else {
      return false;
    }
    // The menu closes as the help comes up, so the help window gets the keyboard.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // The context had to be found before the popups closed, as closing a menu can clear its
    // highlighted item.
    HelpContext(context);
    return true;
  }
};

QPointer<MenuHelpFilter>& Filter() {
  static QPointer<MenuHelpFilter> filter;
  return filter;
}

class DesktopUrlOpener : public UrlOpener {
 public:
  void Open(const std::string& url) override { QDesktopServices::openUrl(QUrl(ToQt(url))); }
};

}  // namespace

void SetApplicationHelpFile(const std::string& file) { AppHelpFile() = file; }
const std::string& ApplicationHelpFile() { return AppHelpFile(); }

std::string DefaultHelpFilePath() {
  const std::string installed = JoinPath(PathFromExecutable(ZQ_HELP_FROM_BIN), "ZIPQLN.HLP");
  if (PathExists(installed)) return installed;
  return std::string(ZQ_BUILD_HELP_DIR) + "/ZIPQLN.HLP";
}

void SetMainWindow(QWidget* window) { MainWindowPointer() = window; }
QWidget* MainWindowWidget() { return MainWindowPointer().data(); }

void SetWindowHelpFile(QWidget* window, const std::string& file) {
  // The property goes on the top-level window because that is what Route examines. Setting an
  // invalid QVariant removes it, and requests fall back to the application help file.
  if (window) window->window()->setProperty(kHelpFileProperty, file.empty() ? QVariant() : QVariant(ToQt(file)));
}

std::string ResolveHelpFile(const std::string& file) {
  if (file.empty() || file.find('/') != std::string::npos) return file;
  std::string base = AppHelpFile().empty() ? DefaultHelpFilePath() : AppHelpFile();
  const size_t slash = base.rfind('/');
  // With /opt/help/ZIPQLN.HLP as base, OTHER.HLP becomes /opt/help/OTHER.HLP.
  return slash == std::string::npos ? file : base.substr(0, slash + 1) + file;
}

void HelpContext(int context) { Route(HELP_CONTEXT, std::to_string(context)); }

void HelpCommand(unsigned command, const std::string& data) { Route(command, data); }

void InstallMenuHelp(QWidget* main_window) {
  QPointer<MenuHelpFilter>& filter = Filter();
  if (!filter) {
    filter = new MenuHelpFilter(main_window);
  } else {
    // A repeated call reuses the one filter, so F1 is answered once, and makes the new window its
    // owner.
    filter->setParent(main_window);
    qApp->removeEventFilter(filter);
  }
  // The filter installed last runs first: the menus answer F1 before any
  // key preview of the window sees it.
  qApp->installEventFilter(filter);
}

UrlOpener* DefaultUrlOpener() {
  static DesktopUrlOpener opener;
  return &opener;
}

std::string HomePageUrl() { return ZQ_HOME_PAGE; }

QString AboutText() {
  const QString home = QString::fromStdString(HomePageUrl()).toHtmlEscaped();
  // This arg() overload fills all markers in one pass, so a percent sign and digit inside an
  // inserted text is not taken for a marker.
  return QStringLiteral("<h3>ZIP Quillon %1</h3><p>%2</p><p>%3</p><p><a href=\"%4\">%4</a></p>")
      .arg(QStringLiteral(ZQ_VERSION),
           QCoreApplication::translate("About", "Prepares the packing of a software distribution into ZIP archives."),
           QCoreApplication::translate("About", "Free software under the MIT licence."), home);
}

}  // namespace zq::ui
