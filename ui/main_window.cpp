#include "ui/main_window.h"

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
#include "commands/list_moves.h"
#include "commands/file_menu.h"
#include "commands/output_menu.h"
#include "commands/select_dir.h"
#include "commands/setup.h"
#include "commands/trash_menu.h"
#include "commands/update.h"
#include "commands/pack_command.h"
#include "output/sizes.h"
#include "commands/rules_menu.h"
#include "output/own_outputs.h"
#include "platform/names.h"
#include "ui/setup_dialog.h"
#include "ui/trash_view.h"
#include "ui/update_report_window.h"
#include "ui/help.h"
#include "ui/help_contexts.h"
#include "ui/list_drag.h"
#include "ui/folder_tree_model.h"
#include "ui/list_model.h"
#include "ui/main_layout.h"
#include "ui/messages.h"
#include "ui/pack_progress_window.h"
#include "ui/pictures.h"
#include "ui/rules_window.h"
#include "ui/error_box.h"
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
  explicit FormPosition(MainWindow* window) : window_(window), framed_(window) {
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
  int Width() const override { return window_->width(); }
  int Height() const override { return window_->height(); }
  bool AtDesignSize() const override { return window_->size() == window_->DesignSize(); }
  void Resize(int width, int height) override {
    window_->resize(QSize(width, height).expandedTo(window_->DesignSize()));
    FitOnScreen();
  }
  bool TreeView() const override { return window_->TreeViewOn(); }
  void SetTreeView(bool on) override { window_->SetTreeViewOn(on); }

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
    FitOnScreen();
    Place(*handle);  // kept on the screen again too, now by the frame's real size
  }
  // A size stored on a larger screen or at a smaller scale: no larger than
  // the available area leaves room for, the frame included once known.
  void FitOnScreen() {
    if (window_->isMaximized() || window_->isFullScreen()) return;
    const QWindow* handle = window_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QScreen* screen = window_->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    const QSize fitted = window_->size().boundedTo(room).expandedTo(window_->DesignSize());
    if (fitted != window_->size()) window_->resize(fitted);
  }

  MainWindow* window_;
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
  void Stop(const Message&, const std::string&) override {}
};

// What a drag or a key from this list box moves: its selected names.
std::vector<int> SelectedOf(QObject* control) {
  auto* view = qobject_cast<DragListView*>(control);
  return view ? view->SelectedListIndices() : std::vector<int>();
}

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

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), position_(std::make_unique<FormPosition>(this)), measure_(std::make_unique<FontMeasure>(this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  setWindowIcon(ApplicationIcon());
  BuildControls();
  BuildMenus();
  // As designed at first, and never smaller; any larger size lays out anew.
  setMinimumSize(DesignSize());
  resize(DesignSize());
  setAcceptDrops(true);  // folders and project files from a file manager
  qApp->installEventFilter(this);  // key preview, and drags from other programs over any control
  SetMainWindow(this);
  InstallMenuHelp(this);

  project_.SetObserver(this);
  LeaveOwnOutputsOutOfListings(project_);
  project_.Unused.SetLinkedTextListener([this](const std::string& text) {
    ShowInNameBox(text);
    name_box_->selectAll();
  });
  // The file list's directory is the current one; FirstShown empties the list,
  // so it is not read before the first show.
  Created();

  for (DragListView* view : {unused_list_, program_list_, help_list_, data_list_, source_list_}) ConnectListModel(view);
  connect(unused_list_, &DragListView::modelReplaced, this, [this] { ConnectListModel(unused_list_); });
  ShowTotals(project_.Unused);
  ShowTotals(project_.TrashList);
  for (const NameList& list : project_.Categories) ShowTotals(list);
  session_.MarkUnchanged(project_, "");
}

void MainWindow::ConnectListModel(DragListView* view) {
  const NameListModel* model = view->nameModel();
  // A folder of the tree chosen: the name box shows its path.
  if (view == unused_list_)
    connect(model, &NameListModel::userSelectedRow, this, [this](int row) {
      const QModelIndex index = unused_list_->model()->index(row, 0);
      if (!index.data(kFolderRole).toBool()) return;
      ShowInNameBox(index.data(kFolderPathRole).toByteArray().toStdString());
      name_box_->selectAll();
    });
  // Any change of a list may change the caption's mark.
  connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::ShowModified);
  connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::ShowModified);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::ShowModified);
  // A move is recorded after its lists announce it: Keep as Rule follows once it has been.
  connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::ShowRuleActionsSoon);
  connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::ShowRuleActionsSoon);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::ShowRuleActionsSoon);
}

QSize MainWindow::DesignSize() const {
  return {kDesignClientSize.width(), kDesignClientSize.height() + menu_bar_->sizeHint().height()};
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  Destroying();
  project_.SetObserver(nullptr);
  project_.Unused.SetLinkedTextListener(nullptr);
  // The views and their models go before the lists they show.
  delete client_;
  client_ = nullptr;
}

QGroupBox* MainWindow::MakeGroup(const QString& caption, const QString& name, const QRect& geometry) {
  auto* group = new CaptionGroupBox(caption, client_);
  group->setObjectName(name);
  group->setGeometry(geometry);
  return group;
}

DragListView* MainWindow::MakeList(QGroupBox* group, const QString& name, NameList& list, int item_height,
                               const QRect& geometry) {
  auto* view = new DragListView(group);
  view->setObjectName(name);
  view->setGeometry(geometry);
  view->setAccessibleName(group->title().trimmed());
  view->SetList(list, item_height);
  // Why a name stands where it does, once the project has rules.
  view->nameModel()->SetNote(
      [this, &list](int row) { return TranslatedMessage(WhyHere(project_, list, row)); });
  return view;
}

void MainWindow::BuildControls() {
  const MainLayout at = LayOutMainWindow(kDesignClientSize);
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Client"));
  client_->setMinimumSize(kDesignClientSize);
  setCentralWidget(client_);

  status_bar_ = new QStatusBar(client_);
  status_bar_->setObjectName(QStringLiteral("StatusBar1"));
  status_bar_->setSizeGripEnabled(false);

  unused_group_ = MakeGroup(tr(" Directory "), QStringLiteral("GroupBox1"), at.unused_group);
  unused_list_ = MakeList(unused_group_, QStringLiteral("FileListBox1"), project_.Unused, 16, at.unused_list);
  select_dir_button_ = new QPushButton(tr("Select Dir"), unused_group_);
  select_dir_button_->setObjectName(QStringLiteral("seldirbtn"));
  update_button_ = new QPushButton(tr("Update"), unused_group_);
  update_button_->setObjectName(QStringLiteral("updatebtn"));
  trash_ = new TrashImage(unused_group_);
  trash_->setObjectName(QStringLiteral("Image1"));
  trash_->setAccessibleName(tr("Trash"));
  trash_count_ = new QLabel(TranslatedMessage(project_.TrashLabel()), unused_group_);
  trash_count_->setObjectName(QStringLiteral("Label1"));

  program_group_ = MakeGroup(tr(" \"P\" ZIP File "), QStringLiteral("GroupBox2"), at.right_groups[0]);
  program_list_ = MakeList(program_group_, QStringLiteral("ListBox1"), project_.Categories[kProgram], 13, at.right_lists[0]);

  help_group_ = MakeGroup(tr(" \"H\" ZIP File "), QStringLiteral("GroupBox3"), at.right_groups[1]);
  help_list_ = MakeList(help_group_, QStringLiteral("ListBox2"), project_.Categories[kHelp], 13, at.right_lists[1]);

  data_group_ = MakeGroup(tr(" \"D\" ZIP File "), QStringLiteral("GroupBox4"), at.right_groups[2]);
  data_list_ = MakeList(data_group_, QStringLiteral("ListBox3"), project_.Categories[kData], 13, at.right_lists[2]);

  source_group_ = MakeGroup(tr(" \"S\" ZIP File "), QStringLiteral("GroupBox5"), at.source_group);
  source_list_ = MakeList(source_group_, QStringLiteral("ListBox4"), project_.Categories[kSource], 13, at.source_list);

  name_box_ = new QLineEdit(QStringLiteral("*.*"), client_);
  name_box_->setObjectName(QStringLiteral("Edit1"));
  name_box_->setAcceptDrops(false);  // only the category lists and the trash take drops
  name_box_text_ = ShownBytes(name_box_);
  connect(name_box_, &QLineEdit::textEdited, this, &MainWindow::NameBoxEdited);

  // The first start's hints: what to do before a list has names (the
  // unused list's follows the others' names, in ShowTotals).
  for (DragListView* list : {program_list_, help_list_, data_list_, source_list_})
    list->SetEmptyHint(tr("Drag files here"));

  // The counts under the lists and the share bar, in the parts' order.
  const std::pair<QGroupBox*, const char*> counted[] = {{unused_group_, "UnusedCount"}, {program_group_, "ProgramCount"},
                                                        {help_group_, "HelpCount"},     {data_group_, "DataCount"},
                                                        {source_group_, "SourceCount"}};
  for (size_t i = 0; i < std::size(counted); ++i) {
    // The unused files are the bar's last part, the categories its first.
    const int part = i == 0 ? kShareParts - 1 : static_cast<int>(i) - 1;
    count_lines_[i] = new CountLine(part, counted[i].first);
    count_lines_[i]->setObjectName(QString::fromLatin1(counted[i].second));
  }
  share_bar_ = new ShareBar(client_);
  share_bar_->setObjectName(QStringLiteral("ShareBar"));
  share_bar_->setAccessibleName(tr("Share of the source directory"));
  const char* const part_names[kShareParts] = {QT_TR_NOOP("\"P\" ZIP File"), QT_TR_NOOP("\"H\" ZIP File"),
                                               QT_TR_NOOP("\"D\" ZIP File"), QT_TR_NOOP("\"S\" ZIP File"),
                                               QT_TR_NOOP("Trash"),            QT_TR_NOOP("Unused")};
  for (int part = 0; part < kShareParts; ++part) share_bar_->SetPartName(part, tr(part_names[part]));

  // Drag sources and targets; every drag of our own is taken over the
  // category lists and the trash picture.
  connect(unused_list_, &DragListView::mousePressed, this,
          [this](Qt::MouseButton b, const QPoint& p) { UnusedListPressed(unused_list_, b, p); });
  connect(program_list_, &DragListView::mousePressed, this,
          [this](Qt::MouseButton b, const QPoint& p) { CategoryListPressed(program_list_, b, p); });
  for (DragListView* list : {program_list_, help_list_, data_list_, source_list_}) {
    list->SetAutoDrag(true);
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    connect(list, &DragListView::dropped, this, [this, list](QObject* source) { DropOnCategoryList(list, source); });
    connect(list->nameModel(), &NameListModel::userSelected, this, [this, list](int) { CategoryListClicked(list); });
  }
  connect(trash_, &TrashImage::dropped, this, &MainWindow::DropOnTrash);

  connect(select_dir_button_, &QPushButton::clicked, this, &MainWindow::SelectDirClicked);
  connect(update_button_, &QPushButton::clicked, this, &MainWindow::UpdateClicked);

  // Tab order as the controls stand on screen, column by column: the file
  // list, Select Dir, Update, the trash, "S" and the name box under it, then
  // "P", "H", "D". The trash takes the focus so that its menu needs no mouse.
  trash_->setFocusPolicy(Qt::TabFocus);
  status_bar_->setFocusPolicy(Qt::NoFocus);
  QWidget* order[] = {unused_list_, select_dir_button_, update_button_, trash_, source_list_,
                      name_box_,    program_list_,      help_list_,     data_list_};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  LayOut();
}

void MainWindow::LayOut() {
  const MainLayout at = LayOutMainWindow(client_->size());
  status_bar_->setGeometry(at.status_bar);
  share_bar_->setGeometry(at.share_bar);
  unused_group_->setGeometry(at.unused_group);
  unused_list_->setGeometry(at.unused_list);
  count_lines_[0]->setGeometry(at.unused_count);
  select_dir_button_->setGeometry(at.select_dir_button);
  update_button_->setGeometry(at.update_button);
  trash_->setGeometry(at.trash);
  QGroupBox* const groups[] = {program_group_, help_group_, data_group_};
  DragListView* const lists[] = {program_list_, help_list_, data_list_};
  for (int k = 0; k < 3; ++k) {
    groups[k]->setGeometry(at.right_groups[k]);
    lists[k]->setGeometry(at.right_lists[k]);
    count_lines_[1 + k]->setGeometry(at.right_counts[k]);
  }
  source_group_->setGeometry(at.source_group);
  source_list_->setGeometry(at.source_list);
  count_lines_[1 + kSource]->setGeometry(at.source_count);
  name_box_->setGeometry(at.name_box);
  PlaceTrashLabel();
}

void MainWindow::BuildMenus() {
  menu_bar_ = new QMenuBar(this);
  menu_bar_->setObjectName(QStringLiteral("MainMenu1"));
  menu_bar_->setNativeMenuBar(false);
  setMenuBar(menu_bar_);

  auto menu = [this](const char* caption, const char* name, int context) {
    QMenu* m = menu_bar_->addMenu(tr(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setProperty(kHelpContextProperty, context);
    return m;
  };
  auto item = [this](QMenu* m, const char* caption, const char* name, int context, void (MainWindow::*handler)()) {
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

  file_menu_ = menu(QT_TR_NOOP("&File"), "File1", kFileMenuHelp);
  new_action_ = item(file_menu_, QT_TR_NOOP("&New"), "New1", kFileMenuHelp, &MainWindow::NewClicked);
  separator(file_menu_, "N1", kFileMenuHelp);
  open_action_ = item(file_menu_, QT_TR_NOOP("&Open"), "Open1", kFileMenuHelp, &MainWindow::OpenClicked);
  reopen_menu_ = file_menu_->addMenu(tr("&Reopen"));
  reopen_menu_->setObjectName(QStringLiteral("ReopenMenu"));
  reopen_action_ = reopen_menu_->menuAction();
  reopen_action_->setObjectName(QStringLiteral("Reopen1"));
  reopen_action_->setProperty(kHelpContextProperty, kFileMenuHelp);
  connect(reopen_menu_, &QMenu::aboutToShow, this, &MainWindow::FillReopenMenu);
  separator(file_menu_, "N2", kFileMenuHelp);
  save_action_ = item(file_menu_, QT_TR_NOOP("&Save"), "Save1", kFileMenuHelp, &MainWindow::SaveClicked);
  save_as_action_ = item(file_menu_, QT_TR_NOOP("Save &As"), "SaveAs1", kFileMenuHelp, &MainWindow::SaveAsClicked);
  separator(file_menu_, "N3", kFileMenuHelp);
  exit_action_ = item(file_menu_, QT_TR_NOOP("E&xit"), "Exit1", kFileMenuHelp, &MainWindow::ExitClicked);
  new_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  open_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  save_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  save_as_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  exit_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  FillReopenMenu();

  setup_menu_ = menu(QT_TR_NOOP("&Setup"), "Setup1", kSetupMenuHelp);
  setup_action_ = item(setup_menu_, QT_TR_NOOP("&Setup"), "Setup2", kSetupMenuHelp, &MainWindow::SetupClicked);
  separator(setup_menu_, "N7", kRulesHelp);
  rules_action_ = item(setup_menu_, QT_TR_NOOP("&Rules..."), "Rules1", kRulesHelp, &MainWindow::RulesClicked);
  apply_rules_action_ = item(setup_menu_, QT_TR_NOOP("&Apply Rules"), "ApplyRules1", kRulesHelp, &MainWindow::ApplyRulesClicked);
  apply_rules_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  keep_as_rule_action_ = item(setup_menu_, QT_TR_NOOP("&Keep as Rule"), "KeepAsRule1", kRulesHelp, &MainWindow::KeepAsRuleClicked);
  keep_as_rule_action_->setEnabled(false);
  connect(setup_menu_, &QMenu::aboutToShow, this, &MainWindow::ShowRuleActions);

  output_menu_ = menu(QT_TR_NOOP("&Output           "), "Output1", kOutputMenuHelp);
  make_batch_file_action_ = item(output_menu_, QT_TR_NOOP("&Make batch File"), "MakebatchFile1", kOutputMenuHelp, &MainWindow::MakeBatchFileClicked);
  make_shell_script_action_ = item(output_menu_, QT_TR_NOOP("Make &shell Script"), "MakeshellScript1", kShellScriptHelp, &MainWindow::MakeShellScriptClicked);
  pack_archives_now_action_ = item(output_menu_, QT_TR_NOOP("&Pack Archives Now"), "PackArchivesNow1", kPackArchivesHelp, &MainWindow::PackArchivesNowClicked);
  // Pack Archives Now leaves an archive that is up to date; ticked, it packs every one.
  pack_all_action_ = item(output_menu_, QT_TR_NOOP("Pack &All, Even Up to Date"), "PackAll", kPackArchivesHelp, nullptr);
  pack_all_action_->setCheckable(true);

  help_menu_ = menu(QT_TR_NOOP("&Help"), "Help1", kTopicListHelp);
  contents_action_ = item(help_menu_, QT_TR_NOOP("&Contents"), "Contents1", kTopicListHelp, &MainWindow::ContentsClicked);
  index_action_ = item(help_menu_, QT_TR_NOOP("&Index"), "Index1", kTopicListHelp, &MainWindow::IndexClicked);
  separator(help_menu_, "N4", kTopicListHelp);
  home_page_action_ = item(help_menu_, QT_TR_NOOP("&My Home Page"), "MyHomepage1", kTopicListHelp, &MainWindow::HomePageClicked);
  history_action_ = item(help_menu_, QT_TR_NOOP("&History"), "History1", kTopicListHelp, &MainWindow::HistoryClicked);
  separator(help_menu_, "N5", kTopicListHelp);
  about_action_ = item(help_menu_, QT_TR_NOOP("&About"), "About1", kTopicListHelp, &MainWindow::AboutClicked);
  separator(help_menu_, "N6", kTopicListHelp);
  // Its own access key: "&About" above has the A.
  about_program_action_ = item(help_menu_, QT_TR_NOOP("About &ZIP Quillon"), "AboutZipQuillon1", kTopicListHelp, &MainWindow::AboutProgramClicked);
  about_qt_action_ = item(help_menu_, QT_TR_NOOP("About &Qt"), "AboutQt1", kTopicListHelp, &MainWindow::AboutQtClicked);

  trash_menu_ = new QMenu(this);
  trash_menu_->setObjectName(QStringLiteral("PopupMenu1"));
  trash_menu_->menuAction()->setProperty(kHelpContextProperty, kTopicListHelp);
  restore_action_ = item(trash_menu_, QT_TR_NOOP("Restore"), "Restore1", kTopicListHelp, &MainWindow::RestoreClicked);
  view_action_ = item(trash_menu_, QT_TR_NOOP("View"), "View1", kTopicListHelp, &MainWindow::ViewTrashClicked);
  DragListView* lists[] = {unused_list_, program_list_, help_list_, data_list_, source_list_};
  for (size_t i = 0; i < std::size(lists); ++i) list_menus_[i] = MakeListMenu(lists[i]);

  trash_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(trash_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { trash_menu_->popup(trash_->mapToGlobal(pos)); });
}

QMenu* MainWindow::MakeListMenu(DragListView* view) {
  NameList* const own = ListOf(view);
  const bool file_list = view == unused_list_;
  auto* menu = new QMenu(this);
  menu->setObjectName(view->objectName() + QStringLiteral("Menu"));
  // Each action also sits on the view, so that its key works while the view has the focus.
  auto keyed = [view](QAction* action, const QKeySequence& key) {
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(action);
  };
  keyed(menu->addAction(tr("Undo"), this, &MainWindow::UndoClicked), QKeySequence(Qt::CTRL | Qt::Key_Z));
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
  // A category list's names go back to the unused list as the selected ones of any list move.
  if (!file_list) {
    QAction* back = menu->addAction(tr("Move to Unused"));
    back->setObjectName(view->objectName() + QStringLiteral("ToUnused"));
    connect(back, &QAction::triggered, this, [this, view] { MoveByKey(view, project_.Unused); });
  }
  QMenu* shown = menu->addMenu(tr("Move All Shown to"));
  QMenu* all = file_list ? nullptr : menu->addMenu(tr("Move All to"));
  QMenu* folder = file_list ? menu->addMenu(tr("Move Folder to")) : nullptr;
  if (folder) {
    folder->setObjectName(QStringLiteral("MoveFolderMenu"));
    folder_menu_ = folder;
  }
  // Right after such a move, the rule that takes the same.
  if (file_list) {
    menu->addSeparator();
    menu->addAction(keep_as_rule_action_);
    menu->addSeparator();
    tree_view_action_ = menu->addAction(tr("Show as Tree"), this, &MainWindow::TreeViewClicked);
    tree_view_action_->setObjectName(QStringLiteral("TreeView1"));
    tree_view_action_->setProperty(kHelpContextProperty, kTreeViewHelp);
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
      shown->addAction(tr(t.caption), this, [this, &target] { MoveAllShownClicked(target); });
      folder->addAction(tr(t.caption), this, [this, &target] { MoveFolderClicked(target); });
    } else {
      shown->addAction(tr(t.caption), this, [this, view, &target] { MoveShownFromListClicked(view, target); });
      all->addAction(tr(t.caption), this, [this, view, &target] { MoveAllClicked(view, target); });
    }
  }

  // Right click and the Menu key; the position is the viewport's.
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this, [this, menu, view, file_list](const QPoint& pos) {
    if (file_list) {
      ShowRuleActions();
      // The folder under the pointer (a folder row's own, a name's), else the current row's (the Menu key).
      QModelIndex index = view->indexAt(pos);
      if (!index.isValid()) index = view->currentIndex();
      menu_folder_.clear();
      if (index.isValid()) {
        if (index.data(kFolderRole).toBool()) {
          menu_folder_ = index.data(kFolderPathRole).toByteArray().toStdString();
        } else if (const int at = view->nameModel()->ListIndexOfRow(index.row()); at >= 0) {
          menu_folder_ = DirPart(project_.Unused.At(at).str());
        }
      }
      folder_menu_->setEnabled(!menu_folder_.empty());
      if (menu_folder_.empty()) {
        folder_menu_->setTitle(tr("Move Folder to"));
      } else {
        // The folder as the lists show it, without its last "/"; an "&" in it is no access key.
        QString shown_folder = ShownText(menu_folder_.substr(0, menu_folder_.size() - 1));
        shown_folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
        folder_menu_->setTitle(tr("Move \"%1\" to").arg(shown_folder));
      }
      tree_view_action_->setText(tree_view_ ? tr("Show as List") : tr("Show as Tree"));
      tree_view_action_->setEnabled(project_.Subdirectories());
    }
    menu->popup(view->viewport()->mapToGlobal(pos));
  });
  return menu;
}

// ---------------------------------------------------------------- lifecycle

void MainWindow::Created() {
  project_.TitleText = " Quillon";
  project_.SetCaption(project_.TitleText + project_.Appname);
  project_.SourcePath = kRootDir;
  trash_pictures_[0] = TrashPicture(0);
  trash_pictures_[1] = TrashPicture(1);
  trash_->Draw(DesignPicture());
}

void MainWindow::FirstShown() {
  Guarded([this] { LoadSettings(project_, *position_, &session_.Recent); });
  project_.Unused.Clear();
  session_.MarkUnchanged(project_, "");
  ShowModified();
}

void MainWindow::Closing() {
  Guarded([this] { SaveSettings(project_, *position_, &session_.Recent); });
}

void MainWindow::Destroying() {
  project_.TrashList.Clear();
  trash_pictures_[0] = QImage();
  trash_pictures_[1] = QImage();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Centred on the desktop first; the settings may move it after.
  move(CentredOnDesktop(this, frameGeometry().size()));
  FirstShown();
  select_dir_button_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event) {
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
    Closing();
  }
  event->accept();
}

bool MainWindow::event(QEvent* event) {
  // A menu entry's status tip (a Reopen entry's full path) shows while it is
  // highlighted; then the status bar's own text comes back.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    status_bar_->showMessage(tip.isEmpty() ? TranslatedMessage(project_.StatusText()) : tip);
    return true;
  }
  return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == client_ && type == QEvent::Resize) LayOut();
  // Escape in the name box ends its mask's filter.
  if (watched == name_box_ && type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    NameBoxEscaped();
    return true;
  }
  // Drags from a file manager are the window's wherever they are over it;
  // the lists and the trash take only drags of our own.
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
        KeyPressed(key->key(), key->modifiers());
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::KeyPressed(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F1) HelpContext(kMainWindowHelp);
}

// ---------------------------------------------------------------- project texts

void MainWindow::CaptionChanged(const std::string& caption) {
  // "[*]" stands for the mark of a modified project; one in the text itself is doubled to stay text.
  QString title = ToQt(caption);
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(title + QStringLiteral("[*]"));
}

void MainWindow::ShowModified() {
  const bool modified = session_.Modified(project_);
  if (modified != isWindowModified()) setWindowModified(modified);
}

void MainWindow::ShowRuleActions() {
  keep_as_rule_action_->setEnabled(CanKeepAsRule(project_));
}

void MainWindow::ShowRuleActionsSoon() {
  // Both lists of a move announce it: one look at the move is enough.
  if (rule_actions_due_) return;
  rule_actions_due_ = true;
  QTimer::singleShot(0, this, [this] {
    rule_actions_due_ = false;
    ShowRuleActions();
  });
}

void MainWindow::StatusChanged(const Message& text) {
  status_bar_->showMessage(TranslatedMessage(text));
}

void MainWindow::TrashIndicatorChanged(TrashCan picture, const Message& label) {
  if (picture == kEmptyCan || picture == kFullCan) trash_->Draw(trash_pictures_[picture]);
  trash_count_->setText(TranslatedMessage(label));
  PlaceTrashLabel();
}

// The trash count keeps its place while it fits the group box; a longer text
// (a translation, a big count) moves left so that none of it is cut off.
void MainWindow::PlaceTrashLabel() {
  const QPoint designed = LayOutMainWindow(client_->size()).trash_count;
  trash_count_->adjustSize();
  trash_count_->move(std::clamp(unused_group_->width() - 5 - trash_count_->width(), 0, designed.x()), designed.y());
}

// ---------------------------------------------------------------- lists and drags

NameList* MainWindow::ListOf(QObject* control) {
  auto* view = qobject_cast<DragListView*>(control);
  if (!view || view->window() != this || !view->nameModel()) return nullptr;
  return &view->nameModel()->list();
}

void MainWindow::UnusedListPressed(DragListView* sender, Qt::MouseButton button, const QPoint& pos) {
  // Only a press on a name starts a drag from the file list.
  if (button == Qt::LeftButton && sender->indexAt(pos).isValid()) sender->PrepareDrag(pos);
}

void MainWindow::CategoryListPressed(DragListView* sender, Qt::MouseButton button, const QPoint& pos) {
  if (button == Qt::LeftButton) sender->PrepareDrag(pos);
}

void MainWindow::CategoryListClicked(DragListView* sender) {
  NameList* list = ListOf(sender);
  if (!list || list->Selected() < 0) return;
  ShowInNameBox(list->At(list->Selected()));
}

void MainWindow::ShowInNameBox(const std::string& bytes) { name_box_text_.Fill(bytes, ShownText(bytes)); }

void MainWindow::DropOnCategoryList(DragListView* sender, QObject* source) {
  // A drop on a category list never shows a message.
  try {
    NameList* from = ListOf(source);
    NameList* to = ListOf(sender);
    if (from && to && DropOnCategoryCommand(project_, *from, SelectedOf(source), *to)) name_box_->clear();
  } catch (...) {
  }
}

void MainWindow::DropOnTrash(QObject* source) {
  Guarded([&] {
    if (NameList* from = ListOf(source)) DropOnTrashCommand(project_, *from, SelectedOf(source));
  });
}

// ---------------------------------------------------------------- commands

void MainWindow::SelectDirClicked() {
  Guarded([this] { SelectDirCommand(project_, *services().directory_dialog); });
  SetTreeViewOn(tree_view_);  // the list just read holds paths, or holds none
}

void MainWindow::UpdateClicked() {
  Guarded([this] { UpdateCommand(project_, *services().message_boxes, [this] { ShowUpdateReport(); }); });
}

void MainWindow::ShowUpdateReport() {
  ShowUpdateReportWindow(project_.Unused.Directory());
}

FileMenuDialogs MainWindow::Dialogs() {
  static DiscardChanges no_question;
  static NoFileDialogs no_files;
  static NoMessageBoxes no_boxes;
  Services& s = services();
  return {s.file_dialogs ? *s.file_dialogs : no_files, s.save_changes ? *s.save_changes : no_question,
          s.message_boxes ? *s.message_boxes : no_boxes, *measure_};
}

void MainWindow::RunFileCommand(const std::function<void(FileMenuDialogs&)>& command) {
  Guarded([&] {
    FileMenuDialogs dialogs = Dialogs();
    command(dialogs);
  });
  ShowModified();
  SetTreeViewOn(tree_view_);  // a project of paths, or one without, may have come
}

void MainWindow::NewClicked() {
  RunFileCommand([this](FileMenuDialogs& dialogs) { NewProjectCommand(project_, session_, *position_, dialogs); });
}

void MainWindow::OpenClicked() {
  RunFileCommand([this](FileMenuDialogs& dialogs) { OpenProjectCommand(project_, session_, dialogs); });
}

void MainWindow::SaveClicked() {
  RunFileCommand([this](FileMenuDialogs& dialogs) { SaveProjectCommand(project_, session_, dialogs); });
}

void MainWindow::SaveAsClicked() {
  RunFileCommand([this](FileMenuDialogs& dialogs) { SaveProjectAsCommand(project_, session_, dialogs); });
}

void MainWindow::ReopenClicked(const std::string& file) {
  RunFileCommand([&](FileMenuDialogs& dialogs) { ReopenCommand(project_, session_, dialogs, file); });
}

void MainWindow::OpenProjectFile(const std::string& file) {
  RunFileCommand([&](FileMenuDialogs& dialogs) { OpenProjectFileCommand(project_, session_, dialogs, file); });
}

void MainWindow::FillReopenMenu() {
  reopen_menu_->clear();
  const std::vector<std::string>& files = session_.Recent.Paths();
  if (files.empty()) {
    reopen_menu_->addAction(tr("(none)"))->setEnabled(false);
    return;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    // Shortened as the caption shortens a path; "&" in it is no access key.
    QString shown = ShownText(ShortenPath(files[i], kCaptionPathWidth, *measure_));
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* entry = reopen_menu_->addAction(QStringLiteral("&%1 ").arg(i + 1) + shown);
    entry->setStatusTip(ShownText(files[i]));
    entry->setProperty(kHelpContextProperty, kFileMenuHelp);
    connect(entry, &QAction::triggered, this, [this, file = files[i]] { ReopenClicked(file); });
  }
}

void MainWindow::FileDragEvent(QDropEvent* event, bool drop) {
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

void MainWindow::FilesDropped(const DropMeaning& drop) {
  RunFileCommand([&](FileMenuDialogs& dialogs) { DropCommand(project_, session_, dialogs, drop); });
}

void MainWindow::ExitClicked() {
  close();
}

void MainWindow::SetupClicked() {
  Guarded([this] {
    QtSetupDialog dialog;
    SetupCommand(project_, dialog);
  });
  ShowModified();
  SetTreeViewOn(tree_view_);  // Include subdirectories may have changed
}

void MainWindow::MakeBatchFileClicked() {
  Guarded([this] { MakeBatchFileCommand(project_); });
}

void MainWindow::MakeShellScriptClicked() {
  Guarded([this] { MakeShellScriptCommand(project_); });
}

void MainWindow::PackArchivesNowClicked() {
  Guarded([this] {
    PackProgressWindow window(this);
    PackArchivesCommand(project_, window, pack_all_action_->isChecked());
  });
}

void MainWindow::ContentsClicked() {
  HelpCommand(HELP_FINDER, "0");
}

void MainWindow::IndexClicked() {
  HelpCommand(HELP_FORCEFILE, "0");
  HelpCommand(HELP_COMMAND, "SEARCH()");
}

void MainWindow::HomePageClicked() {
  if (services().url_opener) services().url_opener->Open(HomePageUrl());
}

void MainWindow::HistoryClicked() {
  HelpContext(kHistoryHelp);
}

void MainWindow::AboutClicked() {
  HelpContext(kAboutHelp);
}

void MainWindow::AboutProgramClicked() {
  QMessageBox::about(this, tr("About ZIP Quillon"), AboutText());
}

void MainWindow::AboutQtClicked() {
  QMessageBox::aboutQt(this);
}

void MainWindow::RestoreClicked() {
  Guarded([this] { RestoreCommand(project_); });
}

void MainWindow::ViewTrashClicked() {
  Guarded([this] {
    QtTrashView view;
    ViewCommand(project_, view);
  });
}

void MainWindow::MoveAllShownClicked(NameList& target) {
  // The mask typed into the name box says which names are shown, or else
  // the box's text does; the box keeps it for the next move.
  Guarded([&] { MoveAllShownCommand(project_, ShownMask(), target); });
  ShowRuleActions();
}

void MainWindow::MoveShownFromListClicked(DragListView* sender, NameList& target) {
  Guarded([&] {
    if (NameList* source = ListOf(sender)) MoveAllShownCommand(project_, *source, ShownMask(), target);
  });
}

std::string MainWindow::ShownMask() const { return filter_mask_.empty() ? name_box_text_.Text() : filter_mask_; }

void MainWindow::MoveFolderClicked(NameList& target) {
  Guarded([&] { MoveFolderCommand(project_, menu_folder_, target); });
  ShowRuleActions();
}

void MainWindow::MoveAllClicked(DragListView* sender, NameList& target) {
  Guarded([&] {
    if (NameList* source = ListOf(sender)) MoveAllCommand(project_, *source, target);
  });
}

void MainWindow::MoveByKey(DragListView* sender, NameList& target) {
  Guarded([&] {
    NameList* source = ListOf(sender);
    if (!source) return;
    const int row = sender->currentIndex().row();
    if (!MoveByKeyCommand(project_, *source, sender->SelectedListIndices(), target)) return;
    // As a drop there: a move into a category list empties the name box. Then
    // the box shows the name the list selected next, as a click on it would.
    if (&target != &project_.TrashList && &target != &project_.Unused) name_box_->clear();
    // A tree or a filtered list keeps the keyboard's place: the row that came up to it.
    if ((sender->ShownAsTree() || sender->nameModel()->Filtered()) && row >= 0)
      sender->SelectRow(std::min(row, sender->model()->rowCount() - 1));
    if (source->Selected() < 0) return;
    if (source == &project_.Unused)
      project_.Unused.NotifyLinked();
    else
      CategoryListClicked(sender);
  });
}

void MainWindow::TreeViewClicked() { SetTreeViewOn(!tree_view_); }

void MainWindow::SetTreeViewOn(bool on) {
  tree_view_ = on;
  unused_list_->ShowAsTree(tree_view_ && project_.Subdirectories());
}

void MainWindow::NameBoxEdited(const QString&) { FilterUnused(name_box_text_.Text()); }

void MainWindow::NameBoxEscaped() {
  FilterUnused("");
  ShowInNameBox(project_.Unused.Mask());
  name_box_->selectAll();
}

void MainWindow::FilterUnused(const std::string& mask) {
  // A mask of every name shows them all: no filter to work out at each change.
  filter_mask_ = mask == "*.*" || mask == "*" ? std::string() : mask;
  filter_fills_ = project_.Unused.Fills();
  NameListModel* model = unused_list_->nameModel();
  if (filter_mask_.empty())
    model->SetFilter(nullptr);
  else
    model->SetFilter([this] { return project_.Unused.Matching(filter_mask_); });
}

void MainWindow::ListTotalsChanged(const NameList& list) { ShowTotals(list); }

void MainWindow::ShowTotals(const NameList& list) {
  const ListTotals totals = list.Totals();
  if (&list == &project_.Unused) {
    count_lines_[0]->setText(TranslatedMessage(UnclassifiedSummary(totals)));
    share_bar_->SetTotals(kShareParts - 1, totals);
    // A listing ends the filter: the name box shows the listing's mask again.
    if (!filter_mask_.empty() && project_.Unused.Fills() != filter_fills_) FilterUnused("");
    return;
  }
  // With names classified, an empty unused list means all is done, not "start here".
  bool classified = !project_.TrashList.Empty();
  for (const NameList& category : project_.Categories) classified = classified || !category.Empty();
  const QString hint =
      classified ? tr("No unclassified files") : tr("Press Select Dir to list the files of your distribution");
  if (unused_list_->EmptyHint() != hint) unused_list_->SetEmptyHint(hint);
  if (&list == &project_.TrashList) {
    share_bar_->SetTotals(kShareParts - 2, totals);
    return;
  }
  for (size_t c = 0; c < kCategoryCount; ++c) {
    if (&list != &project_.Categories[c]) continue;
    count_lines_[1 + c]->setText(TranslatedMessage(ListSummary(totals)));
    share_bar_->SetTotals(static_cast<int>(c), totals);
  }
}

void MainWindow::RulesClicked() {
  Guarded([this] {
    QtRulesDialog dialog;
    RulesCommand(project_, dialog);
  });
  ShowModified();
}

void MainWindow::ApplyRulesClicked() {
  Guarded([this] { ApplyRulesCommand(project_); });
  ShowRuleActions();
}

void MainWindow::KeepAsRuleClicked() {
  Guarded([this] { KeepAsRuleCommand(project_); });
  ShowRuleActions();
  ShowModified();
}

void MainWindow::UndoClicked() {
  Guarded([this] {
    NameList* back = UndoCommand(project_);
    // A single name returned is selected again; a category list shows it in the name box.
    for (DragListView* view : {program_list_, help_list_, data_list_, source_list_})
      if (back && ListOf(view) == back && back->Selected() >= 0) CategoryListClicked(view);
  });
  ShowRuleActions();
}

}  // namespace zq::ui
