// SPDX-License-Identifier: MIT
// The text a change removed or inserted.
//
// Mostly a QString. A memo whose text is all Latin-1 keeps one byte per
// character (a cloud of eighty million digits takes 80 MB, not 160), and
// when such a text goes or comes whole, the change shares its bytes instead
// of widening them: only a follower that reads it as a QString pays for the
// copy. A text made from a source (derived_text.h) goes and comes whole as
// itself. Its size counts UTF-16 units in every form.
// Example: ChangedText("abc") and ChangedText::latin1 of "abc" are equal.
#pragma once

#include <QString>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "derived_text.h"
#include "latin1_units.h"

namespace voskelin::memo {

class ChangedText {
 public:
  using Latin1Bytes = std::shared_ptr<const std::string>;
  using Derived = std::shared_ptr<const DerivedText>;

  ChangedText() = default;
  ChangedText(QString Text) : text_(std::move(Text)) {}  // NOLINT(google-explicit-constructor)
  ChangedText(const char* Utf8)
      : text_(QString::fromUtf8(Utf8)) {}  // NOLINT(google-explicit-constructor)
  // Latin-1 bytes, shared.
  [[nodiscard]] static ChangedText latin1(Latin1Bytes Bytes) {
    ChangedText text;
    if (!Bytes) return text;
    text.text_ = std::move(Bytes);
    return text;
  }

  // A text made from a source, shared.
  [[nodiscard]] static ChangedText derived(Derived Text) {
    ChangedText text;
    if (!Text) return text;
    text.text_ = std::move(Text);
    return text;
  }

  [[nodiscard]] qsizetype size() const {
    if (const auto* bytes = std::get_if<Latin1Bytes>(&text_)) {
      return static_cast<qsizetype>((*bytes)->size());
    }
    if (const auto* derived = std::get_if<Derived>(&text_)) return (*derived)->size();
    return std::get<QString>(text_).size();
  }
  [[nodiscard]] bool isEmpty() const { return size() == 0; }
  // The text as a QString: a copy for Latin-1 bytes and derived text.
  [[nodiscard]] QString toString() const {
    if (const auto* units = std::get_if<QString>(&text_)) return *units;
    QString text(size(), Qt::Uninitialized);
    read(0, size(), text.data());
    return text;
  }
  // Writes the units [From, From + Count), which lie in it, at Out.
  void read(qsizetype From, qsizetype Count, QChar* Out) const {
    if (const auto* bytes = std::get_if<Latin1Bytes>(&text_)) {
      widenLatin1((*bytes)->data() + From, Count, Out);
    } else if (const auto* derived = std::get_if<Derived>(&text_)) {
      (*derived)->read(From, Count, Out);
    } else {
      std::copy_n(std::get<QString>(text_).constData() + From, Count, Out);
    }
  }
  // More text at the end (a run of typing grows so).
  void append(QStringView More) {
    if (!std::holds_alternative<QString>(text_)) text_ = toString();
    std::get<QString>(text_) += More;
  }
  // The Latin-1 bytes, where the text is held so; else nothing.
  [[nodiscard]] const Latin1Bytes& latin1Bytes() const {
    static const Latin1Bytes kNone;
    const auto* bytes = std::get_if<Latin1Bytes>(&text_);
    return bytes ? *bytes : kNone;
  }
  // Hands the Latin-1 bytes out (nothing where the text is no such bytes),
  // leaving the text empty.
  [[nodiscard]] Latin1Bytes takeLatin1Bytes() {
    auto* bytes = std::get_if<Latin1Bytes>(&text_);
    if (!bytes) return nullptr;
    Latin1Bytes taken = std::move(*bytes);
    text_ = QString();
    return taken;
  }
  // The derived text, where the text is one; else nothing.
  [[nodiscard]] const Derived& derivedText() const {
    static const Derived kNone;
    const auto* derived = std::get_if<Derived>(&text_);
    return derived ? *derived : kNone;
  }

  friend bool operator==(const ChangedText& Left, const ChangedText& Right) {
    return Left.size() == Right.size() && Left.toString() == Right.toString();
  }

 private:
  // UTF-16 units, Latin-1 bytes, or a text made from a source.
  std::variant<QString, Latin1Bytes, Derived> text_;
};

}  // namespace voskelin::memo
