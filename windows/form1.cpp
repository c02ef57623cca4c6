// SPDX-License-Identifier: MIT
#include "form1.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include "ansi.h"
#include "application.h"
#include "characters.h"
#include "cloud_form_setting.h"
#include "conversion_error.h"
#include "memo_files.h"
#include "program_icon.h"
#include "progress_wait.h"
#include "read_back.h"
#include "save_questions.h"
#include "text_file_write.h"
#include "uabout.h"
#include "utitle.h"
#include "window_position.h"

namespace voskelin {

Tform1* form1 = nullptr;

using platform::dispatch;

Tform1::Tform1(QWidget* Parent)
    : QMainWindow(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      dlgSave(new platform::SaveDialog(this)),
      dlgOpenText(new platform::OpenDialog(this)),
      dlgOpenBinary(new platform::OpenDialog(this)),
      dlgSaveText(new platform::SaveDialog(this)) {
  setupUi(this);
  setWindowIcon(programIcon());
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  dlgSave->setObjectName(QStringLiteral("dlgSave"));
  dlgSave->setDefaultExt(QStringLiteral(".txt"));
  dlgSave->setFileName(QStringLiteral("binarydata"));
  dlgSave->setFilter(QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
  const QString filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  dlgOpenText->setObjectName(QStringLiteral("dlgOpenText"));
  dlgOpenText->setFilter(filter);
  dlgOpenBinary->setObjectName(QStringLiteral("dlgOpenBinary"));
  dlgOpenBinary->setFilter(filter);
  dlgOpenBinary->setFileName(QStringLiteral("binarydata.txt"));
  dlgSaveText->setObjectName(QStringLiteral("dlgSaveText"));
  dlgSaveText->setDefaultExt(QStringLiteral(".txt"));
  dlgSaveText->setFileName(QStringLiteral("text.txt"));
  dlgSaveText->setFilter(filter);
  conversion_ = std::make_unique<LiveConversion>(memText->model(), memBinary->model());
  // The form chosen last time; the design's line stays until the text changes.
  const CloudForm form = readCloudForm();
  CheckForm(form);
  conversion_->setForm(form);
  link_ = std::make_unique<ConversionLink>(memText, memBinary, conversion_.get(), lblCounts, mmCTC);
  memText->model().addListener(this);
  // What the user cuts is theirs: the cut's own change of the text offers
  // no cloud over it.
  connect(memText, &memo::LazyMemo::copiedToClipboard, this, [this] { offerPending_ = false; });
  // A file dropped from a file manager opens in the memo it is dropped on.
  memText->setAcceptsFileDrops(true);
  memBinary->setAcceptsFileDrops(true);
  // A copy too large for the clipboard is refused, and said so.
  for (memo::LazyMemo* each : {memText, memBinary}) {
    connect(each, &memo::LazyMemo::copyRefused, this,
            [this](qsizetype Characters) { dispatch([&] { CopyRefused(Characters); }); });
  }
  connect(memText, &memo::LazyMemo::filesDropped, this,
          [this](const QStringList& Paths) { dispatch([&] { LoadText(Paths.constFirst()); }); });
  connect(memBinary, &memo::LazyMemo::filesDropped, this, [this](const QStringList& Paths) {
    dispatch([&] { LoadBinaryData(Paths.constFirst()); });
  });
  platform::centerOnScreen(this);
}

Tform1::~Tform1() {
  memText->model().removeListener(this);
}

void Tform1::textChanged(const memo::TextChange& Change) {
  if (!Change.isUserEdit() || offerPending_) return;
  offerPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { dispatch([this] { ConvertTextToBinary(false); }); }, Qt::QueuedConnection);
}

bool Tform1::ClipboardIsAutocopys() const {
  return autocopied_ && QGuiApplication::clipboard()->mimeData() == autocopied_;
}

void Tform1::OfferCloud() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // A text without characters has an empty cloud memo: nothing to copy. A
  // cloud too long to offer at every change is not offered (the count line
  // says so). Either way a cloud Autocopy put there of an older text goes,
  // so that no paste takes it for this text's: the clipboard keeps data
  // without a text (a clipboard manager may still be asking for the old).
  if (conversion_->isEmpty() || conversion_->counts().size() + 1 > CloudMimeData::kLongestOffered) {
    if (ClipboardIsAutocopys() && !autocopied_->formats().isEmpty()) {
      auto* none = new QMimeData;
      clipboard->setMimeData(none);
      autocopied_ = none;
    }
    return;
  }
  // Still ours, from the same text: offered again, it would be the same.
  if (ClipboardIsAutocopys() && autocopied_ == offered_ && offered_->holds(memText->model()) &&
      offered_->form() == conversion_->form()) {
    return;
  }
  auto* data = new CloudMimeData(memText->model().snapshot(), conversion_->form());
  clipboard->setMimeData(data);
  offered_ = data;
  autocopied_ = data;
}

CloudForm Tform1::CheckedForm() const {
  return {mmEightDigits->isChecked() ? CloudDigits::Eight : CloudDigits::Shortest,
          mmUtf8->isChecked() ? CloudCodePage::Utf8 : CloudCodePage::Windows1252};
}

void Tform1::CheckForm(CloudForm Form) {
  (Form.digits == CloudDigits::Eight ? mmEightDigits : mmShortestDigits)->setChecked(true);
  (Form.codePage == CloudCodePage::Utf8 ? mmUtf8 : mmWindows1252)->setChecked(true);
}

void Tform1::CloudFormClick() {
  dispatch([this] {
    const CloudForm form = CheckedForm();
    if (form == conversion_->form()) return;
    writeCloudForm(form);
    const bool offered = ClipboardIsAutocopys();
    conversion_->setForm(form);
    // Autocopy's cloud still on the clipboard is offered again in the new form.
    if (offered && mmCTC->isChecked()) OfferCloud();
  });
}

void Tform1::ConvertTextToBinary(bool Interactive) {
  if (!Interactive) {
    // After a change of the text by the user, the live conversion has the
    // cloud there already: with auto-copy on, it is offered on the
    // clipboard, made only when another program asks for it, and nothing is
    // selected. A key's release comes here with nothing pending: a key that
    // changed nothing leaves both memos and the clipboard as they are.
    if (!std::exchange(offerPending_, false) || !mmCTC->isChecked()) return;
    OfferCloud();
    return;
  }
  conversion_->showWhole();
  if (mmCTC->isChecked() && CopyWhole(memBinary)) {
    autocopied_ = QGuiApplication::clipboard()->mimeData();
    platform::showMessage(tr("Binary cloud copied to the clipboard"));
  }
  memBinary->setFocus(Qt::OtherFocusReason);
}

namespace {

// The codes of the cloud memo's words. A cloud held as Latin-1 bytes on one
// line, as the conversion writes it, is read where it lies: a cloud's digits
// and separators are the same bytes in ANSI, and no byte that differs can
// be part of a cloud that reads. One that does not read is read again as
// ANSI lines, for the error to name its word as the memo shows it: a
// character the code page lacks, which the engine reads as '?', by itself.
std::string codesOfCloud(ConversionEngine& Engine, const memo::LazyMemo& Cloud) {
  const memo::ChangedText whole = Cloud.model().text().whole();
  if (const auto& bytes = whole.latin1Bytes()) {
    std::string_view line(*bytes);
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.find('\n') == std::string_view::npos) {
      try {
        return Engine.BinaryLineToCodes(line);
      } catch (const ConversionError&) {  // NOLINT(bugprone-empty-catch): read again below
      }
    }
  }
  try {
    return Engine.BinaryToCodes(platform::ansiLinesOf(Cloud));
  } catch (ConversionError& error) {
    if (error.element() == "?" && error.offset()) {
      // The memo's character there: each character of its lines joined (a
      // surrogate pair is one) is one byte of the code page.
      const memo::TextStore& text = Cloud.model().text();
      const std::optional<memo::CharacterSpan> at =
          memo::joinedCharacter(text, 0, static_cast<qsizetype>(*error.offset()));
      QString shown = at ? text.mid(at->from, at->to - at->from) : QString();
      // One that shows nothing (a C1 control) by its code.
      const char32_t code = shown.toUcs4().value(0);
      if (!QChar::isPrint(code)) {
        shown =
            QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
      }
      if (shown != QLatin1String("?")) error.showAs(shown.toStdU16String());
    }
    throw;
  }
}

}  // namespace

void Tform1::ConvertBinaryToText(bool Interactive) {
  // A cloud that is still the text's own stands for the text's characters
  // through the code page: they are read straight from the text, as reading
  // the cloud would give them. Either is read on a thread of its own, from a
  // copy that costs nothing until an edit.
  const bool own = conversion_->readsTextsCloud();
  const CloudCodePage codePage = conversion_->form().codePage;
  // Where the text gives back its own characters, the new text reads them
  // from the old one's bytes, which the step of undo keeps too.
  const memo::ChangedText source = (own ? memText : memBinary)->model().text().frozen();
  std::shared_ptr<const memo::JoinedLines> joined;
  std::shared_ptr<const memo::JoinedUnits> units;
  std::string bytes;
  bool bad = false;
  const bool done = platform::runWithProgress(
      this, tr("Converting the binary cloud..."), [&](platform::Job& Job) {
        const platform::Going go = [&](double Done) { return Job.goOn(Done); };
        if (readingBackHook) readingBackHook();
        try {
          if (own) joined = ownTextJoined(source, codePage, go);
          if (own && !joined) units = ownUnitsJoined(source, codePage, go);
          if (joined || units) return;
          bytes = own ? bytesOfOwnText(source, codePage, go) : platform::bytesOfCloud(source, go);
        } catch (const ConversionError&) {
          bad = true;
        }
      });
  if (!done) return;
  if (joined || units) {
    if (joined) {
      conversion_->readBack(joined);
    } else {
      conversion_->readBack(units);
    }
    ReadBackDone(Interactive);
    return;
  }
  // A word that is no binary number: the cloud is read again as the memo's
  // lines, for the error to name the word as the memo shows it.
  if (bad) bytes = engine_.CodesToText(codesOfCloud(engine_, *memBinary));
  // A cloud with no characters is one empty word: the character 0.
  if (bytes.empty()) bytes.push_back('\0');
  const bool utf8 = codePage == CloudCodePage::Utf8 &&
                    std::any_of(bytes.cbegin(), bytes.cend(),
                                [](char Byte) { return static_cast<uchar>(Byte) >= 0x80; });
  // In UTF-8 the bytes are put together as UTF-8; where they are not, the
  // word where they break is named and the text stays as it was.
  if (utf8 && !own) checkUtf8(bytes, memBinary->model().text());
  // The text as the memo's only line, in one step that Ctrl+Z takes back:
  // whatever the user had typed there is not lost. Bytes that are their own
  // Latin-1 characters move in as they are.
  if (utf8) {
    QString line = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    std::string().swap(bytes);
    line.append(QLatin1Char('\n'));
    conversion_->readBack(line);
  } else if (std::none_of(bytes.cbegin(), bytes.cend(), [](char Byte) {
               return static_cast<uchar>(Byte) >= 0x80 && static_cast<uchar>(Byte) <= 0x9F;
             })) {
    bytes.push_back('\n');
    conversion_->readBack(std::move(bytes));
  } else {
    QString line = platform::fromAnsi(bytes);
    std::string().swap(bytes);
    line.append(QLatin1Char('\n'));
    conversion_->readBack(line);
  }
  ReadBackDone(Interactive);
}

void Tform1::ReadBackDone(bool Interactive) {
  // The text is the cloud's now: it is saved as a new text is.
  textFormat_.reset();
  if (mmCTC->isChecked() && CopyWhole(memText) && Interactive) {
    platform::showMessage(tr("Text copied to the clipboard"));
  }
}

bool Tform1::CopyWhole(memo::LazyMemo* Memo) {
  if (Memo->model().size() > memo::LazyMemo::kLargestCopy) {
    CopyRefused(Memo->model().size());
    return false;
  }
  Memo->selectAll();
  Memo->copy();
  return true;
}

void Tform1::CopyRefused(qsizetype Characters) {
  platform::showMessage(
      tr("%1 characters are too many for the clipboard, which takes up to %2. Save them to a file "
         "instead.")
          .arg(QLocale().toString(Characters), QLocale().toString(memo::LazyMemo::kLargestCopy)));
}

void Tform1::btnTTBClick() {
  dispatch([this] { ConvertTextToBinary(true); });
}

void Tform1::btnKWMClick() {
  dispatch([this] { ConvertBinaryToText(true); });
}

void Tform1::memTextKeyUp() {
  // The change a key made, if any, offered its cloud already.
  dispatch([this] { ConvertTextToBinary(false); });
}

namespace {

// Entering a memo selects all its text with the caret at the start: a screen
// reader reads the selection on the caret's line, which after the final line
// break would be empty, and the view shows the text's start.
void selectAllFromStart(memo::LazyMemo* Memo) {
  Memo->select(Memo->model().size(), 0);
}

}  // namespace

void Tform1::memBinaryEnter() {
  dispatch([this] { selectAllFromStart(memBinary); });
}

void Tform1::memTextEnter() {
  dispatch([this] { selectAllFromStart(memText); });
}

void Tform1::TexttoBinary1Click() {
  dispatch([this] { btnTTB->click(); });
}

void Tform1::BinaryToText1Click() {
  dispatch([this] { btnKWM->click(); });
}

std::optional<Tform1::ReadText> Tform1::ReadTextFile(const QString& Path) {
  platform::TextFileRead reading(Path, readingHook);
  const platform::ProgressWork work{[&] { return reading.progress(); },
                                    [&] { return reading.isDone(); }};
  if (!platform::waitWithProgress(this, tr("Reading %1...").arg(QFileInfo(Path).fileName()),
                                  work)) {
    return std::nullopt;  // the reading stops as it goes
  }
  memo::ChangedText text = reading.take();
  return ReadText{std::move(text), reading.format(), reading.unkept()};
}

void Tform1::LoadText(const QString& Path) {
  std::optional<ReadText> read = ReadTextFile(Path);
  if (!read) return;
  memText->model().open(std::move(read->text));
  // Saved again, the text goes back where it came from, as it came.
  textFormat_ = read->format;
  textFile_ = Path;
  textUnkept_ = read->unkept;
  dlgSaveText->setFileName(Path);
}

void Tform1::LoadBinaryData(const QString& Path) {
  std::optional<ReadText> read = ReadTextFile(Path);
  if (!read) return;
  memBinary->model().write(std::move(read->text));
  memBinary->setCursorPosition(0);
}

std::optional<TextFileFormat> Tform1::SaveFormat() {
  TextFileFormat format = textFormat_.value_or(TextFileFormat{});
  if (!format.lineEnd) format.lineEnd = platform::platformLineEnd();
  const size_t lost = conversion_->counts().outsideWindows1252();
  if (format.encoding != TextEncoding::Windows1252 || lost == 0) return format;
  const QString count =
      lost == 1 ? tr("1 character") : tr("%1 characters").arg(static_cast<qulonglong>(lost));
  QMessageBox question(
      QMessageBox::Warning, platform::applicationTitle(),
      tr("%1 of the text cannot be written in Windows-1252, the encoding of %2: each would "
         "become \"?\".\n\nSave the text in UTF-8 instead?")
          .arg(count, QFileInfo(textFile_).fileName()),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  question.setDefaultButton(QMessageBox::Yes);
  question.button(QMessageBox::Yes)->setText(tr("Save in &UTF-8"));
  question.button(QMessageBox::No)->setText(tr("Save in &Windows-1252"));
  switch (question.exec()) {
    case QMessageBox::Yes:
      return TextFileFormat{TextEncoding::Utf8, false, format.lineEnd, format.lineEnds};
    case QMessageBox::No:
      return format;
    default:
      return std::nullopt;
  }
}

void Tform1::SaveTextAs1Click() {
  dispatch([this] {
    if (dlgSaveText->execute(this)) SaveTextAs(dlgSaveText->fileName());
  });
}

void Tform1::SaveTextAs(const QString& Path) {
  const std::optional<platform::WriteWay> way = askWayToWrite(this, Path);
  if (!way) return;
  const std::optional<TextFileFormat> format = SaveFormat();
  if (!format) return;
  // What the file's bytes lose is asked once, at the first save.
  if (textFormat_ && !textUnkept_.isEmpty() && !askToSaveUnkept(this, textFile_, textUnkept_)) {
    return;
  }
  platform::writeTextFile(Path, memText->model().text(), *format, *way);
  textFormat_ = *format;
  textFile_ = Path;
  textUnkept_.clear();
}

void Tform1::OpenText1Click() {
  dispatch([this] {
    if (dlgOpenText->execute(this)) LoadText(dlgOpenText->fileName());
  });
}

void Tform1::OpenBinaryData1Click() {
  dispatch([this] {
    if (dlgOpenBinary->execute(this)) LoadBinaryData(dlgOpenBinary->fileName());
  });
}

void Tform1::ExportBinaryData1Click() {
  dispatch([this] {
    if (dlgSave->execute(this)) ExportBinaryData(dlgSave->fileName());
  });
}

void Tform1::ExportBinaryData(const QString& Path) {
  // Written on a thread of its own from a copy that costs nothing until an
  // edit: the window paints, and a long write shows how far it is.
  const std::optional<platform::WriteWay> way = askWayToWrite(this, Path);
  if (!way) return;
  const memo::ChangedText cloud = memBinary->model().text().frozen();
  platform::runWithProgress(this, tr("Writing %1...").arg(QFileInfo(Path).fileName()),
                            [&](platform::Job& Job) {
                              platform::saveTextToFile(
                                  cloud, Path, [&](double Done) { return Job.goOn(Done); }, *way);
                            });
}

void Tform1::Exit1Click() {
  dispatch([this] { close(); });
}

void Tform1::About1Click() {
  dispatch([] {
    if (AboutBox) AboutBox->exec();
  });
}

void Tform1::FormActivate() {
  // The caption takes the version once: later activations, after each message
  // box or the About box, would otherwise append it again and again.
  dispatch([this] {
    if (captionHasVersion_ || !AboutBox) return;
    captionHasVersion_ = true;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + AboutBox->Version->text());
  });
}

void Tform1::FormClose() {
  dispatch([] {
    if (frmTitle) frmTitle->close();
  });
}

bool Tform1::event(QEvent* Event) {
  const bool handled = QMainWindow::event(Event);
  if (Event->type() == QEvent::WindowActivate) FormActivate();
  return handled;
}

void Tform1::closeEvent(QCloseEvent* Event) {
  FormClose();
  Event->accept();
}

}  // namespace voskelin
