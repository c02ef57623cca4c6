// SPDX-License-Identifier: MIT
#include "conversion_link.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include "ansi.h"
#include "ansi_codepage.h"
#include "memo_units.h"

namespace voskelin {

namespace {

QString counted(size_t Count, const char* One, const char* Many) {
  return QStringLiteral("%1 %2").arg(Count).arg(QLatin1String(Count == 1 ? One : Many));
}

// Whether the character of Unit is one Windows-1252 lacks: a surrogate half
// (of a character beyond the first 65,536) or a unit without a byte.
bool outsideCodePage(char16_t Unit) {
  if (isHighSurrogate(Unit) || isLowSurrogate(Unit)) return true;
  char byte = 0;
  Utf16ToAnsi(std::u16string_view(&Unit, 1), &byte);
  return byte == '?' && Unit != u'?';
}

}  // namespace

QStringList countLines(const Counts& Of) {
  QStringList lines{counted(Of.characters, "character", "characters")};
  if (Of.words) lines.append(counted(*Of.words, "word", "words"));
  if (Of.digits) lines.append(counted(*Of.digits, "digit", "digits"));
  if (Of.word) {
    lines.append(
        QStringLiteral("word %1: %2 = %3 = 0x%4 = '%5'")
            .arg(Of.word->number)
            .arg(Of.word->digits)
            .arg(Of.word->value)
            .arg(QStringLiteral("%1").arg(Of.word->value, 2, 16, QLatin1Char('0')).toUpper())
            .arg(Of.word->character));
  }
  if (Of.lost > 0) {
    lines.append(counted(Of.lost, "outside Windows-1252", "outside Windows-1252") +
                 QStringLiteral(" (each becomes \"?\")"));
  }
  return lines;
}

ConversionLink::ConversionLink(memo::LazyMemo* Text, memo::LazyMemo* Cloud,
                               const LiveConversion* Live, QLabel* CountLine, QObject* Parent)
    : QObject(Parent), text_(Text), cloud_(Cloud), live_(Live), line_(CountLine), source_(Text) {
  text_->model().addListener(&follower_);
  cloud_->model().addListener(&follower_);
  text_->setMarkedCharacters(outsideCodePage);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    if (Now == text_ || Now == cloud_) {
      source_ = static_cast<memo::LazyMemo*>(Now);
      update();
    }
  });
  update();
}

ConversionLink::~ConversionLink() {
  if (text_) text_->model().removeListener(&follower_);
  if (cloud_) cloud_->model().removeListener(&follower_);
}

std::optional<Counts::Word> ConversionLink::wordAtCloudCaret() const {
  const TextUnits text = unitsOf(text_->model().text());
  const std::optional<LiveCloud::Word> word =
      live_->counts().wordAt(text, static_cast<size_t>(cloud_->cursorPosition()));
  if (!word) return std::nullopt;
  Counts::Word shown;
  shown.number = word->index + 1;
  shown.digits =
      cloud_->model().text().mid(static_cast<int>(word->start), static_cast<int>(word->length));
  shown.value = word->byte;
  shown.character =
      text_->model().text().mid(static_cast<int>(word->unit), static_cast<int>(word->units));
  if (shown.character.front() < QLatin1Char(' ')) {
    shown.character = QStringLiteral("\\x%1").arg(word->byte, 2, 16, QLatin1Char('0'));
  }
  return shown;
}

void ConversionLink::update() {
  if (!text_ || !cloud_) return;
  const LiveCloud& live = live_->counts();
  const TextUnits text = unitsOf(text_->model().text());
  Counts counts;
  counts.characters = live.characters();
  counts.lost = live.lost();
  if (!live_->isShown()) {
    text_->setBand(0, 0);
    cloud_->setBand(0, 0);
    // The cloud memo holds something else: its words and digits as they are,
    // counted once the event at hand is done. The live conversion's own
    // writes pass through here too, and need no count.
    if (countedRevision_ != cloud_->model().revision()) {
      if (!countPending_) {
        countPending_ = true;
        QTimer::singleShot(0, this, [this] {
          countPending_ = false;
          countCloud();
        });
      }
      return;  // the line keeps what it said until then
    }
    counts.words = cloudWords_;
    counts.digits = cloudDigits_;
    showCounts(counts);
    return;
  }
  counts.words = live.words();
  counts.digits = live.digits();
  if (source_ == cloud_) {
    const LiveCloud::TextSpan span =
        live.textOf(text, static_cast<size_t>(cloud_->selectionStart()),
                    static_cast<size_t>(cloud_->selectionEnd()));
    text_->setBand(static_cast<int>(span.from), static_cast<int>(span.to));
    cloud_->setBand(0, 0);
    if (span.to > span.from) text_->scrollToShow(static_cast<int>(span.from));
    counts.word = wordAtCloudCaret();
  } else {
    // The selection, or the character after the caret (the last at the end).
    auto from = static_cast<size_t>(text_->selectionStart());
    auto to = static_cast<size_t>(text_->selectionEnd());
    if (from == to) {
      if (from >= text.size() && from > 0) --from;
      if (from > 0 && isLowSurrogate(text[from]) && isHighSurrogate(text[from - 1])) --from;
      to = from < text.size() && isHighSurrogate(text[from]) ? from + 2 : from + 1;
    }
    const LiveCloud::CloudSpan span = live.cloudOf(text, from, to);
    cloud_->setBand(static_cast<int>(span.from), static_cast<int>(span.to));
    text_->setBand(0, 0);
    if (span.to > span.from) cloud_->scrollToShow(static_cast<int>(span.from));
  }
  showCounts(counts);
}

void ConversionLink::countCloud() {
  if (!cloud_ || live_->isShown()) return;
  countedRevision_ = cloud_->model().revision();
  cloudWords_ = 0;
  cloudDigits_ = 0;
  bool inWord = false;
  const memo::TextStore& cloud = cloud_->model().text();
  for (int i = 0; i < cloud.size(); ++i) {
    const QChar c = cloud[i];
    const bool space = c == QLatin1Char(' ') || c == QLatin1Char('\n');
    if (!space && !inWord) ++cloudWords_;
    inWord = !space;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ++cloudDigits_;
  }
  update();
}

void ConversionLink::showCounts(const Counts& Of) {
  if (!line_) return;
  const QStringList lines = countLines(Of);
  const QString all = lines.join(QLatin1Char('\n'));
  if (line_->toolTip() == all) return;
  line_->setToolTip(all);
  line_->setAccessibleDescription(all);
  // The line shows what fits, most wanted first: the characters that become
  // "?" where there are any, the characters, the words and the digits; the
  // tooltip has all.
  Counts brief = Of;
  brief.word.reset();
  brief.lost = 0;
  QStringList shown = countLines(brief);
  if (Of.lost > 0) {
    shown.insert(0, QStringLiteral("%1 %2 \"?\"")
                        .arg(Of.lost)
                        .arg(QLatin1String(Of.lost == 1 ? "becomes" : "become")));
  }
  const QString separator = QStringLiteral(" \u00b7 ");
  const QFontMetrics metrics = line_->fontMetrics();
  QString line = shown.value(0);
  for (qsizetype i = 1; i < shown.size(); ++i) {
    const QString longer = line + separator + shown[i];
    if (metrics.horizontalAdvance(longer) > line_->width()) break;
    line = longer;
  }
  line_->setText(metrics.elidedText(line, Qt::ElideRight, line_->width()));
}

}  // namespace voskelin
