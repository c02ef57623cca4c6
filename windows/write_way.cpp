// SPDX-License-Identifier: MIT
#include "write_way.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "application.h"

namespace voskelin {

// Settles how a file is to be written before any writing starts: a new copy goes ahead unasked,
// and anything else needs the user's consent in a modal message box.
std::optional<platform::WriteWay> askWayToWrite(QWidget* Parent, const QString& Path) {
  const platform::WriteWay way = platform::wayToWrite(Path);
  if (way == platform::WriteWay::NewCopy) return way;
  const QString name = QFileInfo(Path).fileName();
  QMessageBox question(
      QMessageBox::Warning, platform::applicationTitle(),
      QCoreApplication::translate(
          "voskelin::WriteWay",
          "The folder of %1 takes no new file, so %1 can only be written over in place.\n\n"
          "Its old content is kept in the temporary folder meanwhile, and put back if the "
          "writing fails.\n\nWrite over %1 in place?")
          .arg(name),
      QMessageBox::Yes | QMessageBox::Cancel, Parent);
  question.setDefaultButton(QMessageBox::Yes);
  // The new caption leaves the button's identity alone, so the test of exec() against Yes still
  // holds.
  question.button(QMessageBox::Yes)
      ->setText(QCoreApplication::translate("voskelin::WriteWay", "Write in &Place"));
  // Escape and the close button give Cancel here, so they decline too.
  if (question.exec() != QMessageBox::Yes) return std::nullopt;
  return way;
}

}  // namespace voskelin
