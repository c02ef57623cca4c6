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

#include "derived_text.h"
#include "latin1_units.h"

namespace voskelin::memo {

class ChangedText {
 public:
  ChangedText() = default;
  ChangedText(QString Text) : wide_(std::move(Text)) {}  // NOLINT(google-explicit-constructor)
  ChangedText(const char* Utf8)
      : wide_(QString::fromUtf8(Utf8)) {}  // NOLINT(google-explicit-constructor)
  // Latin-1 bytes, shared.
  [[nodiscard]] static ChangedText latin1(std::shared_ptr<const std::string> Bytes) {
    ChangedText text;
    text.narrow_ = std::move(Bytes);
    return text;
  }

  // A text made from a source, shared.
  [[nodiscard]] static ChangedText derived(std::shared_ptr<const DerivedText> Text) {
    ChangedText text;
    text.derived_ = std::move(Text);
    return text;
  }

  [[nodiscard]] qsizetype size() const {
    return derived_  ? derived_->size()
           : narrow_ ? static_cast<qsizetype>(narrow_->size())
                     : wide_.size();
  }
  [[nodiscard]] bool isEmpty() const { return size() == 0; }
  // The text as a QString: a copy for Latin-1 bytes and derived text.
  [[nodiscard]] QString toString() const {
    if (derived_) {
      QString text(derived_->size(), Qt::Uninitialized);
      derived_->read(0, derived_->size(), text.data());
      return text;
    }
    return narrow_ ? QString::fromLatin1(narrow_->data(), static_cast<qsizetype>(narrow_->size()))
                   : wide_;
  }
  // Writes the units [From, From + Count), which lie in it, at Out.
  void read(qsizetype From, qsizetype Count, QChar* Out) const {
    if (derived_) {
      derived_->read(From, Count, Out);
    } else if (narrow_) {
      widenLatin1(narrow_->data() + From, Count, Out);
    } else {
      std::copy_n(wide_.constData() + From, Count, Out);
    }
  }
  // More text at the end (a run of typing grows so).
  void append(QStringView More) {
    if (narrow_ || derived_) {
      wide_ = toString();
      narrow_.reset();
      derived_.reset();
    }
    wide_ += More;
  }
  // The Latin-1 bytes, where the text is held so; else nothing.
  [[nodiscard]] const std::shared_ptr<const std::string>& latin1Bytes() const { return narrow_; }
  // Hands the Latin-1 bytes out (nothing where the text is no such bytes),
  // leaving the text empty.
  [[nodiscard]] std::shared_ptr<const std::string> takeLatin1Bytes() {
    return std::exchange(narrow_, nullptr);
  }
  // The derived text, where the text is one; else nothing.
  [[nodiscard]] const std::shared_ptr<const DerivedText>& derivedText() const { return derived_; }

  friend bool operator==(const ChangedText& Left, const ChangedText& Right) {
    return Left.size() == Right.size() && Left.toString() == Right.toString();
  }

 private:
  QString wide_;
  std::shared_ptr<const std::string> narrow_;
  std::shared_ptr<const DerivedText> derived_;
};

}  // namespace voskelin::memo
