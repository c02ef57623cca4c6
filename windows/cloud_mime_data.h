// SPDX-License-Identifier: MIT
// Auto-copy's clipboard data: the cloud of a text, made only when another
// program (or a paste) asks for it.
//
// It keeps the text as it was when it was put on the clipboard (a shared
// copy of the memo's string, which costs nothing until the memo changes), so
// what gets pasted is exactly the cloud of that moment, even after more
// typing, and a key release that copies costs nothing at any size. The cloud
// is the text memo's, followed by its line break, as the cloud memo holds
// it.
#pragma once

#include <QMimeData>
#include <QString>
#include <optional>

namespace voskelin {

class CloudMimeData : public QMimeData {
  Q_OBJECT

 public:
  explicit CloudMimeData(QString Text) : text_(std::move(Text)) {}

  // Whether Text is the very string this data was made from, unchanged.
  [[nodiscard]] bool holds(const QString& Text) const { return text_.isSharedWith(Text); }

  [[nodiscard]] QStringList formats() const override;
  [[nodiscard]] bool hasFormat(const QString& MimeType) const override;

 protected:
  [[nodiscard]] QVariant retrieveData(const QString& MimeType, QMetaType Type) const override;

 private:
  const QString text_;
  mutable std::optional<QString> cloud_;
};

}  // namespace voskelin
