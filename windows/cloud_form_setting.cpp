// SPDX-License-Identifier: MIT
#include "cloud_form_setting.h"

#include <QFile>
#include <QSettings>

namespace voskelin {

namespace {

const QString kDigits = QStringLiteral("Cloud/Digits");
const QString kCodePage = QStringLiteral("Cloud/CodePage");
const QString kEight = QStringLiteral("eight");
const QString kShortest = QStringLiteral("shortest");
const QString kUtf8 = QStringLiteral("UTF-8");
const QString kWindows1252 = QStringLiteral("Windows-1252");

QSettings settings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Voskelin"),
                   QStringLiteral("Voskelin"));
}

// Whether the settings file holds a value that QSettings would load as a
// stored variant, which ours never are: one of an unknown type is loaded
// with a warning. Such a file is someone else's, and read as holding none.
bool holdsStoredVariants(const QSettings& Kept) {
  QFile file(Kept.fileName());
  return file.open(QIODevice::ReadOnly) && file.readAll().contains("@Variant(");
}

}  // namespace

CloudForm readCloudForm() {
  const QSettings kept = settings();
  CloudForm form;
  if (holdsStoredVariants(kept)) return form;
  const QVariant digits = kept.value(kDigits);
  const QVariant codePage = kept.value(kCodePage);
  // Only the values written here count; anything else is the first form's.
  if (digits.typeId() == QMetaType::QString && digits.toString() == kEight) {
    form.digits = CloudDigits::Eight;
  }
  if (codePage.typeId() == QMetaType::QString && codePage.toString() == kUtf8) {
    form.codePage = CloudCodePage::Utf8;
  }
  return form;
}

void writeCloudForm(CloudForm Form) {
  QSettings kept = settings();
  kept.setValue(kDigits, Form.digits == CloudDigits::Eight ? kEight : kShortest);
  kept.setValue(kCodePage, Form.codePage == CloudCodePage::Utf8 ? kUtf8 : kWindows1252);
}

}  // namespace voskelin
