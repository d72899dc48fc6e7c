#include "workbench/forms/FolderList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

namespace molvek {
namespace {

constexpr int kFolderRole = Qt::UserRole;

// The folder and every folder above it, root first.
QStringList FoldersDownTo(const QString& folder) {
  QStringList chain;
  QDir dir(QDir::cleanPath(QDir(folder).absolutePath()));
  for (;;) {
    chain.prepend(QDir::toNativeSeparators(dir.absolutePath()));
    if (dir.isRoot() || !dir.cdUp()) break;
  }
  return chain;
}

QString ShownName(const QString& native_path) {
  const QString name = QFileInfo(native_path).fileName();
  return name.isEmpty() ? native_path : name;  // the root shows itself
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
  QDir dir(path_);
  while (!dir.exists() && !dir.isRoot() && dir.cdUp()) {
  }
  setPath(dir.absolutePath());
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
  const QString indent(chain.size() * 2, QLatin1Char(' '));
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(closed_icon, indent + name, this);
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
  if (generation == generation_ && clicked && clicked == before && currentItem() == before) {
    emit folderHighlighted(clicked->data(kFolderRole).toString());
  }
}

void FolderList::mouseDoubleClickEvent(QMouseEvent* event) {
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
