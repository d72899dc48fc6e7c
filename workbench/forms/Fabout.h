// The About box: the program's name, version and year, its one-line
// description and its picture, under a caption in the interface language.
// Modeless; "OK" closes it, and the next "About ..." makes it afresh.
#pragma once

#include "workbench/app/ProgramState.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace molvek {

class Fabout : public QWidget {
  Q_OBJECT

 public:
  Fabout();

  // Fills the texts and the picture; without a picture the frame of the
  // maker's names stands centred.
  void fill(const ProgramState& program, const QString& picture_path, const QString& version, const QString& year);

 private:
  QLabel* Titol = nullptr;
  QLabel* EtVers = nullptr;
  QLabel* Descr = nullptr;
  QLabel* Im = nullptr;
  QFrame* PNom = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* EtAny = nullptr;
  QLabel* EtMail = nullptr;
  QLabel* EtWeb = nullptr;
  QPushButton* BtOk = nullptr;
  QString AboutIconPath;
  QString VersionText;
};

// Shows the About box (creating and centring it when it isn't open, else
// refreshing the open one and bringing it forward). Gives the box.
Fabout* ShowAbout(const ProgramState& program, const QString& picture_path, const QString& version,
                  const QString& year);

}  // namespace molvek
