// SPDX-License-Identifier: MIT
// The main converter window. LiveConversion keeps memBinary's cloud on
// memText's text, replacing the words each change changed. After each of
// the user's changes of the text, by any road (keys, paste, the mouse, a
// drop, undo, an opened file), ConvertTextToBinary(false) runs once the
// event is done and, with auto-copy on, offers the cloud on the clipboard,
// made only when a program asks for it. A key's release (memTextKeyUp) has
// nothing left to do; the user's own copy or cut stays on the clipboard
// until the text changes again. Binary to Text runs the road backwards.
// Every handler runs through
// platform::dispatch, so an error becomes an error report and leaves the memos
// as they were. docs/architecture.md follows both roads through the code.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "cloud_mime_data.h"
#include "conversion_engine.h"
#include "conversion_link.h"
#include "live_conversion.h"
#include "open_dialog.h"
#include "save_dialog.h"
#include "text_file.h"
#include "text_file_read.h"
#include "ui_form1.h"

namespace voskelin {

class Tform1 : public QMainWindow, public Ui::Tform1, private memo::MemoModel::Listener {
  Q_OBJECT

 public:
  explicit Tform1(QWidget* Parent = nullptr);
  ~Tform1() override;

  platform::SaveDialog* const dlgSave;
  // The open dialogs of a text and of binary data, each keeping its last file.
  platform::OpenDialog* const dlgOpenText;
  platform::OpenDialog* const dlgOpenBinary;
  // The save dialog of the text, which offers the text last opened.
  platform::SaveDialog* const dlgSaveText;
  // Runs on the reading thread after each chunk of a file being opened: a
  // test holds the reading there. Empty in the program.
  platform::TextFileRead::ChunkHook readingHook;
  // Runs on Binary to Text's thread before it reads: a test holds it there.
  // Empty in the program.
  std::function<void()> readingBackHook;

  // Writes the cloud memo's lines to Path, as Export Binary Data does once
  // its dialog gave the name (asking first where only writing in place can).
  // Throws FileError.
  void ExportBinaryData(const QString& Path);
  // Saves the text memo's text to Path, as Save Text As does once its dialog
  // gave the name: asks where only writing in place can, where characters
  // would be lost in the file's encoding and where the opened file's bytes
  // cannot all be kept. Throws FileError.
  void SaveTextAs(const QString& Path);

 public Q_SLOTS:
  void btnTTBClick();
  void btnKWMClick();
  void memBinaryEnter();
  void memTextEnter();
  void Exit1Click();
  void About1Click();
  void TexttoBinary1Click();
  void BinaryToText1Click();
  void OpenText1Click();
  void OpenBinaryData1Click();
  void SaveTextAs1Click();
  void ExportBinaryData1Click();
  void FormActivate();
  void FormClose();
  void memTextKeyUp();
  // A choice of the cloud's form in the Convert menu: digits (shortest or
  // eight a byte) and code page (Windows-1252 or UTF-8), kept for the next
  // run; everything that shows or makes a cloud follows it.
  void CloudFormClick();

 protected:
  bool event(QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void ConvertTextToBinary(bool Interactive);
  void ConvertBinaryToText(bool Interactive);
  // After Binary to Text wrote the text: it is saved as a new text, and
  // copied with auto-copy on.
  void ReadBackDone(bool Interactive);
  // A change of memText: the user's has its cloud offered once the event
  // that made it is done.
  void textChanged(const memo::TextChange& Change) override;
  // Auto-copy after a change of the text: the cloud on the clipboard, made
  // when asked; none, and none of ours left there, for a text without
  // characters or a cloud too long to offer at every change.
  void OfferCloud();
  // The form the Convert menu's checked items choose, and the items checked
  // for Form.
  [[nodiscard]] CloudForm CheckedForm() const;
  void CheckForm(CloudForm Form);
  // A text file read with a progress dialog, and how the file held it:
  // nothing when the user cancelled.
  struct ReadText {
    memo::ChangedText text;
    TextFileFormat format;
    QString unkept;  // TextFileRead::unkept()
  };
  std::optional<ReadText> ReadTextFile(const QString& Path);
  // Selects all of Memo and copies it, where the clipboard takes that much;
  // else says so. Whether it copied.
  bool CopyWhole(memo::LazyMemo* Memo);
  // Tells that Characters are too many to copy.
  void CopyRefused(qsizetype Characters);
  // The format the text is saved in: the opened file's (or UTF-8), with the
  // line ends it had (or the platform's); where Windows-1252 lacks some of
  // its characters, the user chooses UTF-8 or '?' for them, asked naming the
  // file the text was opened from. Nothing when the user cancelled.
  std::optional<TextFileFormat> SaveFormat();
  // A file into memText as one edit the user can undo, converted at once;
  // into memBinary as the program's write, ready for Binary to Text.
  void LoadText(const QString& Path);
  void LoadBinaryData(const QString& Path);

  ConversionEngine engine_;
  std::unique_ptr<LiveConversion> conversion_;
  std::unique_ptr<ConversionLink> link_;
  QPointer<CloudMimeData> offered_;
  // What Autocopy last put on the clipboard: the cloud it offered, Text to
  // Binary's copy, or nothing for a cloud too long to offer.
  QPointer<const QMimeData> autocopied_;
  // Whether the clipboard still holds what Autocopy put there.
  [[nodiscard]] bool ClipboardIsAutocopys() const;
  // The file the text was last opened from or saved to, in textFormat_, and
  // what saving the text does not keep of the opened file's bytes, until the
  // first save.
  QString textFile_;
  QString textUnkept_;
  // How the file the text was last opened from held it; nothing for a text
  // typed or made by Binary to Text.
  std::optional<TextFileFormat> textFormat_;
  // A change of the text by the user whose cloud is still to be offered.
  bool offerPending_ = false;
  bool captionHasVersion_ = false;
};

extern Tform1* form1;

}  // namespace voskelin
