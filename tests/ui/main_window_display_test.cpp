// What the main window's lists and name box show: odd names spelled out, no
// focus outline on an unselected name, rows as a list view draws them, the
// lists inside their frames, the pictures on dense and dark screens.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QHelpEvent>
#include <QTest>
#include <string>
#include <vector>

#include "dark_palette.h"
#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/byte_text.h"
#include "ui/group_box.h"
#include "ui/list_model.h"
#include "ui/pictures.h"
#include "ui/share_bar.h"
#include "ui/trash_view.h"
#include "ui/update_report_window.h"
#include "modal.h"

namespace zq::ui {
namespace {

class MainWindowDisplayTest : public MainWindowFixture {
 protected:
  // Clicks a name as the user does, which also gives the list the focus.
  static void Click(DragListView* view, int row) {
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
  }
};

// ---------------------------------------------------------------- odd names

// A row as the view paints it.
QImage RowPicture(QAbstractItemView* view, int row) {
  return view->viewport()->grab(view->visualRect(view->model()->index(row, 0))).toImage();
}

TEST_F(MainWindowDisplayTest, ListsNameBoxAndTrashViewSpellOutOddBytes) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const std::string odd = "bad\xff\xfe.txt";
  const std::string spelled = "bad\\xFF\\xFE.txt";  // what the user should read

  // Each list paints the odd name exactly as it paints that spelled-out text.
  for (DragListView* view : {ctl.unused_list, ctl.program_list, ctl.source_list}) {
    SCOPED_TRACE(view->objectName().toStdString());
    NameList& list = view->nameModel()->list();
    list.Assign({odd});
    const QImage shown = RowPicture(view, 0);
    list.Assign({spelled});
    EXPECT_TRUE(RowPicture(view, 0) == shown);
    list.Assign({"bad\xfe\xff.txt"});
    EXPECT_FALSE(RowPicture(view, 0) == shown);  // two odd names no longer look alike
    list.Clear();
  }

  // The name box, from a category click and from the file list.
  f.project().Categories[kSource].Add(odd);
  Click(ctl.source_list, 0);
  EXPECT_EQ(ctl.name_box->text(), QString::fromStdString(spelled));
  SelectSource({"caf\xe9.txt"});
  f.project().Unused.Select(0);
  EXPECT_EQ(ctl.name_box->text(), QString("caf\\xE9.txt"));

  // The bytes moved and saved are the original ones.
  Drop(ctl.data_list->viewport(), "FileListBox1");
  EXPECT_EQ(f.project().Categories[kData].Items(), std::vector<std::string>{"caf\xe9.txt"});
  f.project().Categories[kSource].Select(0);
  Drop(ctl.trash, "ListBox4");
  EXPECT_EQ(f.project().TrashList.Items(), std::vector<std::string>{odd});
  files_.answer = dir_ / "odd.qln";
  ctl.save_action->trigger();
  ASSERT_TRUE(errors_.shown.empty());
  const std::string saved = zq::test::ReadFile(dir_ / "odd.qln");
  EXPECT_NE(saved.find("caf\xe9.txt"), std::string::npos);
  EXPECT_NE(saved.find(odd), std::string::npos);

  // The trash view, too.
  TrashViewWindow view(f.project());
  view.show();
  ASSERT_EQ(view.trash_list->count(), 1);
  EXPECT_EQ(FromQt(view.trash_list->item(0)->text()), odd);
  const QImage thrown = RowPicture(view.trash_list, 0);
  view.trash_list->item(0)->setText(QString::fromStdString(spelled));
  EXPECT_TRUE(RowPicture(view.trash_list, 0) == thrown);
}

// ---------------------------------------------------------------- focus outline

// A view outlines its current name when it has the focus: that name must be
// the selected one, or none.
void ExpectNoOutlineOnAnUnselectedName(const MainWindowControls& ctl, const std::string& when) {
  for (DragListView* view : {ctl.unused_list, ctl.program_list, ctl.help_list, ctl.data_list, ctl.source_list}) {
    const QModelIndex current = view->currentIndex();
    EXPECT_TRUE(!current.isValid() || view->selectionModel()->isSelected(current))
        << when << ": " << view->objectName().toStdString() << " outlines row " << current.row();
  }
}

TEST_F(MainWindowDisplayTest, NoFocusOutlineOnAnUnselectedNameAfterADropOrAMove) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  SelectSource({"a.txt", "b.txt", "c.txt", "d.txt"});
  for (const char* name : {"p1.exe", "p2.exe", "p3.exe"}) f.project().Categories[kProgram].Add(name);

  struct Step {
    const char* what;
    DragListView* from;  // clicked first, so it holds the focus
    int row;
    QWidget* target;
  };
  const Step steps[] = {
      {"file list to D", ctl.unused_list, 1, ctl.data_list->viewport()},
      {"file list to its own next name", ctl.unused_list, 0, ctl.data_list->viewport()},
      {"P to S", ctl.program_list, 0, ctl.source_list->viewport()},
      {"S back to P", ctl.source_list, 0, ctl.program_list->viewport()},
      {"D to the trash", ctl.data_list, 0, ctl.trash},
      {"P to the trash", ctl.program_list, 1, ctl.trash},
  };
  for (const Step& step : steps) {
    Click(step.from, step.row);
    ASSERT_EQ(QApplication::focusWidget(), step.from) << step.what;
    ASSERT_EQ(step.from->nameModel()->list().Selected(), step.row) << step.what;
    Drop(step.target, step.from->objectName());
    EXPECT_EQ(QApplication::focusWidget(), step.from) << step.what;
    ExpectNoOutlineOnAnUnselectedName(ctl, step.what);
  }
  EXPECT_TRUE(errors_.shown.empty());

  // Restore puts everything back unselected.
  ctl.restore_action->trigger();
  ExpectNoOutlineOnAnUnselectedName(ctl, "restore");

  // A drop from a list with nothing selected ends in the error box; the
  // focus that comes back with the window outlines nothing either.
  ctl.unused_list->setFocus(Qt::MouseFocusReason);
  f.project().Unused.Select(-1);
  Drop(ctl.trash, "FileListBox1");
  EXPECT_EQ(errors_.shown.size(), 1u);
  for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent back(QEvent::FocusIn, reason);
    QApplication::sendEvent(ctl.unused_list, &back);
    ExpectNoOutlineOnAnUnselectedName(ctl, "focus back");
  }

  // Tab still lands on a name, so the keyboard can move from there.
  ctl.select_dir_button->setFocus(Qt::OtherFocusReason);
  ctl.unused_list->setFocus(Qt::BacktabFocusReason);
  EXPECT_TRUE(ctl.unused_list->currentIndex().isValid());
}

// ---------------------------------------------------------------- rows as drawn

// A row as it stands in `shown`, the window's own picture on the screen.
QImage RowOnScreen(const QImage& shown, QWidget* window, QAbstractItemView* view, int row) {
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  const QPoint at = view->viewport()->mapTo(window, rect.topLeft());
  const qreal ratio = window->devicePixelRatioF();
  return shown.copy(QRectF(QPointF(at) * ratio, QSizeF(rect.size()) * ratio).toRect());
}

// The lists keep the pictures of the rows they drew; whatever changes, a row
// must look exactly as a QListView over the same names draws it afresh.
TEST_F(MainWindowDisplayTest, RowsLookAsAListViewDrawsThem) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const std::vector<std::string> names = {"a.txt", "b\xff.txt", "c.txt", "d.txt", "e.txt"};
  NameList& ours = f.project().Unused;
  ours.Assign(names);
  NameList theirs;
  theirs.Assign(names);
  // A QListView as the lists were before, in the "S" frame in place of its list.
  ctl.source_list->hide();
  QListView plain(ctl.source_group);
  plain.setGeometry(QRect(ctl.source_list->pos(), ctl.unused_list->size()));
  plain.setUniformItemSizes(true);
  plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* model = new NameListModel(theirs, 16, &plain);
  plain.setModel(model);
  plain.setSelectionModel(model->selection());
  ShowNamesReadably(&plain);
  plain.show();
  ctl.name_box->setFocus();

  const auto same = [&](const char* when) {
    ASSERT_EQ(ours.Count(), theirs.Count());
    QTest::qWait(20);  // the repaints asked for
    const QImage shown = f.screen()->grabWindow(f.winId()).toImage();
    for (int row = 0; row < ours.Count(); ++row)
      EXPECT_TRUE(RowOnScreen(shown, &f, ctl.unused_list, row) == RowOnScreen(shown, &f, &plain, row))
          << when << ", row " << row;
  };
  same("at first");
  ours.Select(1);
  theirs.Select(1);
  same("one selected");
  ours.Delete(0);
  theirs.Delete(0);
  same("each name a row up");
  ours.Add("0.txt");
  theirs.Add("0.txt");
  same("each name a row down");
  ctl.unused_list->setEnabled(false);
  plain.setEnabled(false);
  same("disabled");
  ctl.unused_list->setEnabled(true);
  plain.setEnabled(true);
  const QPalette light = QApplication::palette();
  QApplication::setPalette(palettes::DarkPalette());
  same("dark");
  QApplication::setPalette(light);
  same("light again");
}

// ---------------------------------------------------------------- frames and pictures

TEST_F(MainWindowDisplayTest, EachListLiesInsideItsFrameUnderTheCaption) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  for (DragListView* view : {ctl.unused_list, ctl.program_list, ctl.help_list, ctl.data_list, ctl.source_list}) {
    SCOPED_TRACE(view->objectName().toStdString());
    auto* group = qobject_cast<CaptionGroupBox*>(view->parentWidget());
    ASSERT_NE(group, nullptr);
    const QRect frame = group->FrameRect();
    const QRect inside = frame.adjusted(CaptionGroupBox::kFrameWidth, CaptionGroupBox::kFrameWidth,
                                        -CaptionGroupBox::kFrameWidth, -CaptionGroupBox::kFrameWidth);
    EXPECT_TRUE(inside.contains(view->geometry())) << "list stands on the frame";
    const QRect caption = group->CaptionRect();
    EXPECT_LE(qAbs(caption.center().y() - frame.top()), 1) << "the top line runs through the caption";
    EXPECT_GE(caption.width(), group->fontMetrics().horizontalAdvance(group->title())) << "caption cut";
    EXPECT_LE(caption.bottom(), view->geometry().top());
    // The line is really drawn there: left of the caption, not behind it.
    QImage picture(group->size(), QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    group->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    EXPECT_NE(picture.pixel(2, frame.top()), picture.pixel(2, frame.top() - 2));
    const int blank = caption.left() + 1;  // the caption's leading blank
    EXPECT_EQ(picture.pixel(blank, frame.top()), picture.pixel(blank, frame.top() - 2));
  }
}

TEST_F(MainWindowDisplayTest, PicturesScaleByWholePixelsAndTheCanShowsOnDark) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  f.project().TrashList.Add("x");
  f.project().UpdateTrashIndicator();
  const QImage& surface = ctl.trash->Surface();
  const QRgb ground = qRgb(1, 2, 3);
  // Twice as many pixels: every surface pixel is a flat 2 x 2 block.
  QImage twice(52, 72, QImage::Format_RGB32);
  twice.setDevicePixelRatio(2);
  twice.fill(ground);
  ctl.trash->render(&twice, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 26; ++x) {
      const QRgb expected = surface.pixel(x, y) == qRgb(255, 255, 255) ? ground : surface.pixel(x, y);
      for (int d = 0; d < 4; ++d)
        ASSERT_EQ(twice.pixel(2 * x + d % 2, 2 * y + d / 2), expected) << x << "," << y;
    }
  // One and a half: no colour that is neither the ground nor one of the surface's.
  QImage half(39, 54, QImage::Format_RGB32);
  half.setDevicePixelRatio(1.5);
  half.fill(ground);
  ctl.trash->render(&half, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      const QRgb c = half.pixel(x, y);
      ASSERT_TRUE(c == ground || surface.colorTable().contains(c)) << x << "," << y;
    }

  // On a dark window the black ink takes the text's light colour.
  QPalette dark = ctl.trash->palette();
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  ctl.trash->setPalette(dark);
  QImage on_dark(26, 36, QImage::Format_RGB32);
  on_dark.fill(QColor(40, 40, 40));
  ctl.trash->render(&on_dark, QPoint(), QRegion(), QWidget::DrawChildren);
  int ink = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 26; ++x)
      if (surface.pixel(x, y) == qRgb(0, 0, 0)) {
        ++ink;
        ASSERT_EQ(on_dark.pixel(x, y), qRgb(230, 230, 230)) << x << "," << y;
      }
  EXPECT_GT(ink, 50);

  // The icons come in whole-pixel multiples for denser screens.
  for (const QIcon& icon : {ApplicationIcon(), SetupIcon()}) {
    const QImage one = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage two = icon.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(two.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(two.pixel(x, y), one.pixel(x / 2, y / 2)) << x << "," << y;
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
  }
}

// ---------------------------------------------------------------- counts, shares, hints

// Under each category list its files and their size, under the unused list
// what is left to classify, and the bar's share of the source directory for
// each: all of it follows each move, Undo and Update at once, and a screen
// reader reads it.
TEST_F(MainWindowDisplayTest, CountsAndSharesFollowEveryMoveUndoAndUpdate) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  const std::string src = dir_.Mkdir("src");
  dir_.Write("src/a.exe", std::string(1500, 'a'));
  dir_.Write("src/b.hlp", std::string(2500, 'b'));
  dir_.Write("src/c.dat", std::string(1000, 'c'));
  dir_.Write("src/d.txt");
  dirs_.answer = src;
  ctl.select_dir_button->click();
  const auto line = [&](const char* name) { return Named<QLabel>(f, name)->text(); };
  auto* bar = Named<ShareBar>(f, "ShareBar");
  EXPECT_EQ(line("UnusedCount"), QString("4 files unclassified"));
  for (const char* name : {"ProgramCount", "HelpCount", "DataCount", "SourceCount"}) EXPECT_EQ(line(name), QString("0 files"));
  EXPECT_EQ(bar->PartText(5), QString("Unused: 4 files, 5.0 KB (100%)"));

  f.project().Unused.Select(f.project().Unused.IndexOf("a.exe"));
  Drop(ctl.program_list->viewport(), "FileListBox1");
  f.project().Unused.Select(f.project().Unused.IndexOf("d.txt"));
  Drop(ctl.trash, "FileListBox1");
  EXPECT_EQ(line("ProgramCount"), QString("1 file, 1.5 KB"));
  EXPECT_EQ(line("UnusedCount"), QString("2 files unclassified"));
  EXPECT_EQ(bar->PartText(0), QString("\"P\" ZIP File: 1 file, 1.5 KB (30%)"));
  EXPECT_EQ(bar->PartText(4), QString("Trash: 1 file, 0 bytes (0%)"));
  EXPECT_EQ(bar->PartText(5), QString("Unused: 2 files, 3.5 KB (70%)"));
  // Each part as wide as its share, in its place; the tooltip of a point is its part's.
  EXPECT_EQ(bar->PartRect(0).left(), 0);
  EXPECT_NEAR(bar->PartRect(0).width(), bar->width() * 3 / 10, 1);
  EXPECT_TRUE(bar->PartRect(4).isEmpty());
  EXPECT_EQ(bar->PartAt(bar->PartRect(5).center()), 5);
  // The counts are labels, the bar a chart of its parts.
  QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->role(), QAccessible::Chart);
  EXPECT_EQ(chart->text(QAccessible::Name), QString("Share of the source directory"));
  ASSERT_EQ(chart->childCount(), 6);
  EXPECT_EQ(chart->child(0)->text(QAccessible::Name), bar->PartText(0));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Named<QLabel>(f, "ProgramCount"))->text(QAccessible::Name),
            QString("1 file, 1.5 KB"));

  f.UndoClicked();
  f.UndoClicked();
  EXPECT_EQ(line("ProgramCount"), QString("0 files"));
  EXPECT_EQ(line("UnusedCount"), QString("4 files unclassified"));
  EXPECT_EQ(bar->Totals(0), ListTotals{});

  // Saved and read back, the names know no size until the directory is listed again.
  f.project().Unused.Select(f.project().Unused.IndexOf("b.hlp"));
  Drop(ctl.help_list->viewport(), "FileListBox1");
  files_.answer = dir_ / "demo.qln";
  ctl.save_action->trigger();
  ctl.new_action->trigger();
  EXPECT_EQ(line("HelpCount"), QString("0 files"));
  files_.answer = dir_ / "demo.qln";
  ctl.open_action->trigger();
  ASSERT_EQ(f.project().Categories[kHelp].Items(), std::vector<std::string>{"b.hlp"});
  EXPECT_EQ(line("HelpCount"), QString("1 file"));
  // Update lists the directory: the sizes are there again, a new file is counted.
  dir_.Write("src/e.txt", std::string(500, 'e'));
  OnModal<UpdateReportWindow>([](UpdateReportWindow& report) { report.reject(); });
  ctl.update_button->click();
  EXPECT_EQ(line("HelpCount"), QString("1 file, 2.5 KB"));
  EXPECT_EQ(line("UnusedCount"), QString("4 files unclassified"));
  EXPECT_EQ(bar->PartText(1), QString("\"H\" ZIP File: 1 file, 2.5 KB (45%)"));
  EXPECT_TRUE(errors_.shown.empty()) << errors_.shown[0];
}

// The first start: each empty list says in grey what to do first; it is no
// name, no row, nothing a screen reader reads as one, and it goes as soon as
// the list holds a name (not when a typed mask shows none of them).
TEST_F(MainWindowDisplayTest, EmptyListsSayWhatToDoUntilTheyHoldAName) {
  MainWindow& f = Show();
  const MainWindowControls ctl(f);
  EXPECT_EQ(ctl.unused_list->EmptyHint(), QString("Press Select Dir to list the files of your distribution"));
  for (DragListView* view : {ctl.program_list, ctl.help_list, ctl.data_list, ctl.source_list})
    EXPECT_EQ(view->EmptyHint(), QString("Drag files here"));
  // Whether a list shows its hint: its picture with and without it.
  const auto hinted = [](DragListView* view) {
    const QString hint = view->EmptyHint();
    const QImage with = view->viewport()->grab().toImage();
    view->SetEmptyHint(QString());
    const QImage without = view->viewport()->grab().toImage();
    view->SetEmptyHint(hint);
    return with != without;
  };
  for (DragListView* view : {ctl.unused_list, ctl.program_list, ctl.help_list, ctl.data_list, ctl.source_list}) {
    SCOPED_TRACE(view->objectName().toStdString());
    EXPECT_TRUE(hinted(view));
    EXPECT_EQ(view->model()->rowCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->childCount(), 0);
  }
  SelectSource({"a.txt", "b.txt"});
  EXPECT_FALSE(hinted(ctl.unused_list));
  f.project().Categories[kData].Add("x.dat");
  EXPECT_FALSE(hinted(ctl.data_list));
  EXPECT_TRUE(hinted(ctl.help_list));
  ctl.name_box->selectAll();
  QTest::keyClicks(ctl.name_box, "*.none");
  ASSERT_EQ(ctl.unused_list->model()->rowCount(), 0);
  EXPECT_FALSE(hinted(ctl.unused_list));
  // A listed directory whose every file is classified is no first start.
  f.project().Categories[kData].Add("a.txt");
  f.project().Categories[kData].Add("b.txt");
  f.project().Unused.Clear();
  EXPECT_EQ(ctl.unused_list->EmptyHint(), QString("No unclassified files"));
}

// A count line too narrow for its text (another language, a large count)
// ends it in "..." and tells the whole of it as its tooltip; one that fits has none.
TEST_F(MainWindowDisplayTest, ACountLineCutShortShowsItsWholeTextAsTooltip) {
  CountLine line(0);
  line.resize(80, 16);
  line.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
  const auto tooltip_for = [&line](const QString& text) {
    line.setText(text);
    QHelpEvent help(QEvent::ToolTip, QPoint(20, 8), line.mapToGlobal(QPoint(20, 8)));
    QApplication::sendEvent(&line, &help);
    return line.toolTip();
  };
  EXPECT_EQ(tooltip_for("1.000.000 nicht eingeordnet"), QString("1.000.000 nicht eingeordnet"));
  EXPECT_EQ(tooltip_for("3 files"), QString());
}

}  // namespace
}  // namespace zq::ui
