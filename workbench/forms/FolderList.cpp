/*
 * Lists a folder's ancestors and its subfolders as indented rows, each row carrying its full
 * native path as item data. Both setPath and reread end in fill(), which rebuilds the rows from
 * path_. Because a rebuild deletes the items, it waits while the list's own mouse or key handling
 * is on the stack, and filling_ silences the highlight signals it would cause. So path() gives the
 * new folder at once, though the rows may follow a moment later.
 */
#include "workbench/forms/FolderList.h"

#include "platform/directory.h"
#include "platform/path_text.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

namespace molvek {
namespace {

// The path is kept apart from the row's text, which is indented and passed through ShownPath and
// so can't be relied on as a path.
constexpr int kFolderRole = Qt::UserRole;

// The folder above `folder` (absolute and clean), worked out from the text
// alone: a name that isn't UTF-8 would not survive Qt's own look-ups. The
// root gives itself.
QString FolderAbove(const QString& folder) {
  if (QDir(folder).isRoot()) return folder;
  return QDir::cleanPath(folder + QStringLiteral("/.."));
}

// The folder and every folder above it, root first.
QStringList FoldersDownTo(const QString& folder) {
  QStringList chain;
  for (QString dir = QDir::cleanPath(QDir(folder).absolutePath());; dir = FolderAbove(dir)) {
    chain.prepend(QDir::toNativeSeparators(dir));
    // The root is its own parent, which ends the loop: /a/b gives /, /a and /a/b.
    if (FolderAbove(dir) == dir) break;
  }
  return chain;
}

QString ShownName(const QString& native_path) {
  const QString name = QFileInfo(native_path).fileName();
  return ShownPath(name.isEmpty() ? native_path : name);  // the root shows itself
}

}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (!filling_ && item) emit folderHighlighted(item->data(kFolderRole).toString());
  });
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { setPath(item->data(kFolderRole).toString()); });
}

void FolderList::setPath(const QString& folder) {
  path_ = QDir::toNativeSeparators(QDir::cleanPath(QDir(folder).absolutePath()));
  fill();
}

QString FolderList::highlightedPath() const {
  const QListWidgetItem* item = currentItem();
  return item ? item->data(kFolderRole).toString() : path_;
}

void FolderList::reread() {
  QString folder = QDir::cleanPath(path_);
  while (!IsFolder(folder) && FolderAbove(folder) != folder) folder = FolderAbove(folder);
  setPath(folder);
}

void FolderList::fill() {
  if (handling_event_ > 0) {
    QTimer::singleShot(0, this, [this] { fillNow(); });
  } else {
    fillNow();
  }
}

void FolderList::fillNow() {
  ++generation_;
  filling_ = true;
  clear();
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const QStringList chain = FoldersDownTo(path_);
  QListWidgetItem* current = nullptr;
  for (int depth = 0; depth < chain.size(); ++depth) {
    auto* item =
        new QListWidgetItem(open_icon, QString(depth * 2, QLatin1Char(' ')) + ShownName(chain[depth]), this);
    item->setData(kFolderRole, chain[depth]);
    current = item;
  }
  const QDir dir(path_);
  // Ancestors are indented two spaces per level; with a chain of three they get 0, 2 and 4, and
  // the subfolders 6.
  const QString indent(chain.size() * 2, QLatin1Char(' '));
  for (const QString& name : ListFolder(path_).folders) {
    auto* item = new QListWidgetItem(closed_icon, indent + ShownPath(name), this);
    item->setData(kFolderRole, QDir::toNativeSeparators(dir.filePath(name)));
  }
  setCurrentItem(current);
  filling_ = false;
}

void FolderList::mousePressEvent(QMouseEvent* event) {
  QListWidgetItem* before = currentItem();
  const int generation = generation_;
  ++handling_event_;
  QListWidget::mousePressEvent(event);
  --handling_event_;
  // A click on the entry already highlighted selects it again.
  QListWidgetItem* clicked = itemAt(event->position().toPoint());
  // The generation is compared first: after a refill, before points to a deleted item, and a new
  // item could have the same address. A click on another row is reported by currentItemChanged
  // instead.
  if (generation == generation_ && clicked && clicked == before && currentItem() == before) {
    emit folderHighlighted(clicked->data(kFolderRole).toString());
  }
}

void FolderList::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click can activate the item from inside this call, and setPath would then delete the
  // item in use; the counter makes fill() wait.
  ++handling_event_;
  QListWidget::mouseDoubleClickEvent(event);
  --handling_event_;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    emit deletePressed();
    return;
  }
  ++handling_event_;
  QListWidget::keyPressEvent(event);
  --handling_event_;
}

}  // namespace molvek
