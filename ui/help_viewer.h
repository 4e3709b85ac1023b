#pragma once
// ZIP Quillon's help viewer: one non-modal window, reused for every request,
// that shows a topic of a help file, its contents or its search window.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "files/help_file.h"
#include "ui/services.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace zq::ui {

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  enum class Page { Topic, Contents, Index };

  explicit HelpViewer(QWidget* parent = nullptr);

  // One request as the help system receives it; `file` may be a bare name
  // (looked for beside the application help file).
  void Request(QWidget* owner, const std::string& file, unsigned command, const std::string& data);

  // The four kinds of request.
  void ShowContext(const std::string& file, int context);
  void ForceFile(const std::string& file);
  void ShowContents(const std::string& file);
  void RunMacro(const std::string& file, const std::string& macro);

  // What the window shows now.
  Page CurrentPage() const;
  std::string CurrentFile() const { return path_; }
  int CurrentContext() const { return context_; }  // 0 when no topic is shown
  QString Message() const { return message_; }     // the viewer's own report, if any
  QStringList ContentsEntries() const;
  QStringList IndexEntries() const;  // those the search box lets through

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Open(const std::string& file);  // false: the failure is shown
  void ShowTopic(int context, bool remember);
  void ShowMessage(const QString& text);
  void FillLists();
  void FilterIndex(const QString& text);
  void DisplaySelected(QListWidget* list);
  void GoBack();
  void Present(QWidget* owner);
  void Detach();

  HelpFile help_;
  std::string path_;
  bool loaded_ = false;
  int context_ = 0;
  QString message_;
  std::vector<int> history_;
  QPointer<QWidget> owner_;

  QPushButton* contents_button_;
  QPushButton* index_button_;
  QPushButton* back_button_;
  QStackedWidget* pages_;
  QTextBrowser* topic_text_;
  QListWidget* contents_list_;
  QLineEdit* search_edit_;
  QListWidget* index_list_;
};

}  // namespace zq::ui
