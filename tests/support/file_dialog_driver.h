// SPDX-License-Identifier: MIT
// Drives the program's file dialogs as a user does: waits until the folder
// is listed, types a path and confirms it.
#pragma once

#include <QObject>
#include <QString>

class QEvent;
class QFileDialog;
class QWidget;

namespace voskelin::testing {

// Marks each file dialog, from the moment it is shown, once the listing of
// the folder it shows has come in. The listing comes in the background; once
// listed, a file of the offered name is selected again, and that name would
// replace one typed before. Lives as long as the test that opens dialogs.
class ListingWatch : public QObject {
 public:
  ListingWatch();
  ~ListingWatch() override;
  ListingWatch(const ListingWatch&) = delete;
  ListingWatch& operator=(const ListingWatch&) = delete;

  static bool listed(const QFileDialog* Dialog);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Types a path into the file dialog Modal's file name box, once its folder is
// listed, and confirms it once the caller's handler has returned. Fails the
// test where the dialog never lists its folder.
void chooseFile(QWidget* Modal, const QString& Path);

}  // namespace voskelin::testing
