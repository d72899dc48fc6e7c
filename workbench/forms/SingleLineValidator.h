// Keeps a QLineEdit to one line: a paste or a drop of several lines keeps
// its first (the rule is KeepFirstLineOfInsert of workbench/text/).
#pragma once

#include <QValidator>

namespace molvek {

class SingleLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace molvek
