#include "workbench/forms/FDlgFs.h"

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "workbench/app/Dialogs.h"
#include "workbench/forms/FolderList.h"
#include "workbench/forms/PictureButton.h"
#include "workbench/forms/form_style.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace molvek {
namespace {

constexpr int kImageSize = 32;
constexpr int kImageStep = 40;  // from one image's left edge to the next
// Where a file entry keeps its name as it is; its text is the name as shown.
constexpr int kFileNameRole = Qt::UserRole;

// The mounted file systems, the root first; each as its root path.
QStringList DriveRoots() {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) roots << QDir::toNativeSeparators(volume.rootPath());
  }
  roots.removeDuplicates();
  const QString root = QDir::toNativeSeparators(QDir::rootPath());
  std::sort(roots.begin(), roots.end(), [&](const QString& a, const QString& b) {
    if ((a == root) != (b == root)) return a == root;
    return a < b;
  });
  if (!roots.contains(root)) roots.prepend(root);
  return roots;
}

// One of the style's pictures, 32 x 32 device-independent pixels at the
// device pixel ratio `ratio`. Some styles have only small pictures: shown at
// that size all the same.
QPixmap StandardPicture(const QStyle& style, QStyle::StandardPixmap which, qreal ratio) {
  const QSize size(kImageSize, kImageSize);
  QPixmap picture = style.standardIcon(which).pixmap(size, ratio);
  picture = picture.scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  picture.setDevicePixelRatio(ratio);
  return picture;
}

}  // namespace

FDlgFs::FDlgFs(Dialogs& dialogs, const QString& program_folder, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), program_folder_(QDir::toNativeSeparators(program_folder)) {
  setObjectName(QStringLiteral("FDlgFs"));
  setWindowTitle(QStringLiteral("Files"));
  // What the form sets when it loads.
  DialogFolder = program_folder_;
  DirshowPath = JoinPath(program_folder_, QStringLiteral("Dirshow") + ExecutableSuffix());
  hint_texts_ = {QStringLiteral("Anterior"), QStringLiteral("Obrir carpeta seleccionada"),
                 QStringLiteral("Carpeta nova")};
  patterns_ = *ParseFilePatterns(QStringLiteral("*.*"));
  buildControls();
}

void FDlgFs::buildControls() {
  setMouseTracking(true);

  EtDsk = Named(new QLabel(QStringLiteral("Disk"), this), "EtDsk");
  LDisks = Named(new QComboBox(this), "LDisks");
  LDisks->addItems(DriveRoots());
  LDisks->setCurrentText(QDir::toNativeSeparators(QStorageInfo(QDir::currentPath()).rootPath()));
  connect(LDisks, &QComboBox::activated, this, &FDlgFs::chooseDrive);

  // The three images in a row, the new folder's box right of the last one
  // and the hint line under them; the hint moves under the image it explains.
  auto* images = Named(new QWidget(this), "Images");
  images->setMouseTracking(true);
  images->installEventFilter(this);
  const QStyle::StandardPixmap pictures[3] = {QStyle::SP_ArrowBack, QStyle::SP_DirOpenIcon,
                                              QStyle::SP_FileDialogNewFolder};
  for (int i = 0; i < 3; ++i) {
    Bt[i] = PictureButton::Framed(StandardPicture(*style(), pictures[i], devicePixelRatioF()), images);
    Bt[i]->setObjectName(QStringLiteral("Bt(%1)").arg(i));
    Bt[i]->setAccessibleName(hint_texts_.at(i));
    Bt[i]->setAccessibleDescription(hint_texts_.at(i));
    Bt[i]->move(i * kImageStep, 0);
    connect(Bt[i], &PictureButton::hovered, this, [this, i] { showHint(i); });
  }
  Bt[0]->hide();
  connect(Bt[0], &PictureButton::clicked, this, &FDlgFs::goBack);
  connect(Bt[1], &PictureButton::clicked, this, &FDlgFs::openInShell);
  connect(Bt[2], &PictureButton::clicked, this, &FDlgFs::showNewFolderBox);
  IdNova = Named(new QLineEdit(images), "IdNova");
  IdNova->setGeometry(3 * kImageStep, 6, 170, IdNova->sizeHint().height());
  IdNova->hide();
  IdNova->installEventFilter(this);
  IdNova->setAccessibleName(hint_texts_.at(2));
  EtExpl = Named(new QLabel(images), "EtExpl");
  EtExpl->move(0, kImageSize + 6);
  images->setFixedHeight(kImageSize + 6 + EtExpl->sizeHint().height() + 2);
  images->setMinimumWidth(3 * kImageStep + 175);

  LDirs = Named(new FolderList(this), "LDirs");
  LDirs->setAccessibleName(QStringLiteral("Folders"));
  connect(LDirs, &FolderList::folderHighlighted, this, &FDlgFs::selectFolder);
  connect(LDirs, &FolderList::deletePressed, this, &FDlgFs::deleteFolder);

  Label3 = Named(new QLabel(QStringLiteral("i.e:  *.txt;*.rtf;*.doc"), this), "Label3");
  QFont small = Label3->font();
  small.setItalic(true);
  small.setPointSizeF(small.pointSizeF() * 0.85);
  Label3->setFont(small);
  SetColour(Label3, QPalette::WindowText, QColor(0x80, 0, 0));
  LFlts = Named(new QComboBox(this), "LFlts");
  LFlts->setEditable(true);
  LFlts->addItems({QStringLiteral("*.*"), QStringLiteral("*.txt")});
  LFlts->setCurrentText(QStringLiteral("*.*"));
  connect(LFlts, &QComboBox::editTextChanged, this, &FDlgFs::refilter);
  Label2 = Named(new QLabel(QStringLiteral("Files"), this), "Label2");
  LFtxs = Named(new QListWidget(this), "LFtxs(0)");
  LFtxs->setSelectionMode(QAbstractItemView::SingleSelection);
  LFtxs->installEventFilter(this);
  connect(LFtxs, &QListWidget::currentItemChanged, this, &FDlgFs::clickFile);
  connect(LFtxs, &QListWidget::itemClicked, this, &FDlgFs::clickFile);
  connect(LFtxs, &QListWidget::itemDoubleClicked, this, [this] {
    clickFile();
    confirm();
  });

  Label1 = Named(new QLabel(QStringLiteral("File"), this), "Label1");
  IdFtx = Named(new QLineEdit(this), "IdFtx");
  // The fields and lists are named for a screen reader by the labels beside them.
  EtDsk->setBuddy(LDisks);
  Label3->setBuddy(LFlts);
  LFtxs->setAccessibleName(Label2->text());  // a list takes no name from a buddy
  Label1->setBuddy(IdFtx);
  BtOk = Named(new QPushButton(QStringLiteral("Open"), this), "BtOk");
  BtSurt = Named(new QPushButton(QStringLiteral("Cancel"), this), "BtSurt");
  // Enter in the lists must not close the dialog: no default button.
  BtOk->setAutoDefault(false);
  BtSurt->setAutoDefault(false);
  connect(BtOk, &QPushButton::clicked, this, &FDlgFs::confirm);
  connect(BtSurt, &QPushButton::clicked, this, &FDlgFs::cancel);

  auto* grid = new QGridLayout(this);
  auto* disk_row = new QHBoxLayout;
  disk_row->addWidget(EtDsk);
  disk_row->addWidget(LDisks, 1);
  grid->addLayout(disk_row, 0, 0);
  grid->addWidget(images, 1, 0);
  grid->addWidget(LDirs, 2, 0);
  auto* filter_column = new QVBoxLayout;
  filter_column->addWidget(Label3);
  filter_column->addWidget(LFlts);
  filter_column->addWidget(Label2);
  grid->addLayout(filter_column, 0, 1, 2, 1, Qt::AlignBottom);
  grid->addWidget(LFtxs, 2, 1);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(Label1);
  file_row->addWidget(IdFtx, 1);
  grid->addLayout(file_row, 3, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtOk);
  buttons->addWidget(BtSurt);
  grid->addLayout(buttons, 2, 2, 2, 1);
  grid->setRowStretch(2, 1);
  resize(620, 420);
}

QString FDlgFs::ChooseFile(FileDialogMode mode, const QString& start_folder) {
  ModeCaptions = {QStringLiteral("Open"), QStringLiteral("Save")};
  ChosenPath.clear();
  BtOk->setText(ModeCaptions.at(mode == FileDialogMode::kSave ? 1 : 0));
  LDirs->setPath(start_folder);
  setFileListFolder(start_folder);
  setFileBox(start_folder);
  visited_.Restart(start_folder);
  exec();
  return ChosenPath;
}

void FDlgFs::selectFolder(const QString& folder) {
  if (BackInProgress) return;
  if (!IsFolder(folder)) {
    dialogs_.ShowMessage(this, ShownPath(folder), QStringLiteral("Carpeta inexistent"));
    LDirs->reread();
    return;
  }
  setFileListFolder(folder);
  setFileBox(folder);
  DialogFolder = folder;
  visited_.Visit(folder);
  Bt[0]->setVisible(visited_.CanGoBack());
}

void FDlgFs::goBack() {
  const std::optional<QString> folder = visited_.Back();
  if (!folder) {
    Bt[0]->hide();
    return;
  }
  // Back moves only the folder list: the file list, the File box and the
  // dialog's folder wait for the next selection.
  BackInProgress = true;
  LDirs->setPath(*folder);
  BackInProgress = false;
}

void FDlgFs::openInShell() {
  const QString caption = QStringLiteral("I can't open folder");
  if (!QFileInfo::exists(DirshowPath)) {
    dialogs_.ShowMessage(this, DirshowPath + QStringLiteral(" not found"), caption);
    return;
  }
  // The folder goes as one argument, blanks and quotes included.
  const StartResult started =
      StartDetached(DirshowPath, {LDirs->highlightedPath()}, QString(), WindowMode::kMinimized);
  if (!started.ok) dialogs_.ShowMessage(this, DirshowPath + QStringLiteral(": ") + started.reason, caption);
}

void FDlgFs::showNewFolderBox() {
  IdNova->show();
  IdNova->setFocus();
}

void FDlgFs::makeNewFolder() {
  if (!IsFolderName(IdNova->text())) {
    dialogs_.ShowMessage(this, QStringLiteral("\"%1\" is not a folder name").arg(IdNova->text()),
                         QStringLiteral("I can't create folder"));
    return;  // the box stays for a correction
  }
  const QString folder = JoinPath(DialogFolder, IdNova->text());
  const FileResult made = MakeFolder(folder);
  if (!made.ok) {
    // The box stays, so the name can be mended or left with Escape.
    dialogs_.ShowMessage(this, ShownPath(folder) + QStringLiteral(": ") + made.reason,
                         QStringLiteral("I can't create folder"));
    return;
  }
  LDirs->reread();
  IdNova->hide();
}

void FDlgFs::deleteFolder() {
  if (RemoveEmptyFolder(DialogFolder).ok) {
    LDirs->reread();
  } else {
    dialogs_.ShowMessage(this, QStringLiteral("There are files into it"),
                         QStringLiteral("I can't supress ") + ShownPath(DialogFolder));
  }
}

void FDlgFs::chooseDrive(int index) {
  const QString root = LDisks->itemText(index);
  if (!IsFolder(root)) return;  // not ready: nothing changes
  LDirs->setPath(root);
  // The file list and the dialog's folder follow the drive at once.
  selectFolder(LDirs->path());
}

void FDlgFs::setFileListFolder(const QString& folder) {
  files_folder_ = folder;
  refreshFiles();
}

void FDlgFs::refilter(const QString& filter) {
  std::optional<std::vector<QRegularExpression>> patterns = ParseFilePatterns(filter);
  if (!patterns) return;  // a filter the list can't take leaves the listing
  patterns_ = std::move(*patterns);
  refreshFiles();
}

void FDlgFs::refreshFiles() {
  const QSignalBlocker quiet(LFtxs);
  LFtxs->clear();
  for (const QString& name : ListFolder(files_folder_).files) {
    // Matched as shown: a regular expression takes no lone surrogate.
    const QString shown = ShownPath(name);
    if (!MatchesFilePatterns(shown, patterns_)) continue;
    auto* item = new QListWidgetItem(shown, LFtxs);
    item->setData(kFileNameRole, name);
  }
  LFtxs->setCurrentItem(nullptr);
}

void FDlgFs::clickFile() {
  const QListWidgetItem* item = LFtxs->currentItem();
  if (item) setFileBox(JoinPath(DialogFolder, item->data(kFileNameRole).toString()));
}

void FDlgFs::setFileBox(const QString& path) {
  file_box_path_ = path;
  IdFtx->setText(ShownPath(path));
}

void FDlgFs::showHint(int image) {
  for (int i = 0; i < 3; ++i) Bt[i]->setBorder(i == image);
  EtExpl->move(Bt[image]->x(), EtExpl->y());
  EtExpl->setText(hint_texts_.at(image));
  EtExpl->adjustSize();
}

void FDlgFs::clearHints() {
  for (PictureButton* image : Bt) image->setBorder(false);
  EtExpl->clear();
}

void FDlgFs::mouseMoveEvent(QMouseEvent* event) {
  // Only the dialog's own background: a move over another control reaches
  // here too when that control does not want it.
  if (!childAt(event->position().toPoint())) clearHints();
  QDialog::mouseMoveEvent(event);
}

bool FDlgFs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && watched->objectName() == QLatin1String("Images")) {
    clearHints();  // the background between and under the images
  } else if (event->type() == QEvent::KeyPress && watched == IdNova) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      makeNewFolder();
      return true;
    }
    if (key == Qt::Key_Escape) {
      IdNova->hide();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress && watched == LFtxs) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      LFtxs->setCurrentItem(nullptr);
      LFtxs->clearSelection();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FDlgFs::confirm() {
  ChosenPath = PathOfFileBoxText(IdFtx->text(), file_box_path_);
  accept();
}

void FDlgFs::cancel() {
  ChosenPath.clear();
  reject();
}

QString RunFileDialog(QWidget* parent, FileDialogMode mode, const QString& start_folder, Dialogs& dialogs) {
  FDlgFs dialog(dialogs, QCoreApplication::applicationDirPath(), parent);
  return dialog.ChooseFile(mode, start_folder);
}

}  // namespace molvek
