// The child of a window with the given objectName, with a warning when there
// is none, so that a test that then fails says which control was missing.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace molvek::testing {

template <typename T = QWidget>
T* FindChild(const QObject* root, const QString& name) {
  T* found = root->findChild<T*>(name);
  if (found == nullptr) qWarning("no child named %s", qPrintable(name));
  return found;
}

}  // namespace molvek::testing
