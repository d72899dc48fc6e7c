// The folder list of the file dialog: the folders from the root down to its
// current folder, then the subfolders of that folder, indented like a tree.
//
// Highlighting an entry (a click, even on the entry already highlighted, or
// an arrow key) reports it; a double click or Enter moves the list to it.
// Moving the list (setPath) reports nothing. Hidden folders are not listed.
#pragma once

#include <QListWidget>

namespace molvek {

class FolderList : public QListWidget {
  Q_OBJECT

 public:
  explicit FolderList(QWidget* parent = nullptr);

  // Moves the list to `folder`: lists it and highlights its entry.
  void setPath(const QString& folder);
  [[nodiscard]] QString path() const { return path_; }
  // The highlighted entry's full path, or the current folder when none is.
  [[nodiscard]] QString highlightedPath() const;
  // Lists the current folder again; if it is gone, the nearest folder above it.
  void reread();

 signals:
  // The user highlighted the entry of `folder`.
  void folderHighlighted(const QString& folder);
  // The Delete key was pressed in the list.
  void deletePressed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Fills the list now, or, while the list's own mouse or key handling is
  // running (which a reaction to a highlight can reach), just after it.
  void fill();
  void fillNow();

  QString path_;
  bool filling_ = false;
  int handling_event_ = 0;
  int generation_ = 0;  // counts fills, so a click can tell its entries are gone
};

}  // namespace molvek
