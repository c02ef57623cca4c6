// SPDX-License-Identifier: MIT
// Auto-copy's clipboard data: the cloud of a text, made only when another
// program (or a paste) asks for it.
//
// It keeps the text as it was when it was put on the clipboard (a snapshot
// of the memo's text, which copies nothing), so what gets pasted is exactly
// the cloud of that moment, even after more typing, and a key release that
// copies costs nothing at any size. The cloud
// is the text memo's in the form it was offered in, followed by its line
// break, as the cloud memo holds it.
#pragma once

#include <QMimeData>
#include <QString>
#include <memory>
#include <optional>

#include "cloud_form.h"
#include "text_snapshot.h"

namespace voskelin {

class CloudMimeData : public QMimeData {
  Q_OBJECT

 public:
  // The cloud of Text in Form.
  CloudMimeData(std::shared_ptr<const memo::TextSnapshot> Text, CloudForm Form)
      : text_(std::move(Text)), form_(Form) {}

  // The longest cloud that Autocopy offers at every change of the text: a
  // clipboard manager (KDE's by default, Windows' clipboard history where
  // turned on) asks for each one at once, and a longer cloud would make
  // every typed letter wait for it. Text to Binary and Ctrl+C copy longer
  // ones (up to LazyMemo::kLargestCopy).
  static constexpr size_t kLongestOffered = size_t{1} << 20;

  // Whether Model's text is still the one this data was made from.
  [[nodiscard]] bool holds(const memo::MemoModel& Model) const { return text_->isCurrentIn(Model); }
  [[nodiscard]] CloudForm form() const { return form_; }

  [[nodiscard]] QStringList formats() const override;
  [[nodiscard]] bool hasFormat(const QString& MimeType) const override;

 protected:
  [[nodiscard]] QVariant retrieveData(const QString& MimeType, QMetaType Type) const override;

 private:
  const std::shared_ptr<const memo::TextSnapshot> text_;
  const CloudForm form_;
  mutable std::optional<QString> cloud_;
};

}  // namespace voskelin
