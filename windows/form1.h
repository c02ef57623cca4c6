// SPDX-License-Identifier: MIT
// The main converter window.
//
// How a key release in the text memo becomes a cloud in the binary memo:
// memText's keyUp runs memTextKeyUp, which runs ConvertTextToBinary without
// interaction. That hands memText's lines (as ANSI bytes) to the engine,
// which makes the code list and then the cloud; only when both stages have
// succeeded is memBinary cleared and given the cloud as its one line, and, with
// auto-copy on, all of memBinary is selected and copied to the clipboard.
// Binary to Text runs the same road backwards into memText. Every handler runs
// through platform::dispatch, so a conversion or file error becomes an error
// report and leaves the memos as they were.
#pragma once

#include <QMainWindow>

#include "conversion_engine.h"
#include "save_dialog.h"
#include "ui_form1.h"

namespace voskelin {

class Tform1 : public QMainWindow, public Ui::Tform1 {
  Q_OBJECT

 public:
  explicit Tform1(QWidget* Parent = nullptr);

  platform::SaveDialog* const dlgSave;

 public Q_SLOTS:
  void btnTTBClick();
  void btnKWMClick();
  void memBinaryEnter();
  void memTextEnter();
  void Exit1Click();
  void About1Click();
  void TexttoBinary1Click();
  void BinaryToText1Click();
  void ExportBinaryData1Click();
  void FormActivate();
  void FormClose();
  void memTextKeyUp();

 protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void ConvertTextToBinary(bool Interactive);
  void ConvertBinaryToText(bool Interactive);

  ConversionEngine engine_;
  bool captionHasVersion_ = false;
};

extern Tform1* form1;

}  // namespace voskelin
