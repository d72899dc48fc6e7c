/*
 * Turns a QLabel with a pixmap into a button for mouse, keyboard and screen reader. Each of the
 * three paths ends in the clicked() signal: a release that follows a press inside, a key press, or
 * the accessible press action, the last two by way of click(). The constructor also sees to it
 * that Qt knows the accessible factory.
 */
#include "workbench/forms/PictureButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace molvek {
namespace {

// What a screen reader sees of a picture button: a button that can be pressed.
class AccessiblePictureButton : public QAccessibleWidget {
 public:
  explicit AccessiblePictureButton(PictureButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
  [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) static_cast<PictureButton*>(widget())->click();
  }
};

// Returning null leaves other classes to the remaining factories; the check of the class name is
// what makes the static_cast sound.
QAccessibleInterface* AccessibleFor(const QString& class_name, QObject* object) {
  if (class_name == QLatin1String(PictureButton::staticMetaObject.className()) && object->isWidgetType()) {
    return new AccessiblePictureButton(static_cast<PictureButton*>(object));
  }
  return nullptr;
}

void InstallAccessibleFactory() {
  // The static's initialiser runs once, at the first button, however many follow.
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFor);
    return true;
  }();
  (void)installed;
}

QSize SizeOf(const QPixmap& picture) { return picture.deviceIndependentSize().toSize(); }

}  // namespace

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
  InstallAccessibleFactory();
  setPixmap(picture);
  resize(SizeOf(picture));
  setFocusPolicy(Qt::TabFocus);
  // Without tracking, moves arrive only while a mouse button is held, and hovered() would miss a
  // plain pass of the pointer.
  setMouseTracking(true);
  setLineWidth(1);
  setBorder(false);
}

PictureButton* PictureButton::Framed(const QPixmap& picture, QWidget* parent) {
  auto* button = new PictureButton(picture, parent);
  button->setAlignment(Qt::AlignCenter);
  button->setFixedSize(SizeOf(picture) + QSize(4, 4));
  return button;
}

void PictureButton::setBorder(bool on) { setFrameShape(on ? QFrame::Box : QFrame::NoFrame); }

void PictureButton::click() { emit clicked(); }

void PictureButton::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The Enter of the number pad comes with KeypadModifier; with Ctrl, Alt or Shift the key goes on
  // to QLabel.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      event->accept();
      click();
      return;
    }
  }
  QLabel::keyPressEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
  // Another button pressed meanwhile clears the flag: left down, right down, left up gives no
  // click.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  // Cleared before the signal, which comes last: no member is touched once a slot has run.
  pressed_ = false;
  event->accept();
  if (click) emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
  emit hovered();
  // Taken here: passed on, the move would reach the background behind the
  // picture, which clears the hint again.
  event->accept();
}

}  // namespace molvek
