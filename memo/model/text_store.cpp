// SPDX-License-Identifier: MIT
#include "text_store.h"

#include <algorithm>
#include <utility>

namespace voskelin::memo {

namespace {

// How much of a text made from a source a search reads at a time.
constexpr qsizetype kSearchRun = qsizetype{1} << 16;

bool allLatin1(QStringView Text) {
  return std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() < 256; });
}

// Text must have passed allLatin1(), since a byte has no room for a unit of 256 or more.
std::string latin1Of(QStringView Text) {
  std::string bytes(static_cast<size_t>(Text.size()), '\0');
  UnitBuffer<char>::put(bytes.data(), Text);
  return bytes;
}

// Calls one of the visitors, by the kind of text.
template <typename... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
// Deduces the visitors' types from the braces, as the type of a lambda can't be written out.
template <typename... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace

bool TextStore::isSource() const {
  const auto* derived = std::get_if<Derived>(&text_);
  return derived && (*derived)->isSource();
}

// From is clamped before Count, whose limit depends on it: on 5 units, mid(3, 10) copies the 2
// from 3. The searches below rely on this for their last run, which may ask for more than is left.
QString TextStore::mid(qsizetype From, qsizetype Count) const {
  From = std::clamp(From, qsizetype{0}, size());
  Count = std::clamp(Count, qsizetype{0}, size() - From);
  if (From == 0 && Count == size() && std::holds_alternative<Utf16>(text_)) {
    return toString();  // shared
  }
  // Left unfilled because the read below writes all Count units.
  QString copy(Count, Qt::Uninitialized);
  std::visit(Overloaded{
                 [&](const Derived& Text) { Text->read(From, Count, copy.data()); },
                 [&](const auto& Buffer) { Buffer.read(From, Count, copy.data()); },
             },
             text_);
  return copy;
}

// UTF-16 returns here without calling mid(), which itself calls toString() for a whole UTF-16
// text; without this branch the two would call each other without end.
QString TextStore::toString() const {
  if (const auto* units = std::get_if<Utf16>(&text_)) return units->units();
  return mid(0, size());
}

// Hands the text out in the form it is stored in, so Latin-1 is not widened. A Derived text goes
// out as the same object, which is why ownDerived() looks for other holders before an edit.
ChangedText TextStore::whole() const {
  return std::visit(Overloaded{
                        [](const Bytes& Text) { return ChangedText::latin1(Text.units()); },
                        [](const Utf16& Text) { return ChangedText(Text.units()); },
                        [](const Derived& Text) { return ChangedText::derived(Text); },
                    },
                    text_);
}

// Unlike whole(), detaches a Derived text from its source, so a later change of the source doesn't
// show in what was handed out.
ChangedText TextStore::frozen() const {
  const auto* derived = std::get_if<Derived>(&text_);
  return derived ? ChangedText::derived((*derived)->frozen()) : whole();
}

// The view points into the store's own units or into Scratch, so it holds until the text or
// Scratch changes. Scratch is left untouched for UTF-16.
QStringView TextStore::run(qsizetype From, qsizetype Count, QString& Scratch) const {
  From = std::clamp(From, qsizetype{0}, size());
  Count = std::clamp(Count, qsizetype{0}, size() - From);
  if (const auto* units = std::get_if<Utf16>(&text_)) return {units->run(From, Count), Count};
  Scratch = mid(From, Count);
  return Scratch;
}

// Empty also when the text is not held as bytes, so an empty result alone doesn't mean that the
// range is empty.
std::string_view TextStore::latin1Run(qsizetype From, qsizetype Count) const {
  const auto* bytes = std::get_if<Bytes>(&text_);
  if (!bytes) return {};
  From = std::clamp(From, qsizetype{0}, size());
  Count = std::clamp(Count, qsizetype{0}, size() - From);
  return {bytes->run(From, Count), static_cast<size_t>(Count)};
}

qsizetype TextStore::indexOf(QChar Character, qsizetype From) const {
  From = std::max(From, qsizetype{0});
  if (From >= size()) return -1;
  return std::visit(Overloaded{
                        [&](const Derived&) {
                          // Reading in runs keeps a search from making the whole text at once. One
                          // unit can't straddle two runs, so they need no overlap.
                          QString run;
                          for (qsizetype at = From; at < size(); at += kSearchRun) {
                            run = mid(at, kSearchRun);
                            if (const qsizetype found = run.indexOf(Character); found >= 0) {
                              return at + found;
                            }
                          }
                          return qsizetype{-1};
                        },
                        [&](const auto& Text) { return Text.indexOf(Character, From); },
                    },
                    text_);
}

qsizetype TextStore::lastIndexOf(QChar Character, qsizetype From) const {
  if (From < 0 || isEmpty()) return -1;
  From = std::min(From, size() - 1);
  return std::visit(Overloaded{
                        [&](const Derived&) {
                          // The end is exclusive, so it starts one past From. From 70000 the first
                          // run is [4465, 70001) and the next [0, 4465).
                          for (qsizetype end = From + 1; end > 0; end -= kSearchRun) {
                            const qsizetype start = std::max<qsizetype>(0, end - kSearchRun);
                            const QString run = mid(start, end - start);
                            if (const qsizetype found = run.lastIndexOf(Character); found >= 0) {
                              return start + found;
                            }
                          }
                          return qsizetype{-1};
                        },
                        [&](const auto& Text) { return Text.lastIndexOf(Character, From); },
                    },
                    text_);
}

// The lengths are compared first, so a Derived text is made whole just for a candidate of the same
// size.
bool TextStore::operator==(QStringView Text) const {
  if (Text.size() != size()) return false;
  return std::visit(Overloaded{
                        [&](const Derived&) { return Text == QStringView(toString()); },
                        [&](const auto& Buffer) { return Buffer.equals(Text); },
                    },
                    text_);
}

// Chooses the storage by what Text holds: a derived text and Latin-1 bytes are taken over as they
// are, and other text is narrowed to bytes where each unit fits. "é" (233) goes into bytes, "€"
// (8364) needs UTF-16, and an empty text counts as Latin-1.
void TextStore::assign(ChangedText Text) {
  if (const auto& derived = Text.derivedText()) {
    // Shared until edited: the store edits a copy of its own then.
    text_ = std::const_pointer_cast<DerivedText>(derived);
    return;
  }
  if (std::shared_ptr<const std::string> bytes = Text.takeLatin1Bytes()) {
    // The store writes them from now on; while anyone else holds them (the
    // step of undo that gives them back, a text made from them), its first
    // edit writes a copy of its own (gap_buffer.h).
    text_ = Bytes(std::const_pointer_cast<std::string>(std::move(bytes)));
    return;
  }
  QString text = Text.toString();
  if (allLatin1(text)) {
    assignLatin1(latin1Of(text));
  } else {
    text_ = Utf16(std::move(text));
  }
}

void TextStore::assignLatin1(std::string Bytes) {
  text_ = TextStore::Bytes(std::make_shared<std::string>(std::move(Bytes)));
}

void TextStore::assignSource(std::shared_ptr<const TextSource> Source) {
  text_ = std::make_shared<DerivedText>(std::move(Source));
}

// Does nothing for text held in a buffer. A DerivedText that others hold as well is copied before
// it is told of the change.
void TextStore::sourceChanged(qsizetype From, qsizetype Removed, qsizetype Inserted) {
  if (std::holds_alternative<Derived>(text_)) ownDerived().sourceChanged(From, Removed, Inserted);
}

void TextStore::freezeSource(std::shared_ptr<const TextSource> AsItWas) {
  if (!isSource()) return;
  auto& derived = std::get<Derived>(text_);
  // Puts a new object in place of the old one rather than changing it, so others who hold the old
  // one are unaffected. With AsItWas, the frozen text comes from that source and the present one
  // is not read.
  derived =
      AsItWas ? std::make_shared<DerivedText>(std::move(AsItWas))->frozen() : derived->frozen();
}

// Copy on write: a count above 1 means someone else, such as a step of undo, holds this text and
// must not see the edit. Call it just while text_ holds a Derived, or std::get throws.
DerivedText& TextStore::ownDerived() {
  auto& derived = std::get<Derived>(text_);
  if (derived.use_count() > 1) derived = std::make_shared<DerivedText>(*derived);
  return *derived;
}

// Empties the store and gives its text away. An edited Derived is moved out rather than shared,
// which leaves a null pointer in text_ until the empty Bytes replaces it below, so nothing may
// read the store in between.
ChangedText TextStore::take() {
  ChangedText taken;
  if (auto* derived = std::get_if<Derived>(&text_)) {
    // What it hands out keeps what it reads, whatever the source does after.
    taken =
        ChangedText::derived((*derived)->isSource() ? (*derived)->frozen() : std::move(*derived));
  } else {
    taken = whole();
  }
  text_ = Bytes();
  return taken;
}

// From and Count are passed on unclamped, unlike in mid(). The storage may change kind here:
// putting "€" into "ab" at 2 first widens "ab" to UTF-16, then inserts. Deleting the "€" later
// doesn't narrow it again; a new assign() or take() can.
void TextStore::replace(qsizetype From, qsizetype Count, QStringView With) {
  if (std::holds_alternative<Derived>(text_)) {
    ownDerived().replace(From, Count, With);
    return;
  }
  if (auto* bytes = std::get_if<Bytes>(&text_)) {
    if (allLatin1(With)) {
      bytes->replace(From, Count, With);
      return;
    }
    // The first character beyond Latin-1 widens the text for good.
    QString wide(bytes->size(), Qt::Uninitialized);
    // The units are read out before text_ is assigned, since that destroys the buffer bytes points
    // to.
    bytes->read(0, bytes->size(), wide.data());
    text_ = Utf16(std::move(wide));
  }
  std::get<Utf16>(text_).replace(From, Count, With);
}

// A Derived text has no gap buffer, so it reports a gap of length 0 at 0.
qsizetype TextStore::gapStart() const {
  return std::visit(Overloaded{
                        [](const Derived&) { return qsizetype{0}; },
                        [](const auto& Buffer) { return Buffer.gapStart(); },
                    },
                    text_);
}

qsizetype TextStore::gapLength() const {
  return std::visit(Overloaded{
                        [](const Derived&) { return qsizetype{0}; },
                        [](const auto& Buffer) { return Buffer.gapLength(); },
                    },
                    text_);
}

}  // namespace voskelin::memo
