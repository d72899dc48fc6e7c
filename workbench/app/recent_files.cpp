/*
 * Keeps recent paths in memory and stores them under one settings key; a change to RecentFiles
 * lasts only once its paths() reach Save.
 */
#include "workbench/app/recent_files.h"

#include <QSettings>

namespace molvek {
namespace {

const QString kRecentFilesKey = QStringLiteral("RecentFiles");

}  // namespace

RecentFiles::RecentFiles(const QStringList& paths) {
  // Added oldest first, so the first of `paths` ends up first again.
  for (auto path = paths.crbegin(); path != paths.crend(); ++path) Add(*path);
}

void RecentFiles::Add(const QString& path) {
  if (path.isEmpty()) return;
  // Taken out before the trim, so adding a path again to a full list drops no other.
  paths_.removeAll(path);
  paths_.prepend(path);
  while (paths_.size() > kMost) paths_.removeLast();
}

void RecentFiles::Remove(const QString& path) { paths_.removeAll(path); }

SettingsRecentFilesStore::SettingsRecentFilesStore(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

// Defined here because unique_ptr needs the complete QSettings type to delete it.
SettingsRecentFilesStore::~SettingsRecentFilesStore() = default;

QStringList SettingsRecentFilesStore::Load() const { return settings_->value(kRecentFilesKey).toStringList(); }

void SettingsRecentFilesStore::Save(const QStringList& paths) {
  settings_->setValue(kRecentFilesKey, paths);
  // Writes now instead of waiting for the event loop.
  settings_->sync();
}

}  // namespace molvek
