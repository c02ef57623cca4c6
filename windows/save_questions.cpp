// SPDX-License-Identifier: MIT
#include "save_questions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "application.h"

namespace voskelin {

// Each function puts one question in a modal message box and takes only the accepting button as
// consent; Cancel, Escape and closing the box all count as a refusal.
std::optional<platform::WriteWay> askWayToWrite(QWidget* Parent, const QString& Path) {
  const platform::WriteWay way = platform::wayToWrite(Path);
  if (way == platform::WriteWay::NewCopy) return way;
  const QString name = QFileInfo(Path).fileName();
  // One arg() call fills all three %1 marks with the same name, without its folder.
  QMessageBox question(
      QMessageBox::Warning, platform::applicationTitle(),
      QCoreApplication::translate(
          "voskelin::SaveQuestions",
          "The folder of %1 takes no new file, so %1 can only be written over in place.\n\n"
          "Its old content is kept in the temporary folder meanwhile, and put back if the "
          "writing fails.\n\nWrite over %1 in place?")
          .arg(name),
      QMessageBox::Yes | QMessageBox::Cancel, Parent);
  question.setDefaultButton(QMessageBox::Yes);
  // Only the caption changes: the button stays Yes, so exec() still returns Yes for it.
  question.button(QMessageBox::Yes)
      ->setText(QCoreApplication::translate("voskelin::SaveQuestions", "Write in &Place"));
  if (question.exec() != QMessageBox::Yes) return std::nullopt;
  return way;
}

bool askToSaveUnkept(QWidget* Parent, const QString& File, const QString& Unkept) {
  // Unkept follows the file name with nothing between them, so it must bring its own leading space
  // or punctuation.
  QMessageBox question(
      QMessageBox::Warning, platform::applicationTitle(),
      QFileInfo(File).fileName() + Unkept +
          QCoreApplication::translate("voskelin::SaveQuestions", "\n\nSave the text all the same?"),
      QMessageBox::Save | QMessageBox::Cancel, Parent);
  question.setDefaultButton(QMessageBox::Save);
  return question.exec() == QMessageBox::Save;
}

}  // namespace voskelin
