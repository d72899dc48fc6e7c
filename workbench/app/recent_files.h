// The files opened or saved most recently, for the File menu's "Recent files":
// the list's rule, and where the list is kept between runs.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace molvek {

// The most recent first, each path once, at most kMost of them.
class RecentFiles {
 public:
  static constexpr int kMost = 10;

  // `paths` as a store gave them back: duplicates and the ones past kMost dropped.
  explicit RecentFiles(const QStringList& paths = {});

  // Puts `path` first, taking it out of where it was.
  void Add(const QString& path);
  void Remove(const QString& path);
  [[nodiscard]] const QStringList& paths() const { return paths_; }

 private:
  QStringList paths_;
};

// Where the list lives between runs.
class RecentFilesStore {
 public:
  virtual ~RecentFilesStore() = default;
  [[nodiscard]] virtual QStringList Load() const = 0;
  virtual void Save(const QStringList& paths) = 0;
};

// The list in a QSettings: the user's settings for the program, or a file a
// test names.
class SettingsRecentFilesStore : public RecentFilesStore {
 public:
  explicit SettingsRecentFilesStore(std::unique_ptr<QSettings> settings);
  ~SettingsRecentFilesStore() override;
  [[nodiscard]] QStringList Load() const override;
  void Save(const QStringList& paths) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace molvek
