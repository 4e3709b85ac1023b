#include "ui/QLNUnit.h"

#include "ui/group_box.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "commands/caption.h"
#include "commands/list_menus.h"
#include "commands/file_menu.h"
#include "commands/output_menu.h"
#include "commands/select_dir.h"
#include "commands/trash_menu.h"
#include "commands/update.h"
#include "commands/pack_command.h"
#include "platform/names.h"
#include "ui/QLNForm2.h"
#include "ui/QLNForm3.h"
#include "ui/QLNForm4.h"
#include "ui/help.h"
#include "ui/list_model.h"
#include "ui/messages.h"
#include "ui/pack_dialog.h"
#include "ui/pictures.h"
#include "ui/services.h"
#include "ui/desktop.h"
#include "ui/window_font.h"

namespace zq::ui {

namespace {

// The frame's top-left corner, read and set alike: what a close stores is
// where the next start puts the frame, so the window never creeps. Until a
// window manager has framed the window its frame is not known, and the
// window stands by its client area: once the frame is there, the corner is
// put where it was asked to be.
class FormPosition : public WindowPosition {
 public:
  explicit FormPosition(QWidget* window) : window_(window), framed_(window) {
    framed_.setInterval(50);
    QObject::connect(&framed_, &QTimer::timeout, window, [this] { PlaceOnceFramed(); });
  }
  int Top() const override { return Corner().y(); }
  int Left() const override { return Corner().x(); }
  void SetTop(int top) override { MoveTo(Left(), top); }
  void SetLeft(int left) override { MoveTo(left, Top()); }
  void MoveTo(int left, int top) override {
    asked_ = QPoint(left, top);
    QWindow* handle = window_->windowHandle();
    // Before the window is on the screen the widget's own place is the one it gets shown at.
    if (!handle || !handle->isVisible()) {
      window_->move(KeptOnScreen(window_, asked_));
    } else {
      Place(*handle);
    }
    waits_ = 0;
    if (handle && handle->frameMargins().isNull()) framed_.start();
  }

 private:
  // Qt's own frame position: its window's, not the widget's, whose frame
  // margins are kept from an earlier look.
  QPoint Corner() const {
    const QWindow* handle = window_->windowHandle();
    return handle ? handle->framePosition() : window_->pos();
  }
  // The client area goes where the frame's corner comes to stand at the
  // point asked for: the window system is asked for client areas alone.
  void Place(QWindow& handle) {
    const QMargins frame = handle.frameMargins();
    const QPoint client = KeptOnScreen(window_, asked_) + QPoint(frame.left(), frame.top());
    if (handle.position() != client) handle.setPosition(client);
  }
  void PlaceOnceFramed() {
    QWindow* handle = window_->windowHandle();
    // Without a window manager no frame ever comes: a few seconds are enough to tell.
    if (!handle || !window_->isVisible() || ++waits_ > 100) return framed_.stop();
    if (handle->frameMargins().isNull()) return;
    framed_.stop();
    Place(*handle);  // kept on the screen again too, now by the frame's real size
  }

  QWidget* window_;
  QTimer framed_;
  QPoint asked_;
  int waits_ = 0;
};

class FontMeasure : public TextMeasure {
 public:
  explicit FontMeasure(const QWidget* window) : window_(window) {}
  int Width(const std::string& text) const override {
    return QFontMetrics(window_->font()).horizontalAdvance(ToQt(text));
  }

 private:
  const QWidget* window_;
};

// Where a window service is missing, as a window without it would be: no
// question before a loss (as before there was one), no dialog, no box.
class DiscardChanges : public SaveChangesQuestion {
 public:
  SaveChangesAnswer Ask(const std::string&) override { return SaveChangesAnswer::kDiscard; }
};
class NoFileDialogs : public FileDialogs {
 public:
  bool Open(FileDialogRequest&) override { return false; }
  bool Save(FileDialogRequest&) override { return false; }
};
class NoMessageBoxes : public MessageBoxes {
 public:
  void Stop(const std::string&, const std::string&) override {}
};

// The local paths of a drag from another program, byte for byte; none at
// all when any item is not a local file.
std::vector<std::string> LocalPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls() || data->hasFormat(kDragMimeType)) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QStringLiteral("localhost"))) return {};
    // The encoded path keeps bytes that are not UTF-8 as they were.
    paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
  }
  return paths;
}

}  // namespace

// ---------------------------------------------------------------- the window

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), position_(std::make_unique<FormPosition>(this)), measure_(std::make_unique<FontMeasure>(this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  setWindowIcon(ApplicationIcon());
  BuildControls();
  BuildMenus();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  setAcceptDrops(true);  // folders and project files from a file manager
  qApp->installEventFilter(this);  // key preview, and drags from other programs over any control
  SetMainWindow(this);
  InstallMenuHelp(this);

  project_.SetObserver(this);
  project_.Unused.SetLinkedTextListener([this](const std::string& text) {
    ShowInNameBox(text);
    Edit1->selectAll();
  });
  // The file list's directory is the current one; FormShow empties the list,
  // so it is not read before the first show.
  FormCreate();

  // Any change of a list may change the caption's mark.
  for (DragListView* view : {FileListBox1, ListBox1, ListBox2, ListBox3, ListBox4}) {
    const NameListModel* model = view->nameModel();
    connect(model, &QAbstractItemModel::modelReset, this, &TForm1::ShowModified);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TForm1::ShowModified);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TForm1::ShowModified);
  }
  session_.MarkUnchanged(project_, "");
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  FormDestroy();
  project_.SetObserver(nullptr);
  project_.Unused.SetLinkedTextListener(nullptr);
  // The views and their models go before the lists they show.
  delete Client;
  Client = nullptr;
}

QGroupBox* TForm1::MakeGroup(const QString& caption, const QString& name, const QRect& geometry) {
  auto* group = new CaptionGroupBox(caption, Client);
  group->setObjectName(name);
  group->setGeometry(geometry);
  return group;
}

DragListView* TForm1::MakeList(QGroupBox* group, const QString& name, NameList& list, int item_height,
                               const QRect& geometry) {
  auto* view = new DragListView(group);
  view->setObjectName(name);
  view->setGeometry(geometry);
  view->setAccessibleName(group->title().trimmed());
  view->SetList(list, item_height);
  return view;
}

void TForm1::BuildControls() {
  Client = new QWidget(this);
  Client->setObjectName(QStringLiteral("Client"));
  Client->setFixedSize(575, 358);
  setCentralWidget(Client);

  StatusBar1 = new QStatusBar(Client);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setGeometry(0, 338, 575, 20);
  StatusBar1->setSizeGripEnabled(false);

  GroupBox1 = MakeGroup(tr(" Directory "), QStringLiteral("GroupBox1"), {6, 0, 169, 335});
  FileListBox1 = MakeList(GroupBox1, QStringLiteral("FileListBox1"), project_.Unused, 16, {5, 15, 159, 260});
  seldirbtn = new QPushButton(tr("Select Dir"), GroupBox1);
  seldirbtn->setObjectName(QStringLiteral("seldirbtn"));
  seldirbtn->setGeometry(8, 281, 60, 20);
  updatebtn = new QPushButton(tr("Update"), GroupBox1);
  updatebtn->setObjectName(QStringLiteral("updatebtn"));
  updatebtn->setGeometry(8, 308, 60, 20);
  Image1 = new TrashImage(GroupBox1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(113, 281, 26, 36);
  Image1->setAccessibleName(tr("Trash"));
  Label1 = new QLabel(TranslatedMessage(std::string("Files:  0")), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  PlaceTrashLabel();

  GroupBox2 = MakeGroup(tr(" \"P\" ZIP File "), QStringLiteral("GroupBox2"), {376, 0, 185, 73});
  ListBox1 = MakeList(GroupBox2, QStringLiteral("ListBox1"), project_.Categories[kProgram], 13, {5, 15, 172, 43});

  GroupBox3 = MakeGroup(tr(" \"H\" ZIP File "), QStringLiteral("GroupBox3"), {376, 76, 185, 99});
  ListBox2 = MakeList(GroupBox3, QStringLiteral("ListBox2"), project_.Categories[kHelp], 13, {5, 15, 171, 69});

  GroupBox4 = MakeGroup(tr(" \"D\" ZIP File "), QStringLiteral("GroupBox4"), {376, 175, 185, 125});
  ListBox3 = MakeList(GroupBox4, QStringLiteral("ListBox3"), project_.Categories[kData], 13, {5, 15, 169, 95});

  GroupBox5 = MakeGroup(tr(" \"S\" ZIP File "), QStringLiteral("GroupBox5"), {184, 0, 185, 301});
  ListBox4 = MakeList(GroupBox5, QStringLiteral("ListBox4"), project_.Categories[kSource], 13, {5, 15, 168, 277});

  Edit1 = new QLineEdit(QStringLiteral("*.*"), Client);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(186, 304, 115, 21);
  Edit1->setAcceptDrops(false);  // only the category lists and the trash take drops

  // Drag sources and targets; every drag of our own is taken over the
  // category lists and the trash picture.
  connect(FileListBox1, &DragListView::mousePressed, this,
          [this](Qt::MouseButton b, const QPoint& p) { FileListBox1MouseDown(FileListBox1, b, p); });
  connect(ListBox1, &DragListView::mousePressed, this,
          [this](Qt::MouseButton b, const QPoint& p) { ListBox1MouseDown(ListBox1, b, p); });
  for (DragListView* list : {ListBox1, ListBox2, ListBox3, ListBox4}) {
    list->SetAutoDrag(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    connect(list, &DragListView::dropped, this, [this, list](QObject* source) { ListBox1DragDrop(list, source); });
    connect(list->nameModel(), &NameListModel::userSelected, this, [this, list](int) { ListBox4Click(list); });
  }
  connect(Image1, &TrashImage::dropped, this, &TForm1::Image1DragDrop);

  connect(seldirbtn, &QPushButton::clicked, this, &TForm1::seldirbtnClick);
  connect(updatebtn, &QPushButton::clicked, this, &TForm1::updatebtnClick);

  // Tab order: file list, Select Dir, Update, "P", "H", "D", "S", Edit1.
  Image1->setFocusPolicy(Qt::NoFocus);
  StatusBar1->setFocusPolicy(Qt::NoFocus);
  QWidget* order[] = {FileListBox1, seldirbtn, updatebtn, ListBox1, ListBox2, ListBox3, ListBox4, Edit1};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MainMenu1->setNativeMenuBar(false);
  setMenuBar(MainMenu1);

  auto menu = [this](const char* caption, const char* name, int context) {
    QMenu* m = MainMenu1->addMenu(tr(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setProperty(kHelpContextProperty, context);
    return m;
  };
  auto item = [this](QMenu* m, const char* caption, const char* name, int context, void (TForm1::*handler)()) {
    QAction* a = m->addAction(tr(caption));
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty(kHelpContextProperty, context);
    if (handler) connect(a, &QAction::triggered, this, handler);
    return a;
  };
  auto separator = [](QMenu* m, const char* name, int context) {
    QAction* a = m->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty(kHelpContextProperty, context);
  };

  File1 = menu(QT_TR_NOOP("&File"), "File1", 110);
  New1 = item(File1, QT_TR_NOOP("&New"), "New1", 110, &TForm1::New1Click);
  separator(File1, "N1", 110);
  Open1 = item(File1, QT_TR_NOOP("&Open"), "Open1", 110, &TForm1::Open1Click);
  ReopenMenu = File1->addMenu(tr("&Reopen"));
  ReopenMenu->setObjectName(QStringLiteral("ReopenMenu"));
  Reopen1 = ReopenMenu->menuAction();
  Reopen1->setObjectName(QStringLiteral("Reopen1"));
  Reopen1->setProperty(kHelpContextProperty, 110);
  connect(ReopenMenu, &QMenu::aboutToShow, this, &TForm1::FillReopenMenu);
  separator(File1, "N2", 110);
  Save1 = item(File1, QT_TR_NOOP("&Save"), "Save1", 110, &TForm1::Save1Click);
  SaveAs1 = item(File1, QT_TR_NOOP("Save &As"), "SaveAs1", 110, &TForm1::SaveAs1Click);
  separator(File1, "N3", 110);
  Exit1 = item(File1, QT_TR_NOOP("E&xit"), "Exit1", 110, &TForm1::Exit1Click);
  New1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  FillReopenMenu();

  Setup1 = menu(QT_TR_NOOP("&Setup"), "Setup1", 120);
  Setup2 = item(Setup1, QT_TR_NOOP("&Setup"), "Setup2", 120, &TForm1::Setup2Click);

  Output1 = menu(QT_TR_NOOP("&Output           "), "Output1", 2100);
  MakebatchFile1 = item(Output1, QT_TR_NOOP("&Make batch File"), "MakebatchFile1", 2100, &TForm1::MakebatchFile1Click);
  MakeshellScript1 = item(Output1, QT_TR_NOOP("Make &shell Script"), "MakeshellScript1", 2110, &TForm1::MakeshellScript1Click);
  PackArchivesNow1 = item(Output1, QT_TR_NOOP("&Pack Archives Now"), "PackArchivesNow1", 2120, &TForm1::PackArchivesNow1Click);

  Help1 = menu(QT_TR_NOOP("&Help"), "Help1", 0);
  Contents1 = item(Help1, QT_TR_NOOP("&Contents"), "Contents1", 0, &TForm1::Contents1Click);
  Index1 = item(Help1, QT_TR_NOOP("&Index"), "Index1", 0, &TForm1::Index1Click);
  separator(Help1, "N4", 0);
  MyHomepage1 = item(Help1, QT_TR_NOOP("&My Home Page"), "MyHomepage1", 0, &TForm1::MyHomepage1Click);
  History1 = item(Help1, QT_TR_NOOP("&History"), "History1", 0, &TForm1::History1Click);
  separator(Help1, "N5", 0);
  About1 = item(Help1, QT_TR_NOOP("&About"), "About1", 0, &TForm1::About1Click);
  separator(Help1, "N6", 0);
  AboutZipQuillon1 = item(Help1, QT_TR_NOOP("&About ZIP Quillon"), "AboutZipQuillon1", 0, &TForm1::AboutZipQuillon1Click);
  AboutQt1 = item(Help1, QT_TR_NOOP("About &Qt"), "AboutQt1", 0, &TForm1::AboutQt1Click);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->menuAction()->setProperty(kHelpContextProperty, 0);
  Restore1 = item(PopupMenu1, QT_TR_NOOP("Restore"), "Restore1", 0, &TForm1::Restore1Click);
  View1 = item(PopupMenu1, QT_TR_NOOP("View"), "View1", 0, &TForm1::View1Click);
  DragListView* lists[5] = {FileListBox1, ListBox1, ListBox2, ListBox3, ListBox4};
  for (int i = 0; i < 5; ++i) ListMenus[i] = MakeListMenu(lists[i]);

  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(Image1->mapToGlobal(pos)); });
}

QMenu* TForm1::MakeListMenu(DragListView* view) {
  NameList* const own = ListOf(view);
  const bool file_list = view == FileListBox1;
  auto* menu = new QMenu(this);
  menu->setObjectName(view->objectName() + QStringLiteral("Menu"));
  // Each action also sits on the view, so that its key works while the view has the focus.
  auto keyed = [view](QAction* action, const QKeySequence& key) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(action);
  };
  keyed(menu->addAction(tr("Undo"), this, &TForm1::UndoClick), QKeySequence(Qt::CTRL | Qt::Key_Z));
  menu->addSeparator();

  struct Target {
    const char* caption;
    NameList* list;
    QKeySequence key;
  } const targets[] = {
      {QT_TR_NOOP("\"P\" ZIP File"), &project_.Categories[kProgram], QKeySequence(Qt::CTRL | Qt::Key_1)},
      {QT_TR_NOOP("\"H\" ZIP File"), &project_.Categories[kHelp], QKeySequence(Qt::CTRL | Qt::Key_2)},
      {QT_TR_NOOP("\"D\" ZIP File"), &project_.Categories[kData], QKeySequence(Qt::CTRL | Qt::Key_3)},
      {QT_TR_NOOP("\"S\" ZIP File"), &project_.Categories[kSource], QKeySequence(Qt::CTRL | Qt::Key_4)},
      {QT_TR_NOOP("Trash"), &project_.TrashList, QKeySequence(Qt::Key_Delete)},
  };
  QMenu* by_key = menu->addMenu(tr("Move to"));
  QMenu* all = menu->addMenu(file_list ? tr("Move All Shown to") : tr("Move All to"));
  QMenu* folder = file_list ? menu->addMenu(tr("Move Folder to")) : nullptr;
  if (folder) {
    folder->setObjectName(QStringLiteral("MoveFolderMenu"));
    folder_menu_ = folder;
  }
  for (const Target& t : targets) {
    NameList& target = *t.list;
    // A category list's own key drops its name on itself, as a drag can; its menus leave it out.
    auto* key_move = new QAction(tr(t.caption), menu);
    connect(key_move, &QAction::triggered, this, [this, view, &target] { MoveByKey(view, target); });
    keyed(key_move, t.key);
    if (&target == own) continue;
    by_key->addAction(key_move);
    if (file_list) {
      all->addAction(tr(t.caption), this, [this, &target] { MoveAllShownClick(target); });
      folder->addAction(tr(t.caption), this, [this, &target] { MoveFolderClick(target); });
    } else
      all->addAction(tr(t.caption), this, [this, view, &target] { MoveAllClick(view, target); });
  }

  // Right click and the Menu key; the position is the viewport's.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, menu, view, file_list](const QPoint& pos) {
    if (file_list) {
      // The name under the pointer, else the selected one (the Menu key).
      const QModelIndex index = view->indexAt(pos);
      const int row = index.isValid() ? index.row() : project_.Unused.Selected();
      menu_name_ = row >= 0 && row < project_.Unused.Count() ? project_.Unused.At(row) : std::string();
      folder_menu_->setEnabled(!DirPart(menu_name_).empty());
    }
    menu->popup(view->viewport()->mapToGlobal(pos));
  });
  return menu;
}

// ---------------------------------------------------------------- lifecycle

void TForm1::FormCreate() {
  project_.TitleText = " Quillon";
  project_.SetCaption(project_.TitleText + project_.Appname);
  project_.SourcePath = kRootDir;
  trash_pictures_[0] = TrashPicture(0);
  trash_pictures_[1] = TrashPicture(1);
  Image1->Draw(DesignPicture());
}

void TForm1::FormShow() {
  Guarded([this] { LoadSettings(project_, *position_, &session_.Recent); });
  project_.Unused.Clear();
  session_.MarkUnchanged(project_, "");
  ShowModified();
}

void TForm1::FormClose() {
  Guarded([this] { SaveSettings(project_, *position_, &session_.Recent); });
}

void TForm1::FormDestroy() {
  project_.TrashList.Clear();
  trash_pictures_[0] = QImage();
  trash_pictures_[1] = QImage();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Centred on the desktop first; the settings may move it after.
  move(CentredOnDesktop(this, frameGeometry().size()));
  FormShow();
  seldirbtn->setFocus(Qt::OtherFocusReason);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // A cancelled or failed save keeps the window open.
    bool leave = false;
    Guarded([&] {
      FileMenuDialogs dialogs = Dialogs();
      leave = MayLeaveProject(project_, session_, dialogs);
    });
    ShowModified();
    if (!leave) {
      event->ignore();
      return;
    }
    closed_ = true;
    FormClose();
  }
  event->accept();
}

bool TForm1::event(QEvent* event) {
  // A menu entry's status tip (a Reopen entry's full path) shows while it is
  // highlighted; then the status bar's own text comes back.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    StatusBar1->showMessage(tip.isEmpty() ? ToQt(project_.StatusText()) : tip);
    return true;
  }
  return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Drags from a file manager are the window's wherever they are over it;
  // the lists and the trash take only drags of our own.
  const QEvent::Type type = event->type();
  if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->mimeData() && drop->mimeData()->hasUrls() && !drop->mimeData()->hasFormat(kDragMimeType)) {
      FileDragEvent(drop, type == QEvent::Drop);
      return true;
    }
  }
  // Key preview: the window sees every key meant for one of its controls
  // first, once, and leaves it to the control as well.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == this) {
      QWidget* focus = QApplication::focusWidget();
      const bool first = focus ? widget == focus : widget == this;
      if (first) {
        auto* key = static_cast<QKeyEvent*>(event);
        FormKeyDown(key->key(), key->modifiers());
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F1) HelpContext(100);
}

// ---------------------------------------------------------------- project texts

void TForm1::CaptionChanged(const std::string& caption) {
  // "[*]" stands for the mark of a modified project; one in the text itself is doubled to stay text.
  QString title = ToQt(caption);
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title + QStringLiteral("[*]"));
}

void TForm1::ShowModified() {
  const bool modified = session_.Modified(project_);
  if (modified != isWindowModified()) setWindowModified(modified);
}

void TForm1::StatusChanged(const std::string& text) {
  StatusBar1->showMessage(TranslatedMessage(text));
}

void TForm1::TrashIndicatorChanged(TrashCan picture, const std::string& label) {
  if (picture == kEmptyCan || picture == kFullCan) Image1->Draw(trash_pictures_[picture]);
  Label1->setText(TranslatedMessage(label));
  PlaceTrashLabel();
}

// The trash count keeps its place while it fits the group box; a longer text
// (a translation, a big count) moves left so that none of it is cut off.
void TForm1::PlaceTrashLabel() {
  Label1->adjustSize();
  Label1->move(std::clamp(GroupBox1->width() - 5 - Label1->width(), 0, 112), 319);
}

// ---------------------------------------------------------------- lists and drags

NameList* TForm1::ListOf(QObject* control) {
  auto* view = qobject_cast<DragListView*>(control);
  if (!view || view->window() != this || !view->nameModel()) return nullptr;
  return &view->nameModel()->list();
}

void TForm1::FileListBox1MouseDown(DragListView* sender, Qt::MouseButton button, const QPoint& pos) {
  // Only a press on a name starts a drag from the file list.
  if (button == Qt::LeftButton && sender->indexAt(pos).isValid()) sender->PrepareDrag(pos);
}

void TForm1::ListBox1MouseDown(DragListView* sender, Qt::MouseButton button, const QPoint& pos) {
  if (button == Qt::LeftButton) sender->PrepareDrag(pos);
}

void TForm1::ListBox4Click(DragListView* sender) {
  NameList* list = ListOf(sender);
  if (!list || list->Selected() < 0) return;
  ShowInNameBox(list->At(list->Selected()));
}

void TForm1::ShowInNameBox(const std::string& bytes) {
  name_box_bytes_ = bytes;
  Edit1->setText(ShownText(bytes));
}

std::string TForm1::NameBoxText() const {
  // A name shown with \xNN stands for its own bytes; typed text is taken as typed.
  const QString text = Edit1->text();
  return text == ShownText(name_box_bytes_) ? name_box_bytes_ : FromQt(text);
}

void TForm1::ListBox1DragDrop(DragListView* sender, QObject* source) {
  // A drop on a category list never shows a message.
  try {
    NameList* from = ListOf(source);
    NameList* to = ListOf(sender);
    if (from && to && project_.MoveToCategory(*from, *to)) Edit1->clear();
  } catch (...) {
  }
}

void TForm1::Image1DragDrop(QObject* source) {
  Guarded([&] {
    NameList* from = ListOf(source);
    if (!from) return;
    project_.MoveToTrash(*from);
    project_.UpdateTrashIndicator();
  });
}

// ---------------------------------------------------------------- commands

void TForm1::seldirbtnClick() {
  Guarded([this] { SelectDirCommand(project_, *services().directory_dialog); });
}

void TForm1::updatebtnClick() {
  Guarded([this] { UpdateCommand(project_, *services().message_boxes, [this] { ShowUpdateReport(); }); });
}

void TForm1::ShowUpdateReport() {
  ShowUpdateReportWindow(project_.Unused.Directory());
}

FileMenuDialogs TForm1::Dialogs() {
  static DiscardChanges no_question;
  static NoFileDialogs no_files;
  static NoMessageBoxes no_boxes;
  Services& s = services();
  return {s.file_dialogs ? *s.file_dialogs : no_files, s.save_changes ? *s.save_changes : no_question,
          s.message_boxes ? *s.message_boxes : no_boxes, *measure_};
}

void TForm1::New1Click() {
  Guarded([this] {
    FileMenuDialogs dialogs = Dialogs();
    NewProjectCommand(project_, session_, *position_, dialogs);
  });
  ShowModified();
}

void TForm1::Open1Click() {
  Guarded([this] {
    FileMenuDialogs dialogs = Dialogs();
    OpenProjectCommand(project_, session_, dialogs);
  });
  ShowModified();
}

void TForm1::Save1Click() {
  Guarded([this] {
    FileMenuDialogs dialogs = Dialogs();
    SaveProjectCommand(project_, session_, dialogs);
  });
  ShowModified();
}

void TForm1::SaveAs1Click() {
  Guarded([this] {
    FileMenuDialogs dialogs = Dialogs();
    SaveProjectAsCommand(project_, session_, dialogs);
  });
  ShowModified();
}

void TForm1::ReopenClick(const std::string& file) {
  Guarded([&] {
    FileMenuDialogs dialogs = Dialogs();
    ReopenCommand(project_, session_, dialogs, file);
  });
  ShowModified();
}

void TForm1::OpenProjectFile(const std::string& file) {
  Guarded([&] {
    FileMenuDialogs dialogs = Dialogs();
    OpenProjectFileCommand(project_, session_, dialogs, file);
  });
  ShowModified();
}

void TForm1::FillReopenMenu() {
  ReopenMenu->clear();
  const std::vector<std::string>& files = session_.Recent.Paths();
  if (files.empty()) {
    ReopenMenu->addAction(tr("(none)"))->setEnabled(false);
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // Shortened as the caption shortens a path; "&" in it is no access key.
    QString shown = ShownText(ShortenPath(files[i], kCaptionPathWidth, *measure_));
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* entry = ReopenMenu->addAction(QStringLiteral("&%1 ").arg(i + 1) + shown);
    entry->setStatusTip(ShownText(files[i]));
    entry->setProperty(kHelpContextProperty, 110);
    connect(entry, &QAction::triggered, this, [this, file = files[i]] { ReopenClick(file); });
  }
}

void TForm1::FileDragEvent(QDropEvent* event, bool drop) {
  const DropMeaning meaning = MeaningOfDrop(LocalPaths(event->mimeData()));
  if (meaning.action == DropMeaning::kRefused) {
    event->ignore();
    return;
  }
  // The file stays where it is: a copy, as far as the file manager can tell.
  if (event->possibleActions() & Qt::CopyAction)
    event->setDropAction(Qt::CopyAction);
  else
    event->setDropAction(event->proposedAction());
  event->accept();
  // After the drop has ended: a question must not hold the file manager's drag.
  if (drop) QTimer::singleShot(0, this, [this, meaning] { FilesDropped(meaning); });
}

void TForm1::FilesDropped(const DropMeaning& drop) {
  Guarded([&] {
    FileMenuDialogs dialogs = Dialogs();
    DropCommand(project_, session_, dialogs, drop);
  });
  ShowModified();
}

void TForm1::Exit1Click() {
  close();
}

void TForm1::Setup2Click() {
  Guarded([this] { Setup2Command(project_); });
  ShowModified();
}

void TForm1::MakebatchFile1Click() {
  Guarded([this] { MakeBatchFileCommand(project_); });
}

void TForm1::MakeshellScript1Click() {
  Guarded([this] { MakeShellScriptCommand(project_); });
}

void TForm1::PackArchivesNow1Click() {
  Guarded([this] {
    PackDialog dialog(this);
    PackArchivesCommand(project_, dialog);
  });
}

void TForm1::Contents1Click() {
  HelpCommand(HELP_FINDER, "0");
}

void TForm1::Index1Click() {
  HelpCommand(HELP_FORCEFILE, "0");
  HelpCommand(HELP_COMMAND, "SEARCH()");
}

void TForm1::MyHomepage1Click() {
  if (services().url_opener) services().url_opener->Open(HomePageUrl());
}

void TForm1::History1Click() {
  HelpContext(9500);
}

void TForm1::About1Click() {
  HelpContext(9999);
}

void TForm1::AboutZipQuillon1Click() {
  QMessageBox::about(this, tr("About ZIP Quillon"), AboutText());
}

void TForm1::AboutQt1Click() {
  QMessageBox::aboutQt(this);
}

void TForm1::Restore1Click() {
  Guarded([this] { RestoreCommand(project_); });
}

void TForm1::View1Click() {
  Guarded([this] { View1Command(project_); });
}

void TForm1::MoveAllShownClick(NameList& target) {
  // The name box's mask says which names are shown; the box keeps it for the next move.
  Guarded([&] { MoveAllShownCommand(project_, NameBoxText(), target); });
}

void TForm1::MoveFolderClick(NameList& target) {
  Guarded([&] { MoveFolderCommand(project_, menu_name_, target); });
}

void TForm1::MoveAllClick(DragListView* sender, NameList& target) {
  Guarded([&] {
    if (NameList* source = ListOf(sender)) MoveAllCommand(project_, *source, target);
  });
}

void TForm1::MoveByKey(DragListView* sender, NameList& target) {
  Guarded([&] {
    NameList* source = ListOf(sender);
    if (!source || !MoveByKeyCommand(project_, *source, target)) return;
    // As a drop there: a move into a category list empties the name box. Then
    // the box shows the name the list selected next, as a click on it would.
    if (&target != &project_.TrashList) Edit1->clear();
    if (source->Selected() < 0) return;
    if (source == &project_.Unused)
      project_.Unused.NotifyLinked();
    else
      ListBox4Click(sender);
  });
}

void TForm1::UndoClick() {
  Guarded([this] {
    NameList* back = UndoCommand(project_);
    // A single name returned is selected again; a category list shows it in the name box.
    for (DragListView* view : {ListBox1, ListBox2, ListBox3, ListBox4})
      if (back && ListOf(view) == back && back->Selected() >= 0) ListBox4Click(view);
  });
}

}  // namespace zq::ui
