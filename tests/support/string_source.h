// SPDX-License-Identifier: MIT
// A text source over a string that a test changes at will, each change a new
// version: what a memo's text made from a source is checked against.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "text_source.h"

namespace voskelin::testing {

class StringSource final : public memo::TextSource {
 public:
  explicit StringSource(std::string Text) : text_(std::move(Text)) {}
  qsizetype size() const override { return static_cast<qsizetype>(text_.size()); }
  quint64 version() const override { return version_; }
  void read(qsizetype From, qsizetype Count, char* Out) const override {
    std::copy_n(text_.data() + From, Count, Out);
  }
  std::shared_ptr<const memo::TextSource> frozen() const override {
    return std::make_shared<StringSource>(text_);
  }
  void replace(qsizetype From, qsizetype Count, const std::string& With) {
    text_.replace(static_cast<size_t>(From), static_cast<size_t>(Count), With);
    ++version_;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  quint64 version_ = 0;
};

}  // namespace voskelin::testing
