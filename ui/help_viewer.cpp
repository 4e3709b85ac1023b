#include "ui/help_viewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/byte_text.h"
#include "ui/desktop.h"
#include "ui/help.h"
#include "ui/messages.h"
#include "ui/pictures.h"

namespace zq::ui {

namespace {

QString BareName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return ToQt(slash == std::string::npos ? path : path.substr(slash + 1));
}

QString SpansHtml(const std::vector<HelpSpan>& spans) {
  QString html;
  for (const HelpSpan& span : spans) {
    // Escaping comes before the tags are added, so markup characters in a help file appear as
    // plain text.
    const QString text = QString::fromUtf8(span.text).toHtmlEscaped();
    switch (span.kind) {
      case HelpSpan::kText:
        html += text;
        break;
      case HelpSpan::kEmphasis:
        html += QStringLiteral("<b>") + text + QStringLiteral("</b>");
        break;
      case HelpSpan::kLink:
        // The target is filled in first and the text last, so a marker such as %2 within the text
        // stays as it is.
        html += QStringLiteral("<a href=\"topic:%1\">%2</a>").arg(span.target).arg(text);
        break;
    }
  }
  return html;
}

QString TopicHtml(const HelpTopic& topic) {
  QString html = QStringLiteral("<h2>") + QString::fromUtf8(topic.title).toHtmlEscaped() + QStringLiteral("</h2>");
  // Neighbouring bullets share one list: paragraph, bullet, bullet, paragraph opens the list
  // before the first bullet and closes it before the last paragraph.
  bool in_list = false;
  for (const HelpBlock& block : topic.body) {
    if (block.bullet != in_list) {
      html += block.bullet ? QStringLiteral("<ul>") : QStringLiteral("</ul>");
      in_list = block.bullet;
    }
    html += block.bullet ? QStringLiteral("<li>") + SpansHtml(block.spans) + QStringLiteral("</li>")
                         : QStringLiteral("<p>") + SpansHtml(block.spans) + QStringLiteral("</p>");
  }
  // A body that ends in a bullet has no later block to close its list.
  if (in_list) html += QStringLiteral("</ul>");
  return html;
}

constexpr int kContextRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("THelpViewer"));
  setAttribute(Qt::WA_QuitOnClose, false);  // the program ends with its main window
  setWindowTitle(tr("Help"));
  setWindowIcon(ApplicationIcon());

  contents_button_ = new QPushButton(tr("&Contents"), this);
  contents_button_->setObjectName(QStringLiteral("ContentsButton"));
  index_button_ = new QPushButton(tr("&Index"), this);
  index_button_->setObjectName(QStringLiteral("IndexButton"));
  back_button_ = new QPushButton(tr("&Back"), this);
  back_button_->setObjectName(QStringLiteral("BackButton"));
  back_button_->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents_button_);
  buttons->addWidget(index_button_);
  buttons->addWidget(back_button_);
  buttons->addStretch(1);

  topic_text_ = new QTextBrowser;
  topic_text_->setObjectName(QStringLiteral("TopicText"));
  topic_text_->setOpenLinks(false);

  auto* contents_page = new QWidget;
  contents_list_ = new QListWidget;
  contents_list_->setObjectName(QStringLiteral("ContentsList"));
  auto* contents_label = new QLabel(tr("&Topics in this help file:"));
  contents_label->setBuddy(contents_list_);
  auto* contents_display = new QPushButton(tr("&Display"));
  auto* contents_layout = new QVBoxLayout(contents_page);
  contents_layout->addWidget(contents_label);
  contents_layout->addWidget(contents_list_, 1);
  contents_layout->addWidget(contents_display, 0, Qt::AlignRight);

  auto* index_page = new QWidget;
  search_edit_ = new QLineEdit;
  search_edit_->setObjectName(QStringLiteral("SearchEdit"));
  search_edit_->installEventFilter(this);
  index_list_ = new QListWidget;
  index_list_->setObjectName(QStringLiteral("IndexList"));
  auto* search_label = new QLabel(tr("&Type a word to look for:"));
  search_label->setBuddy(search_edit_);
  auto* index_display = new QPushButton(tr("Dis&play"));
  auto* index_layout = new QVBoxLayout(index_page);
  index_layout->addWidget(search_label);
  index_layout->addWidget(search_edit_);
  index_layout->addWidget(new QLabel(tr("Pick an entry, then press Display:")));
  index_layout->addWidget(index_list_, 1);
  index_layout->addWidget(index_display, 0, Qt::AlignRight);

  pages_ = new QStackedWidget;
  pages_->addWidget(topic_text_);     // Page::Topic
  pages_->addWidget(contents_page);   // Page::Contents
  pages_->addWidget(index_page);      // Page::Index

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(pages_, 1);
  resize(540, 460);

  connect(topic_text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == QLatin1String("topic")) ShowTopic(url.path().toInt(), true);
  });
  connect(contents_button_, &QPushButton::clicked, this, [this] {
    if (loaded_) ShowContents(path_);
  });
  connect(index_button_, &QPushButton::clicked, this, [this] {
    if (loaded_) RunMacro(path_, "SEARCH()");
  });
  connect(back_button_, &QPushButton::clicked, this, &HelpViewer::GoBack);
  connect(contents_list_, &QListWidget::itemActivated, this, [this] { DisplaySelected(contents_list_); });
  connect(contents_display, &QPushButton::clicked, this, [this] { DisplaySelected(contents_list_); });
  connect(index_list_, &QListWidget::itemActivated, this, [this] { DisplaySelected(index_list_); });
  connect(index_display, &QPushButton::clicked, this, [this] { DisplaySelected(index_list_); });
  connect(search_edit_, &QLineEdit::textChanged, this, &HelpViewer::FilterIndex);
  connect(search_edit_, &QLineEdit::returnPressed, this, [this] { DisplaySelected(index_list_); });
  // Esc closes the viewer wherever its focus is, as it closes the program's dialogs.
  auto* close_key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(close_key, &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::Request(QWidget* owner, const std::string& file, unsigned command, const std::string& data) {
  switch (command) {
    case HELP_CONTEXT: {
      bool ok = false;
      // Surrounding blanks are accepted, so " 110 " asks for topic 110, while "12a" leaves ok
      // false and is reported.
      const int context = QString::fromStdString(data).trimmed().toInt(&ok);
      if (ok) {
        ShowContext(file, context);
      } else {
        ShowMessage(tr("The help context \"%1\" is not a number.").arg(ToQt(data)));
      }
      break;
    }
    case HELP_FORCEFILE:
      ForceFile(file);
      break;
    case HELP_FINDER:
      ShowContents(file);
      break;
    case HELP_COMMAND:
      RunMacro(file, data);
      break;
    default:
      ShowMessage(tr("The help request %1 is not supported.").arg(command));
      break;
  }
  Present(owner);
}

void HelpViewer::ShowContext(const std::string& file, int context) {
  if (!Open(file)) return;
  if (context == 0) {
    // Menu items without a context of their own land here: the list of topics
    // is the most useful answer.
    ShowContents(file);
  } else if (!help_.Find(context)) {
    ShowMessage(tr("There is no help topic for context %1 in %2.").arg(context).arg(BareName(path_)));
  } else {
    ShowTopic(context, true);
  }
}

void HelpViewer::ForceFile(const std::string& file) {
  if (!Open(file)) return;
  if (const HelpTopic* first = help_.ContentsTopic()) {
    ShowTopic(first->context, true);
  } else {
    ShowMessage(tr("The help file %1 holds no topics.").arg(ToQt(path_)));
  }
}

void HelpViewer::ShowContents(const std::string& file) {
  if (!Open(file)) return;
  pages_->setCurrentIndex(static_cast<int>(Page::Contents));
  // Open has just refilled the list, which drops its current item; choosing the first row gives
  // Display something to act on at once.
  if (!contents_list_->currentItem() && contents_list_->count() > 0) contents_list_->setCurrentRow(0);
  contents_list_->setFocus();
}

void HelpViewer::RunMacro(const std::string& file, const std::string& macro) {
  if (!Open(file)) return;
  // The macro travels in a null-terminated buffer: what follows a NUL is not part of it.
  const QString name = ToQt(macro.substr(0, macro.find('\0'))).trimmed();
  // Case does not matter and text after a NUL is already cut off, so "search()" followed by a NUL
  // and more characters is accepted.
  if (name.compare(QLatin1String("SEARCH()"), Qt::CaseInsensitive) != 0) {
    ShowMessage(tr("The help command \"%1\" is not known.").arg(name));
    return;
  }
  pages_->setCurrentIndex(static_cast<int>(Page::Index));
  search_edit_->clear();
  // Clearing a box that is already empty emits no textChanged, so the filter is run directly to
  // select the first entry.
  FilterIndex(QString());
  search_edit_->setFocus();
}

HelpViewer::Page HelpViewer::CurrentPage() const { return static_cast<Page>(pages_->currentIndex()); }

QStringList HelpViewer::ContentsEntries() const {
  QStringList out;
  for (int i = 0; i < contents_list_->count(); ++i) out << contents_list_->item(i)->text();
  return out;
}

QStringList HelpViewer::IndexEntries() const {
  QStringList out;
  for (int i = 0; i < index_list_->count(); ++i)
    if (!index_list_->item(i)->isHidden()) out << index_list_->item(i)->text();
  return out;
}

bool HelpViewer::Open(const std::string& file) {
  const std::string path = ResolveHelpFile(file);
  if (path != path_) history_.clear();
  path_ = path;
  try {
    help_ = LoadHelpFile(path);
    loaded_ = true;
  } catch (const std::exception& e) {
    help_ = HelpFile();
    loaded_ = false;
    FillLists();
    setWindowTitle(tr("Help"));
    ShowMessage(FailureText(e));
    return false;
  }
  FillLists();
  setWindowTitle(help_.title.empty() ? tr("Help") : QString::fromUtf8(help_.title));
  return true;
}

// Displays a topic of the loaded file; an unknown context leaves the window as it is. With
// `remember` set, the topic being left goes on the history: from 100 to 110 pushes 100, while
// asking for 110 again pushes nothing. A current context of 0 means no topic is on show, so there
// is nothing to return to.
void HelpViewer::ShowTopic(int context, bool remember) {
  const HelpTopic* topic = help_.Find(context);
  if (!topic) return;
  if (remember && context_ != 0 && context_ != context) history_.push_back(context_);
  context_ = context;
  message_.clear();
  topic_text_->setHtml(TopicHtml(*topic));
  back_button_->setEnabled(!history_.empty());
  pages_->setCurrentIndex(static_cast<int>(Page::Topic));
}

// Puts a report in place of a topic. The context becomes 0 and the history is emptied, so Back is
// disabled until two topics have been visited again.
void HelpViewer::ShowMessage(const QString& text) {
  message_ = text;
  context_ = 0;
  history_.clear();
  back_button_->setEnabled(false);
  topic_text_->setHtml(QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"));
  pages_->setCurrentIndex(static_cast<int>(Page::Topic));
}

// Rebuilds both lists from the loaded file: the contents in file order, the index sorted by key
// with one entry for each title and keyword. Each item carries its topic's context, which is all
// DisplaySelected needs.
void HelpViewer::FillLists() {
  contents_list_->clear();
  index_list_->clear();
  struct Entry {
    QString key;  // what the search box is matched against
    QString text;
    int context;
  };
  std::vector<Entry> entries;
  for (const HelpTopic& topic : help_.topics) {
    const QString title = QString::fromUtf8(topic.title);
    auto* item = new QListWidgetItem(title, contents_list_);
    item->setData(kContextRole, topic.context);
    entries.push_back({title, title, topic.context});
    for (const std::string& keyword : topic.keywords) {
      const QString key = QString::fromUtf8(keyword);
      // A keyword "pack" of the topic "Archives" reads "pack – Archives", yet the search matches
      // "pack" alone, so typing "arch" finds the title's entry and not this one.
      entries.push_back({key, key + QStringLiteral(" \u2013 ") + title, topic.context});
    }
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    const int by_key = a.key.compare(b.key, Qt::CaseInsensitive);
    return by_key != 0 ? by_key < 0 : a.text.compare(b.text, Qt::CaseInsensitive) < 0;
  });
  QString last;
  for (const Entry& e : entries) {
    // Sorting brings equal texts together, so a keyword given twice for one topic yields one line.
    if (e.text == last) continue;
    last = e.text;
    auto* item = new QListWidgetItem(e.text, index_list_);
    item->setData(kContextRole, e.context);
    item->setData(kKeyRole, e.key);
  }
  // The new items all start out visible; text still in the search box has to be applied to them.
  FilterIndex(search_edit_->text());
}

void HelpViewer::FilterIndex(const QString& text) {
  QListWidgetItem* first = nullptr;
  const QString wanted = text.trimmed();
  for (int i = 0; i < index_list_->count(); ++i) {
    QListWidgetItem* item = index_list_->item(i);
    // An empty search text is contained in every key, so it shows the whole index.
    const bool shown = item->data(kKeyRole).toString().contains(wanted, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && !first) first = item;
  }
  // The first match becomes current, so Enter in the search box displays it. With no match the
  // current item is cleared and Enter does nothing.
  index_list_->setCurrentItem(first);
}

void HelpViewer::DisplaySelected(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  if (!item || item->isHidden()) return;
  ShowTopic(item->data(kContextRole).toInt(), true);
}

// With history 100, 110 and topic 120 on show, Back displays 110 and leaves 100 for the next
// press. The entry is popped before ShowTopic runs, because that sets the button's state from what
// remains.
void HelpViewer::GoBack() {
  if (history_.empty()) return;
  const int previous = history_.back();
  history_.pop_back();
  context_ = 0;  // not pushed again
  ShowTopic(previous, false);
}

// A modal window (the Setup dialog) blocks every window but its own: while
// one owns the request the viewer lives under it, and leaves it when it
// closes so that it outlives the dialog.
void HelpViewer::Present(QWidget* owner) {
  QWidget* host = owner ? owner->window() : nullptr;
  // The viewer can itself be the active window that sends the request; it must not become its own
  // parent.
  const bool modal = host && host != this && (host->isModal() || host == QApplication::activeModalWidget());
  if (modal && parentWidget() != host) {
    Detach();
    // Changing the parent hides a widget, so the size is saved and restored around it, and show()
    // below makes the window visible again.
    const QSize s = size();
    setParent(host, windowFlags() | Qt::Window);
    resize(s);
    owner_ = host;
    // The filter tells the viewer when its host is hidden, which is the moment to leave it.
    host->installEventFilter(this);
  } else if (!modal && parentWidget()) {
    Detach();
  }
  // Opened over its owner, wholly on the screen; once open it stays where the user puts it.
  if (!isVisible()) PlaceOver(this, host);
  show();
  raise();
  activateWindow();
}

// Makes the viewer a top-level window without a parent again, at the same place and size. It can
// be called when there is no owner or parent, and then changes nothing.
void HelpViewer::Detach() {
  if (owner_) owner_->removeEventFilter(this);
  owner_ = nullptr;
  if (!parentWidget()) return;
  // Visibility and position must be read before setParent, which hides the window.
  const bool visible = isVisible();
  const QPoint p = pos();
  const QSize s = size();
  setParent(nullptr, windowFlags() | Qt::Window);
  resize(s);
  move(p);
  if (visible) show();
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
  // A closing dialog is hidden before it is destroyed. Leaving it now keeps the viewer from being
  // deleted as its child.
  if (watched == owner_ && event->type() == QEvent::Hide) {
    Detach();
  } else if (watched == search_edit_ && event->type() == QEvent::KeyPress) {
    // Up and down in the search box walk the entries.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
        key->key() == Qt::Key_PageDown) {
      // The list handles the key while the focus stays in the search box, so typing can go on;
      // returning true keeps the key from the box itself.
      QApplication::sendEvent(index_list_, event);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

namespace {

class ViewerHelpSystem : public HelpSystem {
 public:
  void Request(QWidget* owner, const std::string& file, unsigned command, const std::string& data) override {
    // Creating the window here rather than in a constructor means no widget exists before the
    // first request. The QPointer turns null if the viewer is destroyed, and the next request
    // makes a new one.
    if (!viewer_) {
      viewer_ = new HelpViewer;
      // The viewer has no parent to delete it, and this static object can outlive the application
      // object, which widgets need; so the viewer is deleted as the application quits.
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer_, &QObject::deleteLater);
    }
    viewer_->Request(owner, file, command, data);
  }

 private:
  QPointer<HelpViewer> viewer_;
};

}  // namespace

HelpSystem* DefaultHelpSystem() {
  static ViewerHelpSystem system;
  return &system;
}

}  // namespace zq::ui
