// What the windows show: names that are not valid UTF-8 spelled out, no
// focus outline on a name nobody selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "dark_palette.h"
#include "files/project_file.h"
#include "files/settings_file.h"
#include "platform/fs.h"
#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/trash_view.h"
#include "ui/main_window.h"
#include "ui/drag_list_view.h"
#include "ui/group_box.h"
#include "ui/pictures.h"
#include "ui/trash_image.h"
#include "ui/list_model.h"
#include "ui/byte_text.h"

// Readable failures: a QString prints as its text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace zq::ui {
namespace {

using zq::test::TempDir;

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

TEST(ShownTextTest, BytesThatAreNotUtf8AreSpelledOut) {
  const std::pair<std::string, QString> cases[] = {
      {"plain.txt", "plain.txt"},
      {"caf\xc3\xa9.txt", QString::fromUtf8("caf\xc3\xa9.txt")},  // valid UTF-8 stays
      {"caf\xe9.txt", "caf\\xE9.txt"},
      {"bad\xff\xfe.txt", "bad\\xFF\\xFE.txt"},
      {"bad\xfe\xff.txt", "bad\\xFE\\xFF.txt"},
      {"cut\xe2\x82", "cut\\xE2\\x82"},                                      // a sequence cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                                            // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                                  // an encoded surrogate
      {"\xf0\x9f\x98\x80\xff", QString::fromUtf8("\xf0\x9f\x98\x80") + "\\xFF"},  // after a pair
      {"\x80\xbf", "\\x80\\xBF"},                                            // lone continuation bytes
      {"", ""},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(ShownText(bytes), shown) << shown.toStdString();
    EXPECT_EQ(FromQt(ToQt(bytes)), bytes);  // what the windows keep is still lossless
  }
}

// A row as the view paints it.
QImage RowPicture(QAbstractItemView* view, int row) {
  return view->viewport()->grab(view->visualRect(view->model()->index(row, 0))).toImage();
}

TEST_F(MainWindowDisplayTest, ListsNameBoxAndTrashViewSpellOutOddBytes) {
  MainWindow& f = Show();
  const std::string odd = "bad\xff\xfe.txt";
  const std::string spelled = "bad\\xFF\\xFE.txt";  // what the user should read

  // Each list paints the odd name exactly as it paints that spelled-out text.
  for (DragListView* view : {f.unused_list, f.program_list, f.source_list}) {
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
  Click(f.source_list, 0);
  EXPECT_EQ(f.name_box->text(), QString::fromStdString(spelled));
  SelectSource({"caf\xe9.txt"});
  f.project().Unused.Select(0);
  EXPECT_EQ(f.name_box->text(), QString("caf\\xE9.txt"));

  // The bytes moved and saved are the original ones.
  Drop(f.data_list->viewport(), "FileListBox1");
  EXPECT_EQ(f.project().Categories[kData].Items(), std::vector<std::string>{"caf\xe9.txt"});
  f.project().Categories[kSource].Select(0);
  Drop(f.trash, "ListBox4");
  EXPECT_EQ(f.project().TrashList.Items(), std::vector<std::string>{odd});
  files_.answer = dir_ / "odd.qln";
  f.save_action->trigger();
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
void ExpectNoOutlineOnAnUnselectedName(MainWindow& f, const std::string& when) {
  for (DragListView* view : {f.unused_list, f.program_list, f.help_list, f.data_list, f.source_list}) {
    const QModelIndex current = view->currentIndex();
    EXPECT_TRUE(!current.isValid() || view->selectionModel()->isSelected(current))
        << when << ": " << view->objectName().toStdString() << " outlines row " << current.row();
  }
}

TEST_F(MainWindowDisplayTest, NoFocusOutlineOnAnUnselectedNameAfterADropOrAMove) {
  MainWindow& f = Show();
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
      {"file list to D", f.unused_list, 1, f.data_list->viewport()},
      {"file list to its own next name", f.unused_list, 0, f.data_list->viewport()},
      {"P to S", f.program_list, 0, f.source_list->viewport()},
      {"S back to P", f.source_list, 0, f.program_list->viewport()},
      {"D to the trash", f.data_list, 0, f.trash},
      {"P to the trash", f.program_list, 1, f.trash},
  };
  for (const Step& step : steps) {
    Click(step.from, step.row);
    ASSERT_EQ(QApplication::focusWidget(), step.from) << step.what;
    ASSERT_EQ(step.from->nameModel()->list().Selected(), step.row) << step.what;
    Drop(step.target, step.from->objectName());
    EXPECT_EQ(QApplication::focusWidget(), step.from) << step.what;
    ExpectNoOutlineOnAnUnselectedName(f, step.what);
  }
  EXPECT_TRUE(errors_.shown.empty());

  // Restore puts everything back unselected.
  f.restore_action->trigger();
  ExpectNoOutlineOnAnUnselectedName(f, "restore");

  // A drop from a list with nothing selected ends in the error box; the
  // focus that comes back with the window outlines nothing either.
  f.unused_list->setFocus(Qt::MouseFocusReason);
  f.project().Unused.Select(-1);
  Drop(f.trash, "FileListBox1");
  EXPECT_EQ(errors_.shown.size(), 1u);
  for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent back(QEvent::FocusIn, reason);
    QApplication::sendEvent(f.unused_list, &back);
    ExpectNoOutlineOnAnUnselectedName(f, "focus back");
  }

  // Tab still lands on a name, so the keyboard can move from there.
  f.select_dir_button->setFocus(Qt::OtherFocusReason);
  f.unused_list->setFocus(Qt::BacktabFocusReason);
  EXPECT_TRUE(f.unused_list->currentIndex().isValid());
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
  const std::vector<std::string> names = {"a.txt", "b\xff.txt", "c.txt", "d.txt", "e.txt"};
  NameList& ours = f.project().Unused;
  ours.Assign(names);
  NameList theirs;
  theirs.Assign(names);
  // A QListView as the lists were before, in the "S" frame in place of its list.
  f.source_list->hide();
  QListView plain(f.source_group);
  plain.setGeometry(QRect(f.source_list->pos(), f.unused_list->size()));
  plain.setUniformItemSizes(true);
  plain.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* model = new NameListModel(theirs, 16, &plain);
  plain.setModel(model);
  plain.setSelectionModel(model->selection());
  ShowNamesReadably(&plain);
  plain.show();
  f.name_box->setFocus();

  const auto same = [&](const char* when) {
    ASSERT_EQ(ours.Count(), theirs.Count());
    QTest::qWait(20);  // the repaints asked for
    const QImage shown = f.screen()->grabWindow(f.winId()).toImage();
    for (int row = 0; row < ours.Count(); ++row)
      EXPECT_TRUE(RowOnScreen(shown, &f, f.unused_list, row) == RowOnScreen(shown, &f, &plain, row))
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
  f.unused_list->setEnabled(false);
  plain.setEnabled(false);
  same("disabled");
  f.unused_list->setEnabled(true);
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
  for (DragListView* view : {f.unused_list, f.program_list, f.help_list, f.data_list, f.source_list}) {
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
  f.project().TrashList.Add("x");
  f.project().UpdateTrashIndicator();
  const QImage& surface = f.trash->Surface();
  const QRgb ground = qRgb(1, 2, 3);
  // Twice as many pixels: every surface pixel is a flat 2 x 2 block.
  QImage twice(52, 72, QImage::Format_RGB32);
  twice.setDevicePixelRatio(2);
  twice.fill(ground);
  f.trash->render(&twice, QPoint(), QRegion(), QWidget::DrawChildren);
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
  f.trash->render(&half, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      const QRgb c = half.pixel(x, y);
      ASSERT_TRUE(c == ground || surface.colorTable().contains(c)) << x << "," << y;
    }

  // On a dark window the black ink takes the text's light colour.
  QPalette dark = f.trash->palette();
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  f.trash->setPalette(dark);
  QImage on_dark(26, 36, QImage::Format_RGB32);
  on_dark.fill(QColor(40, 40, 40));
  f.trash->render(&on_dark, QPoint(), QRegion(), QWidget::DrawChildren);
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

}  // namespace
}  // namespace zq::ui
