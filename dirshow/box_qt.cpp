// The box with Qt Widgets, in a child process: Qt ends a program that can't
// reach its display, and Dirshow's exit code must stay 0 whatever happens.
#include "dirshow/box.h"

#include <QApplication>
#include <QMessageBox>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

namespace dirshow {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A display to show a box on: X11 or Wayland, and no Qt platform that draws
// nowhere (a box there would wait for an OK that nobody can press).
bool HasDisplay() {
  if (const char* qpa = std::getenv("QT_QPA_PLATFORM")) {
    const std::string_view platform(qpa);
    if (platform.starts_with("offscreen") || platform.starts_with("minimal")) return false;
  }
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

}  // namespace

void ShowNotFoundBox(const std::string& text) {
  if (!HasDisplay()) return;
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    int argc = 1;
    char name[] = "Dirshow";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Not found"), QString::fromLocal8Bit(text.c_str()),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // a path, never markup
    box.exec();
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace dirshow
