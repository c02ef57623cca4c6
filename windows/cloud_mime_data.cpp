// SPDX-License-Identifier: MIT
#include "cloud_mime_data.h"

#include "ansi.h"
#include "conversion_engine.h"
#include "line_list.h"

namespace voskelin {

namespace {

const QString kPlainText = QStringLiteral("text/plain");

}  // namespace

QStringList CloudMimeData::formats() const {
  return {kPlainText};
}

bool CloudMimeData::hasFormat(const QString& MimeType) const {
  return MimeType == kPlainText;
}

QVariant CloudMimeData::retrieveData(const QString& MimeType, QMetaType) const {
  if (MimeType != kPlainText) return {};
  // The first request makes the cloud and cloud_ keeps it, so later requests get the same string
  // without converting again. The member is mutable because this method is const.
  if (!cloud_) {
    QString cloud =
        platform::fromAnsi(ConversionEngine().TextToCloud(platform::ansiLinesOf(text_->text())));
    cloud += QLatin1Char('\n');
    // Stored only once complete, so a filled cloud_ already has its line break.
    cloud_ = std::move(cloud);
  }
  return *cloud_;
}

}  // namespace voskelin
