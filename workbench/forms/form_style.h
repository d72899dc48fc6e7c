// Small helpers the window classes share to name their controls and colour
// them, so that each window's construction reads as a list of its controls.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace molvek {

// Gives `widget` its objectName and returns it: Named(new QLabel(this), "EtDsk").
template <class W>
W* Named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// Sets one colour of the widget's palette.
inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

// Gives the widget a background of its own: a frame or check box draws it only when filled.
inline void SetBackground(QWidget* widget, const QColor& colour) {
  SetColour(widget, QPalette::Window, colour);
  widget->setAutoFillBackground(true);
}

}  // namespace molvek
