// SPDX-License-Identifier: MIT
// An image control that shows a bitmap picture named by its path, sharp on
// dense screens (see picture.h).
#pragma once

#include <QLabel>
#include <QString>

namespace voskelin::platform {

class Image : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString picture READ picture WRITE setPicture)

 public:
  explicit Image(QWidget* Parent = nullptr);

  [[nodiscard]] QString picture() const { return picture_; }
  void setPicture(const QString& Path);

 private:
  QString picture_;
};

}  // namespace voskelin::platform
