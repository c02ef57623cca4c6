// SPDX-License-Identifier: MIT
#include "conversion_link.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "ansi.h"
#include "ansi_codepage.h"
#include "memo_files.h"
#include "memo_units.h"

namespace voskelin {

namespace {

QString counted(size_t Count, const char* One, const char* Many) {
  return QStringLiteral("%1 %2").arg(Count).arg(QLatin1String(Count == 1 ? One : Many));
}

// Whether the character of Unit is one Windows-1252 lacks: a surrogate half
// (of a character beyond the first 65,536) or a unit without a byte.
bool outsideCodePage(char16_t Unit) {
  // Tested first, because half a pair says nothing by itself about the character it belongs to.
  if (isHighSurrogate(Unit) || isLowSurrogate(Unit)) return true;
  char byte = 0;
  Utf16ToAnsi(std::u16string_view(&Unit, 1), &byte);
  // The conversion gives '?' for a unit without a byte, so a '?' that came from another unit means
  // a loss, while a real question mark is not one.
  return byte == '?' && Unit != u'?';
}

}  // namespace

QStringList countLines(const Counts& Of) {
  QStringList lines{counted(Of.characters, "character", "characters"),
                    counted(Of.words, "word", "words"), counted(Of.digits, "digit", "digits")};
  if (Of.word) {
    // For "A" as the first word this reads: word 1: 1000001 = 65 = 0x41 = 'A'. The hex value is
    // padded to two digits and put in upper case by itself, so the "0x" stays as it is. The
    // character goes in last, so a "%" in it cannot be taken for a place marker.
    QString word =
        QStringLiteral("word %1: %2 = %3 = 0x%4 = '%5'")
            .arg(Of.word->number)
            .arg(Of.word->digits)
            .arg(Of.word->value)
            .arg(QStringLiteral("%1").arg(Of.word->value, 2, 16, QLatin1Char('0')).toUpper())
            .arg(Of.word->character);
    if (!Of.word->standsFor.isEmpty()) {
      word += QStringLiteral(", for '%1', which Windows-1252 lacks").arg(Of.word->standsFor);
    }
    lines.append(word);
  }
  if (Of.lost > 0) {
    lines.append(counted(Of.lost, "outside Windows-1252", "outside Windows-1252") +
                 QStringLiteral(" (each becomes \"?\")"));
  }
  return lines;
}

CloudTally& CloudTally::operator+=(const CloudTally& More) {
  spaces += More.spaces;
  digits += More.digits;
  characters += More.characters;
  return *this;
}

// The counts are unsigned: Less must be part of what was added before, or they wrap around.
CloudTally& CloudTally::operator-=(const CloudTally& Less) {
  spaces -= Less.spaces;
  digits -= Less.digits;
  characters -= Less.characters;
  return *this;
}

namespace {

template <typename Unit>
CloudTally tallyOfUnits(const Unit* Units, size_t Count) {
  CloudTally tally;
  size_t breaks = 0;
  for (size_t i = 0; i < Count; ++i) {
    // Through the unsigned type first: where char is signed, the byte 0xE9 would otherwise widen
    // to 0xFFE9 instead of 0x00E9.
    const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(Units[i]));
    tally.spaces += c == u' ' ? 1 : 0;
    tally.digits += c >= u'0' && c <= u'9' ? 1 : 0;
    breaks += c == u'\n' ? 1 : 0;
  }
  // "101 1\n" has six units and one break, so five characters, with one space and four digits.
  tally.characters = Count - breaks;
  return tally;
}

CloudTally tallyOfLive(const LiveCloud& Live) {
  CloudTally tally;
  tally.characters = Live.size();
  // The live counts hold words, not spaces: n words have n - 1 spaces between them, from which
  // CloudTally::words() gets n again. The test for none keeps 0 - 1 from wrapping around.
  tally.spaces = Live.words() > 0 ? Live.words() - 1 : 0;
  tally.digits = Live.digits();
  return tally;
}

}  // namespace

CloudTally tallyOf(const memo::ChangedText& Cloud) {
  if (const auto& bytes = Cloud.latin1Bytes()) return tallyOfUnits(bytes->data(), bytes->size());
  if (Cloud.derivedText()) {
    // Read a run at a time, not made whole.
    CloudTally tally;
    platform::forEachRun(
        Cloud,
        [&](QStringView Run) {
          tally += tallyOfUnits(Run.utf16(), static_cast<size_t>(Run.size()));
        },
        [](double) { return true; });
    return tally;
  }
  const QString units = Cloud.toString();
  return tallyOfUnits(units.utf16(), static_cast<size_t>(units.size()));
}

ConversionLink::ConversionLink(memo::LazyMemo* Text, memo::LazyMemo* Cloud,
                               const LiveConversion* Live, QLabel* CountLine, QObject* Parent)
    : QObject(Parent), text_(Text), cloud_(Cloud), live_(Live), line_(CountLine), source_(Text) {
  // The followers are members of this object, so the destructor has to take them off both models
  // again.
  text_->model().addListener(&textFollower_);
  cloud_->model().addListener(&cloudFollower_);
  connect(Live, &LiveConversion::shownWhole, this, &ConversionLink::update);
  text_->setMarkedCharacters(outsideCodePage);
  // Focus that goes to neither memo, such as to a button, leaves source_ alone, so the band stays
  // as the last memo used left it.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    if (Now == text_ || Now == cloud_) {
      source_ = static_cast<memo::LazyMemo*>(Now);
      update();
    }
  });
  update();
}

ConversionLink::~ConversionLink() {
  // A memo may be destroyed before the link; its QPointer is null then, and there is no model left
  // to leave.
  if (text_) text_->model().removeListener(&textFollower_);
  if (cloud_) cloud_->model().removeListener(&cloudFollower_);
}

std::optional<Counts::Word> ConversionLink::wordAtCloudCaret() const {
  const TextUnits text = unitsOf(text_->model().text());
  const std::optional<LiveCloud::Word> word =
      live_->counts().wordAt(text, static_cast<size_t>(cloud_->cursorPosition()));
  if (!word) return std::nullopt;
  Counts::Word shown;
  shown.number = word->index + 1;
  shown.digits = cloud_->model().text().mid(static_cast<qsizetype>(word->start),
                                            static_cast<qsizetype>(word->length));
  shown.value = word->byte;
  const char byte = static_cast<char>(word->byte);
  shown.character = platform::fromAnsi(std::string_view(&byte, 1));
  // A control character would show as nothing or break the line, so its code is shown: 9 becomes
  // "\x09".
  if (shown.character.front() < QLatin1Char(' ')) {
    shown.character = QStringLiteral("\\x%1").arg(word->byte, 2, 16, QLatin1Char('0'));
  }
  const QString standsFor = text_->model().text().mid(static_cast<qsizetype>(word->unit),
                                                      static_cast<qsizetype>(word->units));
  // More than one unit is a surrogate pair, which has no byte in the code page. front() needs the
  // word to stand for at least one unit.
  if (standsFor.size() > 1 || outsideCodePage(standsFor.front().unicode())) {
    shown.standsFor = standsFor;
  }
  return shown;
}

void ConversionLink::cloudChanged(const memo::TextChange& Change) {
  // The live conversion's own writes are counted from its counts, once done.
  if (live_->isWriting()) return;
  const uint64_t revision = cloud_->model().revision();
  // The tally can follow an edit only if it is of the revision just before it: tallied at 7, the
  // model now at 8. Typing " 1" then adds one space, one digit and two characters. After a gap it
  // is left as it is, and cloudTally() counts afresh from update().
  if (talliedRevision_ && *talliedRevision_ + 1 == revision) {
    // Taken off before the new part is added: the removed text is still in the tally, so no count
    // drops below zero.
    tally_ -= tallyOf(Change.removed);
    tally_ += tallyOf(Change.inserted);
    talliedRevision_ = revision;
  }
  update();
}

const CloudTally& ConversionLink::cloudTally() {
  const uint64_t revision = cloud_->model().revision();
  if (live_->isShown() || cloud_->model().text().isSource()) {
    // The cloud memo reads the text's cloud, which the counts count.
    tally_ = tallyOfLive(live_->counts());
    // Recorded here too, so that the first edit by hand after this can go on from the live counts
    // instead of a full scan.
    talliedRevision_ = revision;
  } else if (talliedRevision_ != revision) {
    // The tally is of another revision, or there is none yet: the whole cloud is counted once.
    tally_ = tallyOf(cloud_->model().text().whole());
    talliedRevision_ = revision;
  }
  return tally_;
}

void ConversionLink::update() {
  // Focus changes and model changes can still call this when a memo is already gone.
  if (!text_ || !cloud_) return;
  const LiveCloud& live = live_->counts();
  const TextUnits text = unitsOf(text_->model().text());
  Counts counts;
  // The characters and the losses are the text's, but the words and digits are those of what the
  // cloud memo holds, so after an edit by hand the two need not match.
  counts.characters = live.characters();
  counts.lost = live.lost();
  const CloudTally& tally = cloudTally();
  counts.words = tally.words();
  counts.digits = tally.digits;
  if (!live_->isShown()) {
    // The cloud memo holds something else: no band links the memos.
    text_->setBand(0, 0);
    cloud_->setBand(0, 0);
    showCounts(counts);
    return;
  }
  if (source_ == cloud_) {
    // An empty selection is passed as two equal ends, and textOf() gives the span for the caret.
    const LiveCloud::TextSpan span =
        live.textOf(text, static_cast<size_t>(cloud_->selectionStart()),
                    static_cast<size_t>(cloud_->selectionEnd()));
    text_->setBand(static_cast<qsizetype>(span.from), static_cast<qsizetype>(span.to));
    // The source memo shows its own selection, so a band left there from when it was the other one
    // is cleared.
    cloud_->setBand(0, 0);
    if (span.to > span.from) text_->scrollToShow(static_cast<qsizetype>(span.from));
    counts.word = wordAtCloudCaret();
  } else {
    // The selection, or the character after the caret (the last at the end).
    auto from = static_cast<size_t>(text_->selectionStart());
    auto to = static_cast<size_t>(text_->selectionEnd());
    if (from == to) {
      // At the end there is no character after the caret: in "Hi" with the caret at 2, from
      // becomes 1 and to becomes 2, the "i".
      if (from >= text.size() && from > 0) --from;
      // Never starts in the middle of a surrogate pair. For "a" and a pair, three units with the
      // caret at 3, from goes to 2 and then to 1, and to becomes 3, so the pair lights up as one
      // character.
      if (from > 0 && isLowSurrogate(text[from]) && isHighSurrogate(text[from - 1])) --from;
      to = from < text.size() && isHighSurrogate(text[from]) ? from + 2 : from + 1;
    }
    const LiveCloud::CloudSpan span = live.cloudOf(text, from, to);
    cloud_->setBand(static_cast<qsizetype>(span.from), static_cast<qsizetype>(span.to));
    text_->setBand(0, 0);
    // An empty span, as for a line break, leaves the view where it is.
    if (span.to > span.from) cloud_->scrollToShow(static_cast<qsizetype>(span.from));
  }
  showCounts(counts);
}

void ConversionLink::showCounts(const Counts& Of) {
  if (!line_) return;
  const QStringList lines = countLines(Of);
  const QString all = lines.join(QLatin1Char('\n'));
  // The tooltip doubles as the record of what was last shown: while it is the same, the label is
  // not laid out again on each caret move.
  if (line_->toolTip() == all) return;
  line_->setToolTip(all);
  line_->setAccessibleDescription(all);
  // The line shows what fits, most wanted first: the characters that become
  // "?" where there are any, the characters, the words and the digits; the
  // tooltip has all.
  Counts brief = Of;
  brief.word.reset();
  // Cleared so that countLines() leaves out its long wording; the short one is put in front below.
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
    // Stops at the first part that does not fit, even if a later one would, so the order of
    // importance holds.
    if (metrics.horizontalAdvance(longer) > line_->width()) break;
    line = longer;
  }
  // Shortens the first part where even that is wider than the label.
  line_->setText(metrics.elidedText(line, Qt::ElideRight, line_->width()));
}

}  // namespace voskelin
