// SPDX-License-Identifier: MIT
#include "cloud_mime_data.h"

#include "ansi.h"
#include "conversion_engine.h"
#include "line_list.h"

namespace voskelin {

namespace {

// Offers the snapshot's cloud as plain text. The first request builds it in the form given at
// construction, and later ones get the kept string.
const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

QStringList CloudMimeData::formats() const {
  return {kPlainText};
}

bool CloudMimeData::hasFormat(const QString& MimeType) const {
  return MimeType == kPlainText;
}

QVariant CloudMimeData::retrieveData(const QString& MimeType, QMetaType) const {
  // A request for another format ends here, before anything is converted.
  if (MimeType != kPlainText) return {};
  if (!cloud_) {
    const QString text = text_->text();
    // The first form as Text to Binary makes it; the others character by character.
    QString cloud =
        form_ == CloudForm{}
            ? platform::fromAnsi(ConversionEngine().TextToCloud(platform::ansiLinesOf(text)))
            : QString::fromLatin1(
                  cloudOfText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<size_t>(text.size())),
                              form_));
    cloud += QLatin1Char('\n');
    // Kept once the string is complete: if the conversion throws, cloud_ stays empty and the next
    // request starts again.
    cloud_ = std::move(cloud);
  }
  return *cloud_;
}

}  // namespace voskelin
