// SPDX-License-Identifier: MIT
#include "conversion_link.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "ansi.h"
#include "ansi_codepage.h"
#include "characters.h"
#include "cloud_mime_data.h"
#include "conversion_error.h"
#include "memo_files.h"
#include "memo_units.h"

namespace voskelin {

namespace {

// Shows how the two memos correspond, by a band in the memo not worked in and by a count line.
// Focus changes, caret moves, text changes and the live conversion's signals end in update(),
// which gathers a Counts, sets both bands and hands the Counts to showCounts(), where countLines()
// puts it into words. Hand edits of the cloud pass through cloudChanged() first, which carries the
// cached tally and space count over the edit by difference. Both caches are tied to the cloud
// model's revision, so one that missed a change is counted afresh when next asked for.
QString counted(size_t Count, const char* One, const char* Many) {
  return QStringLiteral("%1 %2").arg(Count).arg(QLatin1String(Count == 1 ? One : Many));
}

// Whether the character of Unit is one Windows-1252 lacks: a surrogate half
// (of a character beyond the first 65,536) or a unit without a byte.
bool outsideCodePage(char16_t Unit) {
  if (isHighSurrogate(Unit) || isLowSurrogate(Unit)) return true;
  char byte = 0;
  Utf16ToAnsi(std::u16string_view(&Unit, 1), &byte);
  // A unit without a byte comes out as '?', so a real question mark has to be told apart: 'Ω'
  // gives '?' and is outside, '?' gives '?' and is not.
  return byte == '?' && Unit != u'?';
}

// What a byte beyond ASCII is in UTF-8, alone.
QString utf8RoleOf(uint8_t Byte) {
  // The ranges leave out 0xC0, 0xC1 and 0xF5 to 0xFF, which begin no UTF-8 character and fall
  // through to the last line. An ASCII byte would fall through too, so the caller asks just for
  // bytes with the high bit set.
  if (Byte >= 0x80 && Byte <= 0xBF) return QStringLiteral("a byte after the first of a character");
  if (Byte >= 0xC2 && Byte <= 0xDF) return QStringLiteral("the first of 2 bytes of a character");
  if (Byte >= 0xE0 && Byte <= 0xEF) return QStringLiteral("the first of 3 bytes of a character");
  if (Byte >= 0xF0 && Byte <= 0xF4) return QStringLiteral("the first of 4 bytes of a character");
  return QStringLiteral("no byte of UTF-8");
}

}  // namespace

QStringList countLines(const Counts& Of) {
  QStringList lines{counted(Of.characters, "character", "characters"),
                    counted(Of.words, "word", "words"), counted(Of.digits, "digit", "digits")};
  // The error is looked at first because a word that does not read has no value to show. Its
  // digits and error go in by one arg() call, so a "%3" typed into the cloud is not taken for a
  // place to fill.
  if (Of.word && !Of.word->error.isEmpty()) {
    lines.append(QStringLiteral("word %1: %2 does not read: %3")
                     .arg(Of.word->number)
                     .arg(Of.word->digits, Of.word->error));
  } else if (Of.word && !Of.word->role.isEmpty()) {
    lines.append(
        QStringLiteral("word %1: %2 = %3 = 0x%4, %5")
            .arg(Of.word->number)
            .arg(Of.word->digits)
            .arg(Of.word->value)
            .arg(QStringLiteral("%1").arg(Of.word->value, 2, 16, QLatin1Char('0')).toUpper())
            .arg(Of.word->role));
  } else if (Of.word) {
    // Example: the first word 1001000 gives "word 1: 1001000 = 72 = 0x48 = 'H'".
    QString word =
        QStringLiteral("word %1: %2 = %3 = 0x%4 = '%5'")
            .arg(Of.word->number)
            .arg(Of.word->digits)
            .arg(Of.word->value)
            .arg(QStringLiteral("%1").arg(Of.word->value, 2, 16, QLatin1Char('0')).toUpper())
            .arg(Of.word->character);
    // Example: for 'Ω' in Windows-1252 the line starts with 111111 = 63 = 0x3F = '?' and goes on
    // ", for 'Ω', which Windows-1252 lacks".
    if (!Of.word->standsFor.isEmpty()) {
      word += Of.codePage == CloudCodePage::Utf8
                  ? QStringLiteral(", for '%1', which UTF-8 cannot write").arg(Of.word->standsFor)
                  : QStringLiteral(", for '%1', which Windows-1252 lacks").arg(Of.word->standsFor);
    }
    lines.append(word);
  }
  if (Of.lost > 0) {
    lines.append((Of.codePage == CloudCodePage::Utf8
                      ? counted(Of.lost, "that UTF-8 cannot write", "that UTF-8 cannot write")
                      : counted(Of.lost, "outside Windows-1252", "outside Windows-1252")) +
                 QStringLiteral(" (each becomes \"?\")"));
  }
  if (Of.autocopyPaused) {
    lines.append(QStringLiteral(
        "Autocopy paused: a cloud this long is copied by Text to Binary or Ctrl+C only"));
  }
  return lines;
}

CloudTally& CloudTally::operator+=(const CloudTally& More) {
  spaces += More.spaces;
  digits += More.digits;
  characters += More.characters;
  return *this;
}

// The counts are unsigned, so Less must be the tally of something already counted here; taking off
// more would wrap round to a huge number.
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
    // Goes through the unsigned type so that a Latin-1 byte keeps its value where char is signed:
    // 0xE9 becomes U+00E9, not U+FFE9.
    const auto c = static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(Units[i]));
    tally.spaces += c == u' ' ? 1 : 0;
    tally.digits += c >= u'0' && c <= u'9' ? 1 : 0;
    breaks += c == u'\n' ? 1 : 0;
  }
  // Example: "101 11\n" has 7 units and 1 break, so 6 characters, with 5 digits and 1 space, which
  // makes 2 words.
  tally.characters = Count - breaks;
  return tally;
}

// Scans nothing: the live cloud has one space between neighbouring words, so its spaces are its
// words less one. "1001000 1101001" gives 15 characters, 1 space and 14 digits. Without a word,
// the subtraction would wrap.
CloudTally tallyOfLive(const LiveCloud& Live) {
  CloudTally tally;
  tally.characters = Live.size();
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
          // Each unit is counted on its own, so the sum over the runs is the tally of the whole,
          // wherever the runs are cut.
          tally += tallyOfUnits(Run.utf16(), static_cast<size_t>(Run.size()));
        },
        [](double) { return true; });
    return tally;
  }
  const QString units = Cloud.toString();
  return tallyOfUnits(units.utf16(), static_cast<size_t>(units.size()));
}

ConversionLink::ConversionLink(memo::LazyMemo* Text, memo::LazyMemo* Cloud,
                               const LiveConversion* Conversion, QLabel* CountLine,
                               const QAction* Autocopy, QObject* Parent)
    : QObject(Parent),
      text_(Text),
      cloud_(Cloud),
      conversion_(Conversion),
      line_(CountLine),
      autocopy_(Autocopy),
      workedIn_(Text) {
  // The models are handed pointers to members of this object, so the destructor has to take both
  // followers off again.
  text_->model().addListener(&textFollower_);
  cloud_->model().addListener(&cloudFollower_);
  connect(Conversion, &LiveConversion::shownWhole, this, &ConversionLink::update);
  if (Autocopy) connect(Autocopy, &QAction::toggled, this, &ConversionLink::update);
  showMarks();
  connect(Conversion, &LiveConversion::formChanged, this, [this] {
    showMarks();
    update();
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
    // Focus that goes elsewhere, to a button for instance, leaves workedIn_ as it was, and the
    // band stays where it is.
    if (Now == text_ || Now == cloud_) {
      workedIn_ = static_cast<memo::LazyMemo*>(Now);
      update();
    }
  });
  update();
}

ConversionLink::~ConversionLink() {
  // A memo may be destroyed before the link; its QPointer is then null and its model is not
  // reached for.
  if (text_) text_->model().removeListener(&textFollower_);
  if (cloud_) cloud_->model().removeListener(&cloudFollower_);
}

void ConversionLink::showMarks() {
  // UTF-8 writes every character (a half of a pair alone is no character).
  if (conversion_->form().codePage == CloudCodePage::Utf8) {
    text_->setMarkedCharacters(nullptr);
  } else {
    // wordAtCloudCaret() uses the same test to say what a '?' stands for, so the wave and the
    // count line agree.
    text_->setMarkedCharacters(outsideCodePage);
  }
}

// Valid only while the cloud memo holds the text's cloud: the caret and the word's offsets are
// places in the cloud that the live counts describe. update() sees to this by asking isLinked()
// first.
std::optional<Counts::Word> ConversionLink::wordAtCloudCaret() const {
  const TextUnits text = unitsOf(text_->model().text());
  const std::optional<LiveCloud::Word> word =
      conversion_->counts().wordAt(text, static_cast<size_t>(cloud_->model().cursor()));
  if (!word) return std::nullopt;
  Counts::Word shown;
  shown.number = word->index + 1;
  shown.digits = cloud_->model().text().mid(static_cast<qsizetype>(word->start),
                                            static_cast<qsizetype>(word->length));
  shown.value = word->byte;
  const char byte = static_cast<char>(word->byte);
  shown.character = platform::fromAnsi(std::string_view(&byte, 1));
  // A control character would be invisible or break the line, so it is shown by its number: byte 9
  // reads \x09.
  if (shown.character.front() < QLatin1Char(' ')) {
    shown.character = QStringLiteral("\\x%1").arg(word->byte, 2, 16, QLatin1Char('0'));
  }
  const QString standsFor = text_->model().text().mid(static_cast<qsizetype>(word->unit),
                                                      static_cast<qsizetype>(word->units));
  if (conversion_->form().codePage == CloudCodePage::Utf8) {
    // ofCharacter counts from 0. Example: 'Ω' is the bytes CE A9 in UTF-8, so the word of A9 is
    // "byte 2 of 2 of 'Ω'".
    if (word->characterBytes > 1) {
      shown.role = QStringLiteral("byte %1 of %2 of '%3'")
                       .arg(word->ofCharacter + 1)
                       .arg(word->characterBytes)
                       .arg(standsFor);
    } else if (word->byte == '?' && standsFor != QLatin1String("?")) {
      shown.standsFor = standsFor;  // a half of a pair alone
    }
  } else if (standsFor.size() > 1 || outsideCodePage(standsFor.front().unicode())) {
    // More than one unit means a surrogate pair, whose character has no byte in Windows-1252.
    shown.standsFor = standsFor;
  }
  return shown;
}

void ConversionLink::cloudChanged(const memo::TextChange& Change) {
  // The live conversion's own writes are counted from its counts, once done.
  if (Change.author == &LiveConversion::kAuthor) return;
  const uint64_t revision = cloud_->model().revision();
  // A tally exactly one revision behind needs just this change. One further behind cannot be
  // mended from it and is left alone, for cloudTally() to count again.
  if (talliedRevision_ && *talliedRevision_ + 1 == revision) {
    tally_ -= tallyOf(Change.removed);
    tally_ += tallyOf(Change.inserted);
    talliedRevision_ = revision;
  }
  // The spaces before the offset last asked for, kept on through the change.
  if (spacesBefore_.revision + 1 == revision && Change.position < spacesBefore_.offset) {
    const qsizetype removedEnd = Change.position + Change.removed.size();
    // The removed part lies wholly before the offset. Example: with 3 spaces before offset 20,
    // replacing the 8 units "1010 101" at 5 by "11" leaves 2 spaces before offset 14.
    if (removedEnd <= spacesBefore_.offset) {
      spacesBefore_.spaces -= tallyOf(Change.removed).spaces;
      spacesBefore_.spaces += tallyOf(Change.inserted).spaces;
      spacesBefore_.offset += Change.inserted.size() - Change.removed.size();
    } else if (spacesBefore_.offset - Change.position <= static_cast<qsizetype>(LiveCloud::kRun)) {
      // The removal reaches past the offset, so just the part in front of it was counted, and the
      // offset falls back to where the change begins. Example: with offset 20 and 10 units removed
      // at 15, the spaces of the first 5 are taken off and the offset becomes 15.
      const QString gone = Change.removed.toString().left(spacesBefore_.offset - Change.position);
      spacesBefore_.spaces -= static_cast<size_t>(gone.count(QLatin1Char(' ')));
      spacesBefore_.offset = Change.position;
    } else {
      spacesBefore_ = {revision, 0, 0};  // counted again when asked
    }
  }
  // A change at or after the offset leaves the spaces before it as they were, so the count merely
  // moves on to the new revision.
  if (spacesBefore_.revision + 1 == revision) spacesBefore_.revision = revision;
  // Comes last because update() reads the tally and the space count that were just carried on.
  update();
}

size_t ConversionLink::spacesBefore(qsizetype Offset) {
  const memo::MemoModel& cloud = cloud_->model();
  // No spaces before offset 0 is true of any text, so it is a valid place to start again from.
  if (spacesBefore_.revision != cloud.revision()) spacesBefore_ = {cloud.revision(), 0, 0};
  // Counted from where the last count ended, either way, a run at a time.
  const qsizetype from = std::min(Offset, spacesBefore_.offset);
  const qsizetype to = std::max(Offset, spacesBefore_.offset);
  size_t between = 0;
  QString scratch;
  for (qsizetype at = from; at < to;) {
    const qsizetype count = std::min<qsizetype>(to - at, qsizetype{1} << 16);
    between += static_cast<size_t>(cloud.text().run(at, count, scratch).count(QLatin1Char(' ')));
    at += count;
  }
  // Example: after 12 spaces before offset 100, asking for offset 60 with 5 spaces in between
  // gives 12 - 5 = 7.
  spacesBefore_.spaces = Offset > spacesBefore_.offset ? spacesBefore_.spaces + between
                                                       : spacesBefore_.spaces - between;
  spacesBefore_.offset = Offset;
  return spacesBefore_.spaces;
}

std::optional<Counts::Word> ConversionLink::wordOfUsersCloud() {
  // The word a caret touches: its characters between the spaces around the
  // caret, line breaks joined away. A word longer than a name can show is
  // not named.
  constexpr qsizetype kLongestNamed = 64;
  const memo::TextStore& cloud = cloud_->model().text();
  const qsizetype caret = cloud_->model().cursor();
  qsizetype start = caret;
  qsizetype end = caret;
  QString digits;
  while (start > 0 && cloud[start - 1] != QLatin1Char(' ')) {
    // Gives up after 256 units each way, so a long cloud without spaces is not scanned whole at
    // each caret move. The bound is wider than kLongestNamed because line breaks still count here.
    if (caret - --start > 4 * kLongestNamed) return std::nullopt;
  }
  while (end < cloud.size() && cloud[end] != QLatin1Char(' ')) {
    if (++end - caret > 4 * kLongestNamed) return std::nullopt;
  }
  for (qsizetype at = start; at < end;) {
    const memo::CharacterSpan character = memo::characterAt(cloud, at);
    // Goes character by character, so a surrogate pair is copied whole. "1001\n000" gives the
    // digits 1001000.
    if (cloud[at] != QLatin1Char('\n')) digits += cloud.mid(at, character.to - at);
    at = character.to;
  }
  if (digits.size() > kLongestNamed) return std::nullopt;
  Counts::Word shown;
  // A word's number is the spaces before it and one, the rule CloudTally::words() counts by, so an
  // empty word between two spaces takes a number too.
  shown.number = spacesBefore(start) + 1;
  shown.digits = digits;
  try {
    shown.value = static_cast<unsigned>(engine_.BinaryToInt(platform::toAnsi(digits)));
  } catch (ConversionError& error) {
    if (error.element() == "?" && error.offset()) {
      // A character the code page lacks reads as '?': named as the memo shows it.
      const memo::TextStore word = memo::TextStore(digits);
      if (const std::optional<memo::CharacterSpan> at =
              memo::joinedCharacter(word, 0, static_cast<qsizetype>(*error.offset()))) {
        error.showAs(word.mid(at->from, at->to - at->from).toStdU16String());
      }
    }
    shown.error = QString::fromStdU16String(error.displayMessage());
    // The value is still 0 here; countLines() does not show it, as it looks at the error first.
    return shown;
  }
  const char byte = static_cast<char>(shown.value & 0xFF);
  // In UTF-8 a byte from 0x80 up is no character by itself, so it is named by its place in one,
  // without a look at the words around it: 11001110 = 0xCE is the first of 2 bytes.
  if (conversion_->form().codePage == CloudCodePage::Utf8 && (shown.value & 0x80) != 0) {
    shown.role = utf8RoleOf(static_cast<uint8_t>(byte));
    return shown;
  }
  shown.character = platform::fromAnsi(std::string_view(&byte, 1));
  if (shown.character.front() < QLatin1Char(' ')) {
    shown.character = QStringLiteral("\\x%1").arg(shown.value & 0xFF, 2, 16, QLatin1Char('0'));
  }
  return shown;
}

const CloudTally& ConversionLink::cloudTally() {
  const uint64_t revision = cloud_->model().revision();
  if (conversion_->isLinked() || cloud_->model().text().isSource()) {
    // The cloud memo reads the text's cloud, which the counts count.
    tally_ = tallyOfLive(conversion_->counts());
    // Noted for the live counts as well, so that the first edit by hand, one revision later, can
    // be taken as a difference from them.
    talliedRevision_ = revision;
  } else if (talliedRevision_ != revision) {
    // Counts the whole cloud. This happens when no tally was made yet, as an empty optional equals
    // no revision, or when changes were missed.
    tally_ = tallyOf(cloud_->model().text().whole());
    talliedRevision_ = revision;
  }
  return tally_;
}

void ConversionLink::update() {
  // Signals can still arrive when a memo is already gone.
  if (!text_ || !cloud_) return;
  const LiveCloud& live = conversion_->counts();
  const TextUnits text = unitsOf(text_->model().text());
  Counts counts;
  counts.codePage = live.form().codePage;
  counts.characters = live.characters();
  counts.lost = live.lost();
  const CloudTally& tally = cloudTally();
  counts.words = tally.words();
  counts.digits = tally.digits;
  // The 1 is the line break after the words. The limit is 1,048,576, so a cloud of 1,048,575
  // characters does not count as paused and one of 1,048,576 does.
  counts.autocopyPaused =
      autocopy_ && autocopy_->isChecked() && live.size() + 1 > CloudMimeData::kLongestOffered;
  if (!conversion_->isLinked()) {
    // The cloud memo holds something else: no band links the memos.
    text_->setBand(0, 0);
    cloud_->setBand(0, 0);
    // An empty cloud has no word to name: the count line says 0 words.
    if (workedIn_ == cloud_ && counts.words > 0) counts.word = wordOfUsersCloud();
    showCounts(counts);
    return;
  }
  if (workedIn_ == cloud_) {
    const LiveCloud::TextSpan span =
        live.textOf(text, static_cast<size_t>(cloud_->model().selectionStart()),
                    static_cast<size_t>(cloud_->model().selectionEnd()));
    text_->setBand(static_cast<qsizetype>(span.from), static_cast<qsizetype>(span.to));
    cloud_->setBand(0, 0);
    // An empty span lights nothing, and the other memo then keeps its scroll position.
    if (span.to > span.from) text_->scrollToShow(static_cast<qsizetype>(span.from));
    counts.word = wordAtCloudCaret();
  } else {
    // The selection, or the character after the caret (the last at the end).
    qsizetype from = text_->model().selectionStart();
    qsizetype to = text_->model().selectionEnd();
    if (from == to) {
      const memo::TextStore& store = text_->model().text();
      const memo::CharacterSpan character =
          memo::characterAt(store, from < store.size() ? from : from - 1);
      from = character.from;
      to = std::max(character.to, from + 1);
    }
    const LiveCloud::CloudSpan span =
        live.cloudOf(text, static_cast<size_t>(from), static_cast<size_t>(to));
    cloud_->setBand(static_cast<qsizetype>(span.from), static_cast<qsizetype>(span.to));
    // Cleared because this memo may still carry a band from when the user worked in the cloud.
    text_->setBand(0, 0);
    if (span.to > span.from) cloud_->scrollToShow(static_cast<qsizetype>(span.from));
  }
  showCounts(counts);
}

void ConversionLink::showCounts(const Counts& Of) {
  if (!line_) return;
  const QStringList lines = countLines(Of);
  const QString all = lines.join(QLatin1Char('\n'));
  // The tooltip doubles as the record of what was last shown, so a caret move that changes none of
  // the lines ends here.
  if (line_->toolTip() == all) return;
  line_->setToolTip(all);
  line_->setAccessibleDescription(all);
  // The line shows what fits, most wanted first: the characters that become
  // "?" where there are any, that Autocopy is paused, the characters, the
  // words and the digits, ending in an ellipsis where more would follow; the
  // tooltip has all.
  Counts brief = Of;
  // With these three cleared, countLines() gives just the characters, words and digits. The other
  // two notes are put back below in a shorter form.
  brief.word.reset();
  brief.lost = 0;
  brief.autocopyPaused = false;
  QStringList shown = countLines(brief);
  if (Of.autocopyPaused) shown.insert(0, QStringLiteral("Autocopy paused"));
  if (Of.lost > 0) {
    // Inserted after the Autocopy note and also at 0, so it ends up in front: "3 become "?" ·
    // Autocopy paused · 12 characters" and so on.
    shown.insert(0, QStringLiteral("%1 %2 \"?\"")
                        .arg(Of.lost)
                        .arg(QLatin1String(Of.lost == 1 ? "becomes" : "become")));
  }
  const QString separator = QStringLiteral(" \u00b7 ");
  const QFontMetrics metrics = line_->fontMetrics();
  const QString line = shown.join(separator);
  line_->setText(metrics.elidedText(line, Qt::ElideRight, line_->width()));
}

}  // namespace voskelin
